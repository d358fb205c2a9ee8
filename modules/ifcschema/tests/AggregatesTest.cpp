// The aggregate templates the entity classes hold: SETs sorted and without
// duplicates, LISTs positional, ARRAYs bounded, typed select aggregates that
// refuse foreign items, lists of lists copied deep, and the SDAI errors.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "UnsetValues.h"
#include "aggregates/CollectionWrapper.h"
#include "aggregates/HxDAIAggregates.h"
#include "kit/HxError.h"
#include "IfcAggregateFields.h"

namespace {
// Stands in for a select type by identity alone: SchemaType() hands out the address of kTag as a
// SelectType pointer, with no SelectType object behind it. The pointer serves to tell one provider
// from another; code that reads through it would read the int.
struct ProviderA
{
  static const HxDAI::SelectType* SchemaType() { return reinterpret_cast<const HxDAI::SelectType*>(&kTag); }
  static const int kTag;
};
// Taking the address of kTag in SchemaType() needs an object with storage, so the in-class
// declaration is not enough; without this definition the link fails.
const int ProviderA::kTag = 1;

// The foreign type in these tests: a select built from this pointer is what an aggregate typed by
// ProviderA has to refuse.
struct ProviderB
{
  static const HxDAI::SelectType* SchemaType() { return reinterpret_cast<const HxDAI::SelectType*>(&kTag); }
  static const int kTag;
};
const int ProviderB::kTag = 2;

// Runs the action and compares all three parts of the DaiException it must raise. The text has to
// match to the last character, so "Index invalid " with its trailing space is a different
// expectation from the same words without it. Only DaiException is caught here; an exception of
// another type leaves the helper and fails the calling test.
template <class F>
void expectDaiError(F&& action, unsigned code, const char* text, const char* function)
{
  try {
    action();
    // Reached only when the action returned normally. The failure is recorded without throwing, so
    // the helper returns and the caller's later checks still run.
    ADD_FAILURE() << "no DaiException " << code;
  } catch (const HxDAI::DaiException& error) {
    EXPECT_EQ(error.code(), code);
    EXPECT_STREQ(error.description(), text);
    EXPECT_STREQ(error.function(), function);
  }
}

TEST(Aggregates, NewHandlesAreUnsetUntilGivenAnInstance)
{
  HxDAI::Set<int> set;
  HxDAI::List<double> list;
  HxDAI::Array<double> array;
  HxDAI::List2d<HxDAI::List<int>> rows;
  HxDAI::SetTyped<HxDAI::Select, ProviderA> selects;
  // One list of base pointers takes all five kinds, so the same two checks go through the common
  // Aggr interface instead of the typed handles.
  for (const HxDAI::Aggr* aggr : std::initializer_list<const HxDAI::Aggr*>{&set, &list, &array, &rows, &selects}) {
    EXPECT_TRUE(isUnset(*aggr));
    EXPECT_EQ(aggr->getMemberCount(), 0u);
  }
  // The right-hand handle is a temporary that is gone after this statement, but only the address
  // of its instance is compared, and that instance is the shared one.
  EXPECT_EQ(set.instance(), HxDAI::Set<int>().instance()) << "unset handles share one default instance";
  // createEmpty() ends the unset state without adding a member. The member count is 0 before and
  // after, so isNil() is what tells an empty aggregate from an unset one.
  ASSERT_TRUE(list.createEmpty());
  EXPECT_FALSE(list.isNil());
  EXPECT_EQ(list.getMemberCount(), 0u);
}

TEST(Aggregates, SetsKeepTheirItemsSortedAndUnique)
{
  struct Case
  {
    std::vector<int> given;
    std::vector<int> kept;
  };
  const Case cases[] = {
      {{3, 1, 3, 2}, {1, 2, 3}},
      {{5, 5, 5}, {5}},
      {{}, {}},
      {{-1, 7, 0}, {-1, 0, 7}},
  };
  // Each input goes in two ways, item by item through add() and as a whole through setArray(), and
  // both must end alike: {3, 1, 3, 2} becomes {1, 2, 3}. For the empty input add() is never
  // called, so byAdd stays unset and items() must still give an empty array.
  for (const Case& c : cases) {
    HxDAI::Set<int> byAdd;
    HxArray<int> array;
    for (int item : c.given) {
      byAdd.add(item);
      array.append(item);
    }
    HxDAI::Set<int> bySetArray;
    bySetArray.setArray(array);
    for (const HxDAI::Set<int>* set : {&byAdd, &bySetArray}) {
      const HxArray<int>& items = set->items();
      EXPECT_EQ(std::vector<int>(items.begin(), items.end()), c.kept);
    }
  }
  HxDAI::Set<int> set;
  // The answers of add() and remove() tell whether the SET changed: the second add of 4 finds it
  // present, the second remove finds it gone.
  EXPECT_TRUE(set.add(4));
  EXPECT_FALSE(set.add(4));
  EXPECT_TRUE(set.remove(4));
  EXPECT_FALSE(set.remove(4));
}

// A SET finds a member where adding would place it: values below, between and
// above its members are none of them. Its upper bound is its member count, and
// -1 once it has none.
TEST(Aggregates, SetsRemoveOnlyTheirMembersAndBoundTheirCount)
{
  HxDAI::Set<int> set;
  for (int item : {30, 10, 20})
    set.add(item);
  EXPECT_EQ(set.getLowerBound(), 0);
  EXPECT_EQ(set.getUpperBound(), 3);
  // The steps run one after another on the same SET, so their order matters. 5, 15 and 35 miss
  // below, between and above the members; then 20, 10 and 30 go, and the last step asks for 30
  // again on a SET that has just become empty.
  const struct
  {
    int removed;
    bool found;
    std::vector<int> kept;
  } steps[] = {
      {5, false, {10, 20, 30}}, {15, false, {10, 20, 30}}, {35, false, {10, 20, 30}},
      {20, true, {10, 30}},     {10, true, {30}},          {30, true, {}},
      {30, false, {}},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(set.remove(step.removed), step.found) << step.removed;
    const HxArray<int>& items = set.items();
    EXPECT_EQ(std::vector<int>(items.begin(), items.end()), step.kept) << step.removed;
    // With two members kept the bound is 2, and with none it is -1, not 0, so the bound of an
    // empty SET cannot be used as a count.
    EXPECT_EQ(set.getUpperBound(), step.kept.empty() ? -1 : int(step.kept.size())) << step.removed;
  }
  EXPECT_EQ(set.getLowerBound(), 0);
  // Through the unordered interface of the instance the same SET changes.
  HxDAI::Set<HxDAIObjectId>::SetInstance ids;
  // This instance is used on its own, without a handle. It offers only the unordered interface, so
  // a caller that wants to edit by position has to test orderedLogic() for null.
  EXPECT_EQ(ids.orderedLogic(), nullptr);
  // Two default-built ids are equal, so the id added next is the one the last removal finds.
  // Before the add the same call has to answer false.
  EXPECT_FALSE(ids.unorderedLogic()->RemoveHxRxValue(HxRxValue(HxDAIObjectId())));
  EXPECT_TRUE(ids.unorderedLogic()->AddHxRxValue(HxRxValue(HxDAIObjectId())));
  EXPECT_EQ(ids.getUpperBound(), 1);
  EXPECT_TRUE(ids.unorderedLogic()->RemoveHxRxValue(HxRxValue(HxDAIObjectId())));
  EXPECT_EQ(ids.getUpperBound(), -1);
}

TEST(Aggregates, BagsKeepOrderAndDuplicates)
{
  HxDAI::Bag<HxAnsiString> bag;
  for (const char* item : {"b", "a", "b"})
    EXPECT_TRUE(bag.add(item));
  EXPECT_EQ(bag.getMemberCount(), 3u);
  // Removal by value takes the first equal member only: {b, a, b} becomes {a, b}, and the members
  // behind it close up.
  EXPECT_TRUE(bag.remove("b"));
  ASSERT_EQ(bag.items().size(), 2u);
  EXPECT_EQ(bag.items()[0], "a");
  EXPECT_EQ(bag.items()[1], "b");
  EXPECT_EQ(bag.aggrType(), HxDAI::kBag);
}

TEST(Aggregates, UnorderedKindsAddAndRemoveByValue)
{
  // A SET refuses the second 4, a BAG keeps it; removing takes one occurrence.
  HxDAI::Set<int> set;
  HxDAI::Bag<int> bag;
  // The value 4 is added twice and removed once. The SET held it once, which leaves 0 members; the
  // BAG held it twice, which leaves 1.
  const struct
  {
    HxDAI::Aggr* aggr;
    bool secondAdd;
    std::uint32_t countAfterRemove;
  } cases[] = {{&set, false, 0u}, {&bag, true, 1u}};
  for (const auto& c : cases) {
    // The instance must exist before its logic is fetched. An unset handle gives the default
    // instance that all unset handles share, not one of its own to edit.
    c.aggr->createEmpty();
    HxDAI::Aggr::UnorderedLogic* logic = c.aggr->instance()->unorderedLogic();
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(c.aggr->instance()->orderedLogic(), nullptr);
    EXPECT_TRUE(logic->AddHxRxValue(HxRxValue(4)));
    EXPECT_EQ(logic->AddHxRxValue(HxRxValue(4)), c.secondAdd);
    EXPECT_TRUE(logic->RemoveHxRxValue(HxRxValue(4)));
    EXPECT_EQ(c.aggr->getMemberCount(), c.countAfterRemove);
    // 5 was never added, so removing it answers false in both kinds, including the SET that is
    // already empty.
    EXPECT_EQ(logic->RemoveHxRxValue(HxRxValue(5)), false);
  }
}

// The member array every instance holds: it shares a buffer until written,
// orders SET members, and removes by position (an error past the last member)
// or by value (the first equal one).
TEST(Aggregates, MemberArraysShareSortAndRemove)
{
  using Strings = HxDAI::CollectionWrapper<HxAnsiString>;
  Strings::Array given;
  for (const char* text : {"b", "a", "b", "c", "a"})
    given.push_back(HxAnsiString(text));
  Strings members;
  members.setCollection(given);
  // std::as_const selects the const access on both sides, so that looking at the buffer does not
  // itself ask for a writable one and separate the two arrays.
  EXPECT_EQ(std::as_const(members).asArrayPtr(), std::as_const(given).asArrayPtr()) << "one buffer until a write";
  // Sorting is the first write, so members gets a buffer of its own here. {b, a, b, c, a} becomes
  // {a, b, c} there, while given keeps its five entries in their first order.
  members.sortAndRemoveDuplicates();
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[0], HxAnsiString("a"));
  EXPECT_EQ(members[2], HxAnsiString("c"));
  EXPECT_EQ(given.size(), 5u) << "the given array keeps its own members";
  EXPECT_EQ(given[0], HxAnsiString("b"));

