#include "lumiste/HxSkGsViewBackground.h"

#include "lumiste/detail/HxSkText.h"
#include "lumiste/detail/ObjectTables.h"

using namespace lumiste;

HxSkGsViewBackground::HxSkGsViewBackground(std::shared_ptr<DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode)
  : HxSkObject(std::move(db), handle, mode)
{
}

BackgroundRecord& HxSkGsViewBackground::record() const
{
  return requireRecord(data().store.backgrounds, handle());
}

HxString HxSkGsViewBackground::getName() const { return toHx(record().name); }
HxSkGsViewBackground::BackgroundType HxSkGsViewBackground::getType() const { return BackgroundType(record().kind); }

void HxSkGsViewBackground::setName(const HxString& name)
{
  assertWriteEnabled();
  if (name.isEmpty())
    fail(eHxSkDuplicateName);
  renameUnique(data().store.backgrounds, handle(), toWide(name));
}

HxSkColorDef HxSkSolidBackground::getColor() const { return toColorDef(record().colors[0]); }

void HxSkSolidBackground::setColor(const HxSkColorDef& color)
{
  assertWriteEnabled();
  record().colors[0] = toColorValue(color);
}

HxSkColorDef HxSkGradientBackground::getColorTop() const { return toColorDef(record().colors[0]); }

void HxSkGradientBackground::setColorTop(const HxSkColorDef& color)
{
  assertWriteEnabled();
  record().colors[0] = toColorValue(color);
}

HxSkColorDef HxSkGradientBackground::getColorMiddle() const { return toColorDef(record().colors[1]); }

void HxSkGradientBackground::setColorMiddle(const HxSkColorDef& color)
{
  assertWriteEnabled();
  record().colors[1] = toColorValue(color);
}

HxSkColorDef HxSkGradientBackground::getColorBottom() const { return toColorDef(record().colors[2]); }

void HxSkGradientBackground::setColorBottom(const HxSkColorDef& color)
{
  assertWriteEnabled();
  record().colors[2] = toColorValue(color);
}

double HxSkGradientBackground::getHeight() const { return record().height; }

void HxSkGradientBackground::setHeight(double value)
{
  assertWriteEnabled();
  record().height = value;
}

double HxSkGradientBackground::getHorizon() const { return record().horizon; }

void HxSkGradientBackground::setHorizon(double value)
{
  assertWriteEnabled();
  record().horizon = value;
}

double HxSkGradientBackground::getRotation() const { return record().rotation; }

void HxSkGradientBackground::setRotation(double value)
{
  assertWriteEnabled();
  record().rotation = value;
}

HxString HxSkImageBackground::getSourceFileName() const { return toHx(record().fileName); }

bool HxSkImageBackground::getFitToScreen() const { return record().fitToScreen; }

void HxSkImageBackground::setFitToScreen(bool value)
{
  assertWriteEnabled();
  record().fitToScreen = value;
}

bool HxSkImageBackground::getMaintainAspectRatio() const { return record().maintainAspectRatio; }

void HxSkImageBackground::setMaintainAspectRatio(bool value)
{
  assertWriteEnabled();
  record().maintainAspectRatio = value;
}

bool HxSkImageBackground::getUseTiling() const { return record().useTiling; }

void HxSkImageBackground::setUseTiling(bool value)
{
  assertWriteEnabled();
  record().useTiling = value;
}

double HxSkImageBackground::getXOffset() const { return record().xOffset; }

void HxSkImageBackground::setXOffset(double value)
{
  assertWriteEnabled();
  record().xOffset = value;
}

double HxSkImageBackground::getYOffset() const { return record().yOffset; }

void HxSkImageBackground::setYOffset(double value)
{
  assertWriteEnabled();
  record().yOffset = value;
}

double HxSkImageBackground::getXScale() const { return record().xScale; }

void HxSkImageBackground::setXScale(double value)
{
  assertWriteEnabled();
  record().xScale = value;
}

double HxSkImageBackground::getYScale() const { return record().yScale; }

void HxSkImageBackground::setYScale(double value)
{
  assertWriteEnabled();
  record().yScale = value;
}
