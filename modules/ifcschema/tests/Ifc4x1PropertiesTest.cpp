// The reflection properties of IfcSchema4x1: members built only when the host
// asks for them and "RxPropKit" loads, each built once and handed back to the
// kit once; values as the typed accessors hold them over the shared samples;
// the result codes. Writes of every writable kind are checked for all three
// schemas in SchemaSharedTest.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "Ifc4x1ClassTable.h"
#include "Ifc4x1RxProperties.h"
#include "Ifc4x1Samples.h"
#include "PropertyWalk.h"
#include "SchemaModelFixture.h"
#include "ifchub/HxIfcHubModule.h"
#include "kit/HxRxDescriptionAttribute.h"
#include "kit/HxRxUiPlacementAttribute.h"
#include "rxpropkit/HxRxPropKit.h"
#include "sdai/HxDAIDaiException.h"

namespace {
using namespace HxIfc4x1;

using PropertyWalk::hub;

// Checks the runtime properties of the IFC4x1 entity classes from building to teardown. Lifecycle
// tests switch the hub's wish for properties on, start the module, touch the member collections
// and then undo both, because hub and module are shared by the tests in this program. The fixture
// tests look members up by class and name, then drive them through getValue, setValue or the
// collection interface against instances whose typed accessors give the expected answer. The kit
// test goes through the loaded module instead, and the enumeration test depends on doing its
// lookup before the schema is bound.
class Ifc4x1Properties : public PropertyWalk::PropertiesTest
{
protected:
  template <class P>
  static const HxRxProperty& property(const wchar_t* name)
  {
    // The lookup also finds inherited members. The smart pointer ends with this function, so the
    // returned reference relies on the class's own collection keeping the member, which holds
    // until the module is uninitialised.
    HxRxMemberPtr member = hxrxFindMember(P::desc(), HxString(name));
    EXPECT_TRUE(member) << HxAnsiString(HxString(name)).c_str();
    return *dynamic_cast<const HxRxProperty*>(member.get());
  }
};

TEST(Ifc4x1PropertyLifecycle, EveryMemberIsBuiltOnceAndHandedBackOnceAtUninit)
{
  PropertyWalk::checkLifecycle(moduleObject(), entityClasses(), props, {1700, 678, 2});
}

TEST(Ifc4x1PropertyLifecycle, MembersBuiltFromSeveralThreadsAreAllKept)
{
  // The wish has to be set before initApp, since members are built only for a host that has asked
  // for them.
  PropertyWalk::hub().setWantsRxProperties(true);
  moduleObject().initApp();
  const std::vector<EntityClassInfo>& classes = entityClasses();
  std::vector<std::thread> threads;
  std::atomic<int> built{0};
  for (std::size_t t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      // Thread t takes classes t, t+4, t+8 and so on, so no class is visited by two threads. What
      // the threads contend for is the shared bookkeeping of built members, not a single class's
      // collection.
      for (std::size_t i = t; i < classes.size(); i += 4)
        if (const HxRxMemberCollection* members = classes[i].desc()->members())
          built += members->count();
    });
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(built.load(), 1700);
  // The two totals can differ: the first adds up what the classes report, the second what was
  // registered. A registration lost between threads would leave the first at 1700 and lower the
  // second.
  EXPECT_EQ(props.count(), 1700u);
  moduleObject().uninitApp();
  PropertyWalk::hub().setWantsRxProperties(false);
  // Uninitialising must hand back the members built on the worker threads too, not just those of
  // the calling thread.
  EXPECT_EQ(props.count(), 0u);
}

TEST(Ifc4x1PropertyLifecycle, WithoutPropertiesNoMemberIsBuiltAndNothingFails)
{
  PropertyWalk::checkWithoutProperties(moduleObject(), entityClasses(), props);

  // A host that asks for properties when no property module is found.
  hub().setWantsRxProperties(true);
  // A kit that cannot be found is reported as false. The wish is withdrawn afterwards so that
  // later tests start without properties.
  EXPECT_FALSE(HxIfcSchema::loadPropertyModuleIfWanted(hub(), HxString(L"NoSuchPropertyKit")));
  hub().setWantsRxProperties(false);
}

