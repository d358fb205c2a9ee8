// The edge and face attributes of shells and meshes: one "..." row per list, grey when the
// geometry sets none, each loading its list before its viewer shows it.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "common/StringConversion.h"
#include "lumiste/HxSkFacetDisplayData.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkLinetype.h"
#include "lumiste/HxSkMaterial.h"
#include "lumiste/HxSkMeshData.h"
#include "lumiste/HxSkShellData.h"
#include "properties/PropertyText.h"

#include <QPushButton>

#include <QTreeWidget>

namespace {

using Properties = HxSkUILumisteObjectProperties;

// Fills the attribute rows for the edges and faces of a shell or mesh, and loads the lists behind
// their buttons. A row is built with a viewer and, except for the fill rows, a loader. Pressing
// its button makes the loader go through loadElementList, which opens the shown geometry, keeps
// typed values in members such as m_colors, and stores display texts, title and row name in the
// m_element members. Edge and face loaders share those members, so they hold whatever was loaded
// last, and a viewer must run after its own loader. The small text helpers turn values into one
// string per element.
QString colorText(const HxSkColorDef& color)
{
  switch (color.getType()) {
  case HxSkColorDef::kColor: {
    const HxSkRGBColor rgb = color.getColor();
    // The three channels are joined by commas without spaces, so 255, 128 and 0 read "255,128,0".
    return QStringLiteral("%1,%2,%3").arg(rgb.red).arg(rgb.green).arg(rgb.blue);
  }
  case HxSkColorDef::kDefault: return QStringLiteral("Default");
  default: return QStringLiteral("Inherited");
  }
}

// Gives one name per id, in the same order. Id is any id type whose opened object has getName(),
// which is why layers, linetypes and materials can share it.
template <class Id>
QStringList namesOf(const std::vector<Id>& ids)
{
  QStringList names;
  // A null id still adds an empty string. Skipping it would shift the later names, and text number
  // i would no longer belong to element number i.
  for (const Id& id : ids)
    names << (id.isNull() ? QString() : toQString(id.openObject()->getName()));
  return names;
}

// Only 1 and 2 have texts of their own; 0, or any other number, reads "Inherited".
QString visibilityText(int visibility)
{
  return visibility == 1   ? QStringLiteral("Visible")
         : visibility == 2 ? QStringLiteral("Invisible")
                           : QStringLiteral("Inherited");
}

} // namespace

// A row is grey when its list is empty. withFill does two jobs: it selects the shell loaders over
// the mesh loaders, and it decides whether the three fill rows are added at the end.
void HxSkUILumisteObjectProperties::fillElementAttributeRows(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                             const HxSkFacetDisplayData& facets, bool withFill)
{
  // Shells have face fills; meshes have their own loaders.
  const bool shell = withFill;
  // Takes both loaders so that each call below names the shell and mesh variant side by side, and
  // picks one here. It returns what arrayRow built, so that a caller can attach a property to it.
  const auto row = [&](const char* label, bool none, void (Properties::*viewer)(), void (Properties::*shellLoader)(),
                       void (Properties::*meshLoader)()) {
    return arrayRow(tree, parent, QLatin1String(label), none, viewer, shell ? shellLoader : meshLoader);
  };
  // Edge colors and face colors open the same viewer, showDefColors, so the "name" property
  // records which of the two this row stands for. Layers and visibilities are told apart in the
  // same way.
  row("Edge colors", facets.getEdgeColors().empty(), &Properties::showDefColors, &Properties::shellEdgeColor,
      &Properties::meshEdgeColor)
      ->setProperty("name", QStringLiteral("Edge"));
  row("Edge layers", facets.getEdgeLayers().empty(), &Properties::showDefLayers, &Properties::shellEdgeLayer,
      &Properties::meshEdgeLayer)
      ->setProperty("name", QStringLiteral("Edge"));
  // No "name" is set here: among these rows, only this one opens the linetype viewer.
  row("Edge linetypes", facets.getEdgeLinetypes().empty(), &Properties::showDefLinetypes,
      &Properties::shellEdgeLinetype, &Properties::meshEdgeLinetype);
  row("Edge visibilities", facets.getEdgeVisibilities().empty(), &Properties::showDefVisibilities,
      &Properties::shellEdgeVisibility, &Properties::meshEdgeVisibility)
      ->setProperty("name", QStringLiteral("Edge"));
  row("Faces colors", facets.getFaceColors().empty(), &Properties::showDefColors, &Properties::shellFaceColor,
      &Properties::meshFaceColor)
      ->setProperty("name", QStringLiteral("Face"));
  row("Faces layers", facets.getFaceLayers().empty(), &Properties::showDefLayers, &Properties::shellFaceLayer,
      &Properties::meshFaceLayer)
      ->setProperty("name", QStringLiteral("Face"));
  row("Faces normals", facets.getFaceNormals().empty(), &Properties::showVectors, &Properties::shellFaceNormal,
      &Properties::meshFaceNormal)
      ->setProperty("name", QStringLiteral("Face"));
  row("Faces mappers", facets.getFaceMappers().empty(), &Properties::showMappers, &Properties::shellFaceMapper,
      &Properties::meshFaceMapper);
  row("Faces materials", facets.getFaceMaterials().empty(), &Properties::showFacesMaterials,
      &Properties::shellFaceMaterial, &Properties::meshFaceMaterial);
  row("Faces transparencies", facets.getFaceTransparencies().empty(), &Properties::showFacesTransparencies,
      &Properties::shellFacesTransparency, &Properties::meshFacesTransparency);
  row("Faces visibilities", facets.getFaceVisibilities().empty(), &Properties::showDefVisibilities,
      &Properties::shellFaceVisibility, &Properties::meshFaceVisibility)
      ->setProperty("name", QStringLiteral("Face"));
  if (!withFill)
    return;
  // The fill rows load and show by themselves; the button tells which list it stands for.
  // The panel keeps the pattern as read for the fill-pattern viewer.
  m_fillPattern = HxSkHatchPatternDef();
  // Any result but eHxSkOk counts as having no pattern and greys the row. The call also fills
  // m_fillPattern, so it must come after the reset above.
  const bool noPattern = facets.getFaceFillPattern(m_fillPattern) != eHxSkOk;
  // The position in this table becomes the propID: 0 is the pattern, 1 the origins, 2 the
  // directions. onFaceDetailsClicked branches on these numbers, so a reordering must be made in
  // both places.
  const std::pair<const char*, bool> fills[] = {{"Face fill pattern", noPattern},
                                                {"Faces fill origins", facets.getFaceFillOrigins().empty()},
                                                {"Faces fill directions", facets.getFaceFillDirections().empty()}};
  // Both loaders are null because onFaceDetailsClicked does the loading and the showing in one
  // step.
  for (int id = 0; id < 3; ++id)
    row(fills[id].first, fills[id].second, &Properties::onFaceDetailsClicked, nullptr, nullptr)
        ->setProperty("propID", id);
}