  EXPECT_TRUE(members.removeByValue(HxAnsiString("b")));
  EXPECT_FALSE(members.removeByValue(HxAnsiString("b")));
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[1], HxAnsiString("c"));
  // With two members left, index 2 is the first one past the end. The wrapper raises
  // HxError_InvalidIndex, not the DaiException that the list handles raise for a bad index.
  EXPECT_THROW(members.removeByIndex(2), HxError_InvalidIndex);
  members.removeByIndex(0);
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members[0], HxAnsiString("c"));
  // This takes the last member, so the two checks below show how the ways of removing differ on an
  // empty array: by value answers false, by index throws.
  members.removeByIndex(0);
  EXPECT_FALSE(members.removeByValue(HxAnsiString("c"))) << "an empty array holds nothing to remove";
  EXPECT_THROW(members.removeByIndex(0), HxError_InvalidIndex);

  HxDAI::CollectionWrapper<int> numbers;
  HxDAI::CollectionWrapper<int>::Array some;
  for (int n : {3, 1, 3, 2})
    some.push_back(n);
  numbers.setCollection(some);
  EXPECT_EQ(numbers.size(), 4u);
  numbers.sortAndRemoveDuplicates();
  EXPECT_EQ(std::vector<int>(numbers.begin(), numbers.end()), (std::vector<int>{1, 2, 3}));
}

namespace {
// Counts destroyed DroppedRow instances over the whole process, which is why the test sets it to 0
// before it starts.
int g_rowsDeleted = 0;

// A row whose deletion is counted.
class DroppedRow : public HxDAI::ListInstance<double>
{
public:
  // The count hangs on the instance, not on the Aggr handle around it. It rises when deleting a
  // row handle releases its only instance, so a row freed twice or not at all shows as a wrong
  // number.
  ~DroppedRow() override { ++g_rowsDeleted; }
};

// The caller gets a heap-allocated handle and must pass it to an owner. In the test that owner is
// the CollectionWrapper, which deletes it; nothing else does.
HxDAI::Aggr* countedRow()
{
  return new HxDAI::Aggr(new DroppedRow());
}
} // namespace

// An array of rows owns them: every row it overwrites, removes, cuts off or
// drops is deleted once, a refused write deletes nothing, and the last rows
// go with the array.
TEST(Aggregates, AnArrayOfRowsDeletesEveryRowItDrops)
{
  using Rows = HxDAI::CollectionWrapper<HxDAI::Aggr*>;
  g_rowsDeleted = 0;
  {
    Rows rows;
    // This plain array only carries the pointers and deletes none of them. Once rows has taken
    // them, given still lists the same addresses, so its entries must not be used after rows has
    // dropped a row.
    Rows::Array given;
    for (int i = 0; i < 5; ++i)
      given.push_back(countedRow());
    rows.setCollection(given);
    // The old row at 0 is deleted and the new one takes its place, so the size stays 5 and the
    // count becomes 1.
    rows.setValue(0, countedRow());
    EXPECT_EQ(g_rowsDeleted, 1);
    // Index 5 is the first past five rows. setValue() does not append there, unlike putByIndex()
    // of a list, which accepts the member count as an index.
    EXPECT_THROW(rows.setValue(5, nullptr), HxError_InvalidIndex);
    EXPECT_THROW(rows.removeByIndex(5), HxError_InvalidIndex);
    EXPECT_EQ(g_rowsDeleted, 1) << "a refused write deletes nothing";
    rows.removeByIndex(1);
    EXPECT_EQ(g_rowsDeleted, 2);
    ASSERT_EQ(rows.size(), 4u);
    // Cutting four rows down to two deletes the two at the end, which takes the count from 2 to 4.
    rows.resize(2, nullptr);
    EXPECT_EQ(g_rowsDeleted, 4);
    // The two new places are filled with the null given here. They own no row, and so they add
    // nothing to the count when the collection is replaced below.
    rows.resize(4, nullptr);
    EXPECT_EQ(g_rowsDeleted, 4) << "growing deletes nothing";
    EXPECT_EQ(rows[3], nullptr);
    Rows::Array more;
    more.push_back(countedRow());
    // Replacing the collection drops everything held so far: two rows and two nulls, so the count
    // goes from 4 to 6.
    rows.setCollection(more);
    EXPECT_EQ(g_rowsDeleted, 6);
    ASSERT_EQ(rows.size(), 1u);
  }
  EXPECT_EQ(g_rowsDeleted, 7) << "the last row goes with the array";
  {
    Rows rows;
    Rows::Array two;
    two.push_back(countedRow());
    two.push_back(nullptr);
    rows.setCollection(two);
    // Of the two members one is a row and one is null, so clear() adds exactly one. The check
    // after the block shows that the destructor does not delete that row again.
    rows.clear();
    EXPECT_EQ(g_rowsDeleted, 8) << "a null member owns nothing";
    EXPECT_TRUE(rows.empty());
  }
  EXPECT_EQ(g_rowsDeleted, 8);
}

TEST(Aggregates, ListsArePositionalAndCheckTheirIndexes)
{
  HxDAI::List<HxAnsiString> list;
  // append() on an unset list creates its instance first; no createEmpty() is needed before it.
  list.append("b");
  list.append("a");
  EXPECT_EQ(list.getByIndex(0), "b");
  EXPECT_EQ(list.getByIndex(1), "a");
  list.putByIndex(0, "c");
  EXPECT_EQ(list.getByIndex(0), "c");
  EXPECT_EQ(list.getLowerBound(), 0);
  EXPECT_EQ(list.getUpperBound(), 2) << "a list's upper bound is its member count";
  // With two members, 2 is already out of range for reading, although the instance accepts a put
  // at that same index as an append.
  for (int bad : {-1, 2, 100})
    expectDaiError([&] { list.getByIndex(bad); }, 470, "Index invalid ", "indexCheck");
}

