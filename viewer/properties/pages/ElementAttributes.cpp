// The edge and face attributes of shells and meshes: one "..." row per list, grey when the
// geometry sets none, each loading its list before its viewer shows it.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "app/StringConversion.h"
#include "lumiste/HxSkFacetDisplayData.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkLinetype.h"
#include "lumiste/HxSkMaterial.h"
#include "lumiste/HxSkMeshData.h"
#include "lumiste/HxSkShellData.h"
#include "properties/PropertyText.h"

#include <QTreeWidget>

namespace {

using Properties = HxSkUILumisteObjectProperties;

QString colorText(const HxSkColorDef& color)
{
  switch (color.getType())
  {
    case HxSkColorDef::kColor:
    {
      const HxSkRGBColor rgb = color.getColor();
      return QStringLiteral("%1,%2,%3").arg(rgb.red).arg(rgb.green).arg(rgb.blue);
    }
    case HxSkColorDef::kDefault: return QStringLiteral("Default");
    default: return QStringLiteral("Inherited");
  }
}

template <class Id>
QStringList namesOf(const std::vector<Id>& ids)
{
  QStringList names;
  for (const Id& id : ids)
    names << (id.isNull() ? QString() : toQString(id.openObject()->getName()));
  return names;
}

QString visibilityText(int visibility)
{
  return visibility == 1 ? QStringLiteral("Visible") : visibility == 2 ? QStringLiteral("Invisible")
                                                                       : QStringLiteral("Inherited");
}

} // namespace

void HxSkUILumisteObjectProperties::fillElementAttributeRows(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                             const HxSkFacetDisplayData& facets)
{
  const auto row = [&](const char* label, bool none, void (Properties::*viewer)(), void (Properties::*loader)()) {
    arrayRow(tree, parent, QLatin1String(label), none, viewer, loader);
  };
  row("Edges colors", facets.getEdgeColors().empty(), &Properties::showDefColors, &Properties::shellEdgeColor);
  row("Edges layers", facets.getEdgeLayers().empty(), &Properties::showDefLayers, &Properties::shellEdgeLayer);
  row("Edges linetypes", facets.getEdgeLinetypes().empty(), &Properties::showDefLinetypes,
      &Properties::shellEdgeLinetype);
  row("Edges visibilities", facets.getEdgeVisibilities().empty(), &Properties::showDefVisibilities,
      &Properties::shellEdgeVisibility);
  row("Faces colors", facets.getFaceColors().empty(), &Properties::showDefColors, &Properties::shellFaceColor);
  row("Faces layers", facets.getFaceLayers().empty(), &Properties::showDefLayers, &Properties::shellFaceLayer);
  row("Faces normals", facets.getFaceNormals().empty(), &Properties::showElementList, &Properties::shellFaceNormal);
  row("Faces materials", facets.getFaceMaterials().empty(), &Properties::showDefMaterials,
      &Properties::shellFaceMaterial);
  row("Faces transparencies", facets.getFaceTransparencies().empty(), &Properties::showFacesTransparencies,
      &Properties::shellFacesTransparency);
  row("Faces visibilities", facets.getFaceVisibilities().empty(), &Properties::showDefVisibilities,
      &Properties::shellFaceVisibility);
}

void HxSkUILumisteObjectProperties::loadElementList(const QString& title, const QString& rowName,
                                                    const std::function<QStringList(const HxSkFacetDisplayData&)>& read)
{
  m_elementTitle = title;
  m_elementRowName = rowName;
  m_elementTexts.clear();
  if (m_geometryId.isNull())
    return;
  runEdit([&] {
    if (m_geometryId.getType() == HxSkGeometryData::kShell)
      m_elementTexts = read(*m_geometryId.openAsShell());
    else if (m_geometryId.getType() == HxSkGeometryData::kMesh)
      m_elementTexts = read(*m_geometryId.openAsMesh());
  });
}

