// The material page: every channel of a material with the texture maps of the diffuse,
// opacity and bump channels, each edit written back to its channel whole.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "common/HxSkUIColorComboBox.h"
#include "common/StringConversion.h"
#include "lumiste/HxSkMaterial.h"
#include "lumiste/HxSkRasterImage.h"
#include "properties/HxSkQPushButton.h"
#include "properties/PropertyText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTreeWidget>

#include <cmath>

namespace {

using Properties = HxSkUILumisteObjectProperties;

// The values index kColorSlots and select the cases of readColor and writeColor, so the order here
// and the order of that table have to change together.
enum ColorChannel
{
  kAmbient,
  kDiffuse,
  kEmission,
  kSpecular,
  kSecondaryAmbient,
  kSecondaryDiffuse,
  kSecondarySpecular
};
// A numbering of its own, apart from ColorChannel: diffuse is 0 here and 1 there. The helpers take
// the channel as a plain int, so the compiler does not notice a value from the wrong enum.
enum MapChannel
{
  kDiffuseMap,
  kOpacityMap,
  kBumpMap
};

// An entry's position is the number of the colour method. fillMaterialInfo selects by that number
// and changeMethod casts the position back, so the order must match HxSkMaterialColor::Method.
const QStringList kMethods = {"Inherit", "Override"};
// The position is the mapper's tiling number, used to select the current entry when the map rows
// are filled.
const QStringList kTilings = {"InheritTiling", "Tile", "Crop", "Clamp", "Mirror"};

// Gives just the colour of a channel. The diffuse getter also returns a map and the specular one a
// gloss factor, and both are dropped here, which is why writeColor has to read them again. A
// channel outside the named cases reads the secondary specular colour.
HxSkMaterialColor readColor(const HxSkMaterial& m, int channel)
{
  HxSkMaterialColor color;
  HxSkMaterialMap map;
  double gloss = 0;
  switch (channel) {
  case kAmbient: m.getAmbient(color); break;
  case kDiffuse: m.getDiffuse(color, map); break;
  case kEmission: m.getEmission(color); break;
  case kSpecular: m.getSpecular(color, gloss); break;
  case kSecondaryAmbient: m.getSecondaryAmbient(color); break;
  case kSecondaryDiffuse: m.getSecondaryDiffuse(color); break;
  default: m.getSecondarySpecular(color); break;
  }
  return color;
}

// The channel written whole: the diffuse map and the gloss factor as they were.
void writeColor(HxSkMaterial& m, int channel, const HxSkMaterialColor& color)
{
  HxSkMaterialColor current;
  HxSkMaterialMap map;
  double gloss = 0;
  switch (channel) {
  case kAmbient: m.setAmbient(color); break;
  case kDiffuse:
    // setDiffuse takes colour and map together. The present map is read first and handed back;
    // passing a fresh one would take the texture off the material when only its colour was edited.
    // The old colour read beside it is not used.
    m.getDiffuse(current, map);
    m.setDiffuse(color, map);
    break;
  case kEmission: m.setEmission(color); break;
  case kSpecular:
    // The gloss factor travels with the specular colour in the same way, and without this read it
    // would be written as 0.
    m.getSpecular(current, gloss);
    m.setSpecular(color, gloss);
    break;
  case kSecondaryAmbient: m.setSecondaryAmbient(color); break;
  case kSecondaryDiffuse: m.setSecondaryDiffuse(color); break;
  default: m.setSecondarySpecular(color); break;
  }
}

// The counterpart of readColor for textures: the diffuse colour or the opacity that comes with the
// map is discarded. A value outside the two named cases reads the bump map.
HxSkMaterialMap readMap(const HxSkMaterial& m, int channel)
{
  HxSkMaterialColor color;
  HxSkMaterialMap map;
  double opacity = 0;
  switch (channel) {
  case kDiffuseMap: m.getDiffuse(color, map); break;
  case kOpacityMap: m.getOpacity(opacity, map); break;
  default: m.getBump(map); break;
  }
  return map;
}

// The map written with the diffuse colour or the opacity as they were.
void writeMap(HxSkMaterial& m, int channel, const HxSkMaterialMap& map)
{
  HxSkMaterialColor color;
  HxSkMaterialMap current;
  double opacity = 0;
  switch (channel) {
  case kDiffuseMap:
    // Reads the colour to keep; the old map lands in current and is replaced by the new one in the
    // call below.
    m.getDiffuse(color, current);
    m.setDiffuse(color, map);
    break;
  case kOpacityMap:
    // Here the opacity is the part to keep, as setOpacity writes the number and its map together.
    m.getOpacity(opacity, current);
    m.setOpacity(opacity, map);
    break;
  default: m.setBump(map); break;
  }
}

// A new number differs from the current one when it is not equal or either is NaN.
bool numberDiffers(double current, double value)
{
  // A NaN counts as different even from another NaN, so entering it twice writes it twice.
  // Ordinary numbers are compared exactly, with no tolerance.
  return current != value || std::isnan(current) || std::isnan(value);
}

// The three slots behind one colour group, kept as member pointers so that a single lambda in
// fillMaterialInfo can wire every group.
struct ColorSlots
{
  void (Properties::*method)(const QString&);
  void (Properties::*color)(const HxSkColorDef&);
  void (Properties::*factor)();
};

// Indexed by ColorChannel, one row for each value and in the same order. A row out of place would
// make edits in one group land in another channel.
const ColorSlots kColorSlots[] = {
    {&Properties::materialAmbientMethod, &Properties::materialColorAmbient, &Properties::materialAmbientFactor},
    {&Properties::materialDiffuseMethod, &Properties::materialColorDiffuse, &Properties::materialDiffuseFactor},
    {&Properties::materialEmissionMethod, &Properties::materialColorEmission, &Properties::materialEmissionFactor},
    {&Properties::materialSpecMethod, &Properties::materialColorSpec, &Properties::materialSpecFactor},
    {&Properties::materialSecondaryAmbientMethod, &Properties::materialColorSecondaryAmbient,
     &Properties::materialSecondaryAmbientFactor},
    {&Properties::materialSecondaryDiffuseMethod, &Properties::materialColorSecondaryDiffuse,
     &Properties::materialSecondaryDiffuseFactor},
    {&Properties::materialSecondarySpecularMethod, &Properties::materialColorSecondarySpecular,
     &Properties::materialSecondarySpecularFactor},
};

// The slots of one texture map. Unlike the colour table, this one is searched by the channel text,
// so the order of its rows does not matter.
struct MapSlots
{
  // Compared with the name that fillMaterialInfo passes to fillMaterialMapInfo. The two spellings
  // must agree exactly, case included.
  const char* channel;
  void (Properties::*blend)();
  void (Properties::*uTiling)(const QString&);
  void (Properties::*vTiling)(const QString&);
};

const MapSlots kMapSlots[] = {
    {"Diffuse", &Properties::materialMapBlendFact, &Properties::materialMapUTil, &Properties::materialMapVTil},
    {"Opacity", &Properties::materialOpacityMapBlendFact, &Properties::materialOpacityMapUTil,
     &Properties::materialOpacityMapVTil},
    {"Bump", &Properties::materialBumpMapBlendFact, &Properties::materialBumpMapUTil, &Properties::materialBumpMapVTil},
};

} // namespace