namespace {
using Ids = std::vector<int>;

// Builds a list that always has an instance. Without createEmpty() an empty items would return an
// unset list, and tests that edit through the instance would have none of their own to work on.
HxDAI::List<int> listOf(const Ids& items)
{
  HxDAI::List<int> list;
  list.createEmpty();
  for (int item : items)
    list.append(item);
  return list;
}

// Reads the members through the handle's conversion to an array pointer, which is null for an
// unset list. Unset and empty both come back as an empty vector, so a test that must tell them
// apart has to ask isNil() as well.
Ids itemsOf(const HxDAI::List<int>& list)
{
  const HxArray<int>* items = list;
  return items ? Ids(items->begin(), items->end()) : Ids();
}

// Gives the instance behind the handle, for the index rules that the handle does not offer. The
// list needs an instance of its own, and the reference must not be used after the handle drops or
// replaces it.
HxDAI::ListInstance<int>& listInstance(HxDAI::List<int>& list)
{
  return HxDAI::instanceOf<HxDAI::ListInstance<int>>(list);
}
} // namespace

TEST(Aggregates, ListIndexRulesPutAddAndRemove)
{
  struct Case
  {
    const char* what;
    std::function<void(HxDAI::ListInstance<int>&)> edit;
    Ids after;
    // Also selects the expected error: a name containing "Instance" stands for code 270, and every
    // other name for code 470.
    const char* failsIn; // null: no error
  };
  // Each edit starts from {1, 2, 3}. Put and remove mean the index itself, add means the place
  // behind it: add at 0 gives {1, 9, 2, 3}. Add at 2 and at 3 therefore both append, because the
  // count is accepted as an index too. Remove at the count answers true and changes nothing.
  const Case cases[] = {
      {"put at the count appends", [](auto& l) { l.putByIndex(3, 9); }, {1, 2, 3, 9}, nullptr},
      {"put in use replaces", [](auto& l) { l.putByIndex(1, 9); }, {1, 9, 3}, nullptr},
      {"put past the count", [](auto& l) { l.putByIndex(4, 9); }, {1, 2, 3}, "indexCheck"},
      {"put below 0", [](auto& l) { l.putByIndex(-1, 9); }, {1, 2, 3}, "indexCheck"},
      {"add inserts after", [](auto& l) { l.addByIndex(0, 9); }, {1, 9, 2, 3}, nullptr},
      {"add after the last", [](auto& l) { l.addByIndex(2, 9); }, {1, 2, 3, 9}, nullptr},
      {"add at the count", [](auto& l) { l.addByIndex(3, 9); }, {1, 2, 3, 9}, nullptr},
      {"add past the count", [](auto& l) { l.addByIndex(4, 9); }, {1, 2, 3}, "addByIndex"},
      {"add below 0", [](auto& l) { l.addByIndex(-1, 9); }, {1, 2, 3}, "addByIndex"},
      {"insert goes in front", [](auto& l) { l.insertByIndex(0, 9); }, {9, 1, 2, 3}, nullptr},
      {"value add is add", [](auto& l) { l.insertHxRxValueByIndex(0, HxRxValue(9)); }, {1, 9, 2, 3}, nullptr},
      {"remove in use", [](auto& l) { EXPECT_TRUE(l.removeHxRxValueByIndex(1)); }, {1, 3}, nullptr},
      {"remove at the count", [](auto& l) { EXPECT_TRUE(l.removeHxRxValueByIndex(3)); }, {1, 2, 3}, nullptr},
      {"remove past the count", [](auto& l) { l.removeByIndex(4); }, {1, 2, 3}, "indexCheck"},
      {"bound at the count", [](auto& l) { EXPECT_EQ(l.getValueBoundByIndex(3), 3); }, {1, 2, 3}, nullptr},
      {"bound past the count", [](auto& l) { l.getValueBoundByIndex(4); }, {1, 2, 3}, "indexCheck"},
      {"nested aggregate",
       [](auto& l) {
         // The call takes the pointer by reference to hand back a new nested aggregate. A list of
         // ints has no such members, so it refuses whatever the index is.
         HxDAI::Aggr* n = nullptr;
         l.addAggregateInstanceByIndex(0, n);
       },
       {1, 2, 3},
       "addAggregateInstanceByIndex"},
      {"nested instance",
       [](auto& l) {
         HxDAI::Aggr* n = nullptr;
         l.createAggrInstanceByIndex(0, n);
       },
       {1, 2, 3},
       "createAggrInstanceByIndex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HxDAI::List<int> list = listOf({1, 2, 3});
    // The search for "Instance" matches addAggregateInstanceByIndex and createAggrInstanceByIndex,
    // but neither addByIndex nor indexCheck. A new case whose failing function has "Instance" in
    // its name will be expected to raise 270.
    if (!c.failsIn)
      c.edit(listInstance(list));
    else if (std::string(c.failsIn).find("Instance") != std::string::npos)
      expectDaiError([&] { c.edit(listInstance(list)); }, 270, "Expression evaluation not supported ", c.failsIn);
    else
      expectDaiError([&] { c.edit(listInstance(list)); }, 470, "Index invalid ", c.failsIn);
    // Checked after refused edits as well, so a refusal that had already moved or added a member
    // would show here.
    EXPECT_EQ(itemsOf(list), c.after);
  }
  // The list has two members, yet 5 goes to the internal position and back unchanged: the
  // conversion does not check its argument against the count.
  HxDAI::List<int> positions = listOf({1, 2});
  for (int index : {0, 2, 5})
    EXPECT_EQ(listInstance(positions).toOuterIndex(listInstance(positions).toInternalIndex(index)), index);
  EXPECT_EQ(listInstance(positions).toInternalIndex(1), 1u) << "a list's positions are its indexes";
  // listOf() gives a created list with no members. The add means "behind index 0", and with
  // nothing there the item simply becomes the first one.
  HxDAI::List<int> empty = listOf({});
  listInstance(empty).addByIndex(0, 7);
  EXPECT_EQ(itemsOf(empty), Ids{7}) << "an empty list takes an add at 0";
}

namespace {
// A counter of its own for rows held by a List2d, apart from the one used for rows in a bare
// CollectionWrapper.
int g_rowsFreed = 0;

// A row instance that counts its own end, to see which rows a list of lists frees.
class CountedRow : public HxDAI::ListInstance<double>
{
public:
  ~CountedRow() override { ++g_rowsFreed; }
};

using Rows = HxDAI::List2d<HxDAI::List<double>>;

// Lets the list make the row, because it does not accept a finished one, and then exchanges the
// row's instance for a counting one. The list keeps ownership of the returned handle. The index
// may be one in use, which replaces that row, or the row count, which appends.
HxDAI::Aggr* countedRow(Rows& rows, std::int32_t index)
{
  HxDAI::Aggr* row = nullptr;
  HxDAI::instanceOf<Rows::Instance>(rows).createAggrInstanceByIndex(index, row);
  row->setInstance(new CountedRow());
  return row;
}
} // namespace

TEST(Aggregates, ListsOfListsOwnTheirRows)
{
  Rows rows;
  rows.createEmpty();
  // This reference bypasses the handle, so the instance must exist first and must stay the same
  // throughout the test; createEmpty() above sees to the former.
  auto& list = HxDAI::instanceOf<Rows::Instance>(rows);
  HxDAI::Aggr* first = countedRow(rows, 0);
  countedRow(rows, 1);
  EXPECT_EQ(rows.rowCount(), 2u) << "a new row at the count appends";
  // Set to 0 only after both rows stand, so that the numbers below count just the rows freed by
  // the edits under test.
  g_rowsFreed = 0;
  HxDAI::Aggr* fresh = nullptr;
  list.createAggrInstanceByIndex(0, fresh);
  EXPECT_EQ(g_rowsFreed, 1) << "a new row in use replaces the old one and frees it";
  ASSERT_EQ(rows.rowCount(), 2u);
  EXPECT_EQ(list.getByIndex(0), fresh);
  EXPECT_NE(fresh, first);
  // Two rows allow the indexes 0 to 2, where 2 appends. 3 would leave a gap, so it is refused.
  expectDaiError([&] { list.createAggrInstanceByIndex(3, fresh); }, 470, "Index invalid ", "indexCheck");

  list.removeByIndex(1);
  EXPECT_EQ(g_rowsFreed, 2) << "a removed row is freed";
  // The removal left one row, so index 1 is now the count and this appends a counting row for the
  // next step to overwrite.
  countedRow(rows, 1);
  rows.putRow(1, HxArray<double>{1.0});
  EXPECT_EQ(g_rowsFreed, 3) << "a row put over another frees it";

  HxDAI::Aggr* added = nullptr;
  // Adding goes behind the index, so the new row stands at 1 and the former row 1 moves to 2.
  list.addAggregateInstanceByIndex(0, added);
  ASSERT_EQ(rows.rowCount(), 3u);
  EXPECT_EQ(list.getByIndex(1), added);
  EXPECT_TRUE(added->isNil()) << "an added row starts unset";
  expectDaiError([&] { list.addAggregateInstanceByIndex(-1, added); }, 470, "Index invalid ",
                 "addAggregateInstanceByIndex");
  // A row is never taken as a given list: the list makes its own.
  HxDAI::List<double> given;
  // This gives the list real content, so the refusal below concerns the way of adding and not an
  // unset argument.
  given.append(1.0);
  expectDaiError([&] { list.addByIndex(0, given); }, 270, "Expression evaluation not supported ", "addByIndex");
  EXPECT_EQ(rows.rowCount(), 3u);
}

TEST(Aggregates, ListsOfListsCopyOverNullAndUnsetRows)
{
  HxDAI::List<double> filled;
  filled.append(2.5);
  HxDAI::List<double> unset;
  // The source holds pointers to handles on the stack. setArray() has to copy their contents into
  // rows of its own, because List2d frees the rows it holds.
  HxArray<HxDAI::Aggr*> source;
  source.append(nullptr);
  source.append(&filled);
  source.append(&unset);
  Rows rows;
  rows.setArray(source);
  // Three entries went in: the null is skipped, the filled list is copied, and the unset one takes
  // a place as a created row with no members. Indexes in the result can thus differ from those in
  // the source.
  ASSERT_EQ(rows.rowCount(), 2u) << "a null entry is left out";
  EXPECT_EQ(rows.row(0).getByIndex(0), 2.5);
  EXPECT_FALSE(rows.row(1).isNil()) << "an unset row becomes an empty one";
  EXPECT_EQ(rows.row(1).getMemberCount(), 0u);

  HxDAI::List<int> ints;
  ints.append(1);
  // A row of ints among rows of doubles. The first three entries would be acceptable on their own,
  // so the unchanged row count shows that the array is refused as a whole and not copied up to the
  // bad entry.
  source.append(&ints);
  expectDaiError([&] { rows.setArray(source); }, 380, "Aggregate instance does not exist.", "instance");
  EXPECT_EQ(rows.rowCount(), 2u) << "a refused array changes nothing";

  Rows withNull;
  withNull.createEmpty();
  // The instance accepts a null row, here as an append at index 0 of an empty list. Code that
  // walks the rows must therefore expect null pointers among them.
  HxDAI::instanceOf<Rows::Instance>(withNull).putByIndex(0, nullptr);
  Rows other;
  other.createEmpty();
  HxDAI::instanceOf<Rows::Instance>(other).putByIndex(0, nullptr);
  EXPECT_TRUE(withNull == other) << "two null rows are equal";
  // Puts a real row over the null one. The comparison is then made in both directions, since the
  // null can stand on either side.
  other.putRow(0, HxArray<double>{1.0});
  EXPECT_FALSE(withNull == other);
  EXPECT_FALSE(other == withNull);
}

TEST(Aggregates, ArraysKeepTheirBoundsAndFillGapsWithUnset)
{
  HxDAI::ArrayBounded<double, 1, 2> array;
  // Writing the second position first forces the array to make the one before it. Position 1
  // exists from then on and holds the unset value, which is why there are two members after a
  // single put.
  array.putByIndex(2, 4.5);
  ASSERT_EQ(array.getMemberCount(), 2u);
  EXPECT_TRUE(isUnset(array.getByIndex(1)));
  EXPECT_EQ(array.getByIndex(2), 4.5);
  EXPECT_EQ(array.getLowerBound(), 1);
  EXPECT_EQ(array.getUpperBound(), 2);
  using Bounded = HxDAI::ArrayBounded<double, 1, 2>::ArrayBoundedInstance;
  EXPECT_NE(dynamic_cast<const Bounded*>(array.instance()), nullptr) << "a filled array is bounded";
  const auto* bounded = dynamic_cast<const HxDAI::ArrayInstance<double>*>(array.instance());
  ASSERT_NE(bounded, nullptr);
  // With the bounds 1 and 2 the outer index 2 is the internal position 1, and back again. Mixing
  // up the two counts shifts every access by the lower bound.
  EXPECT_EQ(bounded->toInternalIndex(2), 1u) << "the lower bound is the first position";
  EXPECT_EQ(bounded->toOuterIndex(1), 2);
  EXPECT_EQ(bounded->getLowerIndex(), 1);
  EXPECT_EQ(bounded->getUpperIndex(), 2);
  for (int bad : {0, 3})
    expectDaiError([&] { array.putByIndex(bad, 1.0); }, 470, "Index invalid ", "indexCheck");
  // instance() gave a const pointer, so the cast is needed to edit. It is the same instance the
  // handle uses, as the next read through the array shows.
  auto& unsetting = const_cast<HxDAI::ArrayInstance<double>&>(*bounded);
  unsetting.unsetValueByIndex(2);
  EXPECT_TRUE(isUnset(array.getByIndex(2)));
  EXPECT_EQ(array.getMemberCount(), 2u) << "an unset member keeps its place";
  expectDaiError([&] { unsetting.unsetValueByIndex(3); }, 470, "Index invalid ", "indexCheck");
  // The conversion checks the bounds itself and reports its own name, where the put and unset
  // calls report indexCheck.
  expectDaiError([&] { bounded->toInternalIndex(0); }, 470, "Index invalid ", "toInternalIndex");
  // A fitting value and an empty one give the same error, so the refusal is about inserting into
  // an ARRAY and does not depend on the value.
  for (const HxRxValue& value : {HxRxValue(1.0), HxRxValue()})
    expectDaiError([&] { unsetting.insertHxRxValueByIndex(1, value); }, 270, "Expression evaluation not supported ",
                   "insertHxRxValueByIndex");
  HxDAI::ArrayBounded<double, 1, 2> half;
  // Only position 1 is written, so the array has one member although its bounds allow two. Index 2
  // passes the check of the bounds and then fails in the member array, hence the other exception
  // type below.
  half.putByIndex(1, 1.0);
  auto& halfInstance = HxDAI::instanceOf<HxDAI::ArrayInstance<double>>(half);
  EXPECT_THROW(halfInstance.unsetValueByIndex(2), HxError_InvalidIndex) << "within the bounds, past the members";
  // Puts a known value back after the unsetting above, so that the refused setArray() can be seen
  // to leave it alone.
  array.putByIndex(2, 4.5);
  // Three items for an array that has room for two.
  const HxArray<double> tooMany{1.0, 2.0, 3.0};
  expectDaiError([&] { array.setArray(tooMany); }, 1000, "Underlying system error", "checkArrayBeforeSet");
  EXPECT_EQ(array.getByIndex(2), 4.5) << "a refused array changes nothing";
}

TEST(Aggregates, TypedSelectAggregatesTakeOnlyTheirOwnType)
{
  HxDAI::SetTyped<HxDAI::Select, ProviderA> set;
  EXPECT_TRUE(set.add(set.createItem()));
  EXPECT_FALSE(set.add(HxDAI::Select(ProviderB::SchemaType())));
  const HxArray<HxDAI::Select> before = set.items();
  HxArray<HxDAI::Select> mixed;
  // The first item would be accepted alone. Comparing with the earlier items shows that one
  // foreign item rejects the whole array instead of being filtered out.
  mixed.append(set.createItem());
  mixed.append(HxDAI::Select(ProviderB::SchemaType()));
  set.setArray(mixed);
  EXPECT_EQ(set.items(), before) << "an array with a foreign item is refused without error";

  HxDAI::ListTyped<HxDAI::Select, ProviderA> list;
  // append() gives no answer, so a refused item passes in silence; only the member count shows
  // that one of the two was taken.
  list.append(HxDAI::Select(ProviderB::SchemaType()));
  list.append(list.createItem());
  EXPECT_EQ(list.getMemberCount(), 1u);
}

// A typed or bounded handle is its plain handle, and keeps its checks when
// used as one, also once unset again.
TEST(Aggregates, TypedAndBoundedHandlesKeepTheirChecksAsTheirPlainHandles)
{
  HxDAI::SetTyped<HxDAI::Select, ProviderA> set;
  // A plain reference to the typed handle. The checks have to hold here too, because code that
  // takes a plain Set would otherwise be a way around the item type.
  HxDAI::Set<HxDAI::Select>& plainSet = set;
  EXPECT_FALSE(plainSet.add(HxDAI::Select(ProviderB::SchemaType())));
  EXPECT_TRUE(plainSet.add(set.createItem()));
  // clear() drops the instance, so the next add has to create a new one. That one must again be
  // the typed kind, or the foreign item would go in.
  plainSet.clear();
  EXPECT_TRUE(plainSet.isNil());
  EXPECT_FALSE(plainSet.add(HxDAI::Select(ProviderB::SchemaType()))) << "unset, it is still typed";

  HxDAI::ListTyped<HxDAI::Select, ProviderA> list;
  HxDAI::List<HxDAI::Select>& plainList = list;
  plainList.append(HxDAI::Select(ProviderB::SchemaType()));
  EXPECT_EQ(list.getMemberCount(), 0u);

  HxDAI::ArrayBounded<double, 1, 2> array;
  HxDAI::Array<double>& plainArray = array;
  // The array is still unset here, so the bounds already hold for the very first write, before
  // there is any member.
  expectDaiError([&] { plainArray.putByIndex(3, 1.0); }, 470, "Index invalid ", "indexCheck");
  plainArray.putByIndex(2, 1.5);
  EXPECT_EQ(plainArray.getByIndex(2), 1.5);
  EXPECT_EQ(plainArray.getLowerBound(), 1);
}

TEST(Aggregates, ListsOfListsAreCopiedDeep)
{
  HxDAI::List2d<HxDAI::List<int>> rows;
  EXPECT_TRUE(rows.putRow(0, HxArray<int>{1, 2, 3}));
  EXPECT_TRUE(rows.putRow(1, HxArray<int>{4}));
  // With two rows stored, 2 would append and 3 would leave a gap. putRow() answers false for that,
  // where createAggrInstanceByIndex() raises an error.
  EXPECT_FALSE(rows.putRow(3, HxArray<int>{5})) << "rows are stored only at the next index or one in use";
  HxDAI::List2d<HxDAI::List<int>> copy(rows);
  ASSERT_EQ(copy.rowCount(), 2u);
  EXPECT_NE(&copy.row(0), &rows.row(0));
  EXPECT_EQ(copy.row(0).getByIndex(2), 3);
  EXPECT_TRUE(copy == rows);
  // Replaces row 1 in the original only. Had the copy shared its rows, it would now read 9 instead
  // of 4.
  rows.putRow(1, HxArray<int>{9});
  EXPECT_EQ(copy.row(1).getByIndex(0), 4);
  EXPECT_FALSE(copy == rows);
}

TEST(Aggregates, ItemArraysAreReachedThroughTheHandle)
{
  HxDAI::List<double> list;
  const HxArray<double>* items = list;
  EXPECT_EQ(items, nullptr) << "an unset aggregate gives no items";
  // The pointer fetched before was null because there was no instance. append() has created one,
  // so the conversion has to be made again.
  list.append(1.5);
  items = list;
  ASSERT_NE(items, nullptr);
  EXPECT_EQ((*items)[0], 1.5);
  expectDaiError(
      [&] {
        // The conversion itself raises the error: the list has an instance, but not one that holds
        // ints. Asking for the wrong item type is thus an error, while asking an unset list gives
        // null.
        const HxArray<int>* wrong = list;
        (void)wrong;
      },
      380, "Aggregate instance does not exist.", "instance");
}

TEST(Aggregates, ComparisonToleratesTinyRealDifferencesButMembershipIsExact)
{
  HxDAI::List<double> a;
  HxDAI::List<double> b;
  a.append(1.0);
  // The two values are different doubles: 1e-12 is far above the spacing of doubles near 1.0.
  // Comparing the aggregates accepts the difference, and isMember() must still tell the values
  // apart.
  b.append(1.0 + 1e-12);
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a.instance()->isMember(HxRxValue(1.0 + 1e-12)));
  EXPECT_TRUE(a.instance()->isMember(HxRxValue(1.0)));
  HxDAI::Set<double> set;
  set.add(1.0);
  EXPECT_TRUE(set == a) << "a SET and a LIST holding the same items in the same order are equal";
}

