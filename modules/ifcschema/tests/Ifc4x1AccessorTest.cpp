// The typed accessors of IfcSchema4x1 classes: what each kind gives and
// takes, and the access guard against models of every access mode.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AccessChecks.h"
#include "IfcInverseSupport.h"
#include "Ifc4x1Entities.h"
#include "SchemaModelFixture.h"
#include "sdai/HxDAIInstanceFactory.h"
#include "sdai/HxDAISchema.h"

namespace {
using namespace HxIfc4x1;
using AccessChecks::kNone;
using AccessChecks::kRead;
using AccessChecks::kWrite;

// Exercises the typed accessors on instances inside the fixture's model, and on loose ones that
// belong to no model and so have no access mode to obey. Simple values go through get and set
// pairs, while selects and aggregates hand out wrappers that edit the member in place. Inverse
// attributes are filled from the forward ones: a test sets a relationship's ends, runs
// setInverseCounterParts on the model and then reads the targets. The last test skips that pass
// and enters one id directly, to control where the search for the attribute starts.
class Ifc4x1Accessors : public SchemaModelTest
{
protected:
  // An instance outside any model.
  template <class T>
  static HxSmartPtr<T> loose(const char* lowerName)
  {
    // The factory looks the class up by its lower-case name, so the name and T must agree; if they
    // don't, the cast below gives null and the caller's ASSERT_TRUE stops the test.
    HxSmartPtr<HxDAI::ApplicationInstance> object =
        moduleObject().getInstanceFactory()->createEntityInstance(lowerName);
    return HxSmartPtr<T>(dynamic_cast<T*>(object.get()));
  }
};

TEST_F(Ifc4x1Accessors, EachAccessorAnswersTheModelsAccessMode)
{
  HxSmartPtr<IfcActionRequest> request = create<IfcActionRequest>();
  HxSmartPtr<IfcActor> actor = create<IfcActor>();
  HxSmartPtr<IfcAlignment2DHorizontal> horizontal = create<IfcAlignment2DHorizontal>();
  HxSmartPtr<IfcDocumentInformation> document = create<IfcDocumentInformation>();
  HxSmartPtr<IfcOpeningElement> opening = create<IfcOpeningElement>();
  HxSmartPtr<IfcMaterialLayer> layer = create<IfcMaterialLayer>();
  HxSmartPtr<IfcWall> wall = create<IfcWall>();
  // The lambdas below capture these arrays by reference, so they have to live until the calls have
  // been run.
  HxArray<HxDAIObjectId> ids;
  HxArray<IfcActorSelect> wrappers;
  // The pairs show where the line runs: segments() hands out the list for editing and needs write
  // access, while getSegments() copies it and needs read. theActor() counts as a read although its
  // wrapper can edit. Of the inverse getters, the one giving a single id needs read access and the
  // one filling an array is listed with kNone.
  const std::vector<AccessChecks::Call> calls = {
      {"getPredefinedType", kRead, [&] { request->getPredefinedType(); }},
      {"setPredefinedType", kWrite, [&] { request->setPredefinedType(kIfcActionRequestTypeEnum_EMAIL); }},
      {"theActor", kRead, [&] { actor->theActor(); }},
      {"segments", kWrite, [&] { horizontal->segments(); }},
      {"getSegments", kRead, [&] { horizontal->getSegments(ids); }},
      {"getEditorsWrapperArray", kRead, [&] { document->getEditorsWrapperArray(wrappers); }},
      {"getInvVoidsElements", kRead, [&] { opening->getInvVoidsElements(); }},
      {"getInvIsActingUpon", kNone, [&] { actor->getInvIsActingUpon(ids); }},
      {"getLayerThickness", kRead, [&] { layer->getLayerThickness(); }},
      {"setLayerThickness", kWrite, [&] { layer->setLayerThickness(1.5); }},
      {"setIsVentilated", kWrite, [&] { layer->setIsVentilated(HxDAI::kLogicalTrue); }},
      {"getName", kRead, [&] { layer->getName(); }},
      {"setGlobalId", kWrite, [&] { wall->setGlobalId(HxIfcGUID()); }},
      {"getOwnerHistory", kRead, [&] { wall->getOwnerHistory(); }},
  };
  // The instances are created above, before this check takes the model through its access modes.
  AccessChecks::expectRefusalsInEveryMode(*model, calls);
}

TEST_F(Ifc4x1Accessors, ScalarsGiveBackWhatWasSetWithoutAnyModel)
{
  HxSmartPtr<IfcMaterialLayer> layer = loose<IfcMaterialLayer>("ifcmateriallayer");
  ASSERT_TRUE(layer);
  // An unset string reads as the marker HxStringUnset, which is not the same as an empty string:
  // the empty name set below must come back empty.
  EXPECT_EQ(layer->getName(), HxAnsiString(HxDAI::Consts::HxStringUnset));
  // An integer that was not set reads as 0x7fffffff, the largest signed 32-bit value, so that
  // number can't be told from unset through this getter.
  EXPECT_EQ(layer->getPriority(), 0x7fffffff);
  layer->setName(HxAnsiString(""));
  layer->setLayerThickness(0.25);
  layer->setPriority(3);
  // Unknown is a logical value that can be set like true or false.
  layer->setIsVentilated(HxDAI::kLogicalUnknown);
  EXPECT_EQ(layer->getName(), HxAnsiString(""));
  EXPECT_EQ(layer->getLayerThickness(), 0.25);
  EXPECT_EQ(layer->getPriority(), 3);
  EXPECT_EQ(layer->getIsVentilated(), HxDAI::kLogicalUnknown);

  HxSmartPtr<IfcDistributionPort> port = loose<IfcDistributionPort>("ifcdistributionport");
  ASSERT_TRUE(port);
  // Both enumerations are set before either is read, so a setter that wrote into the other's place
  // would show.
  port->setPredefinedType(kIfcDistributionPortTypeEnum_PIPE);
  port->setFlowDirection(kIfcFlowDirectionEnum_SINK);
  EXPECT_EQ(port->getFlowDirection(), kIfcFlowDirectionEnum_SINK);
  EXPECT_EQ(port->getPredefinedType(), kIfcDistributionPortTypeEnum_PIPE);
}

TEST_F(Ifc4x1Accessors, SelectWrappersAndAggregatesReachTheMembersThemselves)
{
  HxSmartPtr<IfcActor> actor = create<IfcActor>();
  HxSmartPtr<IfcPerson> person = create<IfcPerson>();
  // The wrapper is a temporary, yet the choice lasts: it writes into the actor's own member, and
  // the next theActor() call sees it.
  actor->theActor().setIfcPerson(person.get());
  EXPECT_TRUE(actor->theActor().isIfcPerson());
  // The select holds the person's object id, not a pointer to the person.
  EXPECT_EQ(actor->theActor().select().getHandle(), HxDAIObjectId(person->id()));

  HxSmartPtr<IfcCartesianPointList2D> points = create<IfcCartesianPointList2D>();
  HxArray<HxArray<double>> rows;
  points->getCoordList(rows);
  EXPECT_TRUE(rows.isEmpty()) << "an unset list leaves the array as it was";
  // Rows count from 0, and each one is put directly behind the last.
  points->coordList().putRow(0, HxArray<double>{0., 0.});
  points->coordList().putRow(1, HxArray<double>{1., 2.});
  // Read twice on purpose: the getter appends, so two rows become four, and rows[3] is the second
  // copy of row 1, {1, 2}.
  points->getCoordList(rows);
  points->getCoordList(rows);
  ASSERT_EQ(rows.size(), 4u) << "rows are appended";
  EXPECT_EQ(rows[1][1], 2.);
  EXPECT_EQ(rows[3][0], 1.);

  HxSmartPtr<IfcDocumentInformation> document = create<IfcDocumentInformation>();
  HxSmartPtr<IfcOrganization> organization = create<IfcOrganization>();
  HxDAI::Select editor(IfcActorSelectTypeProvider::SchemaType());
  // The wrapper edits the select it is built on, so the organization has to be set before editor
  // is added to the set below.
  IfcActorSelect(editor).setIfcOrganization(organization.get());
  document->editors().add(editor);
  // Taken before the edit, to show that these are copies: changing the member later through a
  // wrapper must not reach them.
  HxArray<HxDAI::Select> before;
  document->getEditors(before);
  HxArray<IfcActorSelect> wrappers;
  document->getEditorsWrapperArray(wrappers);
  ASSERT_EQ(wrappers.size(), 1u);
  // No put follows this call; the wrapper alone replaces the organization with the person inside
  // the document's set.
  wrappers[0].setIfcPerson(person.get());
  HxArray<HxDAI::Select> after;
  document->getEditors(after);
  EXPECT_EQ(after[0].getHandle(), HxDAIObjectId(person->id())) << "the wrapper changed the member";
  EXPECT_EQ(before[0].getHandle(), HxDAIObjectId(organization->id())) << "an earlier copy keeps its value";
}

// A set of actors takes plain instance ids, as the properties' late-bound editing gives them.
TEST_F(Ifc4x1Accessors, ActorSetsAddAndRemoveInstanceIds)
{
  HxSmartPtr<IfcDocumentInformation> document = create<IfcDocumentInformation>();
  HxSmartPtr<IfcPerson> person = create<IfcPerson>();
  HxSmartPtr<IfcOrganization> organization = create<IfcOrganization>();
  // Turns the unset attribute into an empty set before its untyped interface is fetched.
  document->editors().createEmpty();
  // One pointer serves all the edits below, while the typed accessor is used beside it to check
  // that both see the same set.
  HxDAI::Aggr::UnorderedLogic* editors = document->editors().instance()->unorderedLogic();
  ASSERT_NE(editors, nullptr);
  const HxRxValue personId(HxDAIObjectId(person->id()));
  // A bare object id is enough; the set turns it into an actor select, as the wrapper array read
  // below confirms.
  EXPECT_TRUE(editors->AddHxRxValue(personId));
  EXPECT_FALSE(editors->AddHxRxValue(personId)) << "a set holds an actor once";
  EXPECT_TRUE(editors->AddHxRxValue(HxRxValue(HxDAIObjectId(organization->id()))));
  // Person and organization make two; the refused repeat left no trace.
  EXPECT_EQ(document->editors().getMemberCount(), 2u);
  HxArray<IfcActorSelect> wrappers;
  document->getEditorsWrapperArray(wrappers);
  ASSERT_EQ(wrappers.size(), 2u);
  EXPECT_TRUE(editors->RemoveHxRxValue(personId));
  // Removing an id that is no longer there returns false and leaves the organization in place, so
  // the count falls from 2 to 1 and no further.
  EXPECT_FALSE(editors->RemoveHxRxValue(personId));
  EXPECT_EQ(document->editors().getMemberCount(), 1u);
  EXPECT_FALSE(editors->AddHxRxValue(HxRxValue(2.5))) << "a number is no actor";
}

TEST_F(Ifc4x1Accessors, InverseGettersReadWhatTheInversePassEntered)
{
  HxSmartPtr<IfcWall> wall = create<IfcWall>();
  HxSmartPtr<IfcOpeningElement> opening = create<IfcOpeningElement>();
  HxSmartPtr<IfcRelVoidsElement> voids = create<IfcRelVoidsElement>();
  // The array starts with one entry so that three outcomes can be told apart: cleared would give
  // 0, appended 2, untouched 1.
  HxArray<HxDAIObjectId> openings{HxDAIObjectId(voids->id())};
  wall->getInvHasOpenings(openings);
  EXPECT_EQ(openings.size(), 1u) << "an unset inverse leaves the array as it was";
  // An inverse holding a single id has no array to leave alone, so unset shows as an invalid id.
  EXPECT_FALSE(opening->getInvVoidsElements().isValid());

  // These set the forward ends alone; the wall and the opening learn of the relationship when the
  // pass runs.
  voids->setRelatingBuildingElement(HxDAIObjectId(wall->id()));
  voids->setRelatedOpeningElement(HxDAIObjectId(opening->id()));
  // The second pass must not enter the id again: the set still has one member.
  for (int pass = 0; pass < 2; ++pass) {
    model->setInverseCounterParts();
    HxArray<HxDAIObjectId> found;
    wall->getInvHasOpenings(found);
    ASSERT_EQ(found.size(), 1u) << "pass " << pass;
    EXPECT_EQ(found[0], HxDAIObjectId(voids->id()));
    EXPECT_EQ(opening->getInvVoidsElements(), HxDAIObjectId(voids->id()));
  }
}
// The order is kept, not sorted, because the order of the ids is what the test compares.
std::vector<std::uint64_t> numbersOf(const HxArray<HxDAIObjectId>& ids)
{
  std::vector<std::uint64_t> numbers;
  for (const HxDAIObjectId& id : ids)
    numbers.push_back(id.handle());
  return numbers;
}

// The pass enters ids by ascending number: a target it visited before takes
// them last; one it has not visited yet, or one of another model whose set
// holds ids of that model's own pass, takes them in their place; a target
// named twice by one instance holds it once.
TEST_F(Ifc4x1Accessors, InverseSetsHoldTheirIdsInNumberOrderWhereverTheTargetIs)
{
  HxSmartPtr<HxDAI::Model> other = HxDAI::Model::create(moduleObject().getSchemaDef());
  other->openReadWrite();
  // Eight filler walls use up #1 to #8, so the other model's relationship becomes #10, above the
  // #6 that this model will later enter into the same set.
  for (int i = 0; i < 8; ++i)
    IfcWall::createObject(other.get());
  HxSmartPtr<IfcWall> foreignWall = IfcWall::createObject(other.get());                        // #9 there
  HxSmartPtr<IfcRelVoidsElement> foreignVoids = IfcRelVoidsElement::createObject(other.get()); // #10 there
  foreignVoids->setRelatingBuildingElement(HxDAIObjectId(foreignWall->id()));
  // Gives the foreign wall's set its own #10 before this model's pass reaches it.
  other->setInverseCounterParts();

  // The order of creation gives the numbers the cases rely on, so instances can't be added or
  // moved here without changing the expected lists.
  HxSmartPtr<IfcRelVoidsElement> early = create<IfcRelVoidsElement>(); // #1, before its wall
  HxSmartPtr<IfcWall> wall = create<IfcWall>();                        // #2
  HxSmartPtr<IfcRelVoidsElement> late = create<IfcRelVoidsElement>();  // #3
  HxSmartPtr<IfcRelNests> nests = create<IfcRelNests>();               // #4
  HxSmartPtr<IfcRelVoidsElement> last = create<IfcRelVoidsElement>();  // #5
  HxSmartPtr<IfcRelVoidsElement> stray = create<IfcRelVoidsElement>(); // #6, into the other model
  for (IfcRelVoidsElement* voids : {early.get(), late.get(), last.get()})
    voids->setRelatingBuildingElement(HxDAIObjectId(wall->id()));
  stray->setRelatingBuildingElement(HxDAIObjectId(foreignWall->id()));
  // The wall is listed twice, yet its nests attribute must hold #4 once.
  for (IfcWall* nested : {wall.get(), wall.get(), foreignWall.get()})
    nests->relatedObjects().append(HxDAIObjectId(nested->id()));

  // Running the pass again must leave the same lists, the foreign wall's included, with neither #6
  // nor #10 doubled.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE("pass " + std::to_string(pass));
    model->setInverseCounterParts();
    const struct
    {
      // Wall #2 collects 1, 3 and 5, one from before it and two from after. The foreign wall's 6
      // comes from this model and its 10 from its own, so 6 has to go in front.
      IfcWall* wall;
      std::vector<std::uint64_t> openings, nests;
    } cases[] = {{wall.get(), {1, 3, 5}, {4}}, {foreignWall.get(), {6, 10}, {4}}};
    for (const auto& c : cases) {
      HxArray<HxDAIObjectId> openings, nested;
      c.wall->getInvHasOpenings(openings);
      c.wall->getInvNests(nested);
      EXPECT_EQ(numbersOf(openings), c.openings) << "wall #" << c.wall->id()->number();
      EXPECT_EQ(numbersOf(nested), c.nests) << "wall #" << c.wall->id()->number();
    }
  }
}

