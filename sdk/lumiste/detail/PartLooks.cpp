#include "lumiste/detail/PartLooks.h"

#include "lumiste/HxSkEntity.h"
#include "lumiste/detail/Reporting.h"

#include <cmath>

namespace lumiste {

std::size_t partLookIndex(int part)
{
  switch (part) {
  case HxSkEntity::kPolylines: return 0;
  case HxSkEntity::kEdges: return 1;
  case HxSkEntity::kFaces: return 2;
  case HxSkEntity::kVertices: return 3;
  case HxSkEntity::kTexts: return 4;
  default: fail(eHxSkInvalidInput);
  }
}

HxSkLineWeightDef lineweightOf(const PartLook& look)
{
  return look.lineweightType == 0 ? HxSkLineWeightDef() : HxSkLineWeightDef(look.lineweight);
}

void setLineweightOf(PartLook& look, const HxSkLineWeightDef& lineweight)
{
  look.lineweightType = lineweight.getType() == HxSkLineWeightDef::kDefault ? 0 : 1;
  look.lineweight = look.lineweightType ? lineweight.getValue() : 0;
}

HxSkTransparencyDef transparencyOf(const PartLook& look)
{
  return look.transparencyType == 0 ? HxSkTransparencyDef() : HxSkTransparencyDef(look.transparency);
}

void setTransparencyOf(PartLook& look, const HxSkTransparencyDef& transparency)
{
  const bool valued = transparency.getType() == HxSkTransparencyDef::kValue;
  if (valued && !(transparency.getValue() >= 0.0 && transparency.getValue() <= 1.0))
    fail(eHxSkInvalidInput);
  look.transparencyType = valued ? 1 : 0;
  look.transparency = valued ? transparency.getValue() : 0.0;
}

void setLinetypeScaleOf(PartLook& look, double scale)
{
  if (!std::isfinite(scale) || scale <= 0.0)
    fail(eHxSkInvalidInput);
  look.linetypeScale = scale;
}

} // namespace lumiste
