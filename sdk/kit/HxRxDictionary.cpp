#include "kit/HxRxDictionary.h"

#include <map>
#include <mutex>

#include "kit/HxRxClass.h"

namespace {

class HxRxDictionaryImpl : public HxRxDictionary {
public:
  HxRxObjectPtr getAt(const HxString& key) const override
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_entries.find(key);
    return it == m_entries.end() ? HxRxObjectPtr() : it->second;
  }

  HxRxObjectPtr putAt(const HxString& key, HxRxObject* pObject) override
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    HxRxObjectPtr& slot = m_entries[key];
    HxRxObjectPtr previous = std::move(slot);
    slot = pObject;
    return previous;
  }

  HxRxObjectPtr remove(const HxString& key) override
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_entries.find(key);
    if (it == m_entries.end())
      return HxRxObjectPtr();
    HxRxObjectPtr previous = std::move(it->second);
    m_entries.erase(it);
    return previous;
  }

  bool has(const HxString& key) const override
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_entries.count(key) != 0;
  }

  int numEntries() const override
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return static_cast<int>(m_entries.size());
  }

  std::vector<HxString> keys() const override
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<HxString> names;
    for (const auto& entry : m_entries)
      names.push_back(entry.first);
    return names;
  }

private:
  mutable std::recursive_mutex m_mutex;
  std::map<HxString, HxRxObjectPtr> m_entries;
};

} // namespace

HX_DEFINE_RTTI_MEMBERS(HxRxDictionary, HxRxObject)

HxRxDictionaryPtr hxrxCreateRxDictionary()
{
  return HxRxObjectImpl<HxRxDictionaryImpl, HxRxDictionary>::createObject();
}

HxRxDictionaryPtr hxrxServiceDictionary()
{
  // Kept until the process ends, like the class dictionary.
  static HxRxDictionary* s_pServices = hxrxCreateRxDictionary().detach();
  return HxRxDictionaryPtr(s_pServices);
}
