/*
 * Flattens a database into rows, one for each listed entity or insert attribute, and writes the
 * rows as JSON. listEntities runs a LayoutLister over each model; its list and listEntity call
 * each other to walk into block references, handing down the accumulated placing, the nesting
 * depth and the colour that by-block entities take. TextJoin gathers the texts of one row, across
 * nested blocks if need be. The function from importerKinds supplies source types; when it is
 * empty, rows carry the entity's name and colour instead, and the kind tells only inserts from
 * other entities.
 */
#include "EntityList.h"

#include "SceneSummary.h"

#include "kit/HxRxDynamicLinker.h"
#include "lumiste/HxSkBlock.h"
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
#include <map>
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
  // An id of 0 means the application is not registered in this database, so no entity can hold
  // data under it. That and an entity without the data both give an empty string.
  if (app == 0 || !entity.getUserData(app, data))
    return std::string();
  return std::string(data.getBytes().begin(), data.getBytes().end());
}

// Explosion deeper than this is a block that places itself again: no drawing nests so deep.
constexpr int kDeepestBlocks = 32;

// The box of what an entity draws where the references around it place it: the SDK boxes
// its placed contents, which a rotation or an uneven scale leaves smaller than its placed box.
void setBox(const HxGeExtents3d& placed, ListedEntity& entity)
{
  // With invalid extents hasBox is not set here, so a row that draws nothing measurable can be
  // told from one with a real box.
  if (!placed.isValidExtents())
    return;
  const double values[6] = {placed.minPoint().x, placed.minPoint().y, placed.minPoint().z,
                            placed.maxPoint().x, placed.maxPoint().y, placed.maxPoint().z};
  std::copy(values, values + 6, entity.box);
  entity.hasBox = true;
}

// The colour an entity shows: its own, its layer's, or that of the references placing it.
HxSkColorDef shownColor(const HxSkEntity& entity, const HxSkColorDef& blockColor)
{
  const HxSkColorDef own = entity.getColor();
  if (own.getType() != HxSkColorDef::kInherited)
    return own;
  // An inherited colour that is not by-block is taken from the layer. blockColor is already
  // resolved by the caller for the reference around the entity, so by-block passes through several
  // nested references.
  if (own.getInheritedColor() == HxSkColorDef::kByBlock)
    return blockColor;
  const HxSkLayerId layer = entity.getLayer();
  return layer.isNull() ? own : layer.openObject()->getColor();
}

std::string hex(const HxSkColorDef& color)
{
  // Only a direct RGB colour has a hex form; one still inherited after shownColor, for instance
  // by-block outside any reference, gives an empty string.
  if (color.getType() != HxSkColorDef::kColor)
    return std::string();
  const HxSkRGBColor c = color.getColor();
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c.red, c.green, c.blue);
  return text;
}

std::string layerName(const HxSkLayerId& layer)
{
  return layer.isNull() ? std::string() : utf8(layer.openObject()->getName());
}

// The DXF type of an entity its source gives no type of (a drawing that writes no handles), by
// the class the DXF import names the entity after.
std::string kindOfClass(const std::string& className)
{
  static const std::map<std::string, std::string> kinds = {
      {"AcDbLine", "LINE"},
      {"AcDbPoint", "POINT"},
      {"AcDbCircle", "CIRCLE"},
      {"AcDbArc", "ARC"},
      {"AcDbEllipse", "ELLIPSE"},
      {"AcDbPolyline", "LWPOLYLINE"},
      {"AcDb2dPolyline", "POLYLINE"},
      {"AcDbSpline", "SPLINE"},
      {"AcDbText", "TEXT"},
      {"AcDbAttributeDefinition", "ATTDEF"},
      {"AcDbMText", "MTEXT"},
      {"AcDbSolid", "SOLID"},
      {"AcDbTrace", "TRACE"},
      {"AcDbFace", "3DFACE"},
      {"AcDbHatch", "HATCH"},
      {"AcDbBlockReference", "INSERT"},
      {"AcDbDimension", "DIMENSION"},
      {"AcDbXline", "XLINE"},
      {"AcDbRay", "RAY"},
      {"AcDbTable", "ACAD_TABLE"},
      {"AcDbLeader", "LEADER"},
      {"AcDbMLeader", "MULTILEADER"},
      {"AcDbMline", "MLINE"},
      {"AcDbFcf", "TOLERANCE"},
      {"AcDbWipeout", "WIPEOUT"},
      {"AcDbRasterImage", "IMAGE"},
      {"AcDbSubDMesh", "MESH"},
      {"AcDbHelix", "HELIX"},
      {"AcDbArcDimension", "ARC_DIMENSION"},
      {"AcDbRadialDimensionLarge", "LARGE_RADIAL_DIMENSION"},
  };
  const auto found = kinds.find(className);
  return found == kinds.end() ? std::string() : found->second;
}