TEST(Aggregates, IteratorsWalkEveryMemberInOrder)
{
  HxDAI::Set<int> set;
  for (int item : {5, 1, 3})
    set.add(item);
  HxSharedPtr<HxDAI::ConstIterator> walk = set.createConstIterator();
  ASSERT_TRUE(walk);
  std::vector<int> seen;
  // Places the walk before the first member, so next() has to be called once before anything can
  // be read.
  walk->beginning();
  while (walk->next()) {
    int item = 0;
    // The extraction answers false when the value is not of the target's type, which would leave
    // item at 0; hence the fatal check.
    ASSERT_TRUE(walk->getCurrentMember() >> item);
    seen.push_back(item);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 3, 5}));
  // The loop ended because next() went past the last member, and reading there is an error and not
  // an empty value.
  expectDaiError([&] { walk->getCurrentMember(); }, 460, "Current member is not defined", "getCurrentMember");

  HxDAI::List<int> list;
  list.append(1);
  list.append(3);
  HxSharedPtr<HxDAI::Iterator> edit = list.createIterator();
  edit->beginning();
  edit->next();
  // Standing on 1 in [1, 3], this makes [1, 2, 3] and leaves 1 current, so the put that follows
  // replaces the 1 and not the new 2.
  edit->addAfterCurrentMember(HxRxValue(2));
  edit->putCurrentMember(HxRxValue(0));
  EXPECT_EQ(std::vector<int>(list.items().begin(), list.items().end()), (std::vector<int>{0, 2, 3}));
}
} // namespace

