#include "lumiste/HxSkLayer.h"

#include "lumiste/detail/HxSkText.h"
#include "lumiste/detail/ObjectTables.h"

using namespace lumiste;

HxSkLayer::HxSkLayer(std::shared_ptr<DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode)
  : HxSkObject(std::move(db), handle, mode)
{
}

LayerRecord& HxSkLayer::record() const
{
  return requireRecord(data().store.layers, handle());
}

HxString HxSkLayer::getName() const { return toHx(record().name); }
HxString HxSkLayer::getDescription() const { return toHx(record().description); }
HxSkColorDef HxSkLayer::getColor() const { return toColorDef(record().color); }
bool HxSkLayer::isVisible() const { return record().visible; }

void HxSkLayer::setName(const HxString& name)
{
  assertWriteEnabled();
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
