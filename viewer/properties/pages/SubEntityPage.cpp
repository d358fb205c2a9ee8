// The page of one face, edge or vertex of a shell, mesh or point cloud.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "common/HxSkUIDynamicComboBox.h"
#include "common/StringConversion.h"
#include "kit/HxError.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkLinetype.h"
#include "lumiste/HxSkMaterial.h"
#include "lumiste/HxSkMeshData.h"
#include "lumiste/HxSkPointCloudData.h"
#include "lumiste/HxSkRGBColorDef.h"
#include "lumiste/HxSkShellData.h"
#include "lumiste/HxSkTransparencyDef.h"
#include "properties/ReferenceNames.h"

#include <QDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The index is signed and 64 bits wide, so a negative entry of a face list and a full unsigned
// element index both arrive unchanged and are tested here. The result refers into the caller's
// vector: a list made on the spot serves within one expression, but a kept reference needs the
// list kept too.
const HxGePoint3d& vertexAt(const std::vector<HxGePoint3d>& vertices, std::int64_t index)
{
  if (index < 0 || std::size_t(index) >= vertices.size())
    throw HxError_InvalidIndex();
  return vertices[std::size_t(index)];
}

// Per-element lists may be empty or shorter than the geometry, so a missing entry is normal and
// gives a value-initialised T, which is 0 for a visibility, that is, inherited. Use vertexAt where
// a missing entry must be an error instead.
template <class T>
T entryAt(const std::vector<T>& list, std::size_t index)
{
  return index < list.size() ? list[index] : T();
}

// What one face or edge sets for itself; an element that sets nothing, or a geometry that
// keeps nothing per element, gives the defaults. Visibilities as the scene keeps them: 0
// inherited, 1 visible, 2 invisible.
struct ElementLook
{
  HxSkColorDef color;
  HxSkLayerId layer;
  HxSkLinetypeId linetype;
  HxSkMaterialId material;
  HxSkMapperDef mapper;
  HxSkTransparencyDef transparency;
  int visibility = 0;
  HxGeVector3d normal{0, 0, 0};
  HxGeVector2d fillDirection{0, 0};
  HxGePoint2d fillOrigin{0, 0};
};

// Each property sits in a list of its own, indexed by face number, and each list may stop early
// independently of the others.
ElementLook faceLook(const HxSkFacetDisplayData& g, std::uint32_t face)
{
  ElementLook look;
  look.color = entryAt(g.getFaceColors(), face);
  look.layer = entryAt(g.getFaceLayers(), face);
  look.material = entryAt(g.getFaceMaterials(), face);
  look.mapper = entryAt(g.getFaceMappers(), face);
  look.visibility = entryAt(g.getFaceVisibilities(), face);
  look.normal = entryAt(g.getFaceNormals(), face);
  // Below 0 the face leaves its transparency to the geometry.
  const std::vector<double> transparencies = g.getFaceTransparencies();
  // Not read through entryAt, because a missing entry would come back as 0.0 and pass for a
  // transparency set by the face. With the list {-1, 0.25}, face 0 and face 2 keep the default and
  // face 1 gets 0.25.
  if (face < transparencies.size() && transparencies[face] >= 0.0)
    look.transparency = HxSkTransparencyDef(transparencies[face]);
  look.fillDirection = entryAt(g.getFaceFillDirections(), face);
  look.fillOrigin = entryAt(g.getFaceFillOrigins(), face);
  return look;
}

// Fills only what an edge can set; material, mapper, transparency, normal and fill keep the
// defaults of ElementLook.
ElementLook edgeLook(const HxSkFacetDisplayData& g, std::uint32_t edge)
{
  ElementLook look;
  look.color = entryAt(g.getEdgeColors(), edge);
  look.layer = entryAt(g.getEdgeLayers(), edge);
  look.linetype = entryAt(g.getEdgeLinetypes(), edge);
  look.visibility = entryAt(g.getEdgeVisibilities(), edge);
  return look;
}

// Shells and meshes keep the looks of their faces and edges; other geometry keeps none.
HxSkSmartPtr<HxSkFacetDisplayData> openFaceted(const HxSkGeometryDataId& geometry, int type)
{
  // Both classes are handed on as their common base, so callers read faces and edges the same way.
  // They must test the result for null before use, since any other type ends in the empty pointer
  // below.
  if (type == HxSkGeometryData::kShell)
    return geometry.openAsShell();
  if (type == HxSkGeometryData::kMesh)
    return geometry.openAsMesh();
  return HxSkSmartPtr<HxSkFacetDisplayData>();
}

} // namespace

