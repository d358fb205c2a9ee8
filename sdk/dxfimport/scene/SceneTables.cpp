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

namespace dxfimport {
namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

} // namespace

bool isSpaceBlock(const std::string& name)
{
  const std::string key = tableKey(name);
  return key.rfind("*MODEL_SPACE", 0) == 0 || key.rfind("*PAPER_SPACE", 0) == 0;
}

SceneTables::SceneTables(HxSkDatabase& database, const DxfDrawing& drawing, const ImportSettings& settings)
    : m_database(database), m_settings(settings), m_utf8(drawing.textsAreUtf8())
{
  for (const auto& entry : drawing.linetypes)
    addLinetype(entry.second);
  for (const auto& entry : drawing.layers)
    addLayer(entry.second);
  for (const auto& entry : drawing.textStyles)
    addTextStyle(entry.second);
  for (const auto& entry : drawing.blocks)
    if (!isSpaceBlock(entry.second.name))
      m_blocks[entry.first] = m_database.createBlock(decodeText(entry.second.name, m_utf8));
}

HxSkColorDef SceneTables::indexColor(int index) const
{
  const auto i = std::uint8_t(index < 1 || index > 255 ? 7 : index);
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
  open->setColor(layer.trueColor >= 0
                     ? HxSkColorDef(std::uint8_t(layer.trueColor >> 16 & 0xFF),
                                    std::uint8_t(layer.trueColor >> 8 & 0xFF), std::uint8_t(layer.trueColor & 0xFF))
                     : indexColor(layer.colorIndex));
  // A frozen layer shows nothing until it is thawed; its entities come along only when asked for.
  open->setVisible(layer.on && !layer.frozen);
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
  if (!style.font.empty())
    open->setFontName(decodeText(style.font, m_utf8));
  if (style.height > 0.0)
    open->setTextSize(style.height);
  if (style.widthFactor > 0.0)
    open->setWidthFactor(style.widthFactor);
  if (std::isfinite(style.oblique))
    open->setObliquingAngle(style.oblique * kDegree);
  m_textStyles[tableKey(style.name)] = id;
  m_obliques[tableKey(style.name)] = std::isfinite(style.oblique) ? style.oblique : 0.0;
}

HxSkTextStyleId SceneTables::textStyle(const std::string& name) const
{
  const auto found = m_textStyles.find(tableKey(name.empty() ? std::string("Standard") : name));
  return found == m_textStyles.end() ? HxSkTextStyleId() : found->second;
}

HxSkTextStyleId SceneTables::textStyle(const std::string& name, double oblique)
{
  const std::string key = tableKey(name.empty() ? std::string("Standard") : name);
  const HxSkTextStyleId own = textStyle(key);
  const auto ownOblique = m_obliques.find(key);
  const double styleOblique = ownOblique == m_obliques.end() ? 0.0 : ownOblique->second;
  // Angles of one thousandth of a degree apart lean letters alike.
  const long long thousandths = std::llround(std::clamp(oblique, -85.0, 85.0) * 1000.0);
  if (!std::isfinite(oblique) || thousandths == std::llround(styleOblique * 1000.0))
    return own;
  HxSkTextStyleId& leaned = m_leanedStyles[{key, thousandths}];
  if (!leaned.isNull())
    return leaned;
  HxString baseName = own.isNull() ? HxString(L"Standard") : own.openObject()->getName();
  wchar_t suffix[48];
  std::swprintf(suffix, 48, L" (oblique %g\u00B0)", double(thousandths) / 1000.0);
  const HxString leanedName = HxString(std::wstring(baseName.c_str()) + suffix);
  leaned = m_database.findTextStyle(leanedName);
  if (leaned.isNull())
    leaned = m_database.createTextStyle(leanedName);
  HxSkSmartPtr<HxSkTextStyle> open = leaned.openObject(HxSk::kForWrite);
  if (!own.isNull()) {
    HxSkSmartPtr<HxSkTextStyle> base = own.openObject();
    open->setFontName(base->getFontName());
    open->setTextSize(base->getTextSize());
    open->setWidthFactor(base->getWidthFactor());
  }
  open->setObliquingAngle(double(thousandths) / 1000.0 * kDegree);
  return leaned;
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
