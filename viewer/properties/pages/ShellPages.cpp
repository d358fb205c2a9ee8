// The shell and mesh pages: counts, display flags, the vertex and face lists and the vertex
// normals (each list loaded from the geometry when its button is pressed), and how vertices,
// normals and sharp edges show.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "common/HxSkUIColorComboBox.h"
#include "lumiste/HxSkMeshData.h"
#include "lumiste/HxSkShellData.h"
#include "properties/HxSkQPushButton.h"
#include "properties/PropertyText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace {

using Properties = HxSkUILumisteObjectProperties;

// The edges the faces share count once.
std::size_t edgeCount(const std::vector<std::int32_t>& faces)
{
  // Each edge is stored with the smaller index first, so 1-2 and 2-1 become one entry. The list
  // {4,0,1,2,3, 4,1,4,5,2} describes two quads with 4 edges apiece; both contain 1-2, and the
  // result is 7.
  std::set<std::pair<std::int32_t, std::int32_t>> edges;
  // The list is a run of faces, each a vertex count followed by that many indices, so a step is
  // the count plus one. A count of zero or less ends the walk.
  for (std::size_t i = 0; i < faces.size() && faces[i] > 0; i += std::size_t(faces[i]) + 1) {
    const std::size_t n = std::size_t(faces[i]);
    // The second condition skips a last face whose indices run past the end of the list, which
    // keeps the reads below in range.
    for (std::size_t k = 0; k < n && i + n < faces.size(); ++k) {
      // The modulo closes the outline: for a quad, k = 3 pairs the fourth vertex with the first.
      const std::int32_t a = faces[i + 1 + k], b = faces[i + 1 + (k + 1) % n];
      edges.emplace(std::min(a, b), std::max(a, b));
    }
  }
  return edges.size();
}

// Rows by columns of vertices make these many edges along the rows and the columns.
std::size_t meshEdgeCount(std::size_t rows, std::size_t columns)
{
  // The sizes are unsigned, so subtracting 1 from zero would wrap to a huge number; an empty grid
  // is answered first.
  if (rows == 0 || columns == 0)
    return 0;
  // For 3 rows and 4 columns this gives 3 * 3 + 4 * 2 = 17 edges.
  return rows * (columns - 1) + columns * (rows - 1);
}

} // namespace

// Shared by the shell and mesh pages; the shell flag picks which page's slots the widgets call.
// The rows themselves are the same, because both geometries are read through HxSkFacetDisplayData.
void HxSkUILumisteObjectProperties::fillVertexDisplayRows(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                          const HxSkFacetDisplayData& facets, bool shell)
{
  std::int32_t size = 0;
  // This call also fills in the size, which the size row below displays, so it has to come first.
  connect(addToTree(tree, parent, tr("Show vertices:"), facets.getShowVertices(size)), &QCheckBox::stateChanged, this,
          shell ? &Properties::shellShowVertices : &Properties::meshShowVertices);
  connect(addToTree(tree, parent, tr("Show only vertices:"), facets.getShowOnlyVertices()), &QCheckBox::stateChanged,
          this, shell ? &Properties::shellShowOnlyVertices : &Properties::meshShowOnlyVertices);
  numberRow(tree, parent, tr("Vertices size:"), size,
            shell ? &Properties::shellVerticesSize : &Properties::meshVerticesSize);
  bool override = false;
  // The colour is returned and the on/off flag comes back through the argument; both rows below
  // depend on this one call.
  const HxSkRGBColor color = facets.getVertexColorOverride(override);
  connect(addToTree(tree, parent, tr("Override vertices color:"), override), &QCheckBox::stateChanged, this,
          shell ? &Properties::shellOverrideVerticesColorFlag : &Properties::meshOverrideVerticesColorFlag);
  // The signal colorChanged is overloaded, so the version that passes a colour definition has to
  // be picked explicitly.
  connect(colorRow(tree, parent, tr("Color for override:"), color),
          qOverload<const HxSkRGBColorDef&>(&HxSkUIColorComboBox::colorChanged), this,
          shell ? &Properties::shellOverrideVerticesColor : &Properties::meshOverrideVerticesColor);
}

