#include "EntityList.h"

#include "SceneSummary.h"

#include "kit/HxRxDynamicLinker.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkNativePropertySource.h"
#include "lumiste/HxSkTextData.h"
#include "lumiste/HxSkTextStyle.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace {

// The applications under which the DXF import keeps an entity's handle, and an insert's the
// handles of the attributes it draws, in the order of its texts.
constexpr const wchar_t* kHandleApp = L"Dwg2Lumiste";
constexpr const wchar_t* kAttributeHandlesApp = L"Dwg2Lumiste:ATTRIB";
constexpr double kDegree = 3.14159265358979323846 / 180.0;

std::string utf8(const HxString& text)
{
  return text.toStdString(CP_UTF_8);
}

std::string userText(const HxSkEntity& entity, HxSkRegAppId app)
{
  HxSkByteUserData data;
  if (app == 0 || !entity.getUserData(app, data))
    return std::string();
  return std::string(data.getBytes().begin(), data.getBytes().end());
}

void setBox(const HxGeExtents3d& extents, double (&box)[6])
{
  if (!extents.isValidExtents())
    return;
  const HxGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
  const double values[6] = {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
  std::copy(values, values + 6, box);
}

std::string layerName(const HxSkLayerId& layer)
{
  return layer.isNull() ? std::string() : utf8(layer.openObject()->getName());
}

// Adds a text to the listed entity: its first line gives the height, oblique and rotation;
// a line whose baseline lies apart from the previous one's starts a new line of the text.
class TextJoin
{
public:
  explicit TextJoin(ListedEntity& entity) : m_entity(entity) {}

  void add(const HxSkTextData& text)
  {
    const HxGeVector3d normal = text.getNormal().normal();
    HxGeVector3d along = normal.perpVector().normal();
    along.rotateBy(text.getRotation(), normal);
    const double baseline = normal.crossProduct(along).dotProduct(text.getPosition() - HxGePoint3d(0, 0, 0));
    if (!m_entity.isText) {
      m_entity.isText = true;
      m_entity.height = text.getTextSize();
      m_entity.rotation = text.getRotation() / kDegree;
      if (const HxSkTextStyleId style = text.getTextStyle(); !style.isNull())
        m_entity.oblique = style.openObject()->getObliquingAngle() / kDegree;
    } else if (std::fabs(baseline - m_baseline) > 1e-6 * std::max(text.getTextSize(), 1.0)) {
      m_entity.text += "\n";
    }
    m_baseline = baseline;
    m_entity.text += utf8(text.getString());
  }

private:
  ListedEntity& m_entity;
  double m_baseline = 0.0;
};

void listContainer(const HxSkDatabase& database, const HxSkModel& model, const SourceKind& kindOf,
                   std::vector<ListedEntity>& out)
{
  const HxSkRegAppId handleApp = database.findRegisteredApp(kHandleApp);
  const HxSkRegAppId attributeApp = database.findRegisteredApp(kAttributeHandlesApp);
  const std::string layout = utf8(model.getName());
  for (const HxSkEntityId& id : model.getEntities()) {
    const HxSkSmartPtr<HxSkEntity> entity = id.openObject();
    ListedEntity listed;
    listed.handle = userText(*entity, handleApp);
    listed.layout = layout;
    listed.kind = kindOf ? kindOf(id) : std::string();
    if (listed.kind.empty())
      listed.kind = id.getType() == kHxSkInsert ? "HxSkInsert" : "HxSkEntity";
    listed.layer = layerName(entity->getLayer());
    setBox(entity->getExtents(), listed.box);
    // An insert's own texts are its attributes, listed apart; other entities' texts are theirs.
    const bool insert = id.getType() == kHxSkInsert;
    std::istringstream attributeHandles(userText(*entity, attributeApp));
    TextJoin join(listed);
    for (const HxSkGeometryDataId& g : entity->getGeometryDataList()) {
      if (g.getType() != HxSkGeometryData::kText)
        continue;
      const HxSkSmartPtr<HxSkTextData> text = g.openAsText();
      if (!insert) {
        join.add(*text);
        continue;
      }
      ListedEntity attribute;
      attributeHandles >> attribute.handle;
      attribute.layout = layout;
      attribute.kind = "ATTRIB";
      attribute.layer = layerName(text->getLayer());
      if (attribute.layer.empty())
        attribute.layer = listed.layer;
      setBox(text->getExtents(), attribute.box);
      TextJoin(attribute).add(*text);
      out.push_back(std::move(attribute));
    }
    out.push_back(std::move(listed));
  }
}

} // namespace

SourceKind importerKinds(const std::string& path)
{
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  if (extension != ".dxf")
    return SourceKind();
  HxRxModulePtr module = hxrxDynamicLinker()->loadModule(HxString(L"Dwg2Lumiste"), false);
  auto* source = dynamic_cast<HxSkNativePropertySource*>(module.get());
  if (!source)
    return SourceKind();
  // The module stays loaded while the answer is kept.
  return [module, source](const HxSkEntityId& entity) {
    for (const PropertyInfo& p : source->getNativeProperties(entity))
      if (p.sectionName == HxString(L"General") && p.name == HxString(L"Type"))
        return p.value.toString().toStdString(CP_UTF_8);
    return std::string();
  };
}

std::vector<ListedEntity> listEntities(const HxSkDatabase& database, const SourceKind& kindOf)
{
  std::vector<ListedEntity> entities;
  for (const HxSkModelId& model : database.getModels())
    listContainer(database, *model.openObject(), kindOf, entities);
  return entities;
}

std::string entityListJson(const std::vector<ListedEntity>& entities)
{
  std::string out = "[";
  for (const ListedEntity& e : entities) {
    out += out.size() > 1 ? ",\n  " : "\n  ";
    out += "{\"handle\": " + jsonString(e.handle) + ", \"layout\": " + jsonString(e.layout) +
           ", \"kind\": " + jsonString(e.kind) + ", \"layer\": " + jsonString(e.layer) + ", \"box\": [";
    for (int i = 0; i < 6; ++i)
      out += (i ? ", " : "") + jsonNumber(e.box[i]);
    out += "]";
    if (e.isText)
      out += ", \"text\": " + jsonString(e.text) + ", \"height\": " + jsonNumber(e.height) +
             ", \"oblique\": " + jsonNumber(e.oblique) + ", \"rotation\": " + jsonNumber(e.rotation);
    out += "}";
  }
  return out + (entities.empty() ? "]" : "\n]");
}
