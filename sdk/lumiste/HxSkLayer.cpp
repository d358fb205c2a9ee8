/*
 * Gives access to one layer's record in the database's layer table. No method keeps the record:
 * each looks it up again by handle, and setters check write access before they change it.
 * Lineweight, transparency, material and linetype are each stored as a kind plus a value, and both
 * parts have to be written together for the getters to rebuild the right definition.
 */
#include "lumiste/HxSkLayer.h"

#include "lumiste/detail/HxSkText.h"
#include "lumiste/detail/ObjectTables.h"
#include "lumiste/detail/ReferenceDefs.h"

using namespace lumiste;

HxSkLayer::HxSkLayer(std::shared_ptr<DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode)
    : HxSkObject(std::move(db), handle, mode)
{}

LayerRecord& HxSkLayer::record() const
{
  return requireRecord(data().store.layers, handle());
}

HxString HxSkLayer::getName() const
{
  return toHx(record().name);
}
HxString HxSkLayer::getDescription() const
{
  return toHx(record().description);
}
HxSkColorDef HxSkLayer::getColor() const
{
  return toColorDef(record().color);
}
bool HxSkLayer::isVisible() const
{
  return record().visible;
}

void HxSkLayer::setName(const HxString& name)
{
  assertWriteEnabled();
  // Renaming goes through the whole table instead of writing the record's name, because uniqueness
  // depends on the other layers.
  renameUnique(data().store.layers, handle(), toWide(name));
}

void HxSkLayer::setDescription(const HxString& description)
{
  assertWriteEnabled();
  record().description = toWide(description);
}

void HxSkLayer::setColor(const HxSkColorDef& color)
{
  assertWriteEnabled();
  record().color = toColorValue(color);
}

void HxSkLayer::setVisible(bool visible)
{
  assertWriteEnabled();
  record().visible = visible;
}

HxSkLineWeightDef HxSkLayer::getLineWeight() const
{
  const LayerRecord& r = record();
  // The stored kind decides, not the number: a weight of 0 with kind kWeight is an explicit weight
  // and compares unequal to the default, which also carries 0.
  return r.lineweightType == HxSkLineWeightDef::kWeight ? HxSkLineWeightDef(r.lineweight) : HxSkLineWeightDef();
}

void HxSkLayer::setLineWeight(const HxSkLineWeightDef& weight)
{
  assertWriteEnabled();
  // Setting the default writes kind kDefault and value 0, so no earlier weight stays behind.
  record().lineweightType = weight.getType();
  record().lineweight = weight.getValue();
}

HxSkTransparencyDef HxSkLayer::getTransparency() const
{
  const LayerRecord& r = record();
  // As with the lineweight, the stored value counts only when the kind says there is one.
  return r.transparencyType == HxSkTransparencyDef::kValue ? HxSkTransparencyDef(r.transparency)
                                                           : HxSkTransparencyDef();
}

void HxSkLayer::setTransparency(const HxSkTransparencyDef& transparency)
{
  assertWriteEnabled();
  record().transparencyType = transparency.getType();
  record().transparency = transparency.getValue();
}

bool HxSkLayer::isTotallyInvisible() const
{
  return record().totallyInvisible;
}
bool HxSkLayer::isByBlock() const
{
  return record().byBlock;
}

void HxSkLayer::setTotallyInvisible(bool invisible)
{
  assertWriteEnabled();
  // The ordinary visible flag is left alone, so clearing this one brings back whatever setVisible
  // last stored.
  record().totallyInvisible = invisible;
}

void HxSkLayer::setByBlock(bool byBlock)
{
  assertWriteEnabled();
  record().byBlock = byBlock;
}

HxSkMaterialId HxSkLayer::getMaterial() const
{
  return makeId<HxSkMaterialId>(record().material);
}

void HxSkLayer::setMaterial(const HxSkMaterialId& material)
{
  // Wrapping the id sends it through the other overload, which does the write check and stores the
  // kind along with the handle.
  setMaterial(HxSkMaterialDef(material));
}

HxSkMaterialDef HxSkLayer::getMaterialDef() const
{
  return toMaterialDef(getMaterial(), record().materialKind);
}

void HxSkLayer::setMaterial(const HxSkMaterialDef& material)
{
  assertWriteEnabled();
  LayerRecord& r = record();
  // Handle and kind are passed together so that one call updates both; setting only the handle
  // would leave getMaterialDef with an outdated kind.
  storeMaterial(material, data(), r.material, r.materialKind);
}

HxSkLinetypeDef HxSkLayer::getLinetype() const
{
  return toLinetypeDef(makeId<HxSkLinetypeId>(record().linetype), record().linetypeKind);
}

void HxSkLayer::setLinetype(const HxSkLinetypeDef& linetype)
{
  assertWriteEnabled();
  LayerRecord& r = record();
  storeLinetype(linetype, data(), r.linetype, r.linetypeKind);
}

lumiste::UserDataList* HxSkLayer::userDataList() const
{
  // Points into the layer's own record, so the list must not be used after that record is gone.
  return &record().userData;
}
