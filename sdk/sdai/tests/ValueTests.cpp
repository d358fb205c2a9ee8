/*
 * Exercises the SDAI value classes: selects, enumerations, object ids, models, unset constants,
 * variants, type providers and a few small helpers. Many tests start from a fresh ModelWith, so
 * numbers and erased instances never carry over from one to the next. Select and enumeration types
 * mostly come from the one shared schema, which lets the checks compare type pointers. Tables of
 * cases pair an input with whether it is accepted and what the target holds afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "TestSchema.h"
#include "sdai/HxDAIConsts.h"
#include "sdai/HxDAIModel.h"
#include "sdai/HxDAIObjectIdIterator.h"
#include "sdai/HxDAIRxHierarchyLevelAttribute.h"
#include "sdai/HxDAISchemaFiller.h"
#include "sdai/HxDAITypeProviders.h"
#include "sdai/HxDAITypes.h"
#include "sdai/HxDAIValueTypes.h"

namespace {

using namespace SdaiTest;

// Gives the same pointer on each call, so EXPECT_EQ against getSchemaType() checks identity. The
// cast would give null if the name belonged to another kind of type.
const HxDAI::SelectType* valueType()
{
  return dynamic_cast<const HxDAI::SelectType*>(testSchema()->findType("tvalue"));
}

const HxDAI::EnumerationType* kindType()
{
  return dynamic_cast<const HxDAI::EnumerationType*>(testSchema()->findType("tkind"));
}

// A model open for writing that holds a point as #5 and a node as #3. The point goes in first but
// has the higher number, so a test can tell order by number from order of insertion. The fixture
// also keeps its own references to both instances.
struct ModelWith
{
  HxSmartPtr<HxDAI::Model> model = HxDAI::Model::create(testSchema());
  HxSmartPtr<TPoint> point = HxRxObjectImpl<TPoint>::createObject();
  HxSmartPtr<TNode> node = HxRxObjectImpl<TNode>::createObject();
  HxDAIObjectId pointId;
  HxDAIObjectId nodeId;
  ModelWith()
  {
    // The model is opened for writing before the first instance is appended.
    model->openReadWrite();
    pointId = model->appendEntityInstance(point, 5);
    nodeId = model->appendEntityInstance(node, 3);
  }
};

TEST(SdaiSelect, StoresOnlyWhatItsTypeAdmits)
{
  ModelWith population;
  // With no name given, the value picks the member: 2.5 lands in tlength, while a Boolean finds no
  // member to take it. A name narrows the choice, so TLabel followed by a double is refused and
  // leaves no type name behind. A handle goes by its entity: the point is stored as tpoint even
  // after TLabel was named, and the node is refused since TNode is no member.
  struct Case
  {
    const char* name; // member named first, or nullptr
    std::function<bool(HxDAI::Select&)> set;
    bool stored;
    const char* typeName; // after the setter
  } cases[] = {
      {nullptr, [](HxDAI::Select& s) { return s.setDouble(2.5); }, true, "tlength"},
      {nullptr, [](HxDAI::Select& s) { return s.setString("a"); }, true, "tlabel"},
      {nullptr, [](HxDAI::Select& s) { return s.setInt32(4); }, true, "tcount"},
      {nullptr, [](HxDAI::Select& s) { return s.setBoolean(HxDAI::kBooleanTrue); }, false, ""},
      {"TLENGTH", [](HxDAI::Select& s) { return s.setDouble(1.0); }, true, "tlength"},
      {"TLabel", [](HxDAI::Select& s) { return s.setDouble(1.0); }, false, ""},
      {"tcount", [](HxDAI::Select& s) { return s.setInt32(-1); }, true, "tcount"},
      {nullptr, [&](HxDAI::Select& s) { return s.setHandle(population.pointId); }, true, "tpoint"},
      {"TLabel", [&](HxDAI::Select& s) { return s.setHandle(population.pointId); }, true, "tpoint"},
      {nullptr, [&](HxDAI::Select& s) { return s.setHandle(population.nodeId); }, false, ""},
  };
  for (const Case& c : cases) {
    // A new select for each row, so that a name or value from an earlier row cannot affect the
    // next.
    HxDAI::Select select(valueType());
    if (c.name) {
      EXPECT_TRUE(select.underlyingTypeName(c.name)) << c.name;
    }
    EXPECT_EQ(c.set(select), c.stored) << (c.name ? c.name : "-") << " -> " << c.typeName;
    EXPECT_EQ(select.exists(), c.stored ? 1 : 0);
    // Names are taken in any case but reported in lower case: TLENGTH comes back as tlength.
    EXPECT_STREQ(select.underlyingTypeName().c_str(), c.typeName);
    EXPECT_EQ(select.getSchemaType(), valueType());
  }
  HxDAI::Select select(valueType());
  EXPECT_FALSE(select.underlyingTypeName("TNode")) << "no member of the select";
  EXPECT_FALSE(select.underlyingTypeName("nothing"));
}

TEST(SdaiSelect, CopiesComparesAndNullifies)
{
  ModelWith population;
  HxDAI::Select a(valueType());
  ASSERT_TRUE(a.setHandle(population.pointId));
  EXPECT_EQ(a.getHandle(), population.pointId);
  // Starts without a type, so the type seen after the assignment can only have come from a.
  HxDAI::Select b;
  b = a;
  EXPECT_EQ(b.getSchemaType(), valueType()) << "assignment takes the type";
  EXPECT_TRUE(a == b);
  HxDAI::Select c(valueType());
  c.setDouble(1.0);
  EXPECT_TRUE(a != c);
  // Exactly one of the two comparisons must be true. Which one is left open, so the test does not
  // depend on how a handle ranks against a real.
  EXPECT_NE(a < c, c < a) << "a strict order";
  c.nullify();
  EXPECT_EQ(c.exists(), 0);
  EXPECT_EQ(c.getSchemaType(), valueType()) << "nullify keeps the type";
  EXPECT_TRUE(c.getHandle().isNull());
  double real = 0;
  // Reading an empty select reports failure through the return value.
  EXPECT_FALSE(c.getDouble(real));
  // An unbound select takes any value under any name.
  HxDAI::Select unbound;
  EXPECT_TRUE(unbound.underlyingTypeName("IfcBoolean"));
  EXPECT_TRUE(unbound.setBoolean(HxDAI::kBooleanFalse));
  EXPECT_STREQ(unbound.underlyingTypeName().c_str(), "ifcboolean");
}

TEST(SdaiEnum, ItemsByTextAndPosition)
{
  // One value runs through all the rows, so each row starts from what the last one left. DELTA and
  // BETA. expect -1 because the empty text before them had already unset it.
  HxDAI::Enum kind(kindType());
  EXPECT_FALSE(kind.exists());
  struct Case
  {
    const char* text;
    bool accepted;
    int value;
  } cases[] = {{"BETA", true, 1}, {"gamma", true, 2},   {".ALPHA.", true, 0}, {"$", true, -1},
               {"", true, -1},    {"DELTA", false, -1}, {"BETA.", false, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(kind.setTextValue(c.text), c.accepted) << c.text;
    EXPECT_EQ(kind.getIntValue(), c.value) << c.text;
    EXPECT_EQ(kind.exists(), c.value >= 0) << c.text;
  }
  EXPECT_TRUE(kind.setIntValue(2));
  EXPECT_STREQ(kind.getTextValue().c_str(), "GAMMA");
  // Three items make 0 to 2 the valid positions, so 3 is one past the end; the refusal keeps the
  // earlier 2.
  EXPECT_FALSE(kind.setIntValue(3));
  EXPECT_EQ(kind.getIntValue(), 2);
  kind.nullify();
  EXPECT_TRUE(kind.getTextValue().isEmpty());
  EXPECT_FALSE(HxDAI::Enum().setTextValue("BETA")) << "an unbound value has no items";
}

TEST(SdaiObjectId, OrdersByNumberAndOutlivesItsInstance)
{
  ModelWith population;
  EXPECT_TRUE(HxDAIObjectId().isNull());
  EXPECT_EQ(HxDAIObjectId(), HxDAIObjectId::kNull);
  EXPECT_FALSE(HxDAIObjectId::kNull.isValid());
  // #3 comes before #5 whatever their addresses.
  EXPECT_TRUE(population.nodeId < population.pointId);
  EXPECT_FALSE(population.pointId < population.nodeId);
  // A null id sorts before an id that names an instance.
  EXPECT_TRUE(HxDAIObjectId() < population.nodeId);
  EXPECT_EQ(population.pointId.handle(), 5u);

  // The copy does not keep the instance alive. It is followed through three states: valid, erased
  // but still alive, and gone.
  HxDAIObjectId kept = population.pointId;
  EXPECT_TRUE(kept.isValid());
  EXPECT_EQ(kept.openObject().get(), static_cast<HxRxObject*>(population.point.get()));
  // Erasing marks the id at once, but the object lives on while population.point refers to it.
  // That is why the plain open fails and the one that passes true succeeds.
  ASSERT_TRUE(population.model->eraseEntityInstance(kept));
  EXPECT_TRUE(kept.isErased());
  EXPECT_FALSE(kept.isValid());
  EXPECT_TRUE(kept.openObject().isNull());
  EXPECT_FALSE(kept.openObject(HxDAI::kForRead, true).isNull()) << "an erased instance still alive opens on request";
  population.point = nullptr; // the last reference: the instance dies
  EXPECT_EQ(kept.instance(), nullptr);
  // The same request now fails, because there is no object left to open.
  EXPECT_TRUE(kept.openObject(HxDAI::kForRead, true).isNull());
  // Looking up a number that is no longer in the model gives a null id.
  EXPECT_EQ(population.model->findInstance(5), HxDAIObjectId());
}

TEST(SdaiObjectId, InstancesOutsideAModelHoldDistinctNumbersAboveAnyLabel)
{
  HxSmartPtr<TPoint> first = HxRxObjectImpl<TPoint>::createObject();
  HxSmartPtr<TPoint> second = HxRxObjectImpl<TPoint>::createObject();
  const HxDAIObjectId firstId(first->id());
  const HxDAIObjectId secondId(second->id());
  const std::uint64_t firstNumber = firstId.handle();
  // Starting at 2^62 keeps these numbers clear of small labels such as #5, so an instance outside
  // a model sorts after those inside.
  EXPECT_GE(firstNumber, std::uint64_t(1) << 62) << "far above the labels a file uses";
  EXPECT_NE(secondId.handle(), firstNumber);
  EXPECT_EQ(firstId.handle(), firstNumber) << "a number once given stays";
  EXPECT_NE(firstId < secondId, secondId < firstId) << "the order is strict";

  // A number is given when first asked, not when the instance is made.
  HxSmartPtr<TPoint> madeFirst = HxRxObjectImpl<TPoint>::createObject();
  HxSmartPtr<TPoint> madeSecond = HxRxObjectImpl<TPoint>::createObject();
  // Asked in the reverse of the order of creation: the second object gets the lower number, which
  // shows that creation alone assigns none.
  const std::uint64_t askedFirst = madeSecond->id()->number();
  EXPECT_LT(askedFirst, madeFirst->id()->number());

  // Threads that ask a new instance's number at once all get the same one.
  HxSmartPtr<TPoint> shared = HxRxObjectImpl<TPoint>::createObject();
  // Sized before the threads start, so the references into it stay valid. Each thread writes just
  // its own element, and the values are read after all the joins, so no lock is needed.
  std::vector<std::uint64_t> seen(4, 0);
  std::vector<std::thread> askers;
  for (std::uint64_t& number : seen)
    askers.emplace_back([&shared, &number] { number = shared->id()->number(); });
  for (std::thread& asker : askers)
    asker.join();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), seen.front()), 4);

  // Joining a model gives the model's number, whether or not one was asked for before.
  HxSmartPtr<HxDAI::Model> model = HxDAI::Model::create(testSchema());
  model->openReadWrite();
  EXPECT_EQ(model->appendEntityInstance(first, 7).handle(), 7u);
  // firstId was made before the append and already had a large number. It now reports 7 because it
  // looks the number up through the instance's stub and holds no copy of it.
  EXPECT_EQ(firstId.handle(), 7u);
  HxSmartPtr<TPoint> neverAsked = HxRxObjectImpl<TPoint>::createObject();
  EXPECT_EQ(model->appendEntityInstance(neverAsked, 9).handle(), 9u);
  EXPECT_TRUE(firstId < HxDAIObjectId(neverAsked->id()));
}

TEST(SdaiObjectId, OwnIdNamesTheInstanceAndOutlivesIt)
{
  HxSmartPtr<TPoint> point = HxRxObjectImpl<TPoint>::createObject();
  const HxDAIObjectId& own = point->ownId();
  EXPECT_EQ(own.stub(), point->id());
  EXPECT_EQ(own.instance(), point.get());
  // Copied while the point is alive, so the checks after its death do not go through the reference
  // own.
  const HxDAIObjectId kept = own;
  EXPECT_EQ(kept, own);
  point = nullptr; // the instance dies; the stub lives on in the copy
  // Null and invalid differ: this id still has a stub, so it is not null, yet with no instance
  // behind it it is not valid.
  EXPECT_FALSE(kept.isNull());
  EXPECT_EQ(kept.instance(), nullptr);
  EXPECT_FALSE(kept.isValid());
}

TEST(SdaiModel, NumbersInstancesAndKeepsEachInOneModel)
{
  ModelWith population;
  EXPECT_EQ(population.model->underlyingSchema().get(), testSchema().get());
  HxSmartPtr<TPoint> third = HxRxObjectImpl<TPoint>::createObject();
  // Without a number the model takes the highest in use plus one, here 5 + 1 = 6. The free numbers
  // below, such as 4, are not filled.
  const HxDAIObjectId thirdId = population.model->appendEntityInstance(third);
  EXPECT_EQ(thirdId.handle(), 6u) << "the next number after the highest";
  EXPECT_TRUE(population.model->appendEntityInstance(HxRxObjectImpl<TPoint>::createObject(), 5).isNull())
      << "a number in use is refused";
  HxSmartPtr<HxDAI::Model> other = HxDAI::Model::create(testSchema());
  other->openReadWrite();
  // The refusal is a null id, not an exception; third stays in the first model as #6.
  EXPECT_TRUE(other->appendEntityInstance(third).isNull()) << "an instance belongs to one model";
  const std::vector<HxDAIObjectId> ids = population.model->instanceIds();
  ASSERT_EQ(ids.size(), 3u);
  // The ids come in ascending order, 3, 5, 6, although #5 was appended before #3.
  EXPECT_EQ(ids[0].handle(), 3u);
  EXPECT_EQ(ids[2].handle(), 6u);
  EXPECT_EQ(population.model->findInstance(3), population.nodeId);
}

TEST(SdaiConsts, UnsetValuesHaveTheirBitPatterns)
{
  std::uint64_t bits = 0;
  // The bits are copied out because a NaN is unequal even to itself, so comparing the doubles
  // could prove nothing. An exponent of all ones with a non-zero fraction is what makes the
  // pattern a NaN.
  std::memcpy(&bits, &HxDAI::Consts::HxNan, sizeof bits);
  EXPECT_EQ(bits, 0x7ff0000000000001ULL);
  std::uint32_t floatBits = 0;
  std::memcpy(&floatBits, &HxDAI::Consts::HxNanf, sizeof floatBits);
  EXPECT_EQ(floatBits, 0x7ff00001U);
  EXPECT_EQ(HxDAI::Consts::AnsiStringUnset.getLength(), 1);
  // Plain char may be signed, in which case the byte would compare as -1 without the cast.
  EXPECT_EQ(static_cast<unsigned char>(HxDAI::Consts::AnsiStringUnset.c_str()[0]), 0xFFu);
  EXPECT_TRUE(HxDAI::Utils::isUnset(HxDAI::Consts::AnsiStringUnset));
  // Unset means exactly one 0xFF byte; a longer string that begins with it is an ordinary value.
  EXPECT_FALSE(HxDAI::Utils::isUnset(HxAnsiString("\xFF\xFF")));
  // Any NaN is meant to count as unset for a double, not just the exact pattern of HxNan.
  EXPECT_TRUE(HxDAI::Utils::isUnset(std::nan("")));
  // The largest int is the unset mark, so it cannot also serve as an ordinary value.
  EXPECT_EQ(HxDAI::Utils::getUnset<int>(), 0x7fffffff);
  EXPECT_EQ(HxDAI::Utils::getUnset<HxDAI::Boolean>(), 2);
  EXPECT_EQ(HxDAI::Utils::getUnset<HxDAI::Logical>(), 3);
  EXPECT_STREQ(HxDAI::Consts::StringU.c_str(), "U");
}

TEST(SdaiValueTypes, VariantsHoldTheSdaiValues)
{
  ModelWith population;
  HxRxValue id(population.pointId);
  // Each C++ type has one descriptor object, so comparing addresses is enough to compare types.
  EXPECT_EQ(&id.type(), &HxRxValueType::Desc<HxDAIObjectId>::value());
  HxDAIObjectId out;
  EXPECT_TRUE(id >> out);
  EXPECT_EQ(out, population.pointId);
  HxDAI::Select select(valueType());
  select.setDouble(3.0);
  // The variant holds the address and not a copy of the select, so the select has to outlive it.
  HxRxValue pointer(&select);
  EXPECT_EQ(*rxvalue_cast<HxDAI::Select*>(&pointer), &select);
  HxRxValue logical(HxDAI::kLogicalUnknown);
  EXPECT_EQ(&logical.type(), &HxRxValueType::Desc<HxDAI::Logical>::value());
  EXPECT_NE(&HxRxValueType::Desc<HxDAI::Boolean>::value(), &HxRxValueType::Desc<HxDAI::Logical>::value());
  EXPECT_EQ(kindType()->getSpecifiedValueType(), &HxRxValueType::Desc<HxDAI::Enum>::value());
}

class KindProvider : public HxDAI::EnumItemTypeProvider
{};
class ValueProvider : public HxDAI::SelectTypeProvider
{};

TEST(SdaiTypeProviders, BindByLowerCaseNameAndKeepTheirSchema)
{
  KindProvider kind;
  ValueProvider value;
  EXPECT_EQ(kind.getSchemaType(), nullptr);
  // Loads a schema of its own: the shared one is never released, so it could not show whether a
  // provider keeps its schema alive.
  HxSmartPtr<HxDAI::Schema> schema = SchemaRT::loadSchema(kSchemaText);
  kind.initSchemaType(schema->types(), "tkind");
  value.initSchemaType(schema->types(), "tvalue");
  ASSERT_NE(kind.getSchemaType(), nullptr);
  EXPECT_STREQ(kind.getSchemaType()->name().c_str(), "TKind");
  EXPECT_STREQ(value.getSchemaType()->name().c_str(), "TValue");
  const HxDAI::EnumerationType* bound = kind.getSchemaType();
  schema = nullptr; // the module drops its schema; the binding keeps it
  EXPECT_EQ(bound->items().size(), 3u);
  KindProvider wrong;
  HxSmartPtr<HxDAI::Schema> again = SchemaRT::loadSchema(kSchemaText);
  // The name exists but belongs to a select, so the provider stays unbound and returns null
  // instead of raising an error.
  wrong.initSchemaType(again->types(), "tvalue");
  EXPECT_EQ(wrong.getSchemaType(), nullptr) << "a select is no enumeration";
  wrong.initSchemaType(again->types(), "TKind");
  EXPECT_EQ(wrong.getSchemaType(), nullptr) << "names are lower case";
}

} // namespace

namespace {

TEST(SdaiReflection, IdIteratorAndHierarchyAttribute)
{
  ModelWith population;
  HxSmartPtr<HxDAIObjectIdIterator> it = HxRxObjectImpl<HxDAIObjectIdIterator>::createObject();
  // An iterator that was never given an array is already at its end.
  EXPECT_TRUE(it->done());
  HxArray<HxDAIObjectId> ids;
  ids.append(population.nodeId);
  ids.append(population.pointId);
  it->init(ids);
  std::vector<HxDAIObjectId> seen;
  for (; !it->done(); it->next()) {
    HxDAIObjectId id;
    ASSERT_TRUE(it->current() >> id);
    seen.push_back(id);
  }
  EXPECT_EQ(seen, (std::vector<HxDAIObjectId>{population.nodeId, population.pointId}));
  // Past the end, current() gives an empty value and next() returns false, so a caller that goes
  // one step too far gets no stale id.
  EXPECT_TRUE(it->current().isEmpty());
  EXPECT_FALSE(it->next());
  EXPECT_NE(it->queryX(HxRxValueIterator::desc()), nullptr);
  it->release(); // queryX added one

  ASSERT_NE(HxDAIRxHierarchyLevelAttribute::desc(), nullptr);
  HxSmartPtr<HxDAIRxHierarchyLevelAttribute> attribute = HxDAIRxHierarchyLevelAttribute::createObject();
  ASSERT_FALSE(attribute.isNull());
  // One reference in total: the smart pointer took over the one from creation without adding its
  // own.
  EXPECT_EQ(attribute->numRefs(), 1);
  EXPECT_TRUE(attribute->level().isEmpty());
  EXPECT_TRUE(attribute->isKindOf(HxRxAttribute::desc()));
}

} // namespace

namespace {

TEST(SdaiValueExtraction, SelectsTakeWhatTheirTypeAdmits)
{
  ModelWith population;
  HxDAI::Select bound(valueType());
  struct Case
  {
    const char* name;
    HxRxValue value;
    bool taken;
    const char* typeName;
  } cases[] = {
      {"Real", HxRxValue(2.5), true, "tlength"},
      {"Integer", HxRxValue(3), true, "tcount"},
      {"Text", HxRxValue(HxAnsiString("t")), true, "tlabel"},
      {"Id", HxRxValue(population.pointId), true, "tpoint"},
      {"IdOfAnotherEntity", HxRxValue(population.nodeId), false, ""},
      {"Ints", HxRxValue(HxArray<int>{1, 2}), true, "tindex"},
      {"Boolean", HxRxValue(HxDAI::kBooleanTrue), false, ""},
      {"Empty", HxRxValue(), false, ""},
  };
  for (Case& c : cases) {
    HxDAI::Select target(valueType());
    EXPECT_EQ(c.value >> target, c.taken) << c.name;
    EXPECT_STREQ(target.underlyingTypeName().c_str(), c.typeName) << c.name;
    // Holds for the refused rows too: the target loses no type when a value does not fit.
    EXPECT_EQ(target.getSchemaType(), valueType()) << c.name << ": the type stays";
  }
  // A select of the same type, directly or through a pointer.
  bound.setDouble(9.0);
  HxDAI::Select copy(valueType());
  EXPECT_TRUE(HxRxValue(&bound) >> copy);
  EXPECT_TRUE(copy == bound);
  // The select value type makes a default select and points into it.
  const HxRxValueType& type = HxRxValueType::Desc<HxDAI::Select>::value();
  ASSERT_TRUE(type.canMakeValue());
  // The new value holds a default select, and the extracted pointer leads into it. Writing through
  // that pointer therefore changes made itself, which the extraction into out then shows.
  HxRxValue made = type.makeValue();
  HxDAI::Select* inside = nullptr;
  ASSERT_TRUE(made >> inside);
  ASSERT_NE(inside, nullptr);
  *inside = bound;
  HxDAI::Select out;
  EXPECT_TRUE(made >> out);
  EXPECT_TRUE(out == bound);
}

TEST(SdaiValueExtraction, EnumerationsKeepTheirType)
{
  // The same target is used throughout, so each refusal is checked against what the step before
  // stored. Text picks an item by name and an int by position; 7 lies outside 0 to 2.
  HxDAI::Enum target(kindType());
  EXPECT_TRUE(HxRxValue(HxAnsiString("gamma")) >> target);
  EXPECT_EQ(target.getIntValue(), 2);
  EXPECT_FALSE(HxRxValue(HxAnsiString("DELTA")) >> target);
  EXPECT_EQ(target.getIntValue(), 2) << "a refused value changes nothing";
  EXPECT_TRUE(HxRxValue(0) >> target);
  EXPECT_STREQ(target.getTextValue().c_str(), "ALPHA");
  EXPECT_FALSE(HxRxValue(7) >> target);
  HxDAI::Enum source(kindType());
  source.setTextValue("BETA");
  EXPECT_TRUE(HxRxValue(&source) >> target);
  EXPECT_EQ(target.getIntValue(), 1);
  EXPECT_EQ(target.getSchemaType(), kindType());
  // A real is refused outright; it is not cut down to position 2.
  EXPECT_FALSE(HxRxValue(2.5) >> target);
}

} // namespace

namespace {

class EmptyFiller : public HxDAI::SchemaFiller
{
public:
  void process() override { setName("TestFiller"); }
};

TEST(SdaiSchemaFiller, NamesItsSchema)
{
  auto filler = std::make_unique<EmptyFiller>();
  // The name is empty until process() runs; constructing the filler does not set it.
  EXPECT_TRUE(filler->name().isEmpty());
  filler->process();
  EXPECT_STREQ(filler->name().c_str(), "TestFiller");
  // Deleting an EmptyFiller through this pointer is defined only if SchemaFiller has a virtual
  // destructor.
  std::unique_ptr<HxDAI::SchemaFiller> base = std::move(filler); // destroyed through the base
}

} // namespace