using Ifc4x1PropertySamples = PropertyWalk::PropertyFilesTest;

TEST_P(Ifc4x1PropertySamples, EveryPropertyReadsAsTheTypedAccessorHoldsIt)
{
  PropertyWalk::checkSample(*model, *moduleObject().getInstanceFactory(),
                            std::string(HFN_SAMPLES_DIR) + "/ifc/" + GetParam());
}

INSTANTIATE_TEST_SUITE_P(All, Ifc4x1PropertySamples, testing::ValuesIn(kIfc4x1Samples));

// The factory of an enumeration member types it as the member the kit built for its class.
TEST_F(Ifc4x1Properties, EachAttributeHasAMemberFactory)
{
  PropertyWalk::checkMemberFactory<IfcBurnerTypePredefinedTypeProperty>(props, IfcBurnerType::desc(), L"PredefinedType",
                                                                        L"IfcBurnerType");
  PropertyWalk::checkMemberFactory<IfcCartesianPointCoordinatesProperty>(props, IfcCartesianPoint::desc(),
                                                                         L"Coordinates", nullptr);
  HxRxMemberPtr built = hxrxFindMember(IfcBurnerType::desc(), HxString(L"PredefinedType"));
  ASSERT_TRUE(built);
  // Type descriptors are compared by address, so a factory that made an equal but separate
  // descriptor would fail here.
  EXPECT_EQ(&IfcBurnerTypePredefinedTypeProperty::createObject(IfcBurnerType::desc())->type(), &built->type());
}

TEST_F(Ifc4x1Properties, MembersCarryTheirNameTypeOwnerAndPlacement)
{
  HxRxMemberPtr status = hxrxFindMember(IfcActionRequest::desc(), HxString(L"Status"));
  ASSERT_TRUE(status);
  EXPECT_EQ(status->owner(), IfcActionRequest::desc());
  EXPECT_EQ(&status->type(), &HxRxValueType::Desc<HxString>::value());
  EXPECT_EQ(HxRxUiPlacementAttribute::getCategory(status.get()), L"IfcActionRequest");

  // A string member outside IfcRoot, and a BINARY one, declare what their get hands out
  // and their set takes: a value built to the declared type goes in and reads back.
  HxRxMemberPtr role = hxrxFindMember(IfcActorRole::desc(), HxString(L"UserDefinedRole"));
  ASSERT_TRUE(role);
  EXPECT_EQ(&role->type(), &HxRxValueType::Desc<HxString>::value()) << "outside IfcRoot";
  // The category comes from the placement attribute; this member has none, although it has a type
  // and can be written.
  EXPECT_EQ(hxrxMemberAttribute(role.get(), HxRxUiPlacementAttribute::desc()), nullptr);
  HxRxMemberPtr rasterCode = hxrxFindMember(IfcBlobTexture::desc(), HxString(L"RasterCode"));
  ASSERT_TRUE(rasterCode);
  EXPECT_EQ(&rasterCode->type(), &HxRxValueType::Desc<HxString>::value()) << "BINARY";
  HxSmartPtr<IfcActorRole> actorRole = create<IfcActorRole>();
  const HxRxProperty& userDefinedRole = property<IfcActorRole>(L"UserDefinedRole");
  EXPECT_EQ(userDefinedRole.setValue(actorRole.get(), HxRxValue(HxString(L"surveyor"))), kOk);
  HxRxValue read;
  ASSERT_EQ(userDefinedRole.getValue(actorRole.get(), read), kOk);
  HxString text;
  ASSERT_TRUE(read >> text);
  EXPECT_EQ(text, HxString(L"surveyor"));

  HxRxMemberPtr decomposed = hxrxFindMember(IfcWall::desc(), HxString(L"IsDecomposedBy"));
  ASSERT_TRUE(decomposed);
  // Looked up through IfcWall, yet the owner is the class that declares the attribute. An
  // inherited member is shared, not copied into the derived class.
  EXPECT_EQ(decomposed->owner(), IfcObjectDefinition::desc());
  EXPECT_EQ(HxRxDescriptionAttribute::getDescription(decomposed.get()), L"Contains elements");
  EXPECT_EQ(hxrxMemberAttribute(decomposed.get(), HxRxUiPlacementAttribute::desc()), nullptr);

  // Own attributes only, explicit before inverse; nothing for derived ones.
  const HxRxMemberCollection* actor = IfcActor::desc()->members();
  // members() holds what the class itself declares, so inherited attributes such as Name are not
  // among the two expected here.
  ASSERT_TRUE(actor);
  ASSERT_EQ(actor->count(), 2);
  EXPECT_EQ(actor->getAt(0)->name(), L"TheActor");
  EXPECT_EQ(actor->getAt(1)->name(), L"IsActingUpon");
  // Coordinates is the one member; the derived Dim gets none.
  EXPECT_EQ(IfcCartesianPoint::desc()->members()->count(), 1);
  // A class that declares nothing of its own may give a null collection or an empty one, and
  // callers have to accept both.
  const HxRxMemberCollection* building = IfcBuildingElement::desc()->members();
  EXPECT_TRUE(!building || building->count() == 0);
}