// The box is returned so that the caller can connect it to its own slot. Once set as the item's
// widget it belongs to the tree, so callers must not delete it.
HxSkUIColorComboBox* HxSkUILumisteObjectProperties::colorRow(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                             const QString& label, const HxSkRGBColor& color)
{
  HxSkUIColorComboBox* box = createColorComboBox(HxSkRGBColorDef(color), true);
  tree->setItemWidget(createChild(tree, parent, label, false, true), 1, box);
  return box;
}

// Vertices and faces are read here for the counts alone. The shared lists are not filled from
// them; the buttons load those through getShellPoints and getShellFaces when pressed.
void HxSkUILumisteObjectProperties::fillShellInfo(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                  HxSkSmartPtr<HxSkShellData> shell)
{
  if (!shell)
    return;
  const std::vector<std::int32_t> faces = shell->getFaces();
  // The count is kept because the colours row further down needs one colour per vertex.
  const std::size_t vertices = shell->getVertices().size();
  textRow(tree, parent, tr("Number of edges:"), PropertyText::count(edgeCount(faces)));
  textRow(tree, parent, tr("Number of faces:"), PropertyText::count(shell->getFacesCount()));
  textRow(tree, parent, tr("Number of vertices:"), PropertyText::count(vertices));
  connect(addToTree(tree, parent, tr("Disable lighting:"), shell->getDisableLighting()), &QCheckBox::stateChanged, this,
          &Properties::shellDisableLight);
  modeRow(tree, parent, tr("Back faces culling:"), {"Inherited", "On", "Off"}, shell->getBackFaceCulling(),
          &Properties::shellBackFaceCulling);
  arrayRow(tree, parent, QStringLiteral("Vertices"), false, &Properties::showPoints, &Properties::getShellPoints);
  arrayRow(tree, parent, QStringLiteral("Faces"), false, &Properties::showFaces, &Properties::getShellFaces);
  connect(addToTree(tree, parent, tr("Faces selectable:"), shell->getFacesSelectable()), &QCheckBox::stateChanged, this,
          &Properties::shellFacesSelectable);
  connect(addToTree(tree, parent, tr("Edges selectable:"), shell->getEdgesSelectable()), &QCheckBox::stateChanged, this,
          &Properties::shellEdgesSelectable);
  fillElementAttributeRows(tree, parent, *shell, true);
  orientationRow(tree, parent, *shell, &Properties::shellVertexOrientation);
  fillVertexColorsRow(tree, parent, *shell, vertices);
  fillMapperCoordinatesRow(tree, parent, *shell, true);
  // Asked of the geometry and not of m_normals, which shellVNorm fills only when the button is
  // pressed.
  const bool noNormals = shell->getVertexNormals().empty();
  arrayRow(tree, parent, QStringLiteral("Vertices normals"), noNormals, &Properties::showVertexNormals,
           &Properties::shellVNorm);

  fillVertexDisplayRows(tree, createGeneralNode(tree, QStringLiteral("Vertices visibility")), *shell, true);
  QTreeWidgetItem* normals = createGeneralNode(tree, QStringLiteral("Normals visibility"));
  double length = 0;
  HxSkRGBColor normalsColor;
  // The length and colour are outputs of getShowNormals, so this row must be made before the two
  // that display them.
  connect(addToTree(tree, normals, tr("Show normals:"), shell->getShowNormals(length, normalsColor)),
          &QCheckBox::stateChanged, this, &Properties::shellShowNormals);
  numberRow(tree, normals, tr("Normals length:"), length, &Properties::shellNormalsLength);
  connect(colorRow(tree, normals, tr("Normals color:"), normalsColor),
          qOverload<const HxSkRGBColorDef&>(&HxSkUIColorComboBox::colorChanged), this, &Properties::shellNormalsColor);
  QTreeWidgetItem* sharp = createGeneralNode(tree, QStringLiteral("Sharp edges visibility"));
  std::uint8_t lineweight = 0;
  HxSkRGBColor sharpColor;
  // As with the normals, lineweight and colour are filled in by this call and shown by the rows
  // after it.
  connect(addToTree(tree, sharp, tr("Show sharp edges:"), shell->getShowSharpEdges(lineweight, sharpColor)),
          &QCheckBox::stateChanged, this, &Properties::shellShowSharpEdges);
  connectApply(addToTree(tree, sharp, tr("Sharp edges lineweight:"), QStringLiteral("%1").arg(lineweight)),
               &Properties::shellSharpEdgesLineweight);
  connect(colorRow(tree, sharp, tr("Sharp edges color:"), sharpColor),
          qOverload<const HxSkRGBColorDef&>(&HxSkUIColorComboBox::colorChanged), this,
          &Properties::shellSharpEdgesColor);
}

