#pragma once
// The reflection properties of any schema module: every property of every
// instance of a read model read and compared with the attribute read by name
// (which the late-bound tests tie to the typed accessors), and the counts of
// the collection properties compared with their iterators.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "IfcAccessorSupport.h"
#include "LateBoundWalk.h"
#include "SchemaModelFixture.h"
#include "ifchub/HxIfcEntity.h"
#include "ifchub/HxIfcHubModule.h"
#include "kit/HxRxDynamicLinker.h"
#include "kit/HxRxUiPlacementAttribute.h"
#include "ifchub/HxIfcGUID.h"
#include "kit/HxRxMemberCollection.h"
#include "kit/HxRxProperty.h"
#include "sdai/HxDAIEnum.h"
#include "sdai/HxDAIInstanceFactory.h"
#include "sdai/HxDAIModel.h"
#include "sdai/HxDAIAggrPointerTypes.h"
#include "sdai/HxDAISelect.h"

namespace PropertyWalk {
inline HxIfc::HxIfcHubModule& hub()
{
  static HxRxModulePtr loaded = hxrxDynamicLinker()->loadModule(HxString(L"IfcHub.dll"), false);
  return *dynamic_cast<HxIfc::HxIfcHubModule*>(loaded.get());
}

// Builds the member collection of every class of a class table; answers
// every member built, in class order.
template <class ClassInfo>
std::vector<HxRxMemberPtr> buildEveryMember(const std::vector<ClassInfo>& classes)
{
  std::vector<HxRxMemberPtr> members;
  for (const ClassInfo& cls : classes) {
    const HxRxMemberCollection* collection = cls.desc()->members();
    for (int i = 0; collection && i < collection->count(); ++i)
      members.emplace_back(collection->getAt(i));
  }
  return members;
}

struct MemberFigures
{
  std::size_t members, placed, collections;
};

// Starts the module with properties, builds every member once, stops it and
// checks that each member was built once and handed back to the kit once:
// afterwards only the caller's reference is left.
template <class Module, class ClassInfo, class List>
void checkLifecycle(Module& module, const std::vector<ClassInfo>& classes, const List& props, MemberFigures want)
{
  hub().setWantsRxProperties(true);
  module.initApp();
  EXPECT_TRUE(hxrxDynamicLinker()->isModuleLoaded(HxString(L"RxPropKit")));
  EXPECT_EQ(props.count(), 0u) << "members are built when the kit first asks";

  std::vector<HxRxMemberPtr> members = buildEveryMember(classes);
  EXPECT_EQ(members.size(), want.members);
  EXPECT_EQ(props.count(), want.members);
  EXPECT_EQ(buildEveryMember(classes).size(), want.members);
  EXPECT_EQ(props.count(), want.members) << "a built collection is not built again";

  MemberFigures got{members.size(), 0, 0};
  for (const HxRxMemberPtr& member : members) {
    // Ours, the list's and the class's member collection.
    EXPECT_EQ(member->numRefs(), 3) << HxAnsiString(member->name()).c_str();
    if (hxrxMemberAttribute(member.get(), HxRxUiPlacementAttribute::desc())) {
      ++got.placed;
      EXPECT_EQ(HxRxUiPlacementAttribute::getWeight(member.get()), 1.0f);
    }
    if (dynamic_cast<const HxRxCollectionProperty*>(member.get()))
      ++got.collections;
  }
  EXPECT_EQ(got.placed, want.placed);
  EXPECT_EQ(got.collections, want.collections);

  module.uninitApp();
  hub().setWantsRxProperties(false);
  EXPECT_EQ(props.count(), 0u);
  for (const HxRxMemberPtr& member : members)
    EXPECT_EQ(member->numRefs(), 1) << "taken out of its class once, released by the list";
}

// A property class's member factory makes a new, whole member on each call: its name,
// its owner, one reference, and its placement under the declaring entity's name where
// the entity descends from IfcRoot (a null category: none). It adds nothing to the list.
template <class Property, class List>
void checkMemberFactory(const List& props, const HxRxClass* owner, const wchar_t* name, const wchar_t* category)
{
  const unsigned int listed = props.count();
  HxRxMemberPtr member = Property::createObject(owner);
  ASSERT_TRUE(member);
  EXPECT_EQ(member->name(), HxString(name));
  EXPECT_EQ(member->owner(), owner);
  EXPECT_EQ(member->numRefs(), 1);
  EXPECT_NE(dynamic_cast<const Property*>(member.get()), nullptr);
  if (category)
    EXPECT_EQ(HxRxUiPlacementAttribute::getCategory(member.get()), HxString(category));
  else
    EXPECT_EQ(hxrxMemberAttribute(member.get(), HxRxUiPlacementAttribute::desc()), nullptr);
  EXPECT_NE(Property::createObject(owner).get(), member.get()) << "a new member at each call";
  EXPECT_EQ(props.count(), listed);
}

// Each member reads as a wide string (true) or as 8-bit text (false).
inline void checkStringKinds(const std::vector<std::pair<HxRxMemberPtr, bool>>& members)
{
  for (const auto& [member, wide] : members) {
    ASSERT_TRUE(member);
    const HxRxValueType& type =
        wide ? HxRxValueType::Desc<HxString>::value() : HxRxValueType::Desc<HxAnsiString>::value();
    EXPECT_EQ(&member->type(), &type) << HxAnsiString(member->owner()->name() + L"." + member->name()).c_str();
  }
}

// Without properties asked for, no member is ever built.
template <class Module, class ClassInfo, class List>
void checkWithoutProperties(Module& module, const std::vector<ClassInfo>& classes, const List& props)
{
  hub().setWantsRxProperties(false);
  module.initApp();
  EXPECT_TRUE(buildEveryMember(classes).empty());
  EXPECT_EQ(props.count(), 0u);
  module.uninitApp();
}

inline std::string lower(const HxString& name)
{
  std::string text = HxAnsiString(name).c_str();
  for (char& c : text)
    c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The narrow text a by-name read gives, or null.
inline const char* textOf(const HxRxValue& value)
{
  if (const char* const* text = rxvalue_cast<const char*>(&value))
    return *text;
  if (const HxAnsiString* copy = rxvalue_cast<HxAnsiString>(&value))
    return copy->c_str();
  return nullptr;
}

// Whether an aggregate read by name as a pointer to one of the handles H
// holds the property's items.
template <class T, class... H>
bool sameItems(const HxRxValue& property, const HxRxValue& byName)
{
  const HxArray<T>* items = rxvalue_cast<HxArray<T>>(&property);
  if (!items)
    return false;
  if (const HxArray<T>* direct = rxvalue_cast<HxArray<T>>(&byName))
    return *direct == *items;
  auto matches = [&](auto* const* aggregate) {
    if (!aggregate)
      return false;
    // No aggregate holds no items.
    if (!*aggregate)
      return items->isEmpty();
    HxArray<T> read;
    HxIfcSchema::copyItems(**aggregate, read);
    return read == *items;
  };
  return (matches(rxvalue_cast<H*>(&byName)) || ...);
}

inline bool sameAggregate(const HxRxValue& p, const HxRxValue& b)
{
  using namespace HxDAI;
  return sameItems<double, List<double>, Array<double>>(p, b) || sameItems<int, List<int>, Set<int>>(p, b) ||
         sameItems<HxAnsiString, List<HxAnsiString>, Set<HxAnsiString>, Bag<HxAnsiString>>(p, b) ||
         sameItems<HxDAIObjectId, List<HxDAIObjectId>, Set<HxDAIObjectId>>(p, b) ||
         sameItems<Select, List<Select>, Set<Select>>(p, b) || sameItems<Enum, Set<Enum>>(p, b) ||
         sameItems<HxArray<double>, List2d<List<double>>>(p, b) || sameItems<HxArray<int>, List2d<List<int>>>(p, b) ||
         sameItems<HxArray<HxDAIObjectId>, List2d<List<HxDAIObjectId>>>(p, b);
}

// Whether the property's value holds what the by-name read holds.
inline ::testing::AssertionResult sameValue(const HxRxValue& property, const HxRxValue& byName)
{
  const HxString* wide = rxvalue_cast<HxString>(&property);
  const HxAnsiString* narrow = rxvalue_cast<HxAnsiString>(&property);
  if (wide || narrow) {
    const HxAnsiString held = wide ? HxAnsiString(*wide) : *narrow;
    const char* text = textOf(byName);
    if (text && held == text)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "text " << held.c_str() << " vs " << (text ? text : "none");
  }
  if (const HxIfcGUID* guid = rxvalue_cast<HxIfcGUID>(&property)) {
    const char* text = textOf(byName);
    return text && std::strcmp(guid->c_str(), text) == 0 ? ::testing::AssertionSuccess()
                                                         : ::testing::AssertionFailure() << "GUID " << guid->c_str();
  }
  if (const HxDAI::Enum* item = rxvalue_cast<HxDAI::Enum>(&property)) {
    HxDAI::Enum* const* read = rxvalue_cast<HxDAI::Enum*>(&byName);
    return read && (*read)->getIntValue() == item->getIntValue()
               ? ::testing::AssertionSuccess()
               : ::testing::AssertionFailure() << "enumeration item " << item->getIntValue();
  }
  if (const double* number = rxvalue_cast<double>(&property)) {
    const double* read = rxvalue_cast<double>(&byName);
    return read && std::memcmp(read, number, sizeof *number) == 0 ? ::testing::AssertionSuccess()
                                                                  : ::testing::AssertionFailure() << "real " << *number;
  }
  if (property == byName)
    return ::testing::AssertionSuccess();
  // Aggregates are read by name as the instance's aggregate itself.
  if (sameAggregate(property, byName))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << HxAnsiString(property.type().name()).c_str() << " "
                                       << HxAnsiString(property.toString()).c_str() << " vs "
                                       << HxAnsiString(byName.type().name()).c_str() << " "
                                       << HxAnsiString(byName.toString()).c_str();
}

inline int iteratorLength(const HxRxCollectionProperty& collection, const HxRxObject* object)
{
  int length = 0;
  HxRxValueIteratorPtr it = collection.newValueIterator(object);
  for (; it && !it->done(); it->next())
    ++length;
  return length;
}

// Reads every property of one instance; answers how many it compared.
inline std::size_t checkInstance(HxIfc::HxIfcEntity& instance)
{
  std::size_t checked = 0;
  for (const HxRxMemberPtr& member : hxrxAllMembers(instance.isA())) {
    SCOPED_TRACE(HxAnsiString(member->owner()->name() + L"." + member->name()).c_str());
    if (const auto* collection = dynamic_cast<const HxRxCollectionProperty*>(member.get())) {
      int count = -1;
      EXPECT_EQ(collection->tryGetCount(&instance, count), kOk);
      EXPECT_EQ(count, iteratorLength(*collection, &instance));
      ++checked;
      continue;
    }
    const auto* property = dynamic_cast<const HxRxProperty*>(member.get());
    if (!property) {
      ADD_FAILURE() << "a member that is no property";
      continue;
    }
    HxRxValue value;
    const HxResult result = property->getValue(&instance, value);
    const HxRxValue byName = instance.getAttr(lower(member->name()).c_str());
    if (byName.isEmpty())
      continue; // redeclared as derived below the declaring entity
    if (rxvalue_cast<HxDAI::Select>(&byName) || rxvalue_cast<HxDAI::Select*>(&byName)) {
      EXPECT_EQ(result, kNotThatKindOfClass) << "a single select is not handed out";
      continue;
    }
    EXPECT_EQ(result, kOk);
    EXPECT_TRUE(sameValue(value, byName));
    // A text is handed out as its member declares it, wide or 8-bit.
    if (rxvalue_cast<HxString>(&value) || rxvalue_cast<HxAnsiString>(&value)) {
      EXPECT_EQ(&value.type(), &member->type());
    }
    ++checked;
  }
  return checked;
}

// Reads the file into the model, reads every property of every instance and
// checks that reading left the model as it was written.
inline void checkSample(HxDAI::Model& model, HxDAI::InstanceFactory& factory, const std::string& path)
{
  HxDAI::HxSpfHeader header;
  ASSERT_TRUE(LateBoundWalk::readSample(model, factory, path, header));
  HxDAI::HxSpfWriter writer;
  const std::string before = writer.write(model, header);
  std::size_t checked = 0;
  for (const HxDAIObjectId& id : model.instanceIds()) {
    auto* instance = dynamic_cast<HxIfc::HxIfcEntity*>(id.instance());
    ASSERT_NE(instance, nullptr);
    SCOPED_TRACE("#" + std::to_string(id.handle()));
    checked += checkInstance(*instance);
  }
  EXPECT_GT(checked, 0u);
  EXPECT_EQ(writer.write(model, header), before);
}

// A model of the linked module's schema, with the module started with
// reflection properties for the whole suite.
class PropertiesTest : public SchemaModelTest
{
protected:
  static void SetUpTestSuite()
  {
    hub().setWantsRxProperties(true);
    moduleObject().initApp();
  }
  static void TearDownTestSuite()
  {
    moduleObject().uninitApp();
    hub().setWantsRxProperties(false);
  }
};

class PropertyFilesTest : public PropertiesTest, public testing::WithParamInterface<std::string>
{};
} // namespace PropertyWalk