TEST_F(Ifc4x1Properties, ResultCodesOfRefusedAndFailedOperations)
{
  HxSmartPtr<IfcWall> wall = create<IfcWall>();
  HxSmartPtr<IfcActor> actor = create<IfcActor>();
  HxSmartPtr<IfcCircle> circle = create<IfcCircle>();
  circle->setRadius(1.0);
  HxSmartPtr<IfcCartesianPoint> point = create<IfcCartesianPoint>();
  HxSmartPtr<IfcMaterialLayer> layer = create<IfcMaterialLayer>();
  const HxRxProperty& name = property<IfcRoot>(L"Name");
  const HxRxProperty& radius = property<IfcCircle>(L"Radius");
  const HxRxProperty& theActor = property<IfcActor>(L"TheActor");
  const HxRxProperty& actingUpon = property<IfcActor>(L"IsActingUpon");

  // The int 7 is a marker. The refused reads below must leave it in place, which is checked by
  // casting the value back to int.
  HxRxValue value(7);
  EXPECT_EQ(name.getValue(nullptr, value), kNullObjectPointer) << "the kit refuses a null object";
  EXPECT_EQ(radius.getValue(wall.get(), value), kNotThatKindOfClass);
  EXPECT_EQ(radius.setValue(wall.get(), HxRxValue(2.0)), kNotThatKindOfClass);
  // No conversion from int to double takes place: 2 is refused where 2.0 would fit, and the radius
  // stays at 1.0.
  EXPECT_EQ(radius.setValue(circle.get(), HxRxValue(2)), kNotThatKindOfClass) << "an int is no REAL";
  EXPECT_EQ(circle->getRadius(), 1.0);
  EXPECT_EQ(theActor.getValue(actor.get(), value), kNotThatKindOfClass);
  EXPECT_TRUE(rxvalue_cast<int>(&value)) << "a refused read leaves the value";
  // The array has the very type the inverse attribute hands out, so the refusal is about writing
  // to an inverse and not about the value.
  EXPECT_EQ(actingUpon.setValue(actor.get(), HxRxValue(HxArray<HxDAIObjectId>())), kNotThatKindOfClass);
  EXPECT_EQ(actingUpon.getValue(actor.get(), value), kOk);
  EXPECT_TRUE(rxvalue_cast<HxArray<HxDAIObjectId>>(&value));

  // Writing NaN succeeds as a call, but its effect is to clear the attribute, so kOk alone does
  // not mean that a value is now held.
  EXPECT_EQ(radius.setValue(circle.get(), HxRxValue(std::nan(""))), kOk);
  EXPECT_FALSE(circle->testAttr("radius")) << "NaN leaves a REAL unset";

  model->openReadOnly();
  EXPECT_THROW(radius.setValue(circle.get(), HxRxValue(3.0)), HxDAI::DaiException);
  // With the model read-only, a value of the right type throws while one of the wrong type returns
  // a code. That pins the order of the two checks.
  EXPECT_EQ(radius.setValue(circle.get(), HxRxValue(3)), kNotThatKindOfClass) << "type first, access after";
  model->close();
  EXPECT_THROW(radius.getValue(circle.get(), value), HxDAI::DaiException);
  EXPECT_THROW(property<IfcMaterialLayer>(L"ToMaterialLayerSet").getValue(layer.get(), value), HxDAI::DaiException)
      << "a single inverse reference is read with the access check";
  EXPECT_EQ(actingUpon.getValue(actor.get(), value), kOk) << "an inverse set is read without it";
  model->openReadWrite();

  // The temporary smart pointer is gone after this statement; the reference stays usable because
  // the class keeps the member. A member that is no collection would make the cast throw.
  const auto& collection = dynamic_cast<const HxRxCollectionProperty&>(
      *hxrxFindMember(IfcObjectDefinition::desc(), HxString(L"IsDecomposedBy")));
  // Starting at 5 shows that the call really writes 0. The same is done below for the failing
  // call, which also has to reset the count.
  int count = 5;
  EXPECT_EQ(collection.tryGetCount(wall.get(), count), kOk);
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(collection.newValueIterator(wall.get())) << "nothing to walk gives no iterator";
  count = 5;
  EXPECT_EQ(collection.tryGetCount(point.get(), count), kInvalidProperties) << "an instance without the relationships";
  EXPECT_EQ(count, 0);
}