bool isDimension(const std::string& kind)
{
  // A substring match, so that ARC_DIMENSION and LARGE_RADIAL_DIMENSION count as well as
  // DIMENSION.
  return kind.find("DIMENSION") != std::string::npos;
}

// Adds a text to the listed entity: its first line gives the height, oblique and rotation;
// a line whose baseline lies apart from the previous one's starts a new line of the text.
// Baselines are compared where the texts are placed, which for a dimension's block may be
// through blocks it places in turn.
class TextJoin
{
public:
  explicit TextJoin(ListedEntity& entity) : m_entity(entity) {}

  void add(const HxSkTextData& text, const HxGeMatrix3d& placing = HxGeMatrix3d())
  {
    // The baseline is reduced to one number: the placed position measured along the placed up
    // direction. With up along y, texts at (5, 10) and (20, 10) both give 10 and run on in one
    // line, while one at (5, 7) gives 3 and starts a new line. Normalizing up keeps a scaled
    // placing from scaling the measure twice.
    const HxGeVector3d normal = text.getNormal().normal();
    HxGeVector3d along = normal.perpVector().normal();
    along.rotateBy(text.getRotation(), normal);
    const HxGeVector3d up = placing.transformVector(normal.crossProduct(along)).normal();
    const double baseline = up.dotProduct(placing.transformPoint(text.getPosition()) - HxGePoint3d(0, 0, 0));
    // Height and rotation are the text's own values, without the placing. The tolerance for a new
    // line grows with the text size but never falls below 1e-6: a size of 250 allows 2.5e-4, a
    // size of 0.1 still 1e-6.
    if (!m_entity.isText) {
      m_entity.isText = true;
      m_entity.height = text.getTextSize();
      m_entity.rotation = text.getRotation() / kDegree;
      if (const HxSkTextStyleId style = text.getTextStyle(); !style.isNull())
        m_entity.oblique = style.openObject()->getObliquingAngle() / kDegree;
    } else if (std::fabs(baseline - m_baseline) > 1e-6 * std::max(text.getTextSize(), 1.0)) {
      m_entity.text += "\n";
    }
    // Updated for every text, so each is compared with the one just before it and not with the
    // first.
    m_baseline = baseline;
    m_entity.text += utf8(text.getString());
  }

private:
  ListedEntity& m_entity;
  double m_baseline = 0.0;
};

// The entities of one layout, each at the placing of the block references around it.
class LayoutLister
{
public:
  // kindOf and out are kept as references, so both must outlive the lister. The application ids
  // are looked up once here, since they hold for the whole database.
  LayoutLister(const HxSkDatabase& database, const SourceKind& kindOf, BlockReferences references, std::string layout,
               std::vector<ListedEntity>& out)
      : m_handleApp(database.findRegisteredApp(kHandleApp)),
        m_attributeApp(database.findRegisteredApp(kAttributeHandlesApp)),
        m_kindOf(kindOf),
        m_explode(references != BlockReferences::kListed),
        m_explodeDimensions(references == BlockReferences::kExplodedWithDimensions),
        m_layout(std::move(layout)),
        m_out(out)
  {}

