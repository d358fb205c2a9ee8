#pragma once
#include "kit/HxRxClass.h"
#include "kit/HxRxObject.h"
#include "kit/HxSmartPtr.h"

namespace HxDAI {

class ApplicationInstance;
class Entity;

// Creates early-bound instances of a schema's entities; each schema module
// supplies one. A name or definition it does not serve gives null.
class InstanceFactory : public HxRxObject
{
public:
  static HxRxClass* g_pDesc;
  static HxRxClass* desc();
  HxRxClass* isA() const override;
  HxRxObject* queryX(const HxRxClass* cls) const override;

  virtual HxSmartPtr<ApplicationInstance> createEntityInstance(const char* lowerName) const = 0;
  virtual HxSmartPtr<ApplicationInstance> createEntityInstance(const Entity* entity) const = 0;

  // How instances of one entity are made, for a reader that makes thousands of
  // the same name: the name is looked up once instead of at every record. Null
  // where the factory serves no such name or has no creator to hand out.
  using Creator = HxSmartPtr<ApplicationInstance> (*)();
  virtual Creator creatorOf(const char* /*lowerName*/) const { return nullptr; }
};

} // namespace HxDAI
