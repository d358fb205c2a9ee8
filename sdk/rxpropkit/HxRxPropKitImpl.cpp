#include <algorithm>

#include "kit/HxRxMemberCollection.h"
#include "kit/HxRxProperty.h"
#include "kit/HxRxUiPlacementAttribute.h"
#include "rxpropkit/HxRxPropKit.h"

namespace
{
void readInto(const HxRxObject* pObject, HxRxPropertyEntry& entry)
{
  if (const auto* pProperty = dynamic_cast<const HxRxProperty*>(entry.member.get())) {
    entry.result = pProperty->getValue(pObject, entry.value);
    if (entry.result != kOk)
      entry.value = HxRxValue();
  } else if (const auto* pCollection = dynamic_cast<const HxRxCollectionProperty*>(entry.member.get())) {
    entry.isCollection = true;
    entry.result = pCollection->tryGetCount(pObject, entry.count);
  } else {
    entry.result = kNotApplicable;
  }
}

// Sections keep the order of their first member; a section's members go by weight.
void orderBySection(std::vector<HxRxPropertyEntry>& entries)
{
  std::vector<HxString> sections;
  for (const HxRxPropertyEntry& entry : entries)
    if (std::find(sections.begin(), sections.end(), entry.category) == sections.end())
      sections.push_back(entry.category);
  auto section = [&](const HxRxPropertyEntry& entry) {
    return std::find(sections.begin(), sections.end(), entry.category) - sections.begin();
  };
  std::stable_sort(entries.begin(), entries.end(), [&](const HxRxPropertyEntry& a, const HxRxPropertyEntry& b) {
    const auto sa = section(a), sb = section(b);
    return sa != sb ? sa < sb : a.weight < b.weight;
  });
}

class HxRxPropKitImpl : public HxRxPropKit
{
public:
  void initApp() override {}
  void uninitApp() override {}

  std::vector<HxRxPropertyEntry> readProperties(const HxRxObject* pObject) const override
  {
    std::vector<HxRxPropertyEntry> entries;
    if (!pObject)
      return entries;
    for (const HxRxMemberPtr& member : hxrxAllMembers(pObject->isA())) {
      HxRxPropertyEntry entry;
      entry.member = member;
      entry.category = HxRxUiPlacementAttribute::getCategory(member.get());
      entry.weight = HxRxUiPlacementAttribute::getWeight(member.get());
      readInto(pObject, entry);
      entries.push_back(std::move(entry));
    }
    orderBySection(entries);
    return entries;
  }

  HxResult writeProperty(HxRxObject* pObject, const HxString& name, const HxRxValue& value) const override
  {
    if (!pObject)
      return kNotApplicable;
    HxRxMemberPtr member = hxrxFindMember(pObject->isA(), name);
    const auto* pProperty = dynamic_cast<const HxRxProperty*>(member.get());
    return pProperty ? pProperty->setValue(pObject, value) : kNotApplicable;
  }
};
}  // namespace

HX_DEFINE_DYNAMIC_MODULE(HxRxPropKitImpl)
