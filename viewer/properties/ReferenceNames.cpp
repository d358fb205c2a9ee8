/*
 * Translates between references and the names shown for them. linetypeText goes from reference to
 * name; linetypeNamed and materialNamed go back, trying the fixed names before they search the
 * database, so a fixed name wins over a record called the same. An empty name means the default,
 * while std::nullopt means that there is no answer.
 */
#include "properties/ReferenceNames.h"

#include "common/StringConversion.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkLinetype.h"

#include <array>

namespace {

// The position is the predefined code, read by predefinedLinetype and cast back by linetypeNamed:
// reordering the names would change what both give.
constexpr std::array<const char*, 9> kPredefinedLinetypes = {"Solid",    "DashDot",           "Dashed",
                                                             "Dotted",   "Dash2Dot",          "Dash3Dot",
                                                             "LongDash", "LongDashShortDash", "LongDash2ShortDash"};

const QString kByBlock = QStringLiteral("ByBlock");
const QString kByLayer = QStringLiteral("ByLayer");

} // namespace

namespace ReferenceNames {

QString inherited(bool byBlock)
{
  return byBlock ? kByBlock : kByLayer;
}

QString predefinedLinetype(unsigned code)
{
  return code < kPredefinedLinetypes.size() ? QLatin1String(kPredefinedLinetypes[code]) : QString();
}

std::optional<QString> linetypeText(const HxSkLinetypeDef& linetype)
{
  switch (linetype.getType()) {
  case HxSkLinetypeDef::kDefault: return QString();
  case HxSkLinetypeDef::kLinetype:
    // A null linetype id reads as empty, the same text as the default, so linetypeNamed gives the
    // default back for it.
    return linetype.getLinetype().isNull() ? QString() : toQString(linetype.getLinetype().openObject()->getName());
  case HxSkLinetypeDef::kPredefined: {
    const QString name = predefinedLinetype(linetype.getPredefinedLinetype());
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
  }
  case HxSkLinetypeDef::kInherited: return inherited(linetype.getInheritedLinetype() == HxSkLinetypeDef::kByBlock);
  }
  // Reached by a type value outside the four cases.
  return std::nullopt;
}

std::optional<HxSkLinetypeDef> linetypeNamed(const QString& name, const HxSkDatabaseId& database)
{
  if (name.isEmpty())
    return HxSkLinetypeDef();
  if (name == kByBlock)
    return HxSkLinetypeDef::byBlock();
  if (name == kByLayer)
    return HxSkLinetypeDef::byLayer();
  // "DashDot" is found at index 1 and becomes predefined code 1.
  for (std::size_t code = 0; code < kPredefinedLinetypes.size(); ++code)
    if (name == QLatin1String(kPredefinedLinetypes[code]))
      return HxSkLinetypeDef::predefined(std::uint8_t(code));
  const HxSkLinetypeId linetype = database.openObject()->findLinetype(toHxString(name));
  if (linetype.isNull())
    return std::nullopt;
  return HxSkLinetypeDef(linetype);
}

std::optional<HxSkMaterialDef> materialNamed(const QString& name, const HxSkDatabaseId& database)
{
  if (name.isEmpty())
    return HxSkMaterialDef();
  if (name == kByBlock)
    return HxSkMaterialDef::byBlock();
  if (name == kByLayer)
    return HxSkMaterialDef::byLayer();
  const HxSkMaterialId material = database.openObject()->findMaterial(toHxString(name));
  if (material.isNull())
    return std::nullopt;
  return HxSkMaterialDef(material);
}

} // namespace ReferenceNames
