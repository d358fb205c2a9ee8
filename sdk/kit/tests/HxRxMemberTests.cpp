#include <gtest/gtest.h>

#include <vector>

#include "kit/HxRxClass.h"
#include "kit/HxRxDescriptionAttribute.h"
#include "kit/HxRxMemberCollection.h"
#include "kit/HxRxProperty.h"
#include "kit/HxStaticData.h"
#include "kit/HxRxUiPlacementAttribute.h"

namespace kittest {

class Wall : public HxRxObject {
  HX_DECLARE_MEMBERS(Wall);

public:
  double height = 3.0;
  HxArray<int> layers{1, 2, 3};
};

class Door : public Wall {
  HX_DECLARE_MEMBERS(Door);
};

HX_CONS_DEFINE_MEMBERS(Wall, HxRxObject)
HX_CONS_DEFINE_MEMBERS(Door, Wall)

// Height: a real property with placement and description; Locked: read-only.
class WallHeightProperty : public HxRxProperty {
public:
  static HxRxMemberPtr createObject(const HxRxClass* pOwner)
  {
    HxSmartPtr<WallHeightProperty> p = HxRxObjectImpl<WallHeightProperty>::createObject();
    p->init(L"Height", &HxRxValueType::Desc<double>::value(), pOwner);
    p->attributes().add(HxRxUiPlacementAttribute::createObject(L"Geometry", 2).get());
    p->attributes().add(HxRxDescriptionAttribute::createObject(L"Height of the wall", 0, 0).get());
    return p;
  }

protected:
  HxResult subGetValue(const HxRxObject* pObject, HxRxValue& value) const override
  {
    HxSmartPtr<Wall> wall = Wall::cast(pObject);
    if (wall.isNull())
      return kNotThatKindOfClass;
    value = wall->height;
    return kOk;
  }
  HxResult subSetValue(HxRxObject* pObject, const HxRxValue& value) const override
  {
    HxSmartPtr<Wall> wall = Wall::cast(pObject);
    if (wall.isNull())
      return kNotThatKindOfClass;
    return (value >> wall->height) ? kOk : kInvalidInput;
  }
};

class WallLockedProperty : public HxRxProperty {
public:
  bool isReadOnly(const HxRxObject*) const override { return true; }
};

class IntArrayIterator : public HxRxValueIterator {
public:
  HxArray<int> items;
  unsigned int position = 0;
  bool done() override { return position >= items.length(); }
  bool next() override { return ++position < items.length(); }
  HxRxValue current() const override { return HxRxValue(items[position]); }
};

class WallLayersProperty : public HxRxCollectionProperty {
protected:
  HxRxValueIteratorPtr subNewValueIterator(const HxRxObject* pObject) const override
  {
    HxSmartPtr<Wall> wall = Wall::cast(pObject);
    if (wall.isNull())
      return HxRxValueIteratorPtr();
    HxSmartPtr<IntArrayIterator> it = HxRxObjectImpl<IntArrayIterator>::createObject();
    it->items = wall->layers;
    return it;
  }
  HxResult subTryGetCount(const HxRxObject* pObject, int& count) const override
  {
    HxSmartPtr<Wall> wall = Wall::cast(pObject);
    if (wall.isNull())
      return kNotThatKindOfClass;
    count = int(wall->layers.length());
    return kOk;
  }
};

// The module side: a registry holding a reference to every member made.
HxArray<HxRxMemberPtr> g_registry;
int g_wallConstructorCalls = 0;

void constructWallMembers(HxRxMemberCollectionBuilder& builder, void* pUserData)
{
  ++g_wallConstructorCalls;
  EXPECT_EQ(pUserData, &g_registry);
  EXPECT_EQ(builder.owner(), Wall::desc());
  g_registry.push_back(WallHeightProperty::createObject(builder.owner()));
  builder.add(g_registry.last().get());
  HxSmartPtr<WallLockedProperty> locked = HxRxObjectImpl<WallLockedProperty>::createObject();
  locked->init(L"Locked", &HxRxValueType::Desc<bool>::value(), builder.owner());
  g_registry.push_back(locked);
  builder.add(locked.get());
  HxSmartPtr<WallLayersProperty> layers = HxRxObjectImpl<WallLayersProperty>::createObject();
  layers->init(L"Layers", &HxRxValueType::Desc<HxArray<int> >::value(), builder.owner());
  g_registry.push_back(layers);
  builder.add(layers.get());
}

void constructDoorMembers(HxRxMemberCollectionBuilder& builder, void*)
{
  HxSmartPtr<WallLockedProperty> width = HxRxObjectImpl<WallLockedProperty>::createObject();
  width->init(L"Width", nullptr, builder.owner());
  g_registry.push_back(width);
  builder.add(width.get());
}

} // namespace kittest

