/*
 * Fills the scene's database with records for a drawing's linetypes, layers, text styles and
 * blocks, then answers look-ups by name with their ids. The constructor does the bulk of the work
 * in table order; afterwards the maps, keyed by `tableKey` of a name, are what the look-ups read.
 * Two calls can still add records: asking for a layer the table lacks, and asking for a text style
 * in a lettering other than its own. Both remember what they made, so a repeated request gives the
 * same id.
 */
#include "scene/SceneTables.h"

#include "document/DxfDocumentReader.h"
#include "scene/DrawingText.h"

#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkLinetype.h"
#include "lumiste/HxSkTextStyle.h"
#include "lumiste/store/ColorIndexPalette.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace dxfimport {
namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

} // namespace

bool isSpaceBlock(const std::string& name)
{
  // The prefixes are in capitals, so this relies on `tableKey` giving capitals. Searching at
  // position 0 alone makes it a test of the name's start: "*Paper_Space0" counts as a space block
  // as "*Paper_Space" does.
  const std::string key = tableKey(name);
  return key.rfind("*MODEL_SPACE", 0) == 0 || key.rfind("*PAPER_SPACE", 0) == 0;
}

SceneTables::SceneTables(HxSkDatabase& database, const DxfDrawing& drawing, const ImportSettings& settings)
    : m_database(database), m_settings(settings), m_utf8(drawing.textsAreUtf8())
{
  // Linetypes go before layers, because `addLayer` looks its linetype up in the map filled here;
  // the other way round each layer would find null and be left without one.
  for (const auto& entry : drawing.linetypes)
    addLinetype(entry.second);
  for (const auto& entry : drawing.layers)
    addLayer(entry.second);
  for (const auto& entry : drawing.textStyles)
    addTextStyle(entry.second);
  // Only the block records are made here, with nothing put in them. They are stored under the
  // drawing's own keys while `block` searches by `tableKey`, so the two must agree.
  for (const auto& entry : drawing.blocks)
    if (!isSpaceBlock(entry.second.name))
      m_blocks[entry.first] = m_database.createBlock(decodeText(entry.second.name, m_utf8));
}

HxSkColorDef SceneTables::indexColor(int index) const
{
  // Indices outside 1 to 255, such as 0 or 256, become 7 before the narrowing to eight bits, where
  // 256 would otherwise wrap to 0.
  const auto i = std::uint8_t(index < 1 || index > 255 ? 7 : index);
  // A palette in the settings goes first, its entry's top byte masked off to leave 24 bits of
  // colour; an index past the palette's end takes the built-in colour, which depends on the
  // background.
  if (m_settings.indexedToRgb)
    return HxSkColorDef(HxSkRGBColor::fromPacked(i < m_settings.palette.size()
                                                     ? m_settings.palette[i] & 0x00FFFFFF
                                                     : lumiste::colorIndexToRgb(i, m_settings.background)));
  return HxSkColorDef::indexed(i);
}

void SceneTables::addLayer(const DxfLayer& layer)
{
  const HxString name = decodeText(layer.name, m_utf8);
  HxSkLayerId id = m_database.findLayer(name);
  if (id.isNull())
    id = m_database.createLayer(name);
  HxSkSmartPtr<HxSkLayer> open = id.openObject(HxSk::kForWrite);
  // A true colour that is not negative wins over the index. It is packed red, green, blue from the
  // high byte down: 0xFF8000 gives 255, 128, 0.
  open->setColor(layer.trueColor >= 0
                     ? HxSkColorDef(std::uint8_t(layer.trueColor >> 16 & 0xFF),
                                    std::uint8_t(layer.trueColor >> 8 & 0xFF), std::uint8_t(layer.trueColor & 0xFF))
                     : indexColor(layer.colorIndex));
  // A frozen layer shows nothing until it is thawed; its entities come along only when asked for.
  open->setVisible(layer.on && !layer.frozen);
  // A negative lineweight leaves the layer's weight untouched. The cap comes before the narrowing:
  // 300 becomes 255, where a bare cast would give 44.
  if (layer.lineweight >= 0)
    open->setLineWeight(HxSkLineWeightDef(std::uint8_t(std::min(layer.lineweight, 255))));
  const HxSkLinetypeId linetype = this->linetype(layer.linetype);
  if (!linetype.isNull())
    open->setLinetype(HxSkLinetypeDef(linetype));
  const std::string key = tableKey(layer.name);
  m_layers[key] = id;
  if (layer.frozen)
    m_frozen.insert(key);
}