void HxSkUILumisteObjectProperties::fillVertexColorsRow(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                        const HxSkFacetDisplayData& facets, std::size_t vertices)
{
  // The list is kept for the viewer, one colour per vertex even when the geometry sets none.
  std::vector<HxSkRGBColor> colors = facets.getVertexColors();
  // Must be read before the move below, and before the list is brought to one colour per vertex:
  // after that it could no longer tell whether the geometry has colours of its own.
  const bool none = colors.empty();
  keepVertexColors(std::move(colors), vertices);
  arrayRow(tree, parent, QStringLiteral("Vertices colors"), none, &Properties::showVertexColors);
}

// Takes the slot as a parameter because the two pages differ here: the shell's slot repaints the
// views and the mesh's doesn't.
void HxSkUILumisteObjectProperties::orientationRow(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                   const HxSkFacetDisplayData& facets,
                                                   void (HxSkUILumisteObjectProperties::*slot)(int))
{
  const int orientation = facets.getVertexOrientation();
  // The signal activated fires when the user picks an entry, even the current one, so both slots
  // compare before writing. They pass the picked index on as the orientation without translating
  // it.
  connect(addToTree(tree, parent, tr("Orientation:"), {"NoOrientation", "CounterClockwise", "Clockwise"}, orientation,
                    false, orientation == HxSkFacetDisplayData::kNoOrientation),
          qOverload<int>(&QComboBox::activated), this, slot);
}

// In contrast to the shell page, the vertices are put into m_vertexList right away, so the points
// button needs no loading slot. Only the normals are fetched when their button is pressed.
void HxSkUILumisteObjectProperties::fillMeshInfo(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                 HxSkSmartPtr<HxSkMeshData> mesh)
{
  if (!mesh)
    return;
  const std::size_t rows = mesh->getRows(), columns = mesh->getColumns();
  m_vertexList = mesh->getVertices();
  textRow(tree, parent, tr("Number of rows:"), PropertyText::count(rows));
  textRow(tree, parent, tr("Number of columns:"), PropertyText::count(columns));
  textRow(tree, parent, tr("Number of edges:"), PropertyText::count(meshEdgeCount(rows, columns)));
  // Cells lie between neighbouring rows and columns: 3 rows by 4 columns give 2 * 3 = 6 faces. The
  // test for zero stops the unsigned subtraction from wrapping.
  const std::size_t cells = rows > 0 && columns > 0 ? (rows - 1) * (columns - 1) : 0;
  textRow(tree, parent, tr("Number of faces:"), PropertyText::count(cells));
  textRow(tree, parent, tr("Number of vertices:"), PropertyText::count(m_vertexList.size()));
  arrayRow(tree, parent, QStringLiteral("Mesh points"), false, &Properties::showPoints);
  connect(addToTree(tree, parent, tr("Faces selectable:"), mesh->getFacesSelectable()), &QCheckBox::stateChanged, this,
          &Properties::meshFacesSelectable);
  connect(addToTree(tree, parent, tr("Edges selectable:"), mesh->getEdgesSelectable()), &QCheckBox::stateChanged, this,
          &Properties::meshEdgesSelectable);
  fillElementAttributeRows(tree, parent, *mesh, false);
  orientationRow(tree, parent, *mesh, &Properties::meshVertexOrientation);
  fillVertexColorsRow(tree, parent, *mesh, m_vertexList.size());
  fillMapperCoordinatesRow(tree, parent, *mesh, false);
  arrayRow(tree, parent, QStringLiteral("Vertices normals"), mesh->getVertexNormals().empty(),
           &Properties::showVertexNormals, &Properties::meshVNorm);
  fillVertexDisplayRows(tree, parent, *mesh, false);
}

