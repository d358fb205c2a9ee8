#pragma once

#include "kit/HxError.h"
#include "kit/HxKitExport.h"
#include "kit/HxRxDictionary.h"
#include "kit/HxRxObject.h"
#include "kit/HxString.h"

class HxRxMember;
class HxRxMemberCollection;
class HxRxMemberCollectionBuilder;

using HxPseudoConstructorType = HxRxObjectPtr (*)();
using HxRxAppNameChangeFuncPtr = void (*)(const HxRxClass* pClass, HxString& newAppName, int saveVersion);
using HxRxMemberCollectionConstructorPtr = void (*)(HxRxMemberCollectionBuilder& builder, void* pUserData);

// The run-time class of kit objects: its name, parent, the constructor that makes
// its objects, and the protocol extensions registered on it. Descriptors are made
// and registered in the class dictionary by newHxRxClass and removed by deleteHxRxClass.
class HXKIT_EXPORT HxRxClass : public HxRxObject {
public:
  static HxRxClass* desc();
  HxRxClass* isA() const override;
  HxRxObject* queryX(const HxRxClass* pClass) const override;

  // A new object of this class from the constructor given at registration, holding
  // its only reference; null for a class registered without one.
  virtual HxRxObjectPtr create() const = 0;
  virtual HxString appName() const = 0;
  virtual HxRxAppNameChangeFuncPtr appNameCallbackPtr() const = 0;
  virtual HxString dxfName() const = 0;
  virtual HxString name() const = 0;
  virtual void getClassVersion(int& dwgVersion, int& maintenanceVersion) const = 0;
  virtual int proxyFlags() const = 0;
  virtual int customFlags() const = 0;
  // True for this class and every class below it.
  virtual bool isDerivedFrom(const HxRxClass* pClass) const = 0;
  virtual HxRxClass* myParent() const = 0;
  virtual HxPseudoConstructorType constructor() const = 0;
  virtual HxRxMemberCollectionConstructorPtr memberConstructor() const = 0;
  virtual void* userData() const = 0;

  // The members the class declares itself, built by its member constructor on first
  // use; null when it has no member constructor.
  virtual const HxRxMemberCollection* members() const = 0;
  virtual void setMemberConstructor(HxRxMemberCollectionConstructorPtr pConstructor, void* pUserData) = 0;
  // Takes a member out of the built collection; false when it is not in it.
  virtual bool removeMember(const HxRxMember* pMember) const = 0;

  // The protocol extension registered for the protocol class on this class or,
  // failing that, on the nearest class above it that has one; null when none has.
  virtual HxRxObjectPtr getX(const HxRxClass* pProtocolClass) const = 0;
  // Registers a protocol extension on this class; answers the one it replaced.
  virtual HxRxObjectPtr addX(const HxRxClass* pProtocolClass, HxRxObject* pProtocolObject) = 0;
  // Removes a protocol extension from this class; answers it, or null.
  virtual HxRxObjectPtr delX(const HxRxClass* pProtocolClass) = 0;

  static HxRxClass* g_pDesc;
};
using HxRxClassPtr = HxSmartPtr<HxRxClass>;

// Creates a class descriptor and registers it under its name. A name that is
// already registered throws HxError with kExtendedError (313) and registers nothing.
HXKIT_EXPORT HxRxClass* newHxRxClass(const HxString& name, HxRxClass* pParent,
                                     HxPseudoConstructorType pseudoConstructor, int dwgVersion,
                                     int maintenanceVersion, int proxyFlags, const HxString& dxfName,
                                     const HxString& appName, HxRxAppNameChangeFuncPtr appNameChangeFunc,
                                     int customFlags, HxRxMemberCollectionConstructorPtr memberConstructor,
                                     void* pUserData);
// Unregisters a descriptor made by newHxRxClass and drops the dictionary's reference
// to it. A descriptor that is not registered throws HxError with kNotInitializedYet (255).
HXKIT_EXPORT void deleteHxRxClass(HxRxClass* pClass);
// The class dictionary: every registered descriptor under its name.
HXKIT_EXPORT HxRxDictionaryPtr hxrxClassDictionary();
// The registered descriptor of that name, or null.
HXKIT_EXPORT HxRxClass* hxrxFindClass(const HxString& name);
// A new object of the named class; HxError kNotInitializedYet (255) when no such
// class is registered.
HXKIT_EXPORT HxRxObjectPtr hxrxCreateObject(const HxString& className);

// Takes the member out of its owner's collection (HxRxMember::deleteMember).
HXKIT_EXPORT void hxrxRemoveMember(const HxRxClass* pOwner, const HxRxMember* pMember);
// Drops the member collections that registered classes have built. Members hold their
// owner, so a built collection otherwise lives until the process ends; a class whose
// members are asked for again builds them anew from its member constructor.
HXKIT_EXPORT void hxrxReleaseBuiltMembers();

// The part of queryX that a class answers itself: `self` when the asked class is
// its own descriptor, else a protocol extension of its descriptor; null otherwise.
HXKIT_EXPORT HxRxObject* hxrxQueryOwnX(const HxRxObject* self, const HxRxClass* pOwnClass,
                                       const HxRxClass* pAskedClass);