namespace {
// Where the iterator stands after an edit: an item added in front leaves the current
// member current; a removal steps back, so that next() reaches the member that followed;
// standing on no member nothing is removed.
TEST(Aggregates, IteratorEditsKeepTheWalkInPlace)
{
  struct Case
  {
    const char* name;
    int steps;
    std::function<bool(HxDAI::Iterator&)> edit;
    // What the edit returned. Adding answers nothing, so the addBefore lambda supplies true; only
    // the removals test a real answer.
    bool answer;
    Ids items;
    int next; // the member next() reaches afterwards, -1 for none
  };
  const auto addBefore = [](HxDAI::Iterator& it) {
    it.addBeforeCurrentMember(HxRxValue(9));
    return true;
  };
  const auto remove = [](HxDAI::Iterator& it) { return it.removeCurrentMember(); };
  // In the first case the walk stands on 2. The 9 goes in before it and the 2 moves one place on
  // but stays current, so next() reaches 3. Removing the 2 instead steps back onto 1, from where
  // next() reaches 3 as well. Four steps over three members leave the walk past the end, where a
  // removal answers true and takes nothing.
  const Case cases[] = {
      {"add in front of the second", 2, addBefore, true, {1, 9, 2, 3}, 3},
      {"add behind the last", 4, addBefore, true, {1, 2, 3, 9}, -1},
      {"remove the first", 1, remove, true, {2, 3}, 2},
      {"remove the second", 2, remove, true, {1, 3}, 3},
      {"remove before the first", 0, remove, false, {1, 2, 3}, 1},
      {"remove behind the last", 4, remove, true, {1, 2, 3}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HxDAI::List<int> list;
    for (int item : {1, 2, 3})
      list.append(item);
    HxSharedPtr<HxDAI::Iterator> it = list.createIterator();
    for (int i = 0; i < c.steps; ++i)
      it->next();
    EXPECT_EQ(c.edit(*it), c.answer);
    EXPECT_EQ(itemsOf(list), c.items);
    int member = -1;
    if (it->next()) {
      ASSERT_TRUE(it->getCurrentMember() >> member);
    }
    EXPECT_EQ(member, c.next);
  }

  // An iterator whose list lost its instance edits nothing.
  HxDAI::List<int> list;
  list.append(1);
  HxSharedPtr<HxDAI::Iterator> it = list.createIterator();
  it->next();
  // The iterator outlives the instance it was made for. Editing through it must raise an error and
  // must not quietly give the cleared list a new instance, which the last check confirms.
  list.clear();
  ASSERT_TRUE(list.isNil());
  expectDaiError([&] { it->addAfterCurrentMember(HxRxValue(2)); }, 380, "Aggregate instance does not exist.",
                 "instance");
  expectDaiError([&] { it->removeCurrentMember(); }, 380, "Aggregate instance does not exist.", "instance");
  EXPECT_TRUE(list.isNil());
}
} // namespace

namespace {
// The walk of an iterator over [10, 20], one step at a time: n next, p previous, e end,
// b beginning; each step's answer (end and beginning answer nothing) and the member it
// then stands on (0 for none).
TEST(Aggregates, IteratorsStepBetweenBeforeTheFirstOnMembersAndPastTheLast)
{
  struct Step
  {
    char op;
    bool answer;
    // 0 can stand for "no member" only because the list holds 10 and 20.
    int on;
  };
  // The two end cases differ. After a step, end() followed by previous() reaches 20. On a walk
  // that has taken no step, previous() right after end() still answers false, and only a further
  // next() brings the walk to where previous() finds 20.
  const struct
  {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"forward and back", {{'n', true, 10}, {'n', true, 20}, {'n', false, 0}, {'n', false, 0}, {'p', true, 20}}},
      {"back from the first", {{'n', true, 10}, {'p', false, 0}, {'p', false, 0}, {'n', true, 10}}},
      {"end of a fresh walk", {{'e', false, 0}, {'p', false, 0}, {'n', false, 0}, {'p', true, 20}}},
      {"end after a step", {{'n', true, 10}, {'e', false, 0}, {'p', true, 20}}},
      {"beginning again", {{'n', true, 10}, {'n', true, 20}, {'b', false, 0}, {'n', true, 10}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HxDAI::List<int> list = listOf({10, 20});
    HxSharedPtr<HxDAI::Iterator> it = list.createIterator();
    HxSharedPtr<HxDAI::ConstIterator> walk = list.createConstIterator();
    EXPECT_FALSE(it->testCurrentMember());
    // Both iterators take every step side by side, so the editing and the read-only kind are held
    // to the same answers and positions.
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.op);
      // end() and beginning() return nothing, so these stay false for them; their rows in the
      // table carry false for the same reason.
      bool answers[2] = {false, false};
      if (step.op == 'n')
        answers[0] = it->next(), answers[1] = walk->next();
      else if (step.op == 'p')
        answers[0] = it->previous(), answers[1] = walk->previous();
      else if (step.op == 'e')
        it->end(), walk->end();
      else
        it->beginning(), walk->beginning();
      EXPECT_EQ(answers[0], step.answer);
      EXPECT_EQ(answers[1], step.answer);
      EXPECT_EQ(it->testCurrentMember(), step.on != 0);
      EXPECT_EQ(walk->testCurrentMember(), step.on != 0);
      int member = 0;
      // Reading the current member while on none raises an error, so the value is fetched only
      // where the table expects one.
      if (step.on) {
        EXPECT_TRUE(it->getCurrentMember() >> member);
      }
      EXPECT_EQ(member, step.on);
    }
  }