// Mapper coordinates belong to vertices, not to edges or faces, so they get a row of their own
// instead of a place among the element rows.
void HxSkUILumisteObjectProperties::fillMapperCoordinatesRow(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                             const HxSkFacetDisplayData& facets, bool shell)
{
  arrayRow(tree, parent, QStringLiteral("Mapper coordinates"), facets.getMapperCoordinates().empty(),
           &Properties::showPoints2d, shell ? &Properties::shellMapCoord : &Properties::meshMapCoord);
}

// The common path of the list loaders. The caller's read function copies the typed values it wants
// to keep and returns one text per entry; this method takes care of opening the geometry and
// counting its elements.
void HxSkUILumisteObjectProperties::loadElementList(const QString& title, const QString& rowName,
                                                    const std::function<QStringList(const HxSkFacetDisplayData&)>& read)
{
  // Title and row name are set and the old texts dropped before the null check, so with no
  // geometry the viewer gets the right title over an empty list, not the rows of the previous one.
  // A geometry that is neither shell nor mesh ends the same way.
  m_elementTitle = title;
  m_elementRowName = rowName;
  m_elementTexts.clear();
  m_elementCount = 0;
  if (m_geometryId.isNull())
    return;
  const auto load = [&](const HxSkFacetDisplayData& facets, std::size_t vertices) {
    // The row name also selects the count: "Edge" takes the edges, "Face" the face elements, and
    // other names such as "Vertex" the number of vertices. The comparison is with these exact
    // untranslated words, so they must not be passed through tr().
    m_elementCount = rowName == QLatin1String("Edge")   ? facets.getEdgesCount()
                     : rowName == QLatin1String("Face") ? facets.getFaceElementsCount()
                                                        : vertices;
    m_elementTexts = read(facets);
  };
  runEdit([&] {
    if (m_geometryId.getType() == HxSkGeometryData::kShell) {
      // The local pointer holds the shell open while load reads through a plain reference to it.
      const auto shell = m_geometryId.openAsShell();
      load(*shell, shell->getVertices().size());
    } else if (m_geometryId.getType() == HxSkGeometryData::kMesh) {
      const auto mesh = m_geometryId.openAsMesh();
      load(*mesh, mesh->getVertices().size());
    }
  });
}