// Fills the page from m_materialId, which has to be set beforehand. The colour groups share one
// lambda and the three texture maps share fillMaterialMapInfo. Values that belong to a single
// channel, such as the gloss factor, are added by hand to the group the lambda returns.
void HxSkUILumisteObjectProperties::fillMaterialInfo(QTreeWidget* tree, QTreeWidgetItem* parent)
{
  const HxSkSmartPtr<HxSkMaterial> material = m_materialId.openObject();
  if (!material)
    return;
  tellNativePanelTheSourceOf(m_materialId);
  textRow(tree, parent, tr("Name:"), toQString(material->getName()));
  textRow(tree, parent, tr("Description:"), toQString(material->getDescription()));

  // A colour group: its method, colour and factor rows, and what follows them in the group.
  const auto colorGroup = [&](const QString& title, int channel, const QString& colorLabel, bool greyTitle) {
    const HxSkMaterialColor color = readColor(*material, channel);
    const bool defaultColor = color.getColor().getType() == HxSkColorDef::kDefault;
    // The title turns grey only for groups that ask for it and whose colour is the default; the
    // colour row below goes grey for a default colour in either case.
    QTreeWidgetItem* group = createChild(tree, parent, title, greyTitle && defaultColor, true);
    // The channel picks the slots, so the widgets made below write to the same channel that the
    // colour was read from.
    const ColorSlots& wiring = kColorSlots[channel];
    QComboBox* method = createCombobox(kMethods, int(color.getMethod()), false);
    // The box is placed in column 1 with its entry already selected, and connected after that.
    // textActivated reports choices made by the user, not changes made by code.
    tree->setItemWidget(createChild(tree, group, QStringLiteral("Color method:"), false, true), 1, method);
    connect(method, &QComboBox::textActivated, this, wiring.method);
    QTreeWidgetItem* colorRow = createChild(tree, group, colorLabel, defaultColor, true);
    HxSkUIColorComboBox* box = addToTreeColorCb(tree, colorRow, color.getColor(), false);
    // The colour box follows the page's read-only state, set here explicitly for this box.
    box->setReadOnly(m_readOnly);
    connect(box, qOverload<const HxSkColorDef&>(&HxSkUIColorComboBox::colorChanged), this, wiring.color);
    numberRow(tree, group, QStringLiteral("Factor:"), color.getFactor(), wiring.factor);
    // Returned so that the diffuse map and the gloss factor can be hung under their own group; the
    // other callers ignore it.
    return group;
  };
  colorGroup(QStringLiteral("Ambient"), kAmbient, QStringLiteral("Color"), false);
  QTreeWidgetItem* diffuse = colorGroup(QStringLiteral("Diffuse"), kDiffuse, QStringLiteral("Color:"), false);
  QTreeWidgetItem* diffuseMap = createChild(tree, diffuse, QStringLiteral("Material map"), false, false);
  // The text, not the enum value, decides which slots the map's rows get.
  fillMaterialMapInfo(tree, diffuseMap, readMap(*material, kDiffuseMap), HxString(L"Diffuse"));
  colorGroup(QStringLiteral("Emission:"), kEmission, QStringLiteral("Color"), true);
  QTreeWidgetItem* specular =
      colorGroup(QStringLiteral("Specular"), kSpecular, QStringLiteral("Specular color:"), false);
  HxSkMaterialColor specularColor;
  double gloss = 0;
  // Read a second time because readColor gives back only the colour and drops the gloss factor.
  material->getSpecular(specularColor, gloss);
  numberRow(tree, specular, tr("Gloss factor:"), gloss, &Properties::materialSpecGlossFactor);

  // Opacity and bump have no colour, so their groups are built directly and not through
  // colorGroup. Bump has no number of its own either, just its map.
  QTreeWidgetItem* opacity = createChild(tree, parent, QStringLiteral("Opacity"), false, true);
  numberRow(tree, opacity, tr("Opacity:"), material->getOpacity(), &Properties::materialOpacity);
  fillMaterialMapInfo(tree, createChild(tree, opacity, QStringLiteral("Opacity map"), false, true),
                      readMap(*material, kOpacityMap), HxString(L"Opacity"));
  QTreeWidgetItem* bump = createChild(tree, parent, QStringLiteral("Bump"), false, true);
  fillMaterialMapInfo(tree, createChild(tree, bump, QStringLiteral("Bump map"), false, true),
                      readMap(*material, kBumpMap), HxString(L"Bump"));

  colorGroup(QStringLiteral("Secondary ambient:"), kSecondaryAmbient, QStringLiteral("Color"), true);
  colorGroup(QStringLiteral("Secondary diffuse:"), kSecondaryDiffuse, QStringLiteral("Color"), true);
  colorGroup(QStringLiteral("Secondary specular:"), kSecondarySpecular, QStringLiteral("Color"), true);
  // The secondary opacity comes without a texture map, so it is a plain row directly under the
  // parent.
  numberRow(tree, parent, tr("Secondary opacity:"), material->getSecondaryOpacity(),
            &Properties::materialSecondaryOpacity);
  QCheckBox* nonTexture = createCheckBox(material->getSupportNonTextureMode(), false);
  tree->setItemWidget(createChild(tree, parent, tr("Support non-texture mode:"), false, true), 1, nonTexture);
  connect(nonTexture, &QCheckBox::stateChanged, this, &Properties::materialSupportNonTextureMode);
}

