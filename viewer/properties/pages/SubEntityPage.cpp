// The page of one face or vertex of a shell, mesh or point cloud.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "kit/HxError.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkMeshData.h"
#include "lumiste/HxSkPointCloudData.h"
#include "lumiste/HxSkRGBColorDef.h"
#include "lumiste/HxSkShellData.h"

#include <QDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const HxGePoint3d& vertexAt(const std::vector<HxGePoint3d>& vertices, std::int64_t index)
{
  if (index < 0 || std::size_t(index) >= vertices.size())
    throw HxError_InvalidIndex();
  return vertices[std::size_t(index)];
}

// The normal of a polygon by Newell's method; zero for a degenerate one.
HxGeVector3d polygonNormal(const std::vector<HxGePoint3d>& corners)
{
  HxGeVector3d sum(0, 0, 0);
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const HxGePoint3d& a = corners[i];
    const HxGePoint3d& b = corners[(i + 1) % corners.size()];
    sum = sum + HxGeVector3d((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
  }
  return sum.isZeroLength() ? sum : sum.normal();
}

} // namespace

void HxSkUILumisteObjectProperties::fillSubGeometryInfo(QTreeWidget* tree, QTreeWidgetItem* parent)
{
  if (m_geometryId.isNull() || m_subEntities.empty())
    return;
  const int type = m_geometryId.getType();
  const std::uint32_t index = m_subEntities.front();
  m_subEntities.clear();
  if (index & 0x80000000u)
    return;
  if (m_kind == kBrowserFace)
    fillFaceInfo(tree, parent, type, index);
  else if (m_kind == kBrowserVertex)
    fillVertexInfo(tree, parent, type, index);
}

void HxSkUILumisteObjectProperties::fillFaceInfo(QTreeWidget* tree, QTreeWidgetItem* parent, int type,
                                                 std::uint32_t index)
{
  if (type == HxSkGeometryData::kShell) {
    const auto shell = m_geometryId.openAsShell();
    const std::vector<std::int32_t> faces = shell->getFaces();
    const std::vector<HxGePoint3d> vertices = shell->getVertices();
    std::size_t at = 0;
    for (std::uint32_t f = 0; f < index && at < faces.size(); ++f)
      at += std::size_t(faces[at]) + 1;
    if (at < faces.size())
      for (std::int32_t k = 1; k <= faces[at]; ++k)
        m_vertexList.push_back(vertexAt(vertices, faces[at + std::size_t(k)]));
  } else if (type == HxSkGeometryData::kMesh) {
    const auto mesh = m_geometryId.openAsMesh();
    const std::vector<HxGePoint3d> vertices = mesh->getVertices();
    const std::int64_t columns = mesh->getColumns();
    const std::int64_t corner = columns > 1 ? index + std::int64_t(index) / (columns - 1) : index;
    for (std::int64_t v : {corner, corner + 1, corner + columns, corner + columns + 1})
      m_vertexList.push_back(vertexAt(vertices, v));
  }
  textRow(tree, parent, tr("Index:"), QStringLiteral("%1").arg(index));
  textRow(tree, parent, tr("Number of vertices:"), QStringLiteral("%1").arg(m_vertexList.size()));
  QPushButton* points = addBtnToTree(tree, parent, tr("Vertices"), QStringLiteral("..."));
  points->setProperty("readonly", true);
  connect(points, &QPushButton::clicked, this, &HxSkUILumisteObjectProperties::showPoints);
  // A mesh cell's corners come two by two along its rows; around the cell they run 0, 1, 3, 2.
  std::vector<HxGePoint3d> loop = m_vertexList;
  if (type == HxSkGeometryData::kMesh)
    std::swap(loop[2], loop[3]);
  addToTree(tree, parent, QStringLiteral("Normal"), polygonNormal(loop), true, true);
}

void HxSkUILumisteObjectProperties::fillVertexInfo(QTreeWidget* tree, QTreeWidgetItem* parent, int type,
                                                   std::uint32_t index)
{
  textRow(tree, parent, tr("Index:"), QStringLiteral("%1").arg(index));
  if (type == HxSkGeometryData::kPointCloud) {
    const auto cloud = m_geometryId.openAsPointCloud();
    addToTree(tree, parent, tr("Position:"), vertexAt(cloud->getPoints(), index), true, true);
    const std::vector<HxSkRGBColor> colors = cloud->getColors();
    if (index < colors.size())
      addToTree(tree, parent, tr("Color:"), QString(), HxSkRGBColorDef(colors[index]));
  } else if (type == HxSkGeometryData::kShell) {
    const auto shell = m_geometryId.openAsShell();
    vertexAt(shell->getVertices(), index);
    const std::vector<HxGeVector3d> normals = shell->getVertexNormals();
    if (index < normals.size() && !normals[index].isZeroLength())
      addToTree(tree, parent, QStringLiteral("Normal"), normals[index], true, true);
  }
}

void HxSkUILumisteObjectProperties::showPoints()
{
  auto* content = new QVBoxLayout();
  auto* list = new QTreeWidget();
  setTree(list);
  for (std::size_t i = 0; i < m_vertexList.size(); ++i)
    addToTree(list, nullptr, QStringLiteral("Point_%1").arg(i), m_vertexList[i], false, true);
  content->addWidget(list);
  QDialog* dialog = createDialog(tr("Points"), 300, 300, content);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->exec();
}
