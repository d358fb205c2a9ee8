/*
 * Reads and writes the light settings of an entity's record. Setters check write access, then test
 * their arguments before changing a field, so a raised error leaves the light as it was. Settings
 * that depend on each other, such as the two cone angles or the attenuation limits, are set in one
 * call so that they can be compared. Position, target and direction are separate stored values:
 * setting one does not recompute the others.
 */
#include "lumiste/HxSkLightEntity.h"

#include "lumiste/detail/ObjectTables.h"

#include <cmath>

using namespace lumiste;

HxSkLightEntity::LightType HxSkLightEntity::getLightType() const
{
  return LightType(record().light->type);
}
HxGePoint3d HxSkLightEntity::getPosition() const
{
  return toGe(record().light->position);
}
HxGePoint3d HxSkLightEntity::getTargetLocation() const
{
  return toGe(record().light->target);
}
double HxSkLightEntity::getHotspot() const
{
  return record().light->hotspot;
}
double HxSkLightEntity::getFalloff() const
{
  return record().light->falloff;
}
double HxSkLightEntity::getIntensity() const
{
  return record().light->intensity;
}

HxGeVector3d HxSkLightEntity::getLightDirection() const
{
  const Vec3& d = record().light->direction;
  return HxGeVector3d(d.x, d.y, d.z);
}

void HxSkLightEntity::setLightType(int type)
{
  assertWriteEnabled();
  // The range test relies on the types being the consecutive values 1 to 3. It has to come before
  // the narrowing to a byte below, where 257 would turn into 1 and pass as a distant light.
  if (type < kDistantLight || type > kSpotLight)
    fail(eHxSkInvalidInput);
  record().light.edit().type = std::uint8_t(type);
}

void HxSkLightEntity::setPosition(const HxGePoint3d& position)
{
  assertWriteEnabled();
  record().light.edit().position = toVec3(position);
}

void HxSkLightEntity::setTargetLocation(const HxGePoint3d& target)
{
  assertWriteEnabled();
  record().light.edit().target = toVec3(target);
}

void HxSkLightEntity::setLightDirection(const HxGeVector3d& direction)
{
  assertWriteEnabled();
  // The direction is stored with the length it was given; it is not normalized.
  if (direction.isZeroLength())
    fail(eHxSkInvalidInput);
  record().light.edit().direction = Vec3{direction.x, direction.y, direction.z};
}

void HxSkLightEntity::setHotspotAndFalloff(double hotspot, double falloff)
{
  assertWriteEnabled();
  const double pi = std::acos(-1.0);
  // The first two tests are negated so that NaN, which fails every comparison, is refused as well.
  // Together the three give 0 <= hotspot <= falloff <= pi: 0.5 with 0.8 passes, 0.8 with 0.5 does
  // not, and equal angles are allowed.
  if (!(hotspot >= 0.0) || !(falloff <= pi) || hotspot > falloff)
    fail(eHxSkInvalidInput);
  record().light.edit().hotspot = hotspot;
  record().light.edit().falloff = falloff;
}

void HxSkLightEntity::setIntensity(double intensity)
{
  assertWriteEnabled();
  // The negated comparison refuses NaN and negative values, the second test positive infinity.
  // Zero is accepted.
  if (!(intensity >= 0.0) || !std::isfinite(intensity))
    fail(eHxSkInvalidInput);
  record().light.edit().intensity = intensity;
}

HxSkLightAttenuation HxSkLightEntity::getLightAttenuation() const
{
  const LightParams& l = record().light.get();
  HxSkLightAttenuation attenuation;
  attenuation.setAttenuationType(l.attenuationType);
  attenuation.setUseLimits(l.useLimits);
  attenuation.setLimits(l.startLimit, l.endLimit);
  return attenuation;
}

void HxSkLightEntity::setLightAttenuation(const HxSkLightAttenuation& attenuation)
{
  assertWriteEnabled();
  const int type = attenuation.getAttenuationType();
  const double start = attenuation.getStartLimit(), end = attenuation.getEndLimit();
  // Testing only the end for finiteness is enough, because an infinite start would need an
  // infinite end to pass. The limits are checked even when their use is switched off, so switching
  // it on later finds a valid range. Equal start and end are allowed.
  if (type < HxSkLightAttenuation::kNone || type > HxSkLightAttenuation::kInverseSquare || !(start >= 0.0) ||
      !(end >= start) || !std::isfinite(end))
    fail(eHxSkInvalidInput);
  LightParams& l = record().light.edit();
  l.attenuationType = std::uint8_t(type);
  l.useLimits = attenuation.getUseLimits();
  l.startLimit = start;
  l.endLimit = end;
}

HxSkShadowParameters HxSkLightEntity::getShadowParameters() const
{
  const LightParams& l = record().light.get();
  HxSkShadowParameters parameters;
  parameters.setShadowsOn(l.shadowsOn);
  parameters.setShadowMapSize(std::uint16_t(l.shadowMapSize));
  parameters.setShadowMapSoftness(l.shadowMapSoftness);
  return parameters;
}

void HxSkLightEntity::setShadowParameters(const HxSkShadowParameters& parameters)
{
  // Size and softness are kept as handed over, without a range check, even where the device will
  // draw something else.
  assertWriteEnabled();
  LightParams& l = record().light.edit();
  l.shadowsOn = parameters.getShadowsOn();
  l.shadowMapSize = parameters.getShadowMapSize();
  l.shadowMapSoftness = parameters.getShadowMapSoftness();
}