void HxSkUILumisteObjectProperties::shellEdgeColor()
{
  loadElementList(tr("Edges colors"), QStringLiteral("Edge"), [](const HxSkFacetDisplayData& f) {
    QStringList texts;
    for (const HxSkColorDef& color : f.getEdgeColors())
      texts << colorText(color);
    return texts;
  });
}

void HxSkUILumisteObjectProperties::shellEdgeLayer()
{
  loadElementList(tr("Edges layers"), QStringLiteral("Edge"),
                  [](const HxSkFacetDisplayData& f) { return namesOf(f.getEdgeLayers()); });
}

void HxSkUILumisteObjectProperties::shellEdgeLinetype()
{
  loadElementList(tr("Edges linetypes"), QStringLiteral("Edge"),
                  [](const HxSkFacetDisplayData& f) { return namesOf(f.getEdgeLinetypes()); });
}

void HxSkUILumisteObjectProperties::shellEdgeVisibility()
{
  loadElementList(tr("Edges visibilities"), QStringLiteral("Edge"), [](const HxSkFacetDisplayData& f) {
    QStringList texts;
    for (int visibility : f.getEdgeVisibilities())
      texts << visibilityText(visibility);
    return texts;
  });
}

void HxSkUILumisteObjectProperties::shellFaceColor()
{
  loadElementList(tr("Faces colors"), QStringLiteral("Face"), [](const HxSkFacetDisplayData& f) {
    QStringList texts;
    for (const HxSkColorDef& color : f.getFaceColors())
      texts << colorText(color);
    return texts;
  });
}

void HxSkUILumisteObjectProperties::shellFaceLayer()
{
  loadElementList(tr("Faces layers"), QStringLiteral("Face"),
                  [](const HxSkFacetDisplayData& f) { return namesOf(f.getFaceLayers()); });
}

void HxSkUILumisteObjectProperties::shellFaceMaterial()
{
  loadElementList(tr("Faces materials"), QStringLiteral("Face"),
                  [](const HxSkFacetDisplayData& f) { return namesOf(f.getFaceMaterials()); });
}

void HxSkUILumisteObjectProperties::shellFaceNormal()
{
  loadElementList(tr("Faces normals"), QStringLiteral("Face"), [](const HxSkFacetDisplayData& f) {
    QStringList texts;
    for (const HxGeVector3d& n : f.getFaceNormals())
      texts << QStringLiteral("%1; %2; %3").arg(PropertyText::number(n.x), PropertyText::number(n.y),
                                                PropertyText::number(n.z));
    return texts;
  });
}

void HxSkUILumisteObjectProperties::shellFacesTransparency()
{
  loadElementList(tr("Faces transparencies"), QStringLiteral("Face"), [](const HxSkFacetDisplayData& f) {
    QStringList texts;
    for (double transparency : f.getFaceTransparencies())
      texts << PropertyText::number(transparency);
    return texts;
  });
}

void HxSkUILumisteObjectProperties::shellFaceVisibility()
{
  loadElementList(tr("Faces visibilities"), QStringLiteral("Face"), [](const HxSkFacetDisplayData& f) {
    QStringList texts;
    for (int visibility : f.getFaceVisibilities())
      texts << visibilityText(visibility);
    return texts;
  });
}

void HxSkUILumisteObjectProperties::showElementList()
{
  showValueList(m_elementTitle, m_elementRowName, m_elementTexts);
}

void HxSkUILumisteObjectProperties::showDefColors() { showElementList(); }
void HxSkUILumisteObjectProperties::showDefLayers() { showElementList(); }
void HxSkUILumisteObjectProperties::showDefLinetypes() { showElementList(); }
void HxSkUILumisteObjectProperties::showDefVisibilities() { showElementList(); }
void HxSkUILumisteObjectProperties::showDefMaterials() { showElementList(); }
void HxSkUILumisteObjectProperties::showFacesTransparencies() { showElementList(); }