// The index a target tried first was found on another entity: whatever it
// is, the id goes into the named attribute and into no other.
TEST_F(Ifc4x1Accessors, AnInverseLandsInItsOwnAttributeWhateverKeyIndexIsTriedFirst)
{
  // Serves just as an id to enter; none of its ends are set, so whatever a target holds was put
  // there by enterInverse.
  HxSmartPtr<IfcRelVoidsElement> voids = create<IfcRelVoidsElement>();
  const HxDAIObjectId own(voids->id());
  struct Case
  {
    HxSmartPtr<HxDAI::ApplicationInstance> target;
    // The entity that declares the attribute, a supertype of the target's class: hasopenings
    // belongs to IfcElement and is reached here through an IfcWall.
    HxIfc::HxIfcEntityType entity;
    const char* name;
    bool single;
  };
  const Case cases[] = {
      {create<IfcWall>(), HxIfc::kIfcElement, "hasopenings", false},
      {create<IfcOpeningElement>(), HxIfc::kIfcFeatureElementSubtraction, "voidselements", true},
  };
  for (const Case& c : cases) {
    const HxDAI::AttributeKeyCollection* keys = c.target->getDynamicAttributesKeyData();
    ASSERT_NE(keys, nullptr) << c.name;
    // The bound is inclusive on purpose: with n keys the last start is n, one past the end, and
    // the attribute must still be found from there.
    for (std::size_t tried = 0; tried <= keys->keys().size(); ++tried) {
      // Clears what the previous start index entered, which would otherwise make this round pass
      // or fail for the wrong reason.
      c.target->resetInverseCounterParts();
      HxIfcSchema::InverseTarget targets[] = {{c.entity, c.name, c.single}};
      // Sets the index the search begins with; the targets array is built anew each round, so no
      // index carries over.
      targets[0].lastKeyIndex.store(tried);
      HxIfcSchema::enterInverse(own, HxDAIObjectId(c.target->id()), HxIfcSchema::inverseBlock(targets));
      // The base class answers from the inverse storage itself.
      for (const HxDAI::AttributeKey& key : keys->keys())
        EXPECT_EQ(c.target->HxDAI::ApplicationInstance::testAttr(key.name()), std::string(key.name()) == c.name)
            << c.name << ", " << key.name() << ", index " << tried << " tried first";
      const HxRxValue value = c.target->getAttr(c.name);
      HxDAIObjectId single;
      HxArray<HxDAIObjectId> set;
      // Reads the value in the form the attribute has: one id equal to own, or an array with own
      // as its sole member.
      const bool entered =
          c.single ? (value >> single) && single == own : (value >> set) && set.size() == 1u && set[0] == own;
      EXPECT_TRUE(entered) << c.name << ", index " << tried << " tried first";
    }
  }
}
} // namespace