// Describes one texture map under the given item. The source type decides the rows: below 0 there
// is just a type row, 0 is a file with its name, and anything above is a raster image with its
// size and preview.
void HxSkUILumisteObjectProperties::fillMaterialMapInfo(QTreeWidget* tree, QTreeWidgetItem* item,
                                                        const HxSkMaterialMap& map, const HxString& channel)
{
  const int source = map.getSourceType();
  // Returning here means a map without a source shows no blend or tiling rows, so those cannot be
  // edited until the map has one.
  if (source < 0) {
    QCheckBox* none = createCheckBox(true, true);
    tree->setItemWidget(createChild(tree, item, QStringLiteral("Type:"), false, true), 1, none);
    return;
  }
  textRow(tree, item, QStringLiteral("Type:"), source == 0 ? QStringLiteral("File") : QStringLiteral("Raster"));
  if (source != 0) {
    QTreeWidgetItem* image = createChild(tree, item, QStringLiteral("Image"), false, true);
    double width = 0, height = 0;
    // The size comes from the image object, not from the map, so the raster image has to be opened
    // for it.
    map.getSourceRasterImage().openObject()->getSize(width, height);
    textRow(tree, item, QStringLiteral("Width:"), PropertyText::number(width));
    textRow(tree, item, QStringLiteral("Height:"), PropertyText::number(height));
    addImagePreview(map.getSourceRasterImage(), tree, image);
  } else {
    textRow(tree, item, QStringLiteral("Source filename:"), toQString(map.getSourceFileName()));
  }
  // Stays null when no row of the table has this channel's name. The widgets are then still shown,
  // but nothing listens to them.
  const MapSlots* wiring = nullptr;
  for (const MapSlots& candidate : kMapSlots)
    if (toQString(channel) == QLatin1String(candidate.channel))
      wiring = &candidate;
  QWidget* blend = addToTree(tree, item, QStringLiteral("Blend factor"), PropertyText::number(map.getBlendFactor()));
  QTreeWidgetItem* mapper = createChild(tree, item, QStringLiteral("Mapper"), false, false);
  // The mapper's tiling number is used directly as the index into kTilings; vTiling below works
  // the same way.
  QComboBox* uTiling = createCombobox(kTilings, int(map.getMapper().uTiling()), false);
  tree->setItemWidget(createChild(tree, mapper, QStringLiteral("X-axis tiling"), false, true), 1, uTiling);
  QComboBox* vTiling = createCombobox(kTilings, int(map.getMapper().vTiling()), false);
  tree->setItemWidget(createChild(tree, mapper, QStringLiteral("Y-axis tiling"), false, true), 1, vTiling);
  // All three connections hang on one test, so a map is either wired completely or not at all.
  if (wiring) {
    connectApply(blend, wiring->blend);
    connect(uTiling, &QComboBox::textActivated, this, wiring->uTiling);
    connect(vTiling, &QComboBox::textActivated, this, wiring->vTiling);
  }
  fillMatrixInfo(tree, createChild(tree, mapper, QStringLiteral("Transform"), false, true),
                 map.getMapper().transform());
}