TEST_F(Ifc4x1Properties, DecompositionListsTheRelatedInstancesInOrder)
{
  HxSmartPtr<IfcBuilding> building = create<IfcBuilding>();
  HxSmartPtr<IfcBuildingStorey> a = create<IfcBuildingStorey>(), b = create<IfcBuildingStorey>(),
                                d = create<IfcBuildingStorey>();
  HxSmartPtr<IfcRelAggregates> first = create<IfcRelAggregates>(), second = create<IfcRelAggregates>();
  const HxDAIObjectId ida(a->id()), idb(b->id()), idd(d->id());
  EXPECT_TRUE(first->putAttr("relatingobject", HxRxValue(HxDAIObjectId(building->id()))));
  EXPECT_TRUE(first->putAttr("relatedobjects", HxRxValue(HxArray<HxDAIObjectId>({ida, idb}))));
  EXPECT_TRUE(second->putAttr("relatingobject", HxRxValue(HxDAIObjectId(building->id()))));
  EXPECT_TRUE(second->putAttr("relatedobjects", HxRxValue(HxArray<HxDAIObjectId>({idd, ida}))));
  // Inverse attributes are resolved from the forward references here, so this has to follow the
  // four putAttr calls.
  model->setInverseCounterParts();

  const auto& collection =
      dynamic_cast<const HxRxCollectionProperty&>(*hxrxFindMember(IfcBuilding::desc(), HxString(L"IsDecomposedBy")));
  int count = 0;
  EXPECT_EQ(collection.tryGetCount(building.get(), count), kOk);
  // The first relationship gives a and b, the second d and a: four entries for three storeys,
  // since no duplicates are removed across relationships.
  EXPECT_EQ(count, 4) << "repeats are kept";
  std::vector<HxDAIObjectId> walked;
  // The iterator is tested as well as done(), because a collection with nothing to walk yields a
  // null iterator.
  for (HxRxValueIteratorPtr it = collection.newValueIterator(building.get()); it && !it->done(); it->next()) {
    HxDAIObjectId id;
    EXPECT_TRUE(it->current() >> id);
    walked.push_back(id);
  }
  // Relationships in inverse order, each one's items in the order it keeps them.
  std::vector<HxDAIObjectId> expected;
  // The expected order is read back from the relationships rather than written out as a, b, d, a,
  // because a relationship may keep its items in another order than they were given.
  for (IfcRelAggregates* rel : {first.get(), second.get()}) {
    HxArray<HxDAIObjectId> items;
    rel->getRelatedObjects(items);
    expected.insert(expected.end(), items.begin(), items.end());
  }
  EXPECT_EQ(walked, expected);
  EXPECT_EQ(std::count(walked.begin(), walked.end(), ida), 2);
}