// Common path for the slots that change a shell or a mesh. The geometry is opened for writing, the
// edit runs on it, and the views are asked to repaint only if the edit returns true. Any other
// geometry type is left alone.
void HxSkUILumisteObjectProperties::editFacets(const std::function<bool(HxSkFacetDisplayData&)>& edit)
{
  const int type = m_geometryId.getType();
  if (type != HxSkGeometryData::kShell && type != HxSkGeometryData::kMesh)
    return;
  runEdit([&] {
    // Both branches are converted to a pointer to the shared base, because the conditional
    // operator needs one common type.
    HxSkSmartPtr<HxSkFacetDisplayData> facets =
        type == HxSkGeometryData::kShell ? HxSkSmartPtr<HxSkFacetDisplayData>(m_geometryId.openAsShell(HxSk::kForWrite))
                                         : HxSkSmartPtr<HxSkFacetDisplayData>(m_geometryId.openAsMesh(HxSk::kForWrite));
    if (!edit(*facets))
      return;
    // The write pointer is given up before the signal goes out, so that slots which run during the
    // emit don't meet geometry this function still holds open for writing.
    facets.release();
    emit updateViewer();
  });
}

// No comparison with the old state is made, so each run of the edit writes and repaints. The slots
// for selectable faces and edges work the same way.
void HxSkUILumisteObjectProperties::shellDisableLight(int state)
{
  editFacets([state](HxSkFacetDisplayData& f) {
    f.setDisableLighting(state == Qt::Checked);
    return true;
  });
}

void HxSkUILumisteObjectProperties::shellBackFaceCulling(int mode)
{
  editFacets([mode](HxSkFacetDisplayData& f) {
    // Picking the mode already in force returns false, which spares the repaint.
    if (f.getBackFaceCulling() == mode)
      return false;
    f.setBackFaceCulling(mode);
    return true;
  });
}

void HxSkUILumisteObjectProperties::shellFacesSelectable(int state)
{
  editFacets([state](HxSkFacetDisplayData& f) {
    f.setFacesSelectable(state == Qt::Checked);
    return true;
  });
}

void HxSkUILumisteObjectProperties::shellEdgesSelectable(int state)
{
  editFacets([state](HxSkFacetDisplayData& f) {
    f.setEdgesSelectable(state == Qt::Checked);
    return true;
  });
}

// Serves the shell page; the mesh page has its own meshVertexOrientation, which writes without
// asking for a repaint.
void HxSkUILumisteObjectProperties::shellVertexOrientation(int orientation)
{
  editFacets([orientation](HxSkFacetDisplayData& f) {
    if (f.getVertexOrientation() == orientation)
      return false;
    f.setVertexOrientation(orientation);
    return true;
  });
}

void HxSkUILumisteObjectProperties::shellShowVertices(int state)
{
  // Shown vertices start at 5 pixels.
  editFacets([state](HxSkFacetDisplayData& f) {
    std::int32_t size = 0;
    // The call is needed for its return value; the size it fills in is not used, since the write
    // below sets its own. Hiding vertices sized 9 and showing them again therefore gives 5.
    if (f.getShowVertices(size) == (state == Qt::Checked))
      return false;
    f.setShowVertices(state == Qt::Checked, 5);
    return true;
  });
}

// Loads vertices and faces from the same opening, so the face indices match the points they refer
// to. If the geometry doesn't open as a shell, both lists stay as they were.
void HxSkUILumisteObjectProperties::getShellPoints()
{
  if (const auto shell = m_geometryId.openAsShell()) {
    m_vertexList = shell->getVertices();
    m_faceList = shell->getFaces();
  }
}

// The faces button needs the same pair of lists, so it shares the loader.
void HxSkUILumisteObjectProperties::getShellFaces()
{
  getShellPoints();
}

// Fills the list that showVertexNormals opens; the page itself only tested whether the shell has
// normals.
void HxSkUILumisteObjectProperties::shellVNorm()
{
  if (const auto shell = m_geometryId.openAsShell())
    m_normals = shell->getVertexNormals();
}

