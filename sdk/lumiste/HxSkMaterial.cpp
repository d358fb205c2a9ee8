#include "lumiste/HxSkMaterial.h"

#include "lumiste/detail/HxSkText.h"
#include "lumiste/detail/ObjectTables.h"

using namespace lumiste;

HxSkMaterial::HxSkMaterial(std::shared_ptr<DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode)
  : HxSkObject(std::move(db), handle, mode)
{
}

MaterialRecord& HxSkMaterial::record() const
{
  return requireRecord(data().store.materials, handle());
}

HxString HxSkMaterial::getName() const { return toHx(record().name); }
HxString HxSkMaterial::getDescription() const { return toHx(record().description); }
HxSkColorDef HxSkMaterial::getDiffuseColor() const { return toColorDef(record().diffuse); }
double HxSkMaterial::getOpacity() const { return record().opacity; }

void HxSkMaterial::setName(const HxString& name)
{
  assertWriteEnabled();
  renameUnique(data().store.materials, handle(), toWide(name));
}

void HxSkMaterial::setDescription(const HxString& description)
{
  assertWriteEnabled();
  record().description = toWide(description);
}

void HxSkMaterial::setDiffuseColor(const HxSkColorDef& color)
{
  assertWriteEnabled();
  record().diffuse = toColorValue(color);
}

void HxSkMaterial::setOpacity(double opacity)
{
  assertWriteEnabled();
  if (!(opacity >= 0.0 && opacity <= 1.0))
    fail(eHxSkInvalidInput);
  record().opacity = opacity;
}