TEST_F(Ifc4x1Properties, ThePropertyKitReadsAnInstanceBySectionAndWritesByName)
{
  HxRxModulePtr loaded = hxrxDynamicLinker()->loadModule(HxString(L"RxPropKit"), false);
  const auto& kit = static_cast<const HxRxPropKit&>(*loaded);
  HxSmartPtr<IfcWall> wall = create<IfcWall>();
  wall->setName("W1");

  const std::vector<HxRxPropertyEntry> entries = kit.readProperties(wall.get());
  // One entry per member, inherited ones included, whether or not the wall has a value for it.
  ASSERT_EQ(entries.size(), hxrxAllMembers(IfcWall::desc()).length());
  EXPECT_EQ(entries.front().member->name(), L"GlobalId");
  EXPECT_EQ(entries.front().category, L"IfcRoot");
  std::vector<HxString> sections;
  for (const HxRxPropertyEntry& entry : entries) {
    // A section is added whenever the category changes from one entry to the next. Entries running
    // IfcRoot, IfcObject, IfcRoot would list IfcRoot twice, so the count of one below proves that
    // its entries lie together.
    if (sections.empty() || sections.back() != entry.category)
      sections.push_back(entry.category);
    if (entry.member->name() == L"Name") {
      EXPECT_EQ(*rxvalue_cast<HxString>(&entry.value), L"W1");
    }
    if (entry.member->name() == L"IsDecomposedBy") {
      EXPECT_TRUE(entry.isCollection && entry.result == kOk && entry.count == 0);
    }
  }
  EXPECT_EQ(std::count(sections.begin(), sections.end(), HxString(L"IfcRoot")), 1) << "one section per category";
  EXPECT_EQ(sections.back(), L"IfcWall");

  EXPECT_EQ(kit.writeProperty(wall.get(), HxString(L"Name"), HxRxValue(HxString(L"W2"))), kOk);
  EXPECT_EQ(wall->getName(), "W2");
  EXPECT_EQ(kit.writeProperty(wall.get(), HxString(L"NoSuchAttribute"), HxRxValue(1)), kNotApplicable);
  // The module reference is released before the unload, and the kit reference taken from it must
  // not be used after this point.
  loaded = nullptr;
  hxrxDynamicLinker()->unloadModule(HxString(L"RxPropKit"));
}

TEST(Ifc4x1PropertyEnumerations, ReadTypedAsTheEnumerationOnceTheSchemaIsBound)
{
  hub().setWantsRxProperties(true);
  moduleObject().initApp();
  HxSmartPtr<IfcWall> wall(IfcWall::desc()->create());
  // This lookup has to come before getSchemaDef: the member is built at this moment, and its type
  // is settled while the enumeration is still unknown.
  const auto& type = dynamic_cast<const HxRxProperty&>(*hxrxFindMember(IfcWall::desc(), HxString(L"PredefinedType")));
  EXPECT_EQ(&type.type(), &HxRxValueType::Desc<void>::value()) << "made before the schema was bound: no type";
  HxRxValue value;
  // The code reports a failure although the value is filled, here with a pointer to an Enum rather
  // than an Enum.
  EXPECT_EQ(type.getValue(wall.get(), value), kNullObjectHandle);
  EXPECT_TRUE(rxvalue_cast<HxDAI::Enum*>(&value)) << "as read by name";

  ASSERT_TRUE(moduleObject().getSchemaDef());
  // A new wall replaces the one created before the binding, while the member stays the same object
  // as before.
  wall = HxSmartPtr<IfcWall>(IfcWall::desc()->create());
  wall->setPredefinedType(kIfcWallTypeEnum_SHEAR);
  EXPECT_EQ(type.getValue(wall.get(), value), kOk);
  const HxDAI::Enum* item = rxvalue_cast<HxDAI::Enum>(&value);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->getTextValue(), "SHEAR");
  // The member was built without a type and keeps refusing writes after the binding, even of the
  // value it has just handed out.
  EXPECT_EQ(type.setValue(wall.get(), value), kNotThatKindOfClass);
  moduleObject().uninitApp();
  hub().setWantsRxProperties(false);
}
} // namespace
