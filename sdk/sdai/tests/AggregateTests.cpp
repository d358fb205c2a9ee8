/*
 * Exercises the aggregate handle and the storage that holds an object's inverse attributes. A
 * handle starts on a shared default instance, which stands for an unset value, and createEmpty
 * moves it to an instance of its own. The inverse tests register either a default set or a slot
 * hook with the schema before an object's slots are first asked for by name, then check when the
 * storage appears and when it goes. Both take their registration back to null at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <new>

#include "TestSchema.h"
#include "sdai/HxDAIAggr.h"
#include "sdai/HxDAIModel.h"
#include "sdai/HxDAIValueTypes.h"

namespace {

using namespace SdaiTest;

// A minimal SET of ids, in the place of a schema module's aggregate classes.
class IdSet : public HxDAI::Aggr::AggrInstance, public HxDAI::Aggr::UnorderedLogic
{
public:
  // One instance serves the whole process. The tests compare its address to tell whether a handle
  // is still on the default, so it must stay unique.
  static IdSet* defaultSet()
  {
    static IdSet instance(true);
    return &instance;
  }
  explicit IdSet(bool isDefault = false) : m_default(isDefault) {}

  HxSharedPtr<HxDAI::Iterator> createIterator(HxDAI::Aggr&) override { return nullptr; }
  HxSharedPtr<HxDAI::ConstIterator> createConstIterator(const HxDAI::Aggr&) const override;
  const HxRxValueType& type() const override { return HxRxValueType::Desc<HxDAIObjectId>::value(); }
  // Takes over the ids but not the default flag, so a set filled from the default still counts as
  // created. A source of another class, or null, leaves the set unchanged.
  void copyFrom(const AggrInstance* other) override
  {
    if (const auto* set = dynamic_cast<const IdSet*>(other))
      m_ids = set->m_ids;
  }
  // The flag takes part in equality: the default and a created set are both empty, yet they
  // compare unequal, which is how an unset aggregate differs from an empty one.
  bool compareTo(const AggrInstance* other) const override
  {
    const auto* set = dynamic_cast<const IdSet*>(other);
    return set && set->m_default == m_default && set->m_ids == m_ids;
  }
  HxDAI::Aggr* cloneAndCreateAggrFrom() const override { return nullptr; }
  std::uint32_t getMemberCount() const override { return static_cast<std::uint32_t>(m_ids.size()); }
  std::int32_t getLowerBound() const override { return 0; }
  std::int32_t getUpperBound() const override { return static_cast<std::int32_t>(m_ids.size()); }
  bool isMember(const HxRxValue& value) const override
  {
    HxDAIObjectId id;
    // A value that holds no id fails the extraction and counts as not a member.
    return (value >> id) && std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end();
  }
  HxDAI::Aggr::OrderedLogic* orderedLogic() override { return nullptr; }
  UnorderedLogic* unorderedLogic() override { return this; }
  HxDAI::AggrType aggrType() const override { return HxDAI::kSet; }
  AggrInstance* createEmpty() const override { return new IdSet(); }
  AggrInstance* defaultInstance() const override { return defaultSet(); }

  bool AddHxRxValue(const HxRxValue& value) override
  {
    HxDAIObjectId id;
    // The default is shared by the handles that are unset, so it must refuse members; otherwise a
    // value added through one would show in the others. Duplicates are refused too, as fits a SET.
    if (m_default || !(value >> id) || isMember(value))
      return false;
    // Inserting at the upper bound keeps the ids ascending: with 3 and 7 present, 5 goes between
    // them. compareTo compares the vectors item by item, so without this order equal sets filled
    // in a different sequence would differ.
    m_ids.insert(std::upper_bound(m_ids.begin(), m_ids.end(), id), id);
    return true;
  }
  bool RemoveHxRxValue(const HxRxValue&) override { return false; }

  // Ascending and without duplicates as long as ids enter through AddHxRxValue; the iterator reads
  // the vector directly.
  std::vector<HxDAIObjectId> m_ids;

private:
  bool m_default;
};

// Walks the ids by index. Position -1 lies before the first id and the member count lies after the
// last, so a fresh iterator needs next() before the first read: with two ids, next() gives true,
// true, false. It refers to the set without owning it, so the set must outlive it.
class IdSetIterator : public HxDAI::ConstIterator
{
public:
  explicit IdSetIterator(const IdSet& set) : m_set(set) {}
  void beginning() override { m_pos = -1; }
  bool next() override { return ++m_pos < static_cast<int>(m_set.m_ids.size()); }
  bool previous() override { return --m_pos >= 0; }
  void end() override { m_pos = static_cast<int>(m_set.m_ids.size()); }
  // at() throws std::out_of_range when the position is before the first or after the last id;
  // testCurrentMember tells beforehand.
  HxRxValue getCurrentMember() const override { return HxRxValue(m_set.m_ids.at(m_pos)); }
  std::uint32_t getValueBound() const override { return m_set.getMemberCount(); }
  bool testCurrentMember() const override { return m_pos >= 0 && m_pos < static_cast<int>(m_set.m_ids.size()); }
  const HxRxValueType& type() const override { return m_set.type(); }

private:
  const IdSet& m_set;
  int m_pos = -1;
};

HxSharedPtr<HxDAI::ConstIterator> IdSet::createConstIterator(const HxDAI::Aggr&) const
{
  // The default set has nothing to walk, so callers must be ready for a null iterator.
  if (m_default)
    return nullptr;
  return HxSharedPtr<HxDAI::ConstIterator>(new IdSetIterator(*this));
}

TEST(SdaiAggr, HandleOwnsItsInstanceAndSharesTheDefault)
{
  HxDAI::Aggr aggr(IdSet::defaultSet());
  EXPECT_TRUE(aggr.isNil());
  EXPECT_TRUE(aggr.empty());
  EXPECT_EQ(aggr.getMemberCount(), 0u);
  EXPECT_EQ(aggr.aggrType(), HxDAI::kSet);
  // The handle has to leave the default before anything is added, since IdSet refuses values on
  // the default.
  ASSERT_TRUE(aggr.createEmpty());
  EXPECT_FALSE(aggr.isNil());
  EXPECT_TRUE(aggr.empty());
  EXPECT_FALSE(aggr == HxDAI::Aggr(IdSet::defaultSet())) << "a created empty aggregate is not an unset one";

  HxSmartPtr<HxDAI::Model> model = HxDAI::Model::create(testSchema());
  model->openReadWrite();
  const HxDAIObjectId id = model->appendEntityInstance(HxRxObjectImpl<TPoint>::createObject());
  ASSERT_TRUE(aggr.instance()->unorderedLogic()->AddHxRxValue(HxRxValue(id)));
  EXPECT_FALSE(aggr.empty());

  HxDAI::Aggr copy(aggr);
  EXPECT_NE(copy.instance(), aggr.instance()) << "a copy owns an instance of its own";
  EXPECT_TRUE(copy == aggr);
  aggr.clear();
  EXPECT_TRUE(aggr.isNil()) << "clear leaves the aggregate unset";
  // Clearing returns the handle to the shared default, while the copy keeps its one id because it
  // holds a separate instance.
  EXPECT_EQ(aggr.instance(), IdSet::defaultSet());
  EXPECT_EQ(copy.getMemberCount(), 1u);

  // A handle without even a default instance is nil as well, but it has no instance to create an
  // empty one from, and asking for its type throws.
  HxDAI::Aggr none;
  EXPECT_TRUE(none.isNil());
  EXPECT_FALSE(none.createEmpty());
  try {
    none.aggrType();
    ADD_FAILURE() << "no exception";
  } catch (const HxDAI::DaiException& error) {
    EXPECT_EQ(error.code(), 380u);
    EXPECT_STREQ(error.description(), "Aggregate instance does not exist.");
  }
}

TEST(SdaiDynamicAttributes, InverseAttributesLiveInTheHolder)
{
  HxSmartPtr<HxDAI::Schema> schema = testSchema();
  // Registered before the slot is built, so that the handle in it has a default instance for
  // createEmpty to work from.
  schema->setInverseAggrDefault(HxDAI::kSet, IdSet::defaultSet());
  HxSmartPtr<HxDAI::Model> model = HxDAI::Model::create(schema);
  model->openReadWrite();
  HxSmartPtr<TPoint> point = HxRxObjectImpl<TPoint>::createObject();
  HxSmartPtr<TNode> node = HxRxObjectImpl<TNode>::createObject();
  const HxDAIObjectId pointId = model->appendEntityInstance(point);
  const HxDAIObjectId nodeId = model->appendEntityInstance(node);

  const HxDAI::AttributeKeyCollection* keys = point->getDynamicAttributesKeyData();
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys->getByName("linkedfrom"), nullptr) << "TPoint has no such inverse";
  EXPECT_FALSE(point->dynamicAttributes().hasStorage());
  // A null name and an unknown name both give null, and neither may allocate the storage; the
  // first known name does.
  EXPECT_EQ(point->dynamicAttributes().getTypedAttr<HxDAI::Aggr>(nullptr, *keys), nullptr);
  EXPECT_EQ(point->dynamicAttributes().getTypedAttr<HxDAI::Aggr>("nothing", *keys), nullptr);
  EXPECT_FALSE(point->dynamicAttributes().hasStorage()) << "an unknown name builds nothing";

  // What a schema module's inverse resolution does for TNode.Target.
  HxDAI::Aggr* usedBy = point->dynamicAttributes().getTypedAttr<HxDAI::Aggr>("usedby", *keys);
  ASSERT_NE(usedBy, nullptr);
  EXPECT_TRUE(usedBy->isNil());
  ASSERT_TRUE(usedBy->createEmpty());
  usedBy->instance()->unorderedLogic()->AddHxRxValue(HxRxValue(nodeId));
  EXPECT_TRUE(point->testAttr("usedby"));
  // The attribute is read back by name as an array of ids, which shows that getAttr reaches the
  // same slot that was filled through the pointer.
  HxArray<HxDAIObjectId> ids;
  ASSERT_TRUE(point->getAttr("usedby") >> ids);
  ASSERT_EQ(ids.length(), 1u);
  EXPECT_EQ(ids[0], nodeId);

  // A single-valued inverse is put by name.
  EXPECT_FALSE(node->testAttr("linkedfrom"));
  EXPECT_TRUE(node->putInverseAttr("linkedfrom", HxRxValue(pointId)));
  EXPECT_TRUE(node->testAttr("linkedfrom"));
  HxDAIObjectId back;
  EXPECT_TRUE(node->getAttr("linkedfrom") >> back);
  EXPECT_EQ(back, pointId);
  EXPECT_FALSE(node->putInverseAttr("usedby", HxRxValue(pointId))) << "not an inverse of TNode";
  EXPECT_FALSE(node->putInverseAttr("linkedfrom", HxRxValue(1.5))) << "not an id";

  // The slot that usedBy points to goes with the storage, so the pointer must not be used after
  // this.
  point->resetInverseCounterParts();
  EXPECT_FALSE(point->dynamicAttributes().hasStorage());
  EXPECT_FALSE(point->testAttr("usedby"));
  schema->setInverseAggrDefault(HxDAI::kSet, nullptr);
}

// A module's own handle class in the inverse slots: built and destroyed by
// the module's hook, once per slot and holder.
struct CountedSet : HxDAI::Aggr
{
  // Starts on the default IdSet, so a newly laid slot reads as nil.
  CountedSet() : HxDAI::Aggr(IdSet::defaultSet()) { ++made; }
  ~CountedSet() { ++destroyed; }
  static int made, destroyed;
};
// The test expects exact totals, so nothing else may build a CountedSet.
int CountedSet::made = 0;
int CountedSet::destroyed = 0;

TEST(SdaiDynamicAttributes, InverseSlotsAreLaidByTheSchemasHook)
{
  HxSmartPtr<HxDAI::Schema> schema = testSchema();
  // The memory belongs to the holder: the first function constructs in place and the second runs
  // the destructor without freeing anything. The hook is static because the schema is given its
  // address. The cast back to CountedSet is needed for the right destructor to run and be counted.
  static const HxDAI::Schema::InverseAggrSlot hook{
      [](void* slot) -> HxDAI::Aggr* { return new (slot) CountedSet(); },
      [](HxDAI::Aggr* aggr) { static_cast<CountedSet*>(aggr)->~CountedSet(); }};
  schema->setInverseAggrSlot(HxDAI::kSet, &hook);
  HxSmartPtr<HxDAI::Model> model = HxDAI::Model::create(schema);
  model->openReadWrite();
  HxSmartPtr<TPoint> point = HxRxObjectImpl<TPoint>::createObject();
  model->appendEntityInstance(point);
  const HxDAI::AttributeKeyCollection* keys = point->getDynamicAttributesKeyData();
  ASSERT_NE(keys, nullptr);

  // Asking for CountedSet is valid here because the registered hook built the slot as one.
  auto* usedBy = point->dynamicAttributes().getTypedAttr<CountedSet>("usedby", *keys);
  ASSERT_NE(usedBy, nullptr);
  EXPECT_EQ(CountedSet::made, 1);
  EXPECT_TRUE(usedBy->isNil());
  // The slot is torn down while the hook is still registered, so its destroy function can be
  // reached.
  point->resetInverseCounterParts();
  EXPECT_EQ(CountedSet::destroyed, 1);
  schema->setInverseAggrSlot(HxDAI::kSet, nullptr);
}

} // namespace