void HxSkUILumisteObjectProperties::meshVNorm()
{
  if (const auto mesh = m_geometryId.openAsMesh())
    m_normals = mesh->getVertexNormals();
}

void HxSkUILumisteObjectProperties::shellShowOnlyVertices(int state)
{
  editFacets([state](HxSkFacetDisplayData& f) {
    if (f.getShowOnlyVertices() == (state == Qt::Checked))
      return false;
    f.setShowOnlyVertices(state == Qt::Checked);
    return true;
  });
}

void HxSkUILumisteObjectProperties::shellVerticesSize()
{
  // The size belongs to shown vertices: while they are hidden nothing changes. A fractional
  // size is cut to whole pixels.
  HxSkQPushButton* button = acceptedSender(false, 0, std::numeric_limits<std::int32_t>::max());
  if (!button)
    return;
  editFacets([button](HxSkFacetDisplayData& f) {
    std::int32_t size = 0;
    // The test on the flag comes first and also fills in the size for the comparison. The entry is
    // compared before it is cut: with size 5, an entry of 7.9 differs and is stored as 7.
    if (!f.getShowVertices(size) || button->getValue() == double(size))
      return false;
    f.setShowVertices(true, std::int32_t(button->getValue()));
    return true;
  });
}

void HxSkUILumisteObjectProperties::shellOverrideVerticesColorFlag(int state)
{
  editFacets([state](HxSkFacetDisplayData& f) {
    bool on = false;
    // Flag and colour are written together, so the present colour is read here and handed back.
    // Switching the override off and on again thus keeps the chosen colour.
    const HxSkRGBColor color = f.getVertexColorOverride(on);
    if (on == (state == Qt::Checked))
      return false;
    f.setVertexColorOverride(state == Qt::Checked, color);
    return true;
  });
}

void HxSkUILumisteObjectProperties::shellOverrideVerticesColor(const HxSkRGBColorDef& color)
{
  // The colour is kept while the override is off, and shows only once it is on.
  const int type = m_geometryId.getType();
  if (color.getType() != HxSkRGBColorDef::kColor ||
      (type != HxSkGeometryData::kShell && type != HxSkGeometryData::kMesh))
    return;
  // Doesn't go through editFacets, which repaints after every change; here the repaint depends on
  // whether the override is on.
  runEdit([&] {
    HxSkSmartPtr<HxSkFacetDisplayData> facets =
        type == HxSkGeometryData::kShell ? HxSkSmartPtr<HxSkFacetDisplayData>(m_geometryId.openAsShell(HxSk::kForWrite))
                                         : HxSkSmartPtr<HxSkFacetDisplayData>(m_geometryId.openAsMesh(HxSk::kForWrite));
    bool on = false;
    // Besides comparing the colours, this call reads the flag that the write and the repaint test
    // below rely on.
    if (facets->getVertexColorOverride(on) == color.getColor())
      return;
    facets->setVertexColorOverride(on, color.getColor());
    facets.release();
    if (on)
      emit updateViewer();
  });
}

// The mesh page's slots write as the shell page's; only the orientation asks for no repaint,
// the views show it at their next redraw.
void HxSkUILumisteObjectProperties::meshFacesSelectable(int state)
{
  shellFacesSelectable(state);
}
void HxSkUILumisteObjectProperties::meshEdgesSelectable(int state)
{
  shellEdgesSelectable(state);
}
void HxSkUILumisteObjectProperties::meshShowVertices(int state)
{
  shellShowVertices(state);
}
void HxSkUILumisteObjectProperties::meshShowOnlyVertices(int state)
{
  shellShowOnlyVertices(state);
}
void HxSkUILumisteObjectProperties::meshVerticesSize()
{
  shellVerticesSize();
}
void HxSkUILumisteObjectProperties::meshOverrideVerticesColorFlag(int state)
{
  shellOverrideVerticesColorFlag(state);
}
void HxSkUILumisteObjectProperties::meshOverrideVerticesColor(const HxSkRGBColorDef& color)
{
  shellOverrideVerticesColor(color);
}