// The end point of each edit on this page: it opens the material for writing, lets the edit
// decide, and asks for a repaint only when the edit returns true. The material is let go before
// updateViewer is emitted.
void HxSkUILumisteObjectProperties::editMaterial(const std::function<bool(HxSkMaterial&)>& edit)
{
  if (m_materialId.isNull())
    return;
  runEdit([&] {
    HxSkSmartPtr<HxSkMaterial> material = m_materialId.openObject(HxSk::kForWrite);
    if (!edit(*material))
      return;
    material.release();
    emit updateViewer();
  });
}

// Read, change, write back. The edit sees one colour value and knows nothing of the channel;
// writeColor keeps the map or gloss stored beside it. An edit that returns false stops the chain,
// so neither the write nor the repaint happens.
void HxSkUILumisteObjectProperties::editMaterialColor(int channel, const std::function<bool(HxSkMaterialColor&)>& edit)
{
  editMaterial([&](HxSkMaterial& material) {
    HxSkMaterialColor color = readColor(material, channel);
    if (!edit(color))
      return false;
    writeColor(material, channel, color);
    return true;
  });
}

// The same chain for a texture map, with a MapChannel value. writeMap keeps the diffuse colour or
// the opacity that shares the setter with the map.
void HxSkUILumisteObjectProperties::editMaterialMap(int channel, const std::function<bool(HxSkMaterialMap&)>& edit)
{
  editMaterial([&](HxSkMaterial& material) {
    HxSkMaterialMap map = readMap(material, channel);
    if (!edit(map))
      return false;
    writeMap(material, channel, map);
    return true;
  });
}