// The colours are kept twice: as values in m_colors and as texts for the list. shellFaceColor
// overwrites the same member.
void HxSkUILumisteObjectProperties::shellEdgeColor()
{
  loadElementList(tr("Edge colors"), QStringLiteral("Edge"), [this](const HxSkFacetDisplayData& f) {
    m_colors = f.getEdgeColors();
    QStringList texts;
    for (const HxSkColorDef& color : m_colors)
      texts << colorText(color);
    return texts;
  });
}

// m_layers keeps the ids and namesOf opens each one for its name, so this must run while the
// layers can still be opened.
void HxSkUILumisteObjectProperties::shellEdgeLayer()
{
  loadElementList(tr("Edge layers"), QStringLiteral("Edge"), [this](const HxSkFacetDisplayData& f) {
    m_layers = f.getEdgeLayers();
    return namesOf(m_layers);
  });
}

void HxSkUILumisteObjectProperties::shellEdgeLinetype()
{
  loadElementList(tr("Edge linetypes"), QStringLiteral("Edge"), [this](const HxSkFacetDisplayData& f) {
    m_linetypes = f.getEdgeLinetypes();
    return namesOf(m_linetypes);
  });
}

// Shares m_visibilities with shellFaceVisibility; the numbers are kept raw and only the texts are
// worded.
void HxSkUILumisteObjectProperties::shellEdgeVisibility()
{
  loadElementList(tr("Edge visibilities"), QStringLiteral("Edge"), [this](const HxSkFacetDisplayData& f) {
    m_visibilities = f.getEdgeVisibilities();
    QStringList texts;
    for (int visibility : m_visibilities)
      texts << visibilityText(visibility);
    return texts;
  });
}

void HxSkUILumisteObjectProperties::shellFaceColor()
{
  loadElementList(tr("Faces colors"), QStringLiteral("Face"), [this](const HxSkFacetDisplayData& f) {
    m_colors = f.getFaceColors();
    QStringList texts;
    for (const HxSkColorDef& color : m_colors)
      texts << colorText(color);
    return texts;
  });
}

void HxSkUILumisteObjectProperties::shellFaceLayer()
{
  loadElementList(tr("Faces layers"), QStringLiteral("Face"), [this](const HxSkFacetDisplayData& f) {
    m_layers = f.getFaceLayers();
    return namesOf(m_layers);
  });
}

void HxSkUILumisteObjectProperties::shellFaceMaterial()
{
  loadElementList(tr("Faces materials"), QStringLiteral("Face"), [this](const HxSkFacetDisplayData& f) {
    m_materials = f.getFaceMaterials();
    return namesOf(m_materials);
  });
}

// Each normal becomes one text with its x, y and z separated by semicolons, while m_normals keeps
// the full vectors.
void HxSkUILumisteObjectProperties::shellFaceNormal()
{
  loadElementList(tr("Faces normals"), QStringLiteral("Face"), [this](const HxSkFacetDisplayData& f) {
    m_normals = f.getFaceNormals();
    QStringList texts;
    for (const HxGeVector3d& n : m_normals)
      texts << QStringLiteral("%1; %2; %3")
                   .arg(PropertyText::number(n.x), PropertyText::number(n.y), PropertyText::number(n.z));
    return texts;
  });
}

void HxSkUILumisteObjectProperties::shellFacesTransparency()
{
  loadElementList(tr("Faces transparencies"), QStringLiteral("Face"), [this](const HxSkFacetDisplayData& f) {
    m_transparencies = f.getFaceTransparencies();
    QStringList texts;
    for (double transparency : m_transparencies)
      texts << PropertyText::number(transparency);
    return texts;
  });
}

void HxSkUILumisteObjectProperties::shellFaceVisibility()
{
  loadElementList(tr("Faces visibilities"), QStringLiteral("Face"), [this](const HxSkFacetDisplayData& f) {
    m_visibilities = f.getFaceVisibilities();
    QStringList texts;
    for (int visibility : m_visibilities)
      texts << visibilityText(visibility);
    return texts;
  });
}

