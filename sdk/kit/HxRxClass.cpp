#include "kit/HxRxClass.h"

#include <map>
#include <memory>
#include <mutex>

#include "kit/HxRxMemberCollection.h"

namespace {

// Descriptor made by newHxRxClass. It holds its parent, so a parent removed from
// the dictionary before its children stays valid for them.
class HxRxClassImpl : public HxRxClass {
public:
  struct Settings {
    HxString name;
    HxRxClassPtr pParent;
    HxPseudoConstructorType constructor;
    int dwgVersion, maintenanceVersion, proxyFlags;
    HxString dxfName, appName;
    HxRxAppNameChangeFuncPtr appNameChange;
    int customFlags;
    HxRxMemberCollectionConstructorPtr memberConstructor;
    void* pUserData;
  };

  explicit HxRxClassImpl(Settings settings) : m_settings(std::move(settings)) {}

  HxRxObjectPtr create() const override
  {
    return m_settings.constructor ? m_settings.constructor() : HxRxObjectPtr();
  }
  HxString appName() const override { return m_settings.appName; }
  HxRxAppNameChangeFuncPtr appNameCallbackPtr() const override { return m_settings.appNameChange; }
  HxString dxfName() const override { return m_settings.dxfName; }
  HxString name() const override { return m_settings.name; }
  void getClassVersion(int& dwgVersion, int& maintenanceVersion) const override
  {
    dwgVersion = m_settings.dwgVersion;
    maintenanceVersion = m_settings.maintenanceVersion;
  }
  int proxyFlags() const override { return m_settings.proxyFlags; }
  int customFlags() const override { return m_settings.customFlags; }
  bool isDerivedFrom(const HxRxClass* pClass) const override
  {
    for (const HxRxClass* pClassInChain = this; pClassInChain; pClassInChain = pClassInChain->myParent())
      if (pClassInChain == pClass)
        return true;
    return false;
  }
  HxRxClass* myParent() const override { return m_settings.pParent.get(); }
  HxPseudoConstructorType constructor() const override { return m_settings.constructor; }
  HxRxMemberCollectionConstructorPtr memberConstructor() const override
  {
    std::lock_guard<std::recursive_mutex> lock(m_membersMutex);
    return m_settings.memberConstructor;
  }
  void* userData() const override { return m_settings.pUserData; }

  const HxRxMemberCollection* members() const override
  {
    std::lock_guard<std::recursive_mutex> lock(m_membersMutex);
    if (!m_members && m_settings.memberConstructor && !m_building)
      buildMembers();
    return m_members.get();
  }
  void setMemberConstructor(HxRxMemberCollectionConstructorPtr pConstructor, void* pUserData) override
  {
    std::lock_guard<std::recursive_mutex> lock(m_membersMutex);
    m_settings.memberConstructor = pConstructor;
    m_memberUserData = pUserData;
    m_members.reset();
  }
  void releaseBuiltMembers()
  {
    std::unique_ptr<HxRxMemberCollection> released;
    {
      std::lock_guard<std::recursive_mutex> lock(m_membersMutex);
      if (!m_building)
        released = std::move(m_members);
    }
    // The members go outside the lock: the last one may release this class.
  }
  bool removeMember(const HxRxMember* pMember) const override
  {
    std::lock_guard<std::recursive_mutex> lock(m_membersMutex);
    return m_members && m_members->remove(pMember);
  }

  HxRxObjectPtr getX(const HxRxClass* pProtocolClass) const override
  {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      auto it = m_extensions.find(pProtocolClass);
      if (it != m_extensions.end())
        return it->second;
    }
    return myParent() ? myParent()->getX(pProtocolClass) : HxRxObjectPtr();
  }
  HxRxObjectPtr addX(const HxRxClass* pProtocolClass, HxRxObject* pProtocolObject) override
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    HxRxObjectPtr& slot = m_extensions[pProtocolClass];
    HxRxObjectPtr previous = std::move(slot);
    slot = pProtocolObject;
    return previous;
  }
  HxRxObjectPtr delX(const HxRxClass* pProtocolClass) override
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_extensions.find(pProtocolClass);
    if (it == m_extensions.end())
      return HxRxObjectPtr();
    HxRxObjectPtr previous = std::move(it->second);
    m_extensions.erase(it);
    return previous;
  }

