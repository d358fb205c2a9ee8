#pragma once

#include "gi/HxGiDrawable.h"
#include "gi/HxGiMaterialTraitsData.h"
#include "kit/HxRxObject.h"
#include "kit/HxSharedPtr.h"
#include "kit/HxSmartPtr.h"

class HxDbStub;

// The drawing context of a vectorization: the database the drawables come from.
class HxGiContext : public HxRxObject
{
public:
  // The drawable a persistent id names, held open while the pointer lives; null when the
  // id names none. A context over no database of drawables opens none.
  virtual HxSharedPtr<const HxGiDrawable> openDrawable(HxDbStub* persistId) const;
};

// The context of a drawing database that also knows the database's materials.
class HxGiDefaultContext : public HxGiContext
{
public:
  // Fills the data of a material object of the database; false for an unknown id.
  virtual bool materialTraits(const HxDbStub* pMaterialId, HxGiMaterialTraitsData& data) const = 0;
};