namespace {

// "Inherit" and "Override" choose a method; any other text changes nothing.
auto changeMethod(const QString& text)
{
  // The text is captured by value because this lambda is returned and runs after the function has
  // ended.
  return [text](HxSkMaterialColor& color) {
    // indexOf gives 0 for "Inherit", 1 for "Override" and -1 for a text not in the list. The test
    // below must reject -1 before the cast to the enum.
    const int method = kMethods.indexOf(text);
    if (method < 0 || method == int(color.getMethod()))
      return false;
    color.setMethod(HxSkMaterialColor::Method(method));
    return true;
  };
}

// The tiling along u or v, given back to the map through its mapper.
auto changeTiling(HxSkTextureMapper::Tiling tiling, bool u)
{
  // One function serves both directions; u selects which tiling is read, compared and set.
  return [tiling, u](HxSkMaterialMap& map) {
    HxSkTextureMapper mapper = map.getMapper();
    if ((u ? mapper.uTiling() : mapper.vTiling()) == tiling)
      return false;
    u ? mapper.setUTiling(tiling) : mapper.setVTiling(tiling);
    // The change so far is only in the local mapper. It has to go back into the map here, and
    // editMaterialMap then writes the map into the material.
    map.setMapper(mapper);
    return true;
  };
}

// Builds the edit for the colour slots of all seven channels. A colour equal to the present one
// returns false, so the material is not written.
auto changeColor(const HxSkColorDef& value)
{
  return [value](HxSkMaterialColor& color) {
    if (!(color.getColor() != value))
      return false;
    color.setColor(value);
    return true;
  };
}

} // namespace

// Defines the method, colour and factor slots of one channel. The three differ only in the edit
// they pass on, and the channel is fixed at expansion. The factor slot does nothing when
// acceptedSender gives no button; the other two get their value as an argument.
#define HXSK_MATERIAL_COLOR_SLOTS(Method, Color, Factor, channel)                                                      \
  void HxSkUILumisteObjectProperties::Method(const QString& text)                                                      \
  {                                                                                                                    \
    editMaterialColor(channel, changeMethod(text));                                                                    \
  }                                                                                                                    \
  void HxSkUILumisteObjectProperties::Color(const HxSkColorDef& color)                                                 \
  {                                                                                                                    \
    editMaterialColor(channel, changeColor(color));                                                                    \
  }                                                                                                                    \
  void HxSkUILumisteObjectProperties::Factor()                                                                         \
  {                                                                                                                    \
    if (HxSkQPushButton* button = acceptedSender())                                                                    \
      editMaterialColor(channel, [button](HxSkMaterialColor& color) {                                                  \
        if (!numberDiffers(color.getFactor(), button->getValue()))                                                     \
          return false;                                                                                                \
        color.setFactor(button->getValue());                                                                           \
        return true;                                                                                                   \
      });                                                                                                              \
  }

// The channel in each use must be the one whose row in kColorSlots lists the same three slots. For
// example, a new specular colour goes from the box to materialColorSpec, then through
// editMaterialColor with kSpecular to writeColor, which puts the old gloss factor back beside it.
HXSK_MATERIAL_COLOR_SLOTS(materialAmbientMethod, materialColorAmbient, materialAmbientFactor, kAmbient)
HXSK_MATERIAL_COLOR_SLOTS(materialDiffuseMethod, materialColorDiffuse, materialDiffuseFactor, kDiffuse)
HXSK_MATERIAL_COLOR_SLOTS(materialEmissionMethod, materialColorEmission, materialEmissionFactor, kEmission)
HXSK_MATERIAL_COLOR_SLOTS(materialSpecMethod, materialColorSpec, materialSpecFactor, kSpecular)
HXSK_MATERIAL_COLOR_SLOTS(materialSecondaryAmbientMethod, materialColorSecondaryAmbient, materialSecondaryAmbientFactor,
                          kSecondaryAmbient)
HXSK_MATERIAL_COLOR_SLOTS(materialSecondaryDiffuseMethod, materialColorSecondaryDiffuse, materialSecondaryDiffuseFactor,
                          kSecondaryDiffuse)
