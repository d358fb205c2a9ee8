#pragma once
// The appearance kept for one part of an entity's geometry (or a sub-entity's), read and
// written in the SDK's definitions; shared by entities and sub-entities.

#include "lumiste/HxSkColorDef.h"
#include "lumiste/HxSkLineWeightDef.h"
#include "lumiste/HxSkTransparencyDef.h"
#include "lumiste/store/SceneRecords.h"

namespace lumiste {

// The index of a part of HxSkEntity::Part other than all parts in a part array; any other
// value raises HxSkError(eHxSkInvalidInput).
std::size_t partLookIndex(int part);

HxSkLineWeightDef lineweightOf(const PartLook& look);
void setLineweightOf(PartLook& look, const HxSkLineWeightDef& lineweight);
HxSkTransparencyDef transparencyOf(const PartLook& look);
// A value outside 0 to 1 raises HxSkError(eHxSkInvalidInput).
void setTransparencyOf(PartLook& look, const HxSkTransparencyDef& transparency);
// A scale that is not finite and positive raises HxSkError(eHxSkInvalidInput).
void setLinetypeScaleOf(PartLook& look, double scale);

} // namespace lumiste