// Members every kit class declares: its descriptor, the cast, registration.
//   class MyThing : public HxRxObject {
//     HX_DECLARE_MEMBERS(MyThing);
//     ...
//   };
// and in its source file one of the HX_..._DEFINE_MEMBERS macros below.
#define HX_DECLARE_MEMBERS(ClassName)                                                   \
public:                                                                                 \
  static HxSmartPtr<ClassName> cast(const HxRxObject* pObject)                          \
  {                                                                                     \
    if (!pObject)                                                                       \
      return HxSmartPtr<ClassName>();                                                   \
    return HxSmartPtr<ClassName>(static_cast<ClassName*>(pObject->queryX(ClassName::desc())), kHxRxObjAttach); \
  }                                                                                     \
  static HxRxClass* g_pDesc;                                                            \
  static HxRxClass* desc();                                                             \
  HxRxClass* isA() const override;                                                      \
  HxRxObject* queryX(const HxRxClass* pClass) const override;                           \
  static HxRxObjectPtr pseudoConstructor();                                             \
  static HxSmartPtr<ClassName> createObject();                                          \
  static void rxInit();                                                                 \
  static void rxInit(HxRxAppNameChangeFuncPtr pAppNameChangeFunc);                      \
  static void rxUninit()

// desc, isA and queryX: the class answers for itself, then asks its parent.
#define HX_DEFINE_RTTI_MEMBERS(ClassName, ParentClass)                                  \
  HxRxClass* ClassName::g_pDesc = nullptr;                                              \
  HxRxClass* ClassName::desc() { return g_pDesc; }                                      \
  HxRxClass* ClassName::isA() const { return g_pDesc; }                                 \
  HxRxObject* ClassName::queryX(const HxRxClass* pClass) const                          \
  {                                                                                     \
    if (HxRxObject* pX = hxrxQueryOwnX(this, g_pDesc, pClass))                          \
      return pX;                                                                        \
    return pClass ? ParentClass::queryX(pClass) : nullptr;                              \
  }

// rxInit registers the class under NAME with ParentClass's descriptor as parent
// (313 when it is registered already); rxUninit removes it (255 when it is not).
// createObject makes an object through the registered descriptor.
#define HX_DEFINE_INIT_MEMBERS(ClassName, ParentClass, NAME)                            \
  void ClassName::rxInit() { rxInit(nullptr); }                                         \
  void ClassName::rxInit(HxRxAppNameChangeFuncPtr pAppNameChangeFunc)                   \
  {                                                                                     \
    if (g_pDesc)                                                                        \
      throw HxError(HxString(L"Class ") + NAME + L" is already registered");            \
    g_pDesc = newHxRxClass(NAME, ParentClass::desc(), ClassName::pseudoConstructor, 0, 0, 0, \
                           HxString::kEmpty, HxString::kEmpty, pAppNameChangeFunc, 0, nullptr, nullptr); \
  }                                                                                     \
  void ClassName::rxUninit()                                                            \
  {                                                                                     \
    if (!g_pDesc)                                                                       \
      throw HxError(kNotInitializedYet);                                                \
    deleteHxRxClass(g_pDesc);                                                           \
    g_pDesc = nullptr;                                                                  \
  }                                                                                     \
  HxSmartPtr<ClassName> ClassName::createObject()                                       \
  {                                                                                     \
    if (!g_pDesc)                                                                       \
      throw HxError(kNotInitializedYet);                                                \
    return HxSmartPtr<ClassName>(g_pDesc->create());                                    \
  }

// A class whose objects are HxRxObjectImpl<ImplClass> (ImplClass may be the class itself).
#define HX_DEFINE_MEMBERS_IMPL(ClassName, ParentClass, ImplClass, NAME)                 \
  HX_DEFINE_RTTI_MEMBERS(ClassName, ParentClass)                                        \
  HxRxObjectPtr ClassName::pseudoConstructor() { return HxRxObjectImpl<ImplClass>::createObject(); } \
  HX_DEFINE_INIT_MEMBERS(ClassName, ParentClass, NAME)

// A concrete class registered under its own name.
#define HX_CONS_DEFINE_MEMBERS(ClassName, ParentClass)                                  \
  HX_DEFINE_MEMBERS_IMPL(ClassName, ParentClass, ClassName, L"" #ClassName)

// An abstract class: its descriptor creates nothing (create answers null).
#define HX_NO_CONS_DEFINE_MEMBERS_NAMED(ClassName, ParentClass, NAME)                   \
  HX_DEFINE_RTTI_MEMBERS(ClassName, ParentClass)                                        \
  HxRxObjectPtr ClassName::pseudoConstructor() { return HxRxObjectPtr(); }              \
  HX_DEFINE_INIT_MEMBERS(ClassName, ParentClass, NAME)

#define HX_NO_CONS_DEFINE_MEMBERS(ClassName, ParentClass)                               \
  HX_NO_CONS_DEFINE_MEMBERS_NAMED(ClassName, ParentClass, L"" #ClassName)