private:
  // Runs the member constructor; a constructor that throws leaves no collection,
  // so the next request tries again.
  void buildMembers() const
  {
    auto pCollection = std::make_unique<HxRxMemberCollection>();
    HxRxMemberCollectionBuilder builder(*pCollection, this);
    m_building = true;
    try {
      m_settings.memberConstructor(builder, m_memberUserData);
    } catch (...) {
      m_building = false;
      throw;
    }
    m_building = false;
    m_members = std::move(pCollection);
  }

  Settings m_settings;
  void* m_memberUserData = m_settings.pUserData;
  mutable std::recursive_mutex m_membersMutex;
  mutable std::unique_ptr<HxRxMemberCollection> m_members;
  mutable bool m_building = false;
  mutable std::mutex m_mutex;
  std::map<const HxRxClass*, HxRxObjectPtr> m_extensions;
};

// Registration and removal are made one at a time, so that a name check and the
// insertion that follows it cannot interleave.
std::mutex& registrationMutex()
{
  static std::mutex s_mutex;
  return s_mutex;
}

} // namespace

HX_DEFINE_RTTI_MEMBERS(HxRxClass, HxRxObject)

HxRxClass* newHxRxClass(const HxString& name, HxRxClass* pParent, HxPseudoConstructorType pseudoConstructor,
                        int dwgVersion, int maintenanceVersion, int proxyFlags, const HxString& dxfName,
                        const HxString& appName, HxRxAppNameChangeFuncPtr appNameChangeFunc, int customFlags,
                        HxRxMemberCollectionConstructorPtr memberConstructor, void* pUserData)
{
  std::lock_guard<std::mutex> lock(registrationMutex());
  HxRxDictionaryPtr pDictionary = hxrxClassDictionary();
  if (pDictionary->has(name))
    throw HxError(HxString(L"Class ") + name + L" is already registered");
  HxRxClassImpl::Settings settings{};
  settings.name = name;
  settings.pParent = pParent;
  settings.constructor = pseudoConstructor;
  settings.dwgVersion = dwgVersion;
  settings.maintenanceVersion = maintenanceVersion;
  settings.proxyFlags = proxyFlags;
  settings.dxfName = dxfName;
  settings.appName = appName;
  settings.appNameChange = appNameChangeFunc;
  settings.customFlags = customFlags;
  settings.memberConstructor = memberConstructor;
  settings.pUserData = pUserData;
  HxSmartPtr<HxRxClass> pClass = HxRxObjectImpl<HxRxClassImpl, HxRxClass>::createObject(std::move(settings));
  pDictionary->putAt(name, pClass.get());
  return pClass.get();
}

void deleteHxRxClass(HxRxClass* pClass)
{
  std::lock_guard<std::mutex> lock(registrationMutex());
  HxRxDictionaryPtr pDictionary = hxrxClassDictionary();
  if (!pClass || pDictionary->getAt(pClass->name()).get() != pClass)
    throw HxError(kNotInitializedYet);
  // Its members hold the class: dropping them first lets the class go with the
  // dictionary's reference unless a member is still held elsewhere.
  pClass->setMemberConstructor(nullptr, nullptr);
  pDictionary->remove(pClass->name());
}

HxRxDictionaryPtr hxrxClassDictionary()
{
  // Kept until the process ends: modules may unregister classes from exit handlers.
  static HxRxDictionary* s_pClasses = hxrxCreateRxDictionary().detach();
  return HxRxDictionaryPtr(s_pClasses);
}

HxRxClass* hxrxFindClass(const HxString& name)
{
  HxRxObjectPtr pEntry = hxrxClassDictionary()->getAt(name);
  // The dictionary keeps the descriptor alive; the caller gets it without a reference.
  return static_cast<HxRxClass*>(pEntry.get());
}

HxRxObjectPtr hxrxCreateObject(const HxString& className)
{
  HxRxClass* pClass = hxrxFindClass(className);
  if (!pClass)
    throw HxError(kNotInitializedYet, HxString(L"Class ") + className + L" is not registered");
  return pClass->create();
}

void hxrxReleaseBuiltMembers()
{
  HxRxDictionaryPtr pDictionary = hxrxClassDictionary();
  for (const HxString& name : pDictionary->keys()) {
    HxRxObjectPtr pEntry = pDictionary->getAt(name);
    if (auto* pClass = dynamic_cast<HxRxClassImpl*>(pEntry.get()))
      pClass->releaseBuiltMembers();
  }
}
