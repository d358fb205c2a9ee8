#pragma once
#include "ifchub/HxIfcEntity.h"
#include "kit/HxRxClass.h"
#include "kit/HxRxObjectImpl.h"
#include "kit/HxSmartPtr.h"
#include "sdai/HxDAIEntity.h"
#include "sdai/HxDAIModel.h"
#include "sdai/HxDAISchema.h"

// What every generated entity class of every schema module does the same way:
// registration with the kit's class dictionary, the cast walk, creation
// inside a model. The generated classes only name themselves and their
// supertype.
namespace HxIfcSchema {
// Registers a class under its qualified name with its supertype's descriptor
// as parent: HxError 313 when it is registered already.
void registerClass(HxRxClass*& desc, const wchar_t* name, HxRxClass* parent, HxPseudoConstructorType constructor,
                   HxRxAppNameChangeFuncPtr callback);

// Forgets the bound entity definition, then removes the class: HxError 255
// when it is not registered.
void unregisterClass(HxRxClass*& desc, const HxDAI::Entity*& entityDef);

// The class's own step of the cast walk: the object for its own descriptor, a
// protocol extension registered on that descriptor, or null. An unregistered
// class answers null and leaves the walk to its supertype.
HxRxObject* queryOwnX(const HxRxObject* self, const HxRxClass* desc, const HxRxClass* asked);

// Whether a model may take a new instance of an entity: the model's schema
// must be the one the entity definition belongs to. An unbound definition
// (the schema was never asked for) accepts no model.
bool acceptsModel(const HxDAI::Entity* entityDef, HxDAI::Model& model);

// Appends a new instance to the model; errors pass on after the references
// taken here are released.
void appendToModel(HxDAI::Model& model, HxRxObject* instance);

template <class T, class Super>
HxRxObject* hxQueryXImpl(const T* self, const HxRxClass* asked)
{
  if (!asked)
    return nullptr;
  if (HxRxObject* own = queryOwnX(self, T::desc(), asked))
    return own;
  return self->Super::queryX(asked);
}

template <class T>
HxRxObjectPtr pseudoConstruct()
{
  return HxRxObjectPtr(HxRxObjectImpl<T>::createObject());
}

// A new instance of T in no model, made by T's class and cast to T (HxError
// "not that kind of class" when the class makes something else). HxError 255
// while T is not registered.
template <class T>
HxSmartPtr<T> createTyped()
{
  if (!T::desc())
    throw HxError(kNotInitializedYet);
  HxRxObjectPtr created = T::desc()->create();
  return HxSmartPtr<T>(created);
}

// A new instance of T appended to the model; empty for a null model or a
// model of another schema. HxError 255 while T is not registered.
template <class T>
HxSmartPtr<T> createInModel(HxDAI::Model* model)
{
  if (!T::desc())
    throw HxError(kNotInitializedYet);
  if (!model || !acceptsModel(T::g_pExpEntityDef, *model))
    return HxSmartPtr<T>();
  HxSmartPtr<T> instance = createTyped<T>();
  appendToModel(*model, instance.get());
  return instance;
}
} // namespace HxIfcSchema
