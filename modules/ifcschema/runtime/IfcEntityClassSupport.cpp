#include "IfcEntityClassSupport.h"

#include "kit/HxError.h"

namespace HxIfcSchema
{
void registerClass(HxRxClass*& desc, const wchar_t* name, HxRxClass* parent,
                   HxPseudoConstructorType constructor, HxRxAppNameChangeFuncPtr callback)
{
  if (desc)
    throw HxError(kExtendedError);
  desc = newHxRxClass(HxString(name), parent, constructor, 0, 0, 0, HxString::kEmpty,
                      HxString::kEmpty, callback, 0, nullptr, nullptr);
}

void unregisterClass(HxRxClass*& desc, const HxDAI::Entity*& entityDef)
{
  entityDef = nullptr;
  if (!desc)
    throw HxError(kNotInitializedYet);
  deleteHxRxClass(desc);
  desc = nullptr;
}

HxRxObject* queryOwnX(const HxRxObject* self, const HxRxClass* desc, const HxRxClass* asked)
{
  if (!desc || !asked)
    return nullptr;
  if (asked == desc)
  {
    const_cast<HxRxObject*>(self)->addRef();
    return const_cast<HxRxObject*>(self);
  }
  // The kit finds extensions on parents too; one that a supertype holds is
  // that supertype's to answer, after its own identity test.
  HxRxObjectPtr extension = desc->getX(asked);
  const HxRxClass* parent = desc->myParent();
  if (!extension || (parent && parent->getX(asked) == extension))
    return nullptr;
  return extension.detach();
}

bool acceptsModel(const HxDAI::Entity* entityDef, HxDAI::Model& model)
{
  if (!entityDef)
    return false;
  const HxDAI::Schema* own = entityDef->parentSchema();
  return !own || model.underlyingSchema().get() == own;
}

void appendToModel(HxDAI::Model& model, HxRxObject* instance)
{
  HxSmartPtr<HxDAI::ApplicationInstance> asInstance{HxRxObjectPtr(instance)};
  model.appendEntityInstance(asInstance);
}
}
