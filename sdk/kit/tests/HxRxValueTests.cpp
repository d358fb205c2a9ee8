/*
 * Checks how HxRxValue stores, assigns and converts values of different types. Helper types
 * register as value types through the macros or a hand-written Desc, and their hooks record copies
 * and destructions in g_calls or throw on demand. The tests put them into values, then look at the
 * type, the storage address and the block size. The later tests extract with operator>>, which
 * hands over an exact type as it is, converts where the value fits and otherwise leaves the target
 * alone. g_calls and Fragile::armed are shared state, so tests set them right before the step they
 * measure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "kit/HxRxValue.h"

namespace {

// A value of N bytes that counts the hook calls made on values of its type.
struct HookCalls {
  int copyConstruct = 0, copyAssign = 0, destroy = 0;
};
HookCalls g_calls;

// The declared copy members suppress the implicit moves, so a move of a Tracked also counts as a
// copy. Constructions from a fill byte are not counted, which is why destroy can exceed
// copyConstruct.
template <int N>
struct Tracked {
  unsigned char bytes[N] = {};
  Tracked() = default;
  explicit Tracked(unsigned char fill) { std::memset(bytes, fill, N); }
  Tracked(const Tracked& o) { std::memcpy(bytes, o.bytes, N), ++g_calls.copyConstruct; }
  Tracked& operator=(const Tracked& o) { return std::memcpy(bytes, o.bytes, N), ++g_calls.copyAssign, *this; }
  ~Tracked() { ++g_calls.destroy; }
  bool operator==(const Tracked& o) const { return std::memcmp(bytes, o.bytes, N) == 0; }
};

// Plain values of N bytes: no hooks.
template <int N>
struct Plain {
  unsigned char bytes[N];
};

// A large value whose copies fail once armed.
struct Fragile {
  // Shared by all Fragile objects. While it is set, copy construction throws but copy assignment
  // still works, so a test must clear it before it copies normally again.
  static inline bool armed = false;
  unsigned char bytes[40] = {};
  Fragile() = default;
  Fragile(const Fragile& other)
  {
    if (armed)
      throw std::runtime_error("copy failed");
    std::memcpy(bytes, other.bytes, sizeof(bytes));
  }
  Fragile& operator=(const Fragile&) = default;
  ~Fragile() {}
};

// A type whose conversion claims success but writes a value of another type.
struct Liar {
  int x;
};

class LiarType : public HxRxTypedValueType<Liar> {
public:
  LiarType() : HxRxTypedValueType<Liar>(L"Liar") {}
  bool convertTo(const HxRxValueType&, const HxRxValue&, HxRxValue& destination) const override
  {
    // The result is an HxString whatever type was asked for, so the true returned below is not
    // enough: the extraction also has to compare the type of destination before it reads the
    // value.
    destination = HxString(L"not what was asked");
    return true;
  }
};

} // namespace

HX_DECLARE_VALUE_TYPE(, Tracked<24>);
HX_DECLARE_VALUE_TYPE(, Tracked<40>);
HX_DECLARE_VALUE_TYPE(, Tracked<48>);
HX_DECLARE_VALUE_TYPE(, Plain<25>);
HX_DECLARE_VALUE_TYPE(, Liar);
HX_DECLARE_VALUE_TYPE(, Fragile);
HX_DEFINE_VALUE_TYPE(L"Fragile", Fragile)
HX_DEFINE_VALUE_TYPE(L"Tracked24", Tracked<24>)
HX_DEFINE_VALUE_TYPE(L"Tracked40", Tracked<40>)
HX_DEFINE_VALUE_TYPE(L"Tracked48", Tracked<48>)
HX_DEFINE_VALUE_TYPE(L"Plain25", Plain<25>)
const HxRxValueType& HxRxValueType::Desc<Liar>::value()
{
  // One static object gives the type one address for the whole program, and the tests tell types
  // apart by comparing such addresses.
  static const LiarType s_type;
  return s_type;
}

namespace {

// Tells inline storage from a block by address alone: a value is inline when its pointer falls
// inside the bytes of the HxRxValue object itself.
bool isInline(const HxRxValue& v)
{
  const unsigned char* p = static_cast<const unsigned char*>(v.valuePtr());
  const unsigned char* self = reinterpret_cast<const unsigned char*>(&v);
  return p >= self && p < self + sizeof(HxRxValue);
}

TEST(HxRxValueTest, LayoutIsATypePointerAndTwentyFourBytes)
{
  // A 24-byte value fills all the storage after the pointer, so no byte is left for an
  // inline-or-block flag; that choice has to follow from the type.
  EXPECT_EQ(sizeof(HxRxValue), sizeof(void*) + 24);
  HxRxValue empty;
  EXPECT_TRUE(empty.isEmpty());
  EXPECT_EQ(&empty.type(), &HxRxValueType::Desc<void>::value());
  const unsigned char* storage = reinterpret_cast<const unsigned char*>(&empty) + sizeof(void*);
  for (int i = 0; i < 24; ++i)
    EXPECT_EQ(storage[i], 0);
}

TEST(HxRxValueTest, SmallValuesLiveInlineAndLargeOnesInASizedBlock)
{
  HxRxValue small(2.5);
  EXPECT_TRUE(isInline(small));
  EXPECT_EQ(*rxvalue_cast<double>(&small), 2.5);

  HxRxValue exactly(Tracked<24>(7));
  EXPECT_TRUE(isInline(exactly)) << "24 bytes still fit";

  // One byte over the inline limit moves the value to a block, whose recorded size is exactly 25,
  // not rounded up.
  HxRxValue large(Plain<25>{{9}});
  EXPECT_FALSE(isInline(large));
  EXPECT_EQ(HxRxValue::blockSize(large.valuePtr()), 25u);
  EXPECT_EQ(rxvalue_cast<Plain<25> >(&large)->bytes[0], 9);
  EXPECT_EQ(rxvalue_cast<double>(&large), nullptr);

  HxRxValue copy(large);
  EXPECT_NE(copy.valuePtr(), large.valuePtr()) << "blocks are never shared";
  EXPECT_EQ(std::memcmp(copy.valuePtr(), large.valuePtr(), 25), 0);
}

TEST(HxRxValueTest, AssignmentCallsEachHookExactlyAsOften)
{
  struct Case {
    const char* name;
    std::function<HxRxValue()> target;
    std::function<HxRxValue()> source;
    HookCalls expected; // during the assignment only
    size_t blockAfter;  // 0 when inline
  };
  // The expected counts are in the order copyConstruct, copyAssign, destroy. Equal types need one
  // copy assignment into the existing value. A change of type destroys the old value and
  // copy-constructs the new one, and a side without hooks adds nothing: Tracked<24> to double
  // gives {0, 0, 1}, int to Tracked<48> gives {1, 0, 0}.
  const Case cases[] = {
    {"same type with hooks, inline", [] { return HxRxValue(Tracked<24>(1)); }, [] { return HxRxValue(Tracked<24>(2)); }, {0, 1, 0}, 0},
    {"same type with hooks, block", [] { return HxRxValue(Tracked<40>(1)); }, [] { return HxRxValue(Tracked<40>(2)); }, {0, 1, 0}, 40},
    {"hooks to another type", [] { return HxRxValue(Tracked<24>(1)); }, [] { return HxRxValue(3.0); }, {0, 0, 1}, 0},
    {"inline to block", [] { return HxRxValue(Tracked<24>(1)); }, [] { return HxRxValue(Tracked<40>(2)); }, {1, 0, 1}, 40},
    {"block to inline", [] { return HxRxValue(Tracked<40>(1)); }, [] { return HxRxValue(Tracked<24>(2)); }, {1, 0, 1}, 0},
    {"block to a larger block", [] { return HxRxValue(Tracked<40>(1)); }, [] { return HxRxValue(Tracked<48>(2)); }, {1, 0, 1}, 48},
    {"plain to block", [] { return HxRxValue(1); }, [] { return HxRxValue(Tracked<48>(2)); }, {1, 0, 0}, 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HxRxValue target = c.target();
    HxRxValue source = c.source();
    // Building the target and the source already called hooks, so the counts restart here and
    // cover the assignment alone.
    g_calls = HookCalls();
    target = source;
    EXPECT_EQ(g_calls.copyConstruct, c.expected.copyConstruct);
    EXPECT_EQ(g_calls.copyAssign, c.expected.copyAssign);
    EXPECT_EQ(g_calls.destroy, c.expected.destroy);
    EXPECT_EQ(&target.type(), &source.type());
    EXPECT_TRUE(target == source);
    EXPECT_EQ(isInline(target), c.blockAfter == 0);
    if (c.blockAfter) {
      EXPECT_EQ(HxRxValue::blockSize(target.valuePtr()), c.blockAfter);
    }
  }
}

TEST(HxRxValueTest, SelfAssignmentAndEmptyValuesChangeNothing)
{
  HxRxValue v(Tracked<40>(5));
  g_calls = HookCalls();
  HxRxValue& alias = v;
  v = alias;
  EXPECT_EQ(g_calls.copyAssign + g_calls.copyConstruct + g_calls.destroy, 0);

  g_calls = HookCalls();
  {
    HxRxValue typed;
    // The temporary is destroyed without having been counted as a copy. One copy into the value
    // therefore means two destructions, and an extra intermediate copy would mean two and three;
    // the difference stays 1.
    typed = Tracked<24>(3); // one temporary value, destroyed once
    EXPECT_EQ(&typed.type(), &HxRxValueType::Desc<Tracked<24> >::value());
  }
  EXPECT_EQ(g_calls.copyConstruct, g_calls.destroy - 1) << "every copy made is destroyed, with the argument itself";
}

TEST(HxRxValueTest, AFailedCopyLeavesAnEmptyValueAndNoBlock)
{
  HxRxValue source(Fragile{});
  HxRxValue target(Tracked<48>(1));
  Fragile::armed = true;
  // The types differ, so the assignment goes through the throwing copy constructor. The old
  // Tracked<48> is not restored: the target ends up empty, yet can be assigned again once armed is
  // cleared.
  EXPECT_THROW(target = source, std::runtime_error);
  EXPECT_THROW(HxRxValue copy(source), std::runtime_error);
  EXPECT_THROW(HxRxValue direct(Fragile{}), std::runtime_error);
  Fragile::armed = false;
  EXPECT_TRUE(target.isEmpty());
  target = source;
  EXPECT_EQ(&target.type(), &HxRxValueType::Desc<Fragile>::value());
}

TEST(HxRxValueTest, ExtractsExactTypesWithoutConverting)
{
  double nan = std::numeric_limits<double>::quiet_NaN();
  HxRxValue v(nan);
  double out = 0;
  EXPECT_TRUE(v >> out);
  EXPECT_TRUE(std::isnan(out));

  // The byte 0xFF is not valid UTF-8, so it comes back intact only if the exact type is handed
  // over without decoding the text.
  HxRxValue text(HxAnsiString("\xFF"));
  HxAnsiString s("before");
  EXPECT_TRUE(text >> s);
  EXPECT_EQ(s.getLength(), 1);
  EXPECT_EQ(static_cast<unsigned char>(s.c_str()[0]), 0xFF);
}

TEST(HxRxValueTest, ConvertsBetweenKitScalarsWhereTheValueFits)
{
  int i = -1;
  EXPECT_TRUE(HxRxValue(3.0) >> i);
  EXPECT_EQ(i, 3);
  EXPECT_FALSE(HxRxValue(3.5) >> i) << "no silent truncation";
  EXPECT_EQ(i, 3);
  // 1e12 is whole but above the int maximum of 2147483647, so the range is checked as well as the
  // fraction.
  EXPECT_FALSE(HxRxValue(1e12) >> i);

  double d = 0;
  EXPECT_TRUE(HxRxValue(7) >> d);
  EXPECT_EQ(d, 7.0);
  EXPECT_TRUE(HxRxValue(HxString(L"2.25")) >> d);
  EXPECT_EQ(d, 2.25);
  // The whole text has to be a number. hxStrToD would accept the leading 2.25, but here the
  // trailing " m" makes the conversion fail.
  EXPECT_FALSE(HxRxValue(HxString(L"2.25 m")) >> d);

  unsigned char byte = 0;
  EXPECT_FALSE(HxRxValue(-1) >> byte);
  EXPECT_FALSE(HxRxValue(256) >> byte);
  EXPECT_TRUE(HxRxValue(255) >> byte);

  HxString wide;
  EXPECT_TRUE(HxRxValue(42) >> wide);
  EXPECT_EQ(wide, HxString(L"42"));
  EXPECT_TRUE(HxRxValue(true) >> wide);
  EXPECT_EQ(wide, HxString(L"true"));
  EXPECT_TRUE(HxRxValue(HxAnsiString("caf\xC3\xA9")) >> wide);
  EXPECT_EQ(wide, HxString(L"caf\u00E9"));

  HxAnsiString narrow;
  EXPECT_TRUE(HxRxValue(L"\u00E9") >> narrow);
  EXPECT_EQ(narrow, HxAnsiString("\xC3\xA9"));

  bool flag = false;
  EXPECT_TRUE(HxRxValue(HxString(L"true")) >> flag);
  EXPECT_TRUE(flag);
}

TEST(HxRxValueTest, EightBitTextIsHeldAsThePointerAndConvertsByCopying)
{
  const char name[] = "Wall \xC3\xA9";
  HxRxValue v(name);
  EXPECT_EQ(&v.type(), &HxRxValueType::Desc<const char*>::value());
  // This compares addresses, not text. The value refers to the caller's array, which therefore has
  // to outlive it.
  EXPECT_EQ(*rxvalue_cast<const char*>(&v), name) << "no copy is made";
  HxAnsiString narrow;
  EXPECT_TRUE(v >> narrow);
  EXPECT_EQ(narrow, HxAnsiString(name));
  HxString wide;
  EXPECT_TRUE(v >> wide);
  EXPECT_EQ(wide, HxString(L"Wall \u00E9"));
  char buffer[] = "mutable";
  HxRxValue fromBuffer(buffer);
  EXPECT_EQ(*rxvalue_cast<const char*>(&fromBuffer), buffer);
  double d = 1;
  EXPECT_TRUE(HxRxValue("0.5") >> d);
  EXPECT_EQ(d, 0.5);
}

TEST(HxRxValueTest, FailedExtractionLeavesTheTargetUntouched)
{
  HxArray<int> target{1, 2};
  EXPECT_FALSE(HxRxValue() >> target);
  EXPECT_FALSE(HxRxValue(4.0) >> target);
  double d = 9;
  EXPECT_FALSE(HxRxValue(Liar{1}) >> d) << "a conversion that answers with the wrong type fails";
  EXPECT_EQ(d, 9);
  // The extra parentheses keep the preprocessor from splitting the braced list at its comma.
  EXPECT_EQ(target, (HxArray<int>{1, 2}));
}

TEST(HxRxValueTest, ArraysAreSharedNotCopied)
{
  HxArray<double> items{1.0, 2.0, 3.0};
  HxRxValue v(items);
  EXPECT_TRUE(isInline(v));
  // The value holds a handle inline and shares the item buffer: items and v make 2 references, out
  // makes 3, and emptying v brings the count back to 2.
  EXPECT_EQ(items.bufferRefs(), 2);
  HxArray<double> out;
  EXPECT_TRUE(v >> out);
  EXPECT_EQ(out.getPtr(), items.getPtr());
  EXPECT_EQ(items.bufferRefs(), 3);
  v = HxRxValue();
  EXPECT_EQ(items.bufferRefs(), 2);
}

} // namespace