// Shows the first selected element and uses the selection up: the list is emptied before anything
// is filled, so a second call without a new selection adds no rows, even if the first one threw.
void HxSkUILumisteObjectProperties::fillSubGeometryInfo(QTreeWidget* tree, QTreeWidgetItem* parent)
{
  if (m_geometryId.isNull() || m_subEntities.empty())
    return;
  const int type = m_geometryId.getType();
  const std::uint32_t index = m_subEntities.front();
  m_subEntities.clear();
  // An index with the top bit set does not number an element here; 0 to 0x7FFFFFFF go on to the
  // page, while 0xFFFFFFFF adds nothing.
  if (index & 0x80000000u)
    return;
  if (m_kind == kBrowserFace)
    fillFaceInfo(tree, parent, type, index);
  else if (m_kind == kBrowserEdge)
    fillEdgeInfo(tree, parent, type, index);
  else if (m_kind == kBrowserVertex)
    fillVertexInfo(tree, parent, type, index);
}

// Collects the corner points into m_vertexList, then writes the rows from the face's own look. The
// points are appended and the list's size is shown as the number of vertices, so the list has to
// be empty on entry.
void HxSkUILumisteObjectProperties::fillFaceInfo(QTreeWidget* tree, QTreeWidgetItem* parent, int type,
                                                 std::uint32_t index)
{
  const HxSkSmartPtr<HxSkFacetDisplayData> faceted = openFaceted(m_geometryId, type);
  if (type == HxSkGeometryData::kShell) {
    const auto shell = m_geometryId.openAsShell();
    const std::vector<std::int32_t> faces = shell->getFaces();
    const std::vector<HxGePoint3d> vertices = shell->getVertices();
    // The face list holds, for each face, a count followed by that many vertex indices, so a face
    // is found by stepping over those before it. In {3, 0,1,2, 4, 0,2,3,4}, face 1 starts at 0 + 3
    // + 1 = 4, and its corners are entries 5 to 8. An index past the last face adds no points.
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
    // A row of the grid has one face fewer than it has vertices, so the first corner moves on by
    // one for each full row of faces passed. With 4 columns, face 4 gives 4 + 4 / 3 = 5 and the
    // corners 5, 6, 9, 10. The test on columns keeps the division away from zero.
    const std::int64_t corner = columns > 1 ? index + std::int64_t(index) / (columns - 1) : index;
    // The corners are taken row by row, not around the outline. vertexAt throws for a face beyond
    // the grid's last row.
    for (std::int64_t v : {corner, corner + 1, corner + columns, corner + columns + 1})
      m_vertexList.push_back(vertexAt(vertices, v));
  }
  const ElementLook look = faceted.isNull() ? ElementLook() : faceLook(*faceted, index);
  textRow(tree, parent, tr("Index:"), QStringLiteral("%1").arg(index));
  textRow(tree, parent, tr("Number of vertices:"), QStringLiteral("%1").arg(m_vertexList.size()));
  // The points are shown on a click, long after this method has returned, which is why they are
  // kept in a member and not in a local list.
  QPushButton* points = addBtnToTree(tree, parent, tr("Vertices"), QStringLiteral("..."));
  points->setProperty("readonly", true);
  connect(points, &QPushButton::clicked, this, &HxSkUILumisteObjectProperties::showPoints);
  // A face that keeps no normal of its own shows the zero vector.
  addToTree(tree, parent, QStringLiteral("Normal"), look.normal, true, true);
  if (type == HxSkGeometryData::kShell) {
    addToTree(tree, parent, QStringLiteral("Fill direction"), look.fillDirection, true, true);
    addToTree(tree, parent, QStringLiteral("Fill origin"), look.fillOrigin, true, true);
  }
  fillElementColorAndLayer(tree, parent, look.color, look.layer);
  const bool noMapper = look.mapper.getType() == HxSkMapperDef::kDefault;
  fillMaterialMapInfo(tree, createChild(tree, parent, QStringLiteral("Mapper"), noMapper, false), look.mapper);
  // Overwritten even with a null id, so the material of a face shown earlier does not stay behind.
  m_materialId = look.material;
  // A null id cannot be opened for its name, so a face without a material gets a default
  // definition and an empty name, and its row is marked as default.
  const HxSkMaterialDef material = look.material.isNull() ? HxSkMaterialDef() : HxSkMaterialDef(look.material);
  const QString materialName = look.material.isNull() ? QString() : toQString(look.material.openObject()->getName());
  addToTree(tree, parent, QStringLiteral("Material:"), QStringList(), materialName, true,
            material.getType() == HxSkMaterialDef::kDefault, HxSkUIDynamicComboBox::Materials);
  addToTree(tree, parent, tr("Transparency:"), QStringLiteral("%1").arg(look.transparency.getValue(), 0, 'g', 6), true,
            look.transparency.getType() == HxSkTransparencyDef::kDefault);
  fillElementVisibility(tree, parent, look.visibility);
}