namespace {

QString mapperText(const HxSkMapperDef& mapper)
{
  // Indexed by the projection value, so the order of the names must follow the enum. The default
  // mapper is answered first and never reaches the table.
  static const char* const projections[] = {"Planar", "Box", "Cylinder", "Sphere"};
  if (mapper.getType() == HxSkMapperDef::kDefault)
    return QStringLiteral("Default");
  return QLatin1String(projections[mapper.projection()]);
}

// Works for points and vectors alike, since it needs nothing but x and y.
template <class T>
QStringList pairTexts(const std::vector<T>& values)
{
  QStringList texts;
  for (const T& v : values)
    texts << QStringLiteral("%1; %2").arg(PropertyText::number(v.x), PropertyText::number(v.y));
  return texts;
}

// Gives one text per pattern line: angle; base point; offset; dashes. If the numbers print
// plainly, angle 0, base (1, 2), offset (0, 3) and dashes 4 and -2 read "0; 1, 2; 0, 3; 4 -2". A
// line without dashes ends after the last semicolon and space.
QStringList patternTexts(const HxSkHatchPatternDef& pattern)
{
  QStringList texts;
  for (const HxSkHatchPatternDef::Line& line : pattern.getLines()) {
    QStringList dashes;
    for (double dash : line.dashes)
      dashes << PropertyText::number(dash);
    texts << QStringLiteral("%1; %2, %3; %4, %5; %6")
                 .arg(PropertyText::number(line.angle), PropertyText::number(line.base.x),
                      PropertyText::number(line.base.y), PropertyText::number(line.offset.x),
                      PropertyText::number(line.offset.y), dashes.join(QLatin1Char(' ')));
  }
  return texts;
}

} // namespace

void HxSkUILumisteObjectProperties::shellFaceMapper()
{
  loadElementList(tr("Faces mappers"), QStringLiteral("Face"), [this](const HxSkFacetDisplayData& f) {
    m_mappers = f.getFaceMappers();
    QStringList texts;
    for (const HxSkMapperDef& mapper : m_mappers)
      texts << mapperText(mapper);
    return texts;
  });
}

// Uses "Vertex" as the row name, which makes loadElementList count vertices.
void HxSkUILumisteObjectProperties::shellMapCoord()
{
  loadElementList(tr("Mapper coordinates"), QStringLiteral("Vertex"), [this](const HxSkFacetDisplayData& f) {
    m_points2d = f.getMapperCoordinates();
    return pairTexts(m_points2d);
  });
  // Must follow the load, which is what sets m_elementTitle. The title is set even when no
  // geometry is shown.
  m_points2dTitle = m_elementTitle;
}

// One slot serves the three fill rows and tells them apart by the propID of the sending button.
// Without a sender, or without that property, the id is 0 and the pattern is loaded.
void HxSkUILumisteObjectProperties::onFaceDetailsClicked()
{
  const int id = sender() ? sender()->property("propID").toInt() : 0;
  if (id == 1)
    loadElementList(tr("Faces fill origins"), QStringLiteral("Face"),
                    [](const HxSkFacetDisplayData& f) { return pairTexts(f.getFaceFillOrigins()); });
  else if (id == 2)
    loadElementList(tr("Faces fill directions"), QStringLiteral("Face"),
                    [](const HxSkFacetDisplayData& f) { return pairTexts(f.getFaceFillDirections()); });
  else
    loadElementList(tr("Face fill pattern"), QStringLiteral("Line"), [this](const HxSkFacetDisplayData& f) {
      // Starts from an empty pattern so that lines read earlier are not mixed with those of this
      // geometry.
      m_fillPattern = HxSkHatchPatternDef();
      f.getFaceFillPattern(m_fillPattern);
      return patternTexts(m_fillPattern);
    });
  showElementList();
}

// Shows whatever loadElementList stored last, so a load has to come first.
void HxSkUILumisteObjectProperties::showElementList()
{
  showValueList(m_elementTitle, m_elementRowName, m_elementTexts);
}

// A mesh's lists load as a shell's: the loaders read whichever the shown geometry is.
void HxSkUILumisteObjectProperties::meshEdgeColor()
{
  shellEdgeColor();
}
void HxSkUILumisteObjectProperties::meshEdgeLayer()
{
  shellEdgeLayer();
}
void HxSkUILumisteObjectProperties::meshEdgeLinetype()
{
  shellEdgeLinetype();
}
void HxSkUILumisteObjectProperties::meshEdgeVisibility()
{
  shellEdgeVisibility();
}
void HxSkUILumisteObjectProperties::meshFaceColor()
{
  shellFaceColor();
}
void HxSkUILumisteObjectProperties::meshFaceLayer()
{
  shellFaceLayer();
}
void HxSkUILumisteObjectProperties::meshFaceNormal()
{
  shellFaceNormal();
}
void HxSkUILumisteObjectProperties::meshFaceMapper()
{
  shellFaceMapper();
}
void HxSkUILumisteObjectProperties::meshFaceMaterial()
{
  shellFaceMaterial();
}
void HxSkUILumisteObjectProperties::meshFacesTransparency()
{
  shellFacesTransparency();
}
void HxSkUILumisteObjectProperties::meshFaceVisibility()
{
  shellFaceVisibility();
}
void HxSkUILumisteObjectProperties::meshMapCoord()
{
  // Sets m_points2dTitle as well, and the count is that of the mesh's own vertices because
  // loadElementList opens the geometry by its actual type.
  shellMapCoord();
}