void HxSkUILumisteObjectProperties::meshVertexOrientation(int orientation)
{
  // The type is checked before the opening, because the pointer is used below without a test of
  // its own.
  if (m_geometryId.getType() != HxSkGeometryData::kMesh)
    return;
  runEdit([&] {
    const auto mesh = m_geometryId.openAsMesh(HxSk::kForWrite);
    if (mesh->getVertexOrientation() != orientation)
      mesh->setVertexOrientation(orientation);
  });
}

void HxSkUILumisteObjectProperties::shellShowNormals(int state)
{
  editFacets([state](HxSkFacetDisplayData& f) {
    double length = 0;
    HxSkRGBColor color;
    // Reading the state also fetches the length and colour, which the write must pass on;
    // otherwise toggling the normals would reset both.
    if (f.getShowNormals(length, color) == (state == Qt::Checked))
      return false;
    f.setShowNormals(state == Qt::Checked, length, color);
    return true;
  });
}

void HxSkUILumisteObjectProperties::shellNormalsLength()
{
  // Zero is passed as the lower limit and no upper one is given.
  HxSkQPushButton* button = acceptedSender(false, 0);
  if (!button)
    return;
  editFacets([button](HxSkFacetDisplayData& f) {
    double length = 0;
    HxSkRGBColor color;
    // The flag is carried through the write, so a length entered while the normals are hidden is
    // stored without making them appear.
    const bool shown = f.getShowNormals(length, color);
    // A length within rounding of the shown one is the same length.
    if (std::fabs(length - button->getValue()) <= 1e-10)
      return false;
    f.setShowNormals(shown, button->getValue(), color);
    return true;
  });
}

void HxSkUILumisteObjectProperties::shellNormalsColor(const HxSkRGBColorDef& color)
{
  editFacets([&color](HxSkFacetDisplayData& f) {
    double length = 0;
    HxSkRGBColor current;
    const bool shown = f.getShowNormals(length, current);
    // A choice that isn't a plain colour changes nothing, and neither does the colour already set.
    if (color.getType() != HxSkRGBColorDef::kColor || current == color.getColor())
      return false;
    f.setShowNormals(shown, length, color.getColor());
    return true;
  });
}

// Lineweight and colour are read and written back with the new state, so they survive hiding the
// edges.
void HxSkUILumisteObjectProperties::shellShowSharpEdges(int state)
{
  editFacets([state](HxSkFacetDisplayData& f) {
    std::uint8_t lineweight = 0;
    HxSkRGBColor color;
    if (f.getShowSharpEdges(lineweight, color) == (state == Qt::Checked))
      return false;
    f.setShowSharpEdges(state == Qt::Checked, lineweight, color);
    return true;
  });
}

void HxSkUILumisteObjectProperties::shellSharpEdgesLineweight()
{
  // The limits 0 to 255 are the range of the 8-bit lineweight. Without them the casts below would
  // wrap, turning 256 into 0.
  HxSkQPushButton* button = acceptedSender(true, 0, 255);
  if (!button)
    return;
  editFacets([button](HxSkFacetDisplayData& f) {
    std::uint8_t lineweight = 0;
    HxSkRGBColor color;
    const bool shown = f.getShowSharpEdges(lineweight, color);
    if (lineweight == std::uint8_t(button->getInt()))
      return false;
    // The shown flag is passed back as read, so changing the lineweight neither shows nor hides
    // the edges.
    f.setShowSharpEdges(shown, std::uint8_t(button->getInt()), color);
    return true;
  });
}

// Works like shellNormalsColor, with the lineweight in the place of the length as the value
// carried over.
void HxSkUILumisteObjectProperties::shellSharpEdgesColor(const HxSkRGBColorDef& color)
{
  editFacets([&color](HxSkFacetDisplayData& f) {
    std::uint8_t lineweight = 0;
    HxSkRGBColor current;
    const bool shown = f.getShowSharpEdges(lineweight, current);
    if (color.getType() != HxSkRGBColorDef::kColor || current == color.getColor())
      return false;
    f.setShowSharpEdges(shown, lineweight, color.getColor());
    return true;
  });
}
