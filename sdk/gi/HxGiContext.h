#pragma once

#include "gi/HxGiMaterialTraitsData.h"
#include "kit/HxRxObject.h"
#include "kit/HxSmartPtr.h"

class HxDbStub;

// The drawing context of a vectorization: it knows the database's materials.
class HxGiDefaultContext : public HxRxObject
{
public:
  // Fills the data of a material object of the database; false for an unknown id.
  virtual bool materialTraits(const HxDbStub* pMaterialId, HxGiMaterialTraitsData& data) const = 0;
};
