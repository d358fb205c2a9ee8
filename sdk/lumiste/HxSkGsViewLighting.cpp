// HxSkGsView: default lighting.
#include "lumiste/HxSkGsView.h"

#include "lumiste/detail/ObjectTables.h"

using namespace lumiste;

bool HxSkGsView::isDefaultLightingEnabled() const { return record().defaultLightingOn; }
int HxSkGsView::getDefaultLightingType() const { return record().defaultLightingType; }

// The type is checked even when on is false, and before either field is written, so
// enableDefaultLighting(false, 4) is refused with the flag and the type unchanged. Types 0 to 3
// are accepted.
void HxSkGsView::enableDefaultLighting(bool on, int type)
{
  assertWriteEnabled();
  if (type < 0 || type > 3)
    fail(eHxSkInvalidInput);
  record().defaultLightingOn = on;
  record().defaultLightingType = type;
}

HxGeVector3d HxSkGsView::getLightDirection() const
{
  const Vec3& d = record().lightDirection;
  return {d.x, d.y, d.z};
}

// The components are stored as given, without normalising, so code that reads the direction cannot
// count on unit length.
void HxSkGsView::setLightDirection(const HxGeVector3d& direction)
{
  assertWriteEnabled();
  record().lightDirection = {direction.x, direction.y, direction.z};
}

double HxSkGsView::getLightIntensity() const { return record().lightIntensity; }

void HxSkGsView::setLightIntensity(double intensity)
{
  assertWriteEnabled();
  record().lightIntensity = intensity;
}

HxSkColorDef HxSkGsView::getLightColor() const { return toColorDef(record().lightColor); }

// toColorValue here and toColorDef in the getter convert between the caller's colour and the
// stored form; the ambient colour uses the same pair.
void HxSkGsView::setLightColor(const HxSkColorDef& color)
{
  assertWriteEnabled();
  record().lightColor = toColorValue(color);
}

HxSkColorDef HxSkGsView::getAmbientLightColor() const { return toColorDef(record().ambientLightColor); }

void HxSkGsView::setAmbientLightColor(const HxSkColorDef& color)
{
  assertWriteEnabled();
  record().ambientLightColor = toColorValue(color);
}