  // A member holding the unset value is a member all the same.
  HxDAI::List<double> reals;
  // The unset value of a double is stored like any other number. Whether the walk stands on a
  // member is decided by its position, not by what the member holds.
  reals.append(HxDAI::Consts::HxNan);
  HxSharedPtr<HxDAI::ConstIterator> walk = reals.createConstIterator();
  ASSERT_TRUE(walk->next());
  EXPECT_TRUE(walk->testCurrentMember());

  // Over an aggregate unset since the walk began nothing is reached, and the end is at 0.
  HxDAI::List<int> unset = listOf({1});
  // Created while the list still has its member; the clear that follows takes the instance away
  // from under the walk.
  HxSharedPtr<HxDAI::Iterator> it = unset.createIterator();
  unset.clear();
  ASSERT_TRUE(unset.isNil());
  EXPECT_FALSE(it->next());
  it->end();
  EXPECT_EQ(it->getValueBound(), 0u);
  EXPECT_FALSE(it->previous());
  // A put reports the missing members with code 400, where an add through an iterator of a cleared
  // list reports the missing instance with 380.
  expectDaiError([&] { it->putCurrentMember(HxRxValue(5)); }, 400, "Aggregate instance is empty", "processPasteValue");
}

// An unset aggregate hands out walks that reach nothing, never a null iterator.
TEST(Aggregates, UnsetAggregatesHandOutWalksThatReachNothing)
{
  HxDAI::Set<int> set;
  HxDAI::List<double> reals;
  HxDAI::List<HxDAIObjectId> ids;
  HxDAI::List2d<HxDAI::List<int>> rows;
  HxDAI::SetTyped<HxDAI::Select, ProviderA> selects;
  HxDAI::Aggr* unset[] = {&set, &reals, &ids, &rows, &selects};
  for (HxDAI::Aggr* aggr : unset) {
    ASSERT_TRUE(aggr->isNil());
    // The cast to const selects the const side of the interface, which hands out the read-only
    // iterator.
    HxSharedPtr<HxDAI::ConstIterator> walk = static_cast<const HxDAI::Aggr*>(aggr)->createConstIterator();
    HxSharedPtr<HxDAI::Iterator> it = aggr->createIterator();
    ASSERT_TRUE(walk && it);
    EXPECT_FALSE(walk->next());
    EXPECT_FALSE(walk->testCurrentMember());
    EXPECT_EQ(walk->getValueBound(), 0u);
    it->beginning();
    EXPECT_FALSE(it->next());
    it->end();
    EXPECT_FALSE(it->previous());
    EXPECT_FALSE(it->testCurrentMember());
    // The addresses are compared, not the contents: the iterator must give the same type object as
    // the aggregate's instance.
    EXPECT_EQ(&it->type(), &aggr->instance()->type());
    EXPECT_FALSE(it->removeCurrentMember());
    expectDaiError([&] { walk->getCurrentMember(); }, 460, "Current member is not defined", "getCurrentMember");
    expectDaiError([&] { it->getCurrentMemberValue(); }, 460, "Current member is not defined", "getCurrentMemberValue");
    // The int 1 fits only some of the five item types, yet each aggregate gives the same error:
    // the missing instance is found before the value is looked at.
    expectDaiError([&] { it->addAfterCurrentMember(HxRxValue(1)); }, 380, "Aggregate instance does not exist.",
                   "instance");
    // This holds for the list of lists as well. While it is unset its iterator refuses to make
    // rows, although that of a created one does make them.
    expectDaiError([&] { it->createAggrInstanceAsCurrentMember(); }, 270, "Expression evaluation not supported",
                   "Impl");
    EXPECT_TRUE(aggr->isNil()) << "walking an unset aggregate leaves it unset";
  }
  HxSharedPtr<HxDAI::Iterator> overSet = set.createIterator();
  // The same put into a SET that has members is refused with 270. Here the lack of members is
  // noticed first and gives 400.
  expectDaiError([&] { overSet->putCurrentMember(HxRxValue(5)); }, 400, "Aggregate instance is empty",
                 "processPasteValue");
}

// Adding through an iterator puts the new member behind the one at its position (or at
// the end past the last); in front of the first member nothing can be added, whether the
// walk stands on it or before it.
TEST(Aggregates, IteratorAddsGoBehindThePositionAndNeverInFrontOfTheFirst)
{
  // A walk that has not started adds as if it stood on the first member: {1, 2, 3} becomes {1, 9,
  // 2, 3}. In front of the second member means behind the first, which gives the same result. In
  // front of the first there is no member to go behind, so addByIndex refuses it, even in an empty
  // list.
  const struct
  {
    const char* name;
    Ids items;
    int steps;
    bool before;
    Ids after; // empty with `refused`
    bool refused;
  } cases[] = {
      {"behind the first, before the walk starts", {1, 2, 3}, 0, false, {1, 9, 2, 3}, false},
      {"into an empty list", {}, 0, false, {9}, false},
      {"in front, before the walk starts", {1, 2, 3}, 0, true, {}, true},
      {"in front of the first", {1, 2, 3}, 1, true, {}, true},
      {"in front, into an empty list", {}, 0, true, {}, true},
      {"in front of the second", {1, 2, 3}, 2, true, {1, 9, 2, 3}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HxDAI::List<int> list = listOf(c.items);
    HxSharedPtr<HxDAI::Iterator> it = list.createIterator();
    for (int i = 0; i < c.steps; ++i)
      it->next();
    const auto add = [&] {
      c.before ? it->addBeforeCurrentMember(HxRxValue(9)) : it->addAfterCurrentMember(HxRxValue(9));
    };
    if (c.refused) {
      expectDaiError(add, 470, "Index invalid ", "addByIndex");
      // The table leaves `after` empty for refused cases, so the list is compared with what it
      // held at the start.
      EXPECT_EQ(itemsOf(list), c.items);
    } else {
      add();
      EXPECT_EQ(itemsOf(list), c.after);
    }
  }
}

// A SET iterator removes only a member it stands on; past the last member, and on an
// unset SET, it removes nothing and says so.
TEST(Aggregates, SetIteratorsRemoveOnlyTheMemberTheyStandOn)
{
  HxDAI::Set<int> set;
  for (int item : {1, 2})
    set.add(item);
  HxSharedPtr<HxDAI::Iterator> it = set.createIterator();
  it->next();
  it->next();
  // The third step over two members puts the walk past the last one.
  it->next();
  EXPECT_FALSE(it->removeCurrentMember()) << "past the last member";
  EXPECT_EQ(set.getMemberCount(), 2u);
  EXPECT_TRUE(it->testCurrentMember()) << "the walk stepped back onto the last member";
  // The refused removal before this moved the walk back onto 2, so the same call now succeeds and
  // takes the 2. Repeating a removal after a false answer can therefore delete a member.
  EXPECT_TRUE(it->removeCurrentMember());
  ASSERT_EQ(set.getMemberCount(), 1u);
  EXPECT_EQ(set.items()[0], 1);

  HxDAI::Set<int> unset;
  unset.add(1);
  HxSharedPtr<HxDAI::Iterator> onUnset = unset.createIterator();
  onUnset->next();
  unset.clear();
  // A false answer and no error, unlike the iterator of a cleared LIST, which raises 380 for the
  // same call.
  EXPECT_FALSE(onUnset->removeCurrentMember()) << "a SET unset since the walk began";
  EXPECT_TRUE(unset.isNil());
}

// A SET of selects answers true for a removal past its last member, as for one on a
// member; an ARRAY's walk replaces members only.
TEST(Aggregates, IteratorEditsOfSelectSetsAndArrays)
{
  HxDAI::Set<HxDAI::Select> selects;
  for (double value : {1.0, 2.0}) {
    HxDAI::Select item;
    ASSERT_TRUE(item.setDouble(value));
    selects.add(item);
  }
  HxSharedPtr<HxDAI::Iterator> overSelects = selects.createIterator();
  while (overSelects->next()) {}
  // Nothing is removed in spite of the true answer, as the count shows. For a SET of selects the
  // answer does not tell whether a member went; a SET of ints answers false here.
  EXPECT_TRUE(overSelects->removeCurrentMember());
  EXPECT_EQ(selects.getMemberCount(), 2u);

  HxDAI::ArrayBounded<double, 1, 2> array;
  array.putByIndex(1, 1.0);
  array.putByIndex(2, 2.0);
  HxSharedPtr<HxDAI::Iterator> overArray = array.createIterator();
  ASSERT_TRUE(overArray->next());
  // The value is of the right type, so the refusal concerns the kind of aggregate: an ARRAY has
  // fixed bounds and takes no further members through its walk.
  expectDaiError([&] { overArray->addAfterCurrentMember(HxRxValue(5.0)); }, 390, "The aggregate instance is not a list",
                 "processPasteValueList");
  expectDaiError([&] { overArray->removeCurrentMember(); }, 270, "Expression evaluation not supported", "Impl");
  overArray->putCurrentMember(HxRxValue(3.0));
  EXPECT_EQ(array.getByIndex(1), 3.0) << "the first position is the lower bound";
  EXPECT_EQ(array.getByIndex(2), 2.0);
  EXPECT_EQ(array.getMemberCount(), 2u);
}

// Only a LIST OF LIST makes members through its iterator: a new row as the current
// member, before it (not before the first) or behind it. Every other iterator refuses.
TEST(Aggregates, IteratorsOfListsOfListsMakeRowsWhereTheyStand)
{
  Rows rows;
  rows.putRow(0, HxArray<double>{1.0});
  rows.putRow(1, HxArray<double>{2.0});
  auto& list = HxDAI::instanceOf<Rows::Instance>(rows);
  HxSharedPtr<HxDAI::Iterator> it = rows.createIterator();
  ASSERT_TRUE(it->next());
  // Answers null and leaves the rows alone, where adding a plain value in front of the first
  // member raises an error. Callers have to test the pointer.
  EXPECT_EQ(it->createAggrInstanceBeforeCurrentMember(), nullptr) << "nothing goes before the first row";
  EXPECT_EQ(rows.rowCount(), 2u);
  // Replaces the row holding 1.0, so any pointer to that old row is no longer valid; the row count
  // stays 2.
  HxDAI::Aggr* replaced = it->createAggrInstanceAsCurrentMember();
  ASSERT_NE(replaced, nullptr);
  EXPECT_EQ(list.getByIndex(0), replaced);
  EXPECT_FALSE(replaced->isNil()) << "a row made in place is created and empty";
  ASSERT_TRUE(it->next());
  // The walk stood on the row holding 2.0, which moves to index 2 while the new row takes index 1.
  // Unlike addBeforeCurrentMember(), which leaves the old member current, this leaves the walk on
  // the new row.
  HxDAI::Aggr* before = it->createAggrInstanceBeforeCurrentMember();
  ASSERT_EQ(rows.rowCount(), 3u);
  EXPECT_EQ(list.getByIndex(1), before);
  HxDAI::Aggr* current = nullptr;
  ASSERT_TRUE(it->getCurrentMember() >> current);
  EXPECT_EQ(current, before) << "the new row is the current member";
  // Goes behind the current row at 1, so it lands at 2 and pushes the row holding 2.0 on to 3,
  // where the last check finds it.
  HxDAI::Aggr* after = it->createAggrInstanceAfterCurrentMember();
  ASSERT_EQ(rows.rowCount(), 4u);
  EXPECT_EQ(list.getByIndex(2), after);
  EXPECT_TRUE(after->isNil()) << "a row added beside starts unset";
  EXPECT_EQ(rows.row(3).items()[0], 2.0);

  HxDAI::List<int> single = listOf({1});
  HxDAI::Set<int> set;
  set.add(1);
  for (HxDAI::Aggr* aggr : std::initializer_list<HxDAI::Aggr*>{&single, &set}) {
    HxSharedPtr<HxDAI::Iterator> walk = aggr->createIterator();
    walk->next();
    expectDaiError([&] { walk->createAggrInstanceAsCurrentMember(); }, 270, "Expression evaluation not supported",
                   "Impl");
    expectDaiError([&] { walk->createAggrInstanceBeforeCurrentMember(); }, 270, "Expression evaluation not supported",
                   "Impl");
    expectDaiError([&] { walk->createAggrInstanceAfterCurrentMember(); }, 270, "Expression evaluation not supported",
                   "Impl");
  }
}
} // namespace

namespace {
// Refusals of edits through an iterator: the value is checked first, then the aggregate's
// members, then the position, and a SET takes nothing by position.
TEST(Aggregates, IteratorEditsAreCheckedBeforeAnythingChanges)
{
  struct Case
  {
    const char* name;
    bool set;
    std::vector<int> items;
    int steps;
    std::function<void(HxDAI::Iterator&)> edit;
    unsigned code;
    const char* text;
    // The function that refused the edit. Together with the code it shows which check came first,
    // which the order of the cases below relies on.
    const char* function;
  };
  // The value is captured by copy, because the returned function is stored in the table and runs
  // long after the parameter is gone.
  const auto put = [](HxRxValue value) { return [value](HxDAI::Iterator& it) { it.putCurrentMember(value); }; };
  const auto addAfter = [](HxRxValue value) {
    return [value](HxDAI::Iterator& it) { it.addAfterCurrentMember(value); };
  };
  // Some cases break two rules at once and so fix the order of the checks. An empty value put into
  // a SET gives 440 for the value, not 270 for the SET. A put into an empty list gives 400 for the
  // missing members, not 460 for the missing position.
  const Case cases[] = {
      {"put of no number", false, {1, 2}, 1, put(HxRxValue()), 440, "Value type invalid ", "processPasteValue"},
      {"put into an empty list",
       false,
       {},
       0,
       put(HxRxValue(5)),
       400,
       "Aggregate instance is empty",
       "processPasteValue"},
      {"put before the first member",
       false,
       {1, 2},
       0,
       put(HxRxValue(5)),
       460,
       "Current member is not defined",
       "processPasteValue"},
      {"put after the last member",
       false,
       {1, 2},
       3,
       put(HxRxValue(5)),
       460,
       "Current member is not defined",
       "processPasteValue"},
      {"put into a set", true, {1, 2}, 1, put(HxRxValue(5)), 270, "Expression evaluation not supported", "Impl"},
      {"put of no number into a set",
       true,
       {1, 2},
       1,
       put(HxRxValue()),
       440,
       "Value type invalid ",
       "processPasteValue"},
      {"add of no number", false, {1}, 1, addAfter(HxRxValue()), 440, "Value type invalid ", "processPasteValueList"},
      {"add to a set",
       true,
       {1},
       1,
       addAfter(HxRxValue(5)),
       390,
       "The aggregate instance is not a list",
       "processPasteValueList"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HxDAI::List<int> list;
    HxDAI::Set<int> set;
    // The cast on one branch makes both branches an Aggr reference. Without it the conditional
    // would have two unrelated handle types and would not compile.
    HxDAI::Aggr& aggr = c.set ? static_cast<HxDAI::Aggr&>(set) : list;
    // Gives the aggregate its instance even when the case has no items, so the empty list is
    // created and empty, not unset.
    aggr.createEmpty();
    for (int item : c.items)
      c.set ? void(set.add(item)) : list.append(item);
    HxSharedPtr<HxDAI::Iterator> it = aggr.createIterator();
    ASSERT_TRUE(it);
    EXPECT_EQ(it->getValueBound(), c.items.size());
    it->beginning();
    for (int i = 0; i < c.steps; ++i)
      it->next();
    expectDaiError([&] { c.edit(*it); }, c.code, c.text, c.function);
    const HxArray<int>& kept = c.set ? set.items() : list.items();
    EXPECT_EQ(std::vector<int>(kept.begin(), kept.end()), c.items);
  }
}
} // namespace

namespace {
// Forwards to a BAG's own iterator, except that the member "x" comes out as an empty value,
// which no item type takes; counts the iterators alive.
class PatchyIterator : public HxDAI::Iterator
{
public:
  // Takes over the inner iterator and keeps it alive for as long as the wrapper lives. The counter
  // rises here and falls in the destructor, so it is back at 0 once no wrapper is held any more.
  explicit PatchyIterator(HxSharedPtr<HxDAI::Iterator> inner) : m_inner(std::move(inner)) { ++s_alive; }
  ~PatchyIterator() override { --s_alive; }
  void beginning() override { m_inner->beginning(); }
  bool next() override { return m_inner->next(); }
  bool previous() override { return m_inner->previous(); }
  void end() override { m_inner->end(); }
  HxDAI::Aggr* createAggrInstanceAsCurrentMember() override { return m_inner->createAggrInstanceAsCurrentMember(); }
  HxDAI::Aggr* createAggrInstanceBeforeCurrentMember() override
  {
    return m_inner->createAggrInstanceBeforeCurrentMember();
  }
  HxDAI::Aggr* createAggrInstanceAfterCurrentMember() override
  {
    return m_inner->createAggrInstanceAfterCurrentMember();
  }
  // Passes "x" through unchanged; only getCurrentMemberValue() hides it. The omissions in the
  // written text thus show that the writer reads its members through that other call.
  HxRxValue getCurrentMember() const override { return m_inner->getCurrentMember(); }
  HxRxValue getCurrentMemberValue() const override
  {
    HxAnsiString text;
    const HxRxValue value = m_inner->getCurrentMemberValue();
    // The extraction runs first, and text is compared only when it succeeded. Every value other
    // than the string "x" is handed on as it came.
    return value >> text && text == "x" ? HxRxValue() : value;
  }
  void putCurrentMember(const HxRxValue& value) override { m_inner->putCurrentMember(value); }
  void addBeforeCurrentMember(const HxRxValue& value) override { m_inner->addBeforeCurrentMember(value); }
  void addAfterCurrentMember(const HxRxValue& value) override { m_inner->addAfterCurrentMember(value); }
  bool removeCurrentMember() override { return m_inner->removeCurrentMember(); }
  std::uint32_t getValueBound() const override { return m_inner->getValueBound(); }
  bool testCurrentMember() const override { return m_inner->testCurrentMember(); }
  const HxRxValueType& type() const override { return m_inner->type(); }

