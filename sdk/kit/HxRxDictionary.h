#pragma once

#include <vector>

#include "kit/HxKitExport.h"
#include "kit/HxRxObject.h"
#include "kit/HxString.h"

class HxRxDictionary;
using HxRxDictionaryPtr = HxSmartPtr<HxRxDictionary>;

// A thread-safe map from names to kit objects, holding one reference to each entry.
// The kit's class dictionary and service dictionary are dictionaries.
class HXKIT_EXPORT HxRxDictionary : public HxRxObject {
public:
  static HxRxClass* desc();
  HxRxClass* isA() const override;
  HxRxObject* queryX(const HxRxClass* pClass) const override;

  // The entry of that name, or null.
  virtual HxRxObjectPtr getAt(const HxString& key) const = 0;
  // Stores the object under the name; answers the entry it replaced, or null.
  virtual HxRxObjectPtr putAt(const HxString& key, HxRxObject* pObject) = 0;
  // Removes the entry; answers it, or null when there was none.
  virtual HxRxObjectPtr remove(const HxString& key) = 0;
  virtual bool has(const HxString& key) const = 0;
  virtual int numEntries() const = 0;
  // The names of all entries, sorted.
  virtual std::vector<HxString> keys() const = 0;

  static HxRxClass* g_pDesc;
};

// A new, empty dictionary.
HXKIT_EXPORT HxRxDictionaryPtr hxrxCreateRxDictionary();
// The kit's service dictionary: services registered by name.
HXKIT_EXPORT HxRxDictionaryPtr hxrxServiceDictionary();