  void list(const std::vector<HxSkEntityId>& ids, const HxGeMatrix3d& placing, int depth,
            const HxSkColorDef& blockColor = HxSkColorDef())
  {
    for (const HxSkEntityId& id : ids)
      listEntity(id, placing, depth, blockColor);
  }

private:
  std::string kindOf(const HxSkEntityId& id, const HxSkEntity& entity) const
  {
    // Without a source function only the id's type decides. With one, its answer comes first, then
    // the type matched to the class name, then the same plain fallback, so the kind is never
    // empty.
    if (!m_kindOf)
      return id.getType() == kHxSkInsert ? "HxSkInsert" : "HxSkEntity";
    std::string kind = m_kindOf(id);
    if (kind.empty())
      kind = kindOfClass(utf8(entity.getName()));
    if (kind.empty())
      kind = id.getType() == kHxSkInsert ? "HxSkInsert" : "HxSkEntity";
    return kind;
  }

  void listEntity(const HxSkEntityId& id, const HxGeMatrix3d& placing, int depth, const HxSkColorDef& blockColor)
  {
    const HxSkSmartPtr<HxSkEntity> entity = id.openObject();
    ListedEntity listed;
    listed.handle = userText(*entity, m_handleApp);
    listed.layout = m_layout;
    listed.kind = kindOf(id, *entity);
    listed.layer = layerName(entity->getLayer());
    const HxSkColorDef shown = shownColor(*entity, blockColor);
    if (!m_kindOf) {
      listed.name = utf8(entity->getName());
      listed.color = hex(shown);
    }
    // Whether the entity is an insert comes from its id and not from its kind: a dimension can be
    // stored as an insert whose kind reads DIMENSION, and the steps below need both facts.
    const bool insert = id.getType() == kHxSkInsert;
    TextJoin join(listed);
    // An insert's own texts are its attributes, listed apart; other entities' texts are theirs.
    if (insert)
      listAttributes(*entity, listed.layer, placing);
    else
      joinTexts(*entity, placing, join);
    const bool exploded =
        listed.kind == "INSERT" || listed.kind == "HxSkInsert" || (m_explodeDimensions && isDimension(listed.kind));
    // An insert of another kind, such as ACAD_TABLE, stays one row even when references are
    // exploded. Top-level entities have depth 0, so a reference at depth 32 is no longer opened
    // but listed as a row itself, which ends the recursion for a block that contains itself.
    if (insert && m_explode && exploded && depth < kDeepestBlocks) {
      const HxSkSmartPtr<HxSkInsert> reference = id.openObjectAsInsert();
      // The block's own transform applies first and the placing around it second, hence its
      // position on the right of the product. The resolved colour goes down as the by-block colour
      // of the contents.
      if (!reference->getBlock().isNull())
        list(reference->getBlock().openObject()->getEntities(), placing * reference->getBlockTransform(), depth + 1,
             shown);
      // An exploded reference gets no row of its own: its contents stand for it, along with the
      // attributes already added above.
      return;
    }
    // A dimension's block shows its value.
    if (insert && isDimension(listed.kind)) {
      const HxSkSmartPtr<HxSkInsert> dimension = id.openObjectAsInsert();
      joinBlockTexts(dimension->getBlock(), placing * dimension->getBlockTransform(), join, 0);
    }
    setBox(entity->getExtents(placing), listed);
    m_out.push_back(std::move(listed));
  }

  void listAttributes(const HxSkEntity& insert, const std::string& insertLayer, const HxGeMatrix3d& placing)
  {
    // Handles are separated by whitespace and taken one per text. Geometry that is not text must
    // be skipped before reading, or later handles would shift: with "2A 2B" and the geometry line,
    // text, text, the texts get 2A and 2B. Once the handles run out, the read adds nothing.
    std::istringstream attributeHandles(userText(insert, m_attributeApp));
    for (const HxSkGeometryDataId& g : insert.getGeometryDataList()) {
      if (g.getType() != HxSkGeometryData::kText)
        continue;
      const HxSkSmartPtr<HxSkTextData> text = g.openAsText();
      ListedEntity attribute;
      attributeHandles >> attribute.handle;
      attribute.layout = m_layout;
      attribute.kind = "ATTRIB";
      attribute.layer = layerName(text->getLayer());
      // An attribute whose text names no layer is reported on its insert's layer.
      if (attribute.layer.empty())
        attribute.layer = insertLayer;
      setBox(text->getExtents(placing), attribute);
      // A fresh join for each attribute keeps its text apart from that of the others.
      TextJoin(attribute).add(*text, placing);
      m_out.push_back(std::move(attribute));
    }
  }