namespace {

using namespace kittest;

class HxRxMemberTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    Wall::rxInit();
    Door::rxInit();
    g_wallConstructorCalls = 0;
    hxrxSetMemberConstructor(Wall::desc(), constructWallMembers, &g_registry);
    hxrxSetMemberConstructor(Door::desc(), constructDoorMembers, nullptr);
  }
  void TearDown() override
  {
    for (const HxRxMemberPtr& member : g_registry)
      HxRxMember::deleteMember(member.get());
    g_registry.clear();
    Door::rxUninit();
    Wall::rxUninit();
  }
};

// A service that tells when the service dictionary lets it go.
class ProbeService : public Wall {
public:
  ~ProbeService() override { ++released; }
  static int released;
};
int ProbeService::released = 0;

std::vector<HxString> names(const HxArray<HxRxMemberPtr>& members)
{
  std::vector<HxString> out;
  for (const HxRxMemberPtr& m : members)
    out.push_back(m->name());
  return out;
}

TEST_F(HxRxMemberTest, MemberConstructorsRunOnceWhenTheMembersAreFirstAsked)
{
  EXPECT_EQ(g_wallConstructorCalls, 0) << "nothing is built at registration";
  EXPECT_EQ(names(hxrxAllMembers(Door::desc())),
            (std::vector<HxString>{L"Height", L"Locked", L"Layers", L"Width"}));
  EXPECT_EQ(g_wallConstructorCalls, 1);
  EXPECT_EQ(Wall::desc()->members()->count(), 3);
  EXPECT_EQ(g_wallConstructorCalls, 1);
  EXPECT_EQ(HxRxObject::desc()->members(), nullptr);

  HxRxMemberPtr width = hxrxFindMember(Door::desc(), L"Width");
  ASSERT_FALSE(width.isNull());
  EXPECT_EQ(width->owner(), Door::desc());
  EXPECT_EQ(&width->type(), &HxRxValueType::Desc<void>::value());
  EXPECT_TRUE(hxrxFindMember(Wall::desc(), L"Width").isNull());
}