void SceneTables::addLinetype(const DxfLinetype& linetype)
{
  const std::string key = tableKey(linetype.name);
  // These names get no record and no map entry, so `linetype` answers null for them and `addLayer`
  // sets nothing.
  if (key == "BYLAYER" || key == "BYBLOCK" || key == "CONTINUOUS" || linetype.dashes.empty())
    return;
  const HxString name = decodeText(linetype.name, m_utf8);
  HxSkLinetypeId id = m_database.findLinetype(name);
  if (id.isNull())
    id = m_database.createLinetype(name);
  HxSkSmartPtr<HxSkLinetype> open = id.openObject(HxSk::kForWrite);
  open->setDescription(decodeText(linetype.description, m_utf8));
  open->setPattern(linetype.dashes);
  m_linetypes[key] = id;
}

void SceneTables::addTextStyle(const DxfTextStyle& style)
{
  const HxString name = decodeText(style.name, m_utf8);
  HxSkTextStyleId id = m_database.findTextStyle(name);
  if (id.isNull())
    id = m_database.createTextStyle(name);
  HxSkSmartPtr<HxSkTextStyle> open = id.openObject(HxSk::kForWrite);
  Lettering lettering;
  lettering.typeface = decodeText(style.font, m_utf8);
  lettering.bold = style.bold;
  lettering.italic = style.italic;
  // An angle that is not finite becomes 0 here, since the variants later round this value to an
  // integer.
  lettering.oblique = std::isfinite(style.oblique) ? style.oblique : 0.0;
  if (!style.font.empty())
    open->setFontName(lettering.typeface);
  if (style.bold || style.italic)
    open->setFont(lettering.typeface, style.bold, style.italic, 0, 0);
  if (style.height > 0.0)
    open->setTextSize(style.height);
  if (style.widthFactor > 0.0)
    open->setWidthFactor(style.widthFactor);
  // The record takes radians, while the kept lettering stays in degrees: 15 is set as about
  // 0.2618.
  open->setObliquingAngle(lettering.oblique * kDegree);
  m_textStyles[tableKey(style.name)] = id;
  m_letterings[tableKey(style.name)] = lettering;
}

HxSkTextStyleId SceneTables::textStyle(const std::string& name) const
{
  const auto found = m_textStyles.find(tableKey(name.empty() ? std::string("Standard") : name));
  return found == m_textStyles.end() ? HxSkTextStyleId() : found->second;
}

SceneTables::Lettering SceneTables::lettering(const std::string& name) const
{
  const auto found = m_letterings.find(tableKey(name.empty() ? std::string("Standard") : name));
  return found == m_letterings.end() ? Lettering() : found->second;
}

HxSkTextStyleId SceneTables::textStyle(const std::string& name, double oblique)
{
  Lettering leaned = lettering(name);
  leaned.oblique = oblique;
  return textStyle(name, leaned);
}

namespace {

std::wstring lowered(std::wstring text)
{
  for (wchar_t& c : text)
    c = wchar_t(std::towlower(c));
  return text;
}

// What a variant of a style changes, as its name tells it: " (Arial, bold, oblique 15°)".
std::wstring variantSuffix(const SceneTables::Lettering& own, const SceneTables::Lettering& variant,
                           long long thousandths, bool leaned)
{
  // Parts are gathered only for what differs, so an empty result also tells the caller that the
  // style itself will do.
  std::vector<std::wstring> parts;
  if (lowered(variant.typeface) != lowered(own.typeface))
    parts.push_back(variant.typeface);
  // "regular" comes up when the style is bold or italic and the variant is neither.
  if (variant.bold != own.bold || variant.italic != own.italic)
    parts.push_back(variant.bold && variant.italic ? L"bold italic"
                    : variant.bold                 ? L"bold"
                    : variant.italic               ? L"italic"
                                                   : L"regular");
  if (leaned) {
    wchar_t angle[40];
    std::swprintf(angle, 40, L"oblique %g\u00B0", double(thousandths) / 1000.0);
    parts.push_back(angle);
  }
  std::wstring suffix;
  for (const std::wstring& part : parts)
    suffix += (suffix.empty() ? L" (" : L", ") + part;
  return suffix.empty() ? suffix : suffix + L")";
}

} // namespace