  static int s_alive;

private:
  HxSharedPtr<HxDAI::Iterator> m_inner;
};
int PatchyIterator::s_alive = 0;

// A BAG whose editing iterator is wrapped, while its storage, adding and counting stay those of
// BagInstance. Put into a handle, it lets a test see what the writer does with the iterator it
// asks for.
class PatchyBagInstance : public HxDAI::BagInstance<HxAnsiString>
{
public:
  HxSharedPtr<HxDAI::Iterator> createIterator(HxDAI::Aggr& aggr) override
  {
    // The qualified name calls the base version; an unqualified call would come back to this
    // override without end. The wrapper owns the iterator that the base returns.
    return HxSharedPtr<HxDAI::Iterator>(new PatchyIterator(BagInstance::createIterator(aggr)));
  }
};

// Writes one BAG into a string and checks that the writer answers kOk. The filer appends to the
// local string through a pointer, so the string must outlive the filer's work, and it is returned
// only after the write.
std::string written(HxDAI::Bag<HxAnsiString>& bag, bool comma)
{
  std::string out;
  HxDAI::HxSpfFilerBase filer;
  filer.setOutput(&out, nullptr);
  const HxResult result = filer.wrAggrCommon<HxDAI::Bag<HxAnsiString>, false>(bag, true, comma);
  EXPECT_EQ(result, kOk);
  return out;
}

// A SET or BAG is written from its member iterator: members that do not extract into the
// item type are left out with their commas, and the iterator goes with the call.
TEST(Aggregates, UnorderedAggregatesAreWrittenThroughTheirMemberIterator)
{
  struct Case
  {
    const char* name;
    bool exists;
    std::vector<const char*> members;
    bool comma;
    const char* expected;
  };
  // Commas go between members that are written, not between positions: {"x", "a", "x"} gives ('a')
  // with none left over on either side. If every member is left out the result is (), which still
  // differs from the $ of a nil BAG.
  const Case cases[] = {
      {"nil", false, {}, false, "$"},
      {"nil after a value", false, {}, true, ",$"},
      {"no member", true, {}, true, ",()"},
      {"equal members all written", true, {"a", "a", "b"}, false, "('a','a','b')"},
      {"one left out between two", true, {"a", "x", "b"}, false, "('a','b')"},
      {"left out first and last", true, {"x", "a", "x"}, false, "('a')"},
      {"every member left out", true, {"x", "x"}, false, "()"},
  };
  for (const Case& c : cases) {
    HxDAI::Bag<HxAnsiString> bag;
    if (c.exists) {
      // The handle takes over the new instance. It has to be set before the first add, since add()
      // on an unset handle would create an ordinary one.
      bag.setInstance(new PatchyBagInstance());
      for (const char* member : c.members)
        bag.add(HxAnsiString(member));
    }
    EXPECT_EQ(written(bag, c.comma), c.expected) << c.name;
    EXPECT_EQ(PatchyIterator::s_alive, 0) << c.name;
    // Leaving a member out concerns the text alone; the BAG keeps all of its members, those
    // written as "x" included.
    EXPECT_EQ(bag.getMemberCount(), c.members.size()) << c.name;
  }
}
} // namespace

namespace {
// The writer of a list of lists' rows takes any kind of aggregate, or none: no aggregate
// writes nothing, not even its separator, and answers 16.
TEST(Aggregates, RowWriterWritesEachKindAndNothingForNoAggregate)
{
  HxDAI::List<int> list;
  // The 2 goes in before the 1 so that the text shows whether the order of the list is kept; the
  // sorted SET below would give 1 first.
  list.append(2);
  list.append(1);
  HxDAI::Set<int> set;
  for (int item : {3, 1, 3})
    set.add(item);
  HxDAI::Bag<int> bag;
  for (int item : {3, 1, 3})
    bag.add(item);
  HxDAI::List<int> unset;
  struct Case
  {
    const char* name;
    HxDAI::Aggr* aggr;
    bool comma;
    HxResult result;
    const char* expected;
  };
  // The first and last cases both ask for a separator. A null pointer gives no text at all, while
  // an unset list is still a value and gives ,$ with its comma. The SET and the BAG get the same
  // input 3, 1, 3, so the difference in text comes from the kind alone.
  const Case cases[] = {
      {"no aggregate", nullptr, true, static_cast<HxResult>(16), ""},
      {"list in its order", &list, true, kOk, ",(2,1)"},
      {"set sorted", &set, false, kOk, "(1,3)"},
      {"bag as added", &bag, false, kOk, "(3,1,3)"},
      {"unset", &unset, true, kOk, ",$"},
  };
  for (const Case& c : cases) {
    std::string out;
    HxDAI::HxSpfFilerBase filer;
    filer.setOutput(&out, nullptr);
    // The writer gets only a base pointer and the item type, so the kind of aggregate has to be
    // found at run time.
    EXPECT_EQ(filer.wrAggrBase<int>(c.aggr, false, c.comma), c.result) << c.name;
    EXPECT_EQ(out, c.expected) << c.name;
  }
}
} // namespace