  static void joinTexts(const HxSkEntity& entity, const HxGeMatrix3d& placing, TextJoin& join)
  {
    for (const HxSkGeometryDataId& g : entity.getGeometryDataList())
      if (g.getType() == HxSkGeometryData::kText)
        join.add(*g.openAsText(), placing);
  }

  static void joinBlockTexts(const HxSkBlockId& block, const HxGeMatrix3d& placing, TextJoin& join, int depth)
  {
    // This depth counts from the dimension's own block, not from the layout, and stops blocks that
    // place themselves.
    if (block.isNull() || depth >= kDeepestBlocks)
      return;
    for (const HxSkEntityId& id : block.openObject()->getEntities()) {
      // A nested insert's own texts are joined before those of its block, all into the same text,
      // in the order of the block's entities.
      joinTexts(*id.openObject(), placing, join);
      if (id.getType() == kHxSkInsert) {
        const HxSkSmartPtr<HxSkInsert> nested = id.openObjectAsInsert();
        joinBlockTexts(nested->getBlock(), placing * nested->getBlockTransform(), join, depth + 1);
      }
    }
  }

  const HxSkRegAppId m_handleApp;
  const HxSkRegAppId m_attributeApp;
  const SourceKind& m_kindOf;
  const bool m_explode;
  const bool m_explodeDimensions;
  const std::string m_layout;
  std::vector<ListedEntity>& m_out;
};

} // namespace

SourceKind importerKinds(const std::string& path)
{
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  // An empty function is a valid answer: it tells the lister that there are no source types and
  // that names and colours are wanted.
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

std::vector<ListedEntity> listEntities(const HxSkDatabase& database, const SourceKind& kindOf,
                                       BlockReferences references)
{
  std::vector<ListedEntity> entities;
  for (const HxSkModelId& model : database.getModels()) {
    const HxSkSmartPtr<HxSkModel> open = model.openObject();
    // Each model gets its own lister, named after it as the layout, and all append to the same
    // vector, so rows stay grouped by model in database order.
    LayoutLister(database, kindOf, references, utf8(open->getName()), entities)
        .list(open->getEntities(), HxGeMatrix3d(), 0);
  }
  return entities;
}

std::string entityListJson(const std::vector<ListedEntity>& entities)
{
  std::string out = "[";
  for (const ListedEntity& e : entities) {
    // The opening bracket alone has size 1, so only later rows are preceded by a comma.
    out += out.size() > 1 ? ",\n  " : "\n  ";
    out += "{\"handle\": " + jsonString(e.handle) + ", \"layout\": " + jsonString(e.layout) +
           ", \"kind\": " + jsonString(e.kind) + ", \"layer\": " + jsonString(e.layer) + ", \"box\": [";
    for (int i = 0; i < 6; ++i)
      out += (i ? ", " : "") + jsonNumber(e.box[i]);
    out += "]";
    // Both keys are left out when name and colour are empty, as they are for rows with source
    // types; if either is set, both are written.
    if (!e.name.empty() || !e.color.empty())
      out += ", \"name\": " + jsonString(e.name) + ", \"color\": " + jsonString(e.color);
    if (e.isText)
      out += ", \"text\": " + jsonString(e.text) + ", \"height\": " + jsonNumber(e.height) +
             ", \"oblique\": " + jsonNumber(e.oblique) + ", \"rotation\": " + jsonNumber(e.rotation);
    out += "}";
  }
  return out + (entities.empty() ? "]" : "\n]");
}
