// The shell and mesh pages: counts, the vertex and face lists and the vertex normals, each
// list loaded from the geometry when its button is pressed.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "lumiste/HxSkMeshData.h"
#include "lumiste/HxSkShellData.h"

#include <QTreeWidget>

#include <algorithm>
#include <set>
#include <utility>

namespace {

using Properties = HxSkUILumisteObjectProperties;

QString count(std::size_t n)
{
  return QStringLiteral("%1").arg(n);
}

// The edges the faces share count once.
std::size_t edgeCount(const std::vector<std::int32_t>& faces)
{
  std::set<std::pair<std::int32_t, std::int32_t>> edges;
  for (std::size_t i = 0; i < faces.size() && faces[i] > 0; i += std::size_t(faces[i]) + 1) {
    const std::size_t n = std::size_t(faces[i]);
    for (std::size_t k = 0; k < n && i + n < faces.size(); ++k) {
      const std::int32_t a = faces[i + 1 + k], b = faces[i + 1 + (k + 1) % n];
      edges.emplace(std::min(a, b), std::max(a, b));
    }
  }
  return edges.size();
}

// Rows by columns of vertices make these many edges along the rows and the columns.
std::size_t meshEdgeCount(std::size_t rows, std::size_t columns)
{
  if (rows == 0 || columns == 0)
    return 0;
  return rows * (columns - 1) + columns * (rows - 1);
}

} // namespace

void HxSkUILumisteObjectProperties::fillShellInfo(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                  HxSkSmartPtr<HxSkShellData> shell)
{
  if (!shell)
    return;
  const std::vector<std::int32_t> faces = shell->getFaces();
  const std::size_t vertices = shell->getVertices().size();
  textRow(tree, parent, tr("Number of edges:"), count(edgeCount(faces)));
  textRow(tree, parent, tr("Number of faces:"), count(shell->getFacesCount()));
  textRow(tree, parent, tr("Number of vertices:"), count(vertices));
  arrayRow(tree, parent, QStringLiteral("Vertices"), false, &Properties::showPoints, &Properties::getShellPoints);
  arrayRow(tree, parent, QStringLiteral("Faces"), false, &Properties::showFaces, &Properties::getShellFaces);
  keepVertexColors({}, vertices);
  arrayRow(tree, parent, QStringLiteral("Vertices colors"), true, &Properties::showVertexColors);
  const bool noNormals = shell->getVertexNormals().empty();
  arrayRow(tree, parent, QStringLiteral("Vertices normals"), noNormals, &Properties::showVertexNormals,
           &Properties::shellVNorm);
}

void HxSkUILumisteObjectProperties::fillMeshInfo(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                 HxSkSmartPtr<HxSkMeshData> mesh)
{
  if (!mesh)
    return;
  const std::size_t rows = mesh->getRows(), columns = mesh->getColumns();
  m_vertexList = mesh->getVertices();
  textRow(tree, parent, tr("Number of rows:"), count(rows));
  textRow(tree, parent, tr("Number of columns:"), count(columns));
  textRow(tree, parent, tr("Number of edges:"), count(meshEdgeCount(rows, columns)));
  textRow(tree, parent, tr("Number of faces:"), count(rows > 0 && columns > 0 ? (rows - 1) * (columns - 1) : 0));
  textRow(tree, parent, tr("Number of vertices:"), count(m_vertexList.size()));
  arrayRow(tree, parent, QStringLiteral("Mesh points"), false, &Properties::showPoints);
  keepVertexColors({}, m_vertexList.size());
  arrayRow(tree, parent, QStringLiteral("Vertices colors"), true, &Properties::showVertexColors);
}

void HxSkUILumisteObjectProperties::getShellPoints()
{
  if (const auto shell = m_geometryId.openAsShell()) {
    m_vertexList = shell->getVertices();
    m_faceList = shell->getFaces();
  }
}

void HxSkUILumisteObjectProperties::getShellFaces()
{
  getShellPoints();
}

void HxSkUILumisteObjectProperties::shellVNorm()
{
  if (const auto shell = m_geometryId.openAsShell())
    m_normals = shell->getVertexNormals();
}