TEST_F(HxRxMemberTest, PropertiesReadAndWriteThroughTheirClass)
{
  HxSmartPtr<Door> door = Door::createObject();
  HxRxPropertyPtr height = hxrxFindMember(Door::desc(), L"Height");
  ASSERT_FALSE(height.isNull());
  EXPECT_EQ(height->isA(), HxRxProperty::desc());

  HxRxValue value;
  EXPECT_EQ(height->getValue(door.get(), value), kOk);
  EXPECT_EQ(*rxvalue_cast<double>(&value), 3.0);
  EXPECT_EQ(height->setValue(door.get(), HxRxValue(HxString(L"4.5"))), kOk) << "converted to double";
  EXPECT_EQ(door->height, 4.5);
  EXPECT_EQ(height->setValue(door.get(), HxRxValue(HxString(L"tall"))), kInvalidInput);
  EXPECT_EQ(height->getValue(nullptr, value), kNullObjectPointer);
  HxRxObjectPtr notAWall = HxRxObjectImpl<WallLockedProperty>::createObject();
  EXPECT_EQ(height->getValue(notAWall.get(), value), kNotThatKindOfClass);

  HxRxPropertyPtr locked = hxrxFindMember(Wall::desc(), L"Locked");
  EXPECT_EQ(locked->setValue(door.get(), HxRxValue(true)), kNotApplicable);

  HxRxCollectionPropertyPtr layers = hxrxFindMember(Wall::desc(), L"Layers");
  ASSERT_FALSE(layers.isNull());
  int count = 0;
  EXPECT_EQ(layers->tryGetCount(door.get(), count), kOk);
  EXPECT_EQ(count, 3);
  std::vector<int> seen;
  for (HxRxValueIteratorPtr it = layers->newValueIterator(door.get()); !it->done(); it->next()) {
    int item = 0;
    EXPECT_TRUE(it->current() >> item);
    seen.push_back(item);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(layers->newValueIterator(nullptr).isNull());
}

TEST_F(HxRxMemberTest, AttributesDescribeMembers)
{
  HxRxMemberPtr height = hxrxFindMember(Wall::desc(), L"Height");
  EXPECT_EQ(height->attributes().count(), 2);
  EXPECT_EQ(HxRxUiPlacementAttribute::getCategory(height.get()), HxString(L"Geometry"));
  EXPECT_EQ(HxRxUiPlacementAttribute::getWeight(height.get()), 2.0f);
  EXPECT_EQ(HxRxDescriptionAttribute::getDescription(height.get()), HxString(L"Height of the wall"));
  HxRxMemberPtr locked = hxrxFindMember(Wall::desc(), L"Locked");
  EXPECT_EQ(HxRxUiPlacementAttribute::getCategory(locked.get()), HxString());
  EXPECT_EQ(HxRxUiPlacementAttribute::getWeight(locked.get()), 0.0f);
  EXPECT_EQ(height->attributes().add(nullptr), kInvalidInput);
  EXPECT_EQ(height->attributes().remove(HxRxDescriptionAttribute::desc()), kOk);
  EXPECT_EQ(height->attributes().remove(HxRxDescriptionAttribute::desc()), kNotApplicable);
}

TEST_F(HxRxMemberTest, DeletedMembersLeaveTheCollectionButLiveWhileReferenced)
{
  HxRxMember* height = Wall::desc()->members()->find(L"Height");
  ASSERT_NE(height, nullptr);
  EXPECT_EQ(height->numRefs(), 2) << "the registry's reference and the collection's";
  HxRxMember::deleteMember(height);
  EXPECT_EQ(Wall::desc()->members()->find(L"Height"), nullptr);
  EXPECT_EQ(height->numRefs(), 1);
  EXPECT_EQ(height->name(), HxString(L"Height"));
  EXPECT_EQ(g_wallConstructorCalls, 1);
}

TEST_F(HxRxMemberTest, MembersOutlivingTheirClassStillNameIt)
{
  HxRxMemberPtr kept = hxrxFindMember(Wall::desc(), L"Height");
  Door::rxUninit();
  Wall::rxUninit();
  EXPECT_EQ(hxrxFindClass(L"Wall"), nullptr);
  EXPECT_EQ(kept->owner()->name(), HxString(L"Wall"));
  HxRxMember::deleteMember(kept.get());
  g_registry.clear();
  kept = nullptr;
  Wall::rxInit(); // what TearDown takes back
  Door::rxInit();
}

} // namespace

namespace {

using namespace kittest;

TEST_F(HxRxMemberTest, CleanUpReleasesServicesAndBuiltMembers)
{
  ProbeService::released = 0;
  hxrxServiceDictionary()->putAt(L"KitProbeService", HxRxObjectImpl<ProbeService>::createObject().get());
  ASSERT_EQ(Wall::desc()->members()->count(), 3);
  const long heldByCollection = g_registry.first()->numRefs();

  hxCleanUpStaticData();

  EXPECT_EQ(ProbeService::released, 1);
  EXPECT_TRUE(hxrxServiceDictionary()->getAt(L"KitProbeService").isNull());
  EXPECT_EQ(hxrxServiceDictionary()->numEntries(), 0);
  EXPECT_EQ(g_registry.first()->numRefs(), heldByCollection - 1) << "the collection let its member go";
  // The class stays registered and builds its members again on demand.
  EXPECT_EQ(hxrxFindClass(L"Wall"), Wall::desc());
  EXPECT_EQ(Wall::desc()->members()->count(), 3);
  EXPECT_EQ(g_wallConstructorCalls, 2);
}

} // namespace
