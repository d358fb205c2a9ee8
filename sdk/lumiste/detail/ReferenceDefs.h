#pragma once

#include "lumiste/HxSkLinetypeDef.h"
#include "lumiste/HxSkMaterialDef.h"
#include "lumiste/detail/ObjectTables.h"

// Linetype and material references as the store keeps them: a handle beside the kind that
// says how a reference without one resolves (RefKind).
namespace lumiste {

inline HxSkLinetypeDef toLinetypeDef(const HxSkLinetypeId& linetype, const RefKind& k)
{
  switch (k.kind) {
  case 1: return k.code == 1 ? HxSkLinetypeDef::byBlock() : HxSkLinetypeDef::byLayer();
  case 2: return HxSkLinetypeDef::predefined(k.code);
  default: return linetype.isNull() ? HxSkLinetypeDef() : HxSkLinetypeDef(linetype);
  }
}

inline HxSkMaterialDef toMaterialDef(const HxSkMaterialId& material, const RefKind& k)
{
  if (k.kind == 1)
    return k.code == 1 ? HxSkMaterialDef::byBlock() : HxSkMaterialDef::byLayer();
  return material.isNull() ? HxSkMaterialDef() : HxSkMaterialDef(material);
}

// Writes the definition into the handle and kind; a linetype of another database raises
// HxSkError(eHxSkInvalidObjectId), a predefined code past 8 HxSkError(eHxSkInvalidInput).
// A linetype-kind value with a null id is the default.
inline void storeLinetype(const HxSkLinetypeDef& def, DatabaseData& db, Handle& h, RefKind& k)
{
  switch (def.getType()) {
  case HxSkLinetypeDef::kLinetype:
    h = tableLink(def.getLinetype(), db, db.store.linetypes);
    k = RefKind{};
    return;
  case HxSkLinetypeDef::kPredefined:
    if (def.getPredefinedLinetype() > HxSkLinetypeDef::kLongDash2ShortDash)
      fail(eHxSkInvalidInput);
    h = kNullHandle;
    k = RefKind{2, def.getPredefinedLinetype()};
    return;
  case HxSkLinetypeDef::kInherited:
    h = kNullHandle;
    k = RefKind{1, std::uint8_t(def.getInheritedLinetype())};
    return;
  default: h = kNullHandle; k = RefKind{};
  }
}

inline void storeMaterial(const HxSkMaterialDef& def, DatabaseData& db, Handle& h, RefKind& k)
{
  h = def.getType() == HxSkMaterialDef::kMaterial ? tableLink(def.getMaterial(), db, db.store.materials) : kNullHandle;
  k = def.getType() == HxSkMaterialDef::kInherited ? RefKind{1, std::uint8_t(def.getInheritedMaterial())} : RefKind{};
}

} // namespace lumiste
