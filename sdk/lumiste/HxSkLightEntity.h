#pragma once

#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkLightAttenuation.h"
#include "lumiste/HxSkShadowParameters.h"

// A light entity: a distant, point or spot light with its placement, cone and intensity.
class HxSkLightEntity : public HxSkEntity
{
public:
  enum LightType { kDistantLight = 1, kPointLight = 2, kSpotLight = 3 };

  using HxSkEntity::HxSkEntity;

  LightType getLightType() const;
  // Another type raises HxSkError(eHxSkInvalidInput).
  void setLightType(int type);
  HxGePoint3d getPosition() const;
  void setPosition(const HxGePoint3d& position);
  HxGePoint3d getTargetLocation() const;
  void setTargetLocation(const HxGePoint3d& target);
  HxGeVector3d getLightDirection() const;
  // A zero direction raises HxSkError(eHxSkInvalidInput).
  void setLightDirection(const HxGeVector3d& direction);
  // Cone angles in radians; a hotspot wider than the fall-off, or an angle outside 0 to pi,
  // raises HxSkError(eHxSkInvalidInput).
  double getHotspot() const;
  double getFalloff() const;
  void setHotspotAndFalloff(double hotspot, double falloff);
  double getIntensity() const;
  // A negative or infinite intensity raises HxSkError(eHxSkInvalidInput).
  void setIntensity(double intensity);
  HxSkLightAttenuation getLightAttenuation() const;
  // An unknown type, a negative start or an end before the start raises
  // HxSkError(eHxSkInvalidInput).
  void setLightAttenuation(const HxSkLightAttenuation& attenuation);
  // The device draws a map of the nearest size it supports, and the softest blur past 3.
  HxSkShadowParameters getShadowParameters() const;
  void setShadowParameters(const HxSkShadowParameters& parameters);
};