HxSkTextStyleId SceneTables::textStyle(const std::string& name, const Lettering& variant)
{
  const std::string key = tableKey(name.empty() ? std::string("Standard") : name);
  const HxSkTextStyleId own = textStyle(key);
  const Lettering ownLettering = lettering(key);
  // Angles of one thousandth of a degree apart lean letters alike.
  const double oblique = std::isfinite(variant.oblique) ? variant.oblique : ownLettering.oblique;
  // Rounded to thousandths, the angle can serve as an exact map key: 15.0004 and 15 both give
  // 15000 and share one copy. Leans past 85 degrees either way are held at 85.
  const long long thousandths = std::llround(std::clamp(oblique, -85.0, 85.0) * 1000.0);
  const bool leaned = thousandths != std::llround(ownLettering.oblique * 1000.0);
  const std::wstring typeface = variant.typeface.empty() ? ownLettering.typeface : variant.typeface;
  Lettering drawn{typeface, variant.bold, variant.italic, oblique};
  const std::wstring suffix = variantSuffix(ownLettering, drawn, thousandths, leaned);
  if (suffix.empty())
    return own;
  // The reference is to the map's own slot, so assigning `copy` below is what caches the id; a
  // null slot means this variant has not been made yet.
  HxSkTextStyleId& copy = m_styleVariants[{key, lowered(typeface), drawn.bold, drawn.italic, thousandths}];
  if (!copy.isNull())
    return copy;
  const HxString baseName = own.isNull() ? HxString(L"Standard") : own.openObject()->getName();
  const HxString copyName = HxString(std::wstring(baseName.c_str()) + suffix);
  copy = m_database.findTextStyle(copyName);
  if (copy.isNull())
    copy = m_database.createTextStyle(copyName);
  HxSkSmartPtr<HxSkTextStyle> open = copy.openObject(HxSk::kForWrite);
  // The copy takes over the style's text size and width factor, which a lettering does not carry.
  if (!own.isNull()) {
    HxSkSmartPtr<HxSkTextStyle> base = own.openObject();
    open->setTextSize(base->getTextSize());
    open->setWidthFactor(base->getWidthFactor());
  }
  if (!typeface.empty())
    open->setFontName(typeface);
  open->setFont(typeface, drawn.bold, drawn.italic, 0, 0);
  open->setObliquingAngle(double(thousandths) / 1000.0 * kDegree);
  return copy;
}

HxSkLayerId SceneTables::layer(const std::string& name)
{
  const std::string key = tableKey(name.empty() ? std::string("0") : name);
  const auto found = m_layers.find(key);
  if (found != m_layers.end())
    return found->second;
  const HxString wide = decodeText(name.empty() ? std::string("0") : name, m_utf8);
  HxSkLayerId id = m_database.findLayer(wide);
  if (id.isNull())
    id = m_database.createLayer(wide);
  // A layer the table does not list has colour 7, which shows on every background; the
  // scene's new layers are white, and fills in white vanish on a white one.
  HxSkSmartPtr<HxSkLayer> open = id.openObject(HxSk::kForWrite);
  // Only a white layer is recoloured; one found in the database with another colour keeps it.
  if (open->getColor() == HxSkColorDef(255, 255, 255))
    open->setColor(indexColor(7));
  m_layers[key] = id;
  return id;
}

bool SceneTables::leftOut(const std::string& layerName) const
{
  return !m_settings.importFrozenLayers && m_frozen.count(tableKey(layerName.empty() ? "0" : layerName));
}

HxSkLinetypeId SceneTables::linetype(const std::string& name) const
{
  const auto found = m_linetypes.find(tableKey(name));
  return found == m_linetypes.end() ? HxSkLinetypeId() : found->second;
}

HxSkBlockId SceneTables::block(const std::string& name) const
{
  const auto found = m_blocks.find(tableKey(name));
  return found == m_blocks.end() ? HxSkBlockId() : found->second;
}

} // namespace dxfimport