// The index is not checked against the geometry: past the end of the lists, or on a geometry
// without edge looks, the rows show the defaults.
void HxSkUILumisteObjectProperties::fillEdgeInfo(QTreeWidget* tree, QTreeWidgetItem* parent, int type,
                                                 std::uint32_t index)
{
  const HxSkSmartPtr<HxSkFacetDisplayData> faceted = openFaceted(m_geometryId, type);
  const ElementLook look = faceted.isNull() ? ElementLook() : edgeLook(*faceted, index);
  fillElementColorAndLayer(tree, parent, look.color, look.layer);
  // With no linetype there is no object to ask for a name, so the row is made by position 0 and
  // not by text.
  if (look.linetype.isNull())
    addToTree(tree, parent, QStringLiteral("Linetype:"), QStringList(), 0, true, true);
  else
    addToTree(tree, parent, QStringLiteral("Linetype:"), QStringList(),
              toQString(look.linetype.openObject()->getName()), true, false, HxSkUIDynamicComboBox::Linetypes);
  fillElementVisibility(tree, parent, look.visibility);
}

// Shared by the face and edge pages. Besides adding the rows it sets m_layerId, to null when the
// element names no layer.
void HxSkUILumisteObjectProperties::fillElementColorAndLayer(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                             const HxSkColorDef& color, const HxSkLayerId& layer)
{
  addToTreeColorCb(tree,
                   createChild(tree, parent, QStringLiteral("Color:"), color.getType() == HxSkColorDef::kDefault, true),
                   color, false, true);
  m_layerId = layer;
  if (layer.isNull())
    addToTree(tree, parent, QStringLiteral("Layer:"), QStringList(), 0, true, true);
  else
    addToTree(tree, parent, QStringLiteral("Layer:"), QStringList(), toQString(layer.openObject()->getName()), true,
              false, HxSkUIDynamicComboBox::Layers);
}

void HxSkUILumisteObjectProperties::fillElementVisibility(QTreeWidget* tree, QTreeWidgetItem* parent, int visibility)
{
  // An element that leaves its visibility to the geometry shows as visible, in grey.
  addToTree(tree, parent, tr("Visibility:"), getBoolFromVisibilityDef(HxSkGeometryData::Visibility(visibility)), true,
            visibility == HxSkGeometryData::kInheritVisibility);
}

// A point cloud shows position, colour and normal; the other types show normal and mapping
// coordinates. The index row is added first, so it is already in the tree when an index out of
// range throws.
void HxSkUILumisteObjectProperties::fillVertexInfo(QTreeWidget* tree, QTreeWidgetItem* parent, int type,
                                                   std::uint32_t index)
{
  textRow(tree, parent, tr("Index:"), QStringLiteral("%1").arg(index));
  if (type == HxSkGeometryData::kPointCloud) {
    const auto cloud = m_geometryId.openAsPointCloud();
    addToTree(tree, parent, tr("Position:"), vertexAt(cloud->getPoints(), index), true, true);
    const std::vector<HxSkRGBColor> colors = cloud->getColors();
    // Colours are optional in a cloud, so a point without one gets no row, whereas a point without
    // a position is an error.
    if (index < colors.size())
      addToTree(tree, parent, tr("Color:"), QString(), HxSkRGBColorDef(colors[index]));
    const HxGeVector3d normal = entryAt(cloud->getNormals(), index);
    if (!normal.isZeroLength())
      addToTree(tree, parent, QStringLiteral("Normal"), normal, true, true);
    return;
  }
  // Shells and meshes keep normals and mapping coordinates per vertex, no colours.
  HxGeVector3d normal(0, 0, 0);
  HxGePoint2d mapping(0, 0);
  if (const HxSkSmartPtr<HxSkFacetDisplayData> faceted = openFaceted(m_geometryId, type); !faceted.isNull()) {
    // Called for its check alone, and the point is dropped. The lookups below accept any index, so
    // without this call an index past the last vertex would show as a vertex with default values.
    vertexAt(type == HxSkGeometryData::kShell ? m_geometryId.openAsShell()->getVertices()
                                              : m_geometryId.openAsMesh()->getVertices(),
             index);
    normal = entryAt(faceted->getVertexNormals(), index);
    mapping = entryAt(faceted->getMapperCoordinates(), index);
  }
  if (!normal.isZeroLength())
    addToTree(tree, parent, QStringLiteral("Normal"), normal, true, true);
  // Shown even when no coordinates are kept, unlike the normal, whose row is left out when its
  // length is zero.
  addToTree(tree, parent, QStringLiteral("Mapping coordinates"), mapping, true, true);
}

void HxSkUILumisteObjectProperties::showPoints()
{
  auto* content = new QVBoxLayout();
  auto* list = new QTreeWidget();
  // Makes the new list the current tree before rows are added to it; a null parent puts the points
  // at the top level.
  setTree(list);
  for (std::size_t i = 0; i < m_vertexList.size(); ++i)
    addToTree(list, nullptr, QStringLiteral("Point_%1").arg(i), m_vertexList[i], false, true);
  content->addWidget(list);
  QDialog* dialog = createDialog(tr("Points"), 300, 300, content);
  // The dialog deletes itself when closed, so the pointer must not be used once exec returns.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->exec();
}