HXSK_MATERIAL_COLOR_SLOTS(materialSecondarySpecularMethod, materialColorSecondarySpecular,
                          materialSecondarySpecularFactor, kSecondarySpecular)

#undef HXSK_MATERIAL_COLOR_SLOTS

#define HXSK_MATERIAL_MAP_SLOTS(Blend, UTiling, VTiling, channel)                                                      \
  void HxSkUILumisteObjectProperties::Blend()                                                                          \
  {                                                                                                                    \
    if (HxSkQPushButton* button = acceptedSender())                                                                    \
      editMaterialMap(channel, [button](HxSkMaterialMap& map) {                                                        \
        if (!numberDiffers(map.getBlendFactor(), button->getValue()))                                                  \
          return false;                                                                                                \
        map.setBlendFactor(button->getValue());                                                                        \
        return true;                                                                                                   \
      });                                                                                                              \
  }                                                                                                                    \
  void HxSkUILumisteObjectProperties::UTiling(const QString& text)                                                     \
  {                                                                                                                    \
    editMaterialMap(channel, changeTiling(HxSkTextureMapper::Tiling(getTiling(text)), true));                          \
  }                                                                                                                    \
  void HxSkUILumisteObjectProperties::VTiling(const QString& text)                                                     \
  {                                                                                                                    \
    editMaterialMap(channel, changeTiling(HxSkTextureMapper::Tiling(getTiling(text)), false));                         \
  }

HXSK_MATERIAL_MAP_SLOTS(materialMapBlendFact, materialMapUTil, materialMapVTil, kDiffuseMap)
HXSK_MATERIAL_MAP_SLOTS(materialOpacityMapBlendFact, materialOpacityMapUTil, materialOpacityMapVTil, kOpacityMap)
HXSK_MATERIAL_MAP_SLOTS(materialBumpMapBlendFact, materialBumpMapUTil, materialBumpMapVTil, kBumpMap)

#undef HXSK_MATERIAL_MAP_SLOTS

void HxSkUILumisteObjectProperties::materialSpecGlossFactor()
{
  // Goes to editMaterial directly because the gloss factor is not part of HxSkMaterialColor, the
  // only thing that editMaterialColor lets an edit change.
  if (HxSkQPushButton* button = acceptedSender())
    editMaterial([button](HxSkMaterial& material) {
      HxSkMaterialColor color;
      double gloss = 0;
      // The colour is fetched with the gloss because setSpecular writes both; it goes back
      // unchanged below.
      material.getSpecular(color, gloss);
      if (!numberDiffers(gloss, button->getValue()))
        return false;
      material.setSpecular(color, button->getValue());
      return true;
    });
}

void HxSkUILumisteObjectProperties::materialOpacity()
{
  // The limits 0 to 1 go to acceptedSender, so the edit itself has no range test. Without a button
  // nothing is opened for writing.
  if (HxSkQPushButton* button = acceptedSender(false, 0, 1))
    editMaterial([button](HxSkMaterial& material) {
      double opacity = 0;
      HxSkMaterialMap map;
      // The map read here is passed back with the new number. Leaving it out would replace the
      // opacity texture with an empty map.
      material.getOpacity(opacity, map);
      if (!numberDiffers(opacity, button->getValue()))
        return false;
      material.setOpacity(button->getValue(), map);
      return true;
    });
}

void HxSkUILumisteObjectProperties::materialSecondaryOpacity()
{
  // Same limits as for the opacity, but this number has a setter to itself, so nothing else has to
  // be read and kept.
  if (HxSkQPushButton* button = acceptedSender(false, 0, 1))
    editMaterial([button](HxSkMaterial& material) {
      if (!numberDiffers(material.getSecondaryOpacity(), button->getValue()))
        return false;
      material.setSecondaryOpacity(button->getValue());
      return true;
    });
}

void HxSkUILumisteObjectProperties::materialSupportNonTextureMode(int state)
{
  editMaterial([state](HxSkMaterial& material) {
    // Partially checked counts as on here, since only Qt::Unchecked turns the mode off. The value
    // is written without a comparison, so each change of the box asks for a repaint.
    material.setSupportNonTextureMode(state != Qt::Unchecked);
    return true;
  });
}
