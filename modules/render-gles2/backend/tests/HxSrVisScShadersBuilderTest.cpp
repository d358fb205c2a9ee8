#include "shaders/HxSrVisScShadersBuilder.h"
#include "shaders/HxSrVisScRegisters.h"

#include "kit/HxError.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace HxSrVisScOps;

namespace {

const HxSrVisScFragment kFragments[] = {
    {"A", 1}, {"B", 1}, {"[", 1}, {"]", 1}, {"broken", 6}, {"", 0}, {nullptr, 0},
};
enum Fragment
{
  kA,
  kB,
  kOpen,
  kClose,
  kMessage,
  kEmpty
};

// Three values: an integer, a float and a text.
class Values : public HxSrVisScValuesAccess
{
public:
  int valueType(std::uint32_t value) const override { return int(value); }
  std::int32_t valueInt(std::uint32_t) const override { return count; }
  float valueFloat(std::uint32_t) const override { return number; }
  const std::string& valueText(std::uint32_t) const override { return text; }
  std::int32_t count = 2;
  float number = 0.5f;
  std::string text = "7";
};

class Handler : public HxSrVisScErrorHandler
{
public:
  bool emitSbWarning(int code, const char* text) override { return record(text), true; }
  bool emitSbError(int code, const char* text) override { return record(text), false; }
  void record(const char* text) { messages.emplace_back(text); }
  std::vector<std::string> messages;
};

std::int32_t bitsOf(float f)
{
  std::int32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

struct BuildResult
{
  bool completed;
  std::string source;
  Usages usages;
};

BuildResult run(std::vector<Op> ops, unsigned mode = kSourceMode, std::uint64_t options = 0, Values values = Values(),
                Handler* handler = nullptr)
{
  ops.push_back({kOpEnd, 0, 0});
  HxSrVisScShadersBuilder builder(options, values, kFragments, handler);
  BuildResult result;
  result.completed = builder.run(ops.data(), mode, &result.usages, &result.source);
  return result;
}

const std::uint32_t kIntReg = kFirstIntReg;
const std::uint32_t kFloatReg = kFirstFloatReg;
const std::uint32_t kTextReg = kFirstTextReg;

} // namespace

TEST(HxSrVisScShadersBuilder, EmptyStreamBuildsNothingAndMarksNothing)
{
  const BuildResult result = run({});
  EXPECT_TRUE(result.completed);
  EXPECT_EQ(result.source, "");
  EXPECT_EQ(result.usages, Usages{});
}

struct SourceCase
{
  const char* name;
  std::vector<Op> ops;
  std::uint64_t options;
  std::string expected;
};

class BuilderSourceTest : public ::testing::TestWithParam<SourceCase>
{};

TEST_P(BuilderSourceTest, BuildsTheExpectedText)
{
  const SourceCase& c = GetParam();
  const BuildResult result = run(c.ops, kSourceMode, c.options);
  EXPECT_TRUE(result.completed);
  EXPECT_EQ(result.source, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ops, BuilderSourceTest,
    ::testing::Values(
        SourceCase{"IfOptionSkipsWhenClear", {{kOpIfOption, 3, 1}, {kOpEmit, kA, 0}, {kOpEmit, kB, 0}}, 0, "B"},
        SourceCase{"IfOptionRunsWhenSet", {{kOpIfOption, 3, 1}, {kOpEmit, kA, 0}, {kOpEmit, kB, 0}}, 8, "AB"},
        SourceCase{"IfNotOption", {{kOpIfNotOption, 0, 1}, {kOpEmit, kA, 0}}, 1, ""},
        SourceCase{"LoopCountsUp", {{kOpForValue, 0, 1}, {kOpEmitLoop, 0, 0}, {kOpLoopEnd, 0, -1}}, 0, "01"},
        SourceCase{"LoopCountsDown", {{kOpForValueDown, 0, 1}, {kOpEmitLoop, 0, 0}, {kOpLoopEnd, 1, -1}}, 0, "10"},
        SourceCase{"NestedLoopsName Their Depths",
                   {{kOpForValue, 0, 6},
                    {kOpEmit, kOpen, 0},
                    {kOpForValue, 0, 2},
                    {kOpEmitLoop, 0, 0},
                    {kOpEmitLoop, 1, 0},
                    {kOpLoopEnd, 0, -2},
                    {kOpEmit, kClose, 0},
                    {kOpLoopEnd, 0, -6}},
                   0,
                   "[0001][1011]"},
        SourceCase{
            "LoopOverZeroRegisterRunsNoTime", {{kOpForReg, kIntReg, 1}, {kOpEmit, kA, 0}, {kOpLoopEnd, 0, -1}}, 0, ""},
        SourceCase{"LoopOverNegativeCountRunsNoTime",
                   {{kOpRegSet, kIntReg, -3},
                    {kOpForReg, kIntReg, 1},
                    {kOpEmit, kA, 0},
                    {kOpLoopEnd, 0, -1},
                    {kOpForRegDown, kIntReg, 1},
                    {kOpEmit, kB, 0},
                    {kOpLoopEnd, 1, -1}},
                   0,
                   ""},
        SourceCase{"FloatRegisterInFixedNotation",
                   {{kOpRegSet, kFloatReg, bitsOf(1.25f)}, {kOpEmitReg, kFloatReg, 0}},
                   0,
                   "1.25000000"},
        SourceCase{"IntegerRegisterInDecimal", {{kOpRegSet, kIntReg, -42}, {kOpEmitReg, kIntReg, 0}}, 0, "-42"},
        SourceCase{"TextRegisterFromFragmentAndEmpty",
                   {{kOpRegSet, kTextReg, kA},
                    {kOpEmitReg, kTextReg, 0},
                    {kOpRegSet, kTextReg, kEmptyText},
                    {kOpEmitReg, kTextReg, 0}},
                   0,
                   "A"},
        SourceCase{"AppendOperandToTextRegister",
                   {{kOpLoadConst, typeCode(kInt, kEqual), 12},
                    {kOpRegAppend, kTextReg, -1},
                    {kOpRegAppend, kTextReg, kB},
                    {kOpEmitReg, kTextReg, 0}},
                   0,
                   "12B"},
        SourceCase{
            "EmitValuesByType", {{kOpEmitValue, 0, 0}, {kOpEmitValue, 1, 0}, {kOpEmitValue, 2, 0}}, 0, "20.500000007"},
        SourceCase{"IntegerMath",
                   {{kOpRegSet, kIntReg, 3},
                    {kOpLoadConst, typeCode(kInt, kEqual), 4},
                    {kOpRegMath, kIntReg, 11},
                    {kOpEmitReg, kIntReg, 0}},
                   0,
                   "81"},
        SourceCase{"FloatOperandOnIntegerRegisterTruncates",
                   {{kOpRegSet, kIntReg, 7},
                    {kOpLoadConst, typeCode(kFloat, kEqual), bitsOf(0.5f)},
                    {kOpRegMath, kIntReg, 8},
                    {kOpEmitReg, kIntReg, 0}},
                   0,
                   "3"},
        SourceCase{"TextOperandParsedForFloatRegister",
                   {{kOpRegSet, kFloatReg, bitsOf(9.0f)},
                    {kOpLoadValue, 2, typeCode(kText, kEqual)},
                    {kOpRegMath, kFloatReg, 7},
                    {kOpEmitReg, kFloatReg, 0}},
                   0,
                   "2.00000000"},
        SourceCase{"DivisionByZeroGivesZero",
                   {{kOpRegSet, kIntReg, 5},
                    {kOpLoadConst, typeCode(kInt, kEqual), 0},
                    {kOpRegMath, kIntReg, 9},
                    {kOpEmitReg, kIntReg, 0}},
                   0,
                   "0"},
        SourceCase{"RegisterCompare",
                   {{kOpRegSet, kIntReg, 2},
                    {kOpLoadConst, typeCode(kInt, kGreater), 1},
                    {kOpIfRegCmp, kIntReg, 1},
                    {kOpEmit, kA, 0},
                    {kOpIfNotRegCmp, kIntReg, 1},
                    {kOpEmit, kB, 0}},
                   0,
                   "A"},
        SourceCase{"OpcodesAbove32ArePassedOver", {{40, 0, 0}, {kOpEmit, kA, 0}, {99, 1, 1}}, 0, "A"}),
    [](const ::testing::TestParamInfo<SourceCase>& info) {
      std::string name = info.param.name;
      name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
      return name;
    });

TEST(HxSrVisScShadersBuilder, UsageModeWalksLoopBodiesOnceEvenForZeroCounts)
{
  Values values;
  values.count = 0;
  const std::vector<Op> ops = {{kOpForValue, 0, 2}, {kOpUseUniform, 5, 0}, {kOpEmitLoop, 0, 0}, {kOpLoopEnd, 0, -2}};
  const BuildResult source = run(ops, kSourceMode, 0, values);
  EXPECT_EQ(source.source, "");
  EXPECT_EQ(source.usages.uniforms, 0u);
  const BuildResult usage = run(ops, kUsageMode, 0, values);
  EXPECT_TRUE(usage.completed);
  EXPECT_EQ(usage.usages.uniforms, 1u << 5);
  EXPECT_EQ(usage.usages.values, 1u);
  EXPECT_EQ(usage.source, "");
}

TEST(HxSrVisScShadersBuilder, FloatEqualityHasATolerance)
{
  struct Case
  {
    float operand;
    bool equal;
  };
  for (const Case c : {Case{0.001f + 5e-9f, true}, Case{0.001f + 2e-8f, false}, Case{0.001f - 2e-8f, false}}) {
    Values values;
    values.number = 0.001f;
    const BuildResult result =
        run({{kOpLoadConst, typeCode(kFloat, kEqual), bitsOf(c.operand)}, {kOpIfValueCmp, 1, 1}, {kOpEmit, kA, 0}},
            kSourceMode, 0, values);
    EXPECT_EQ(result.source == "A", c.equal) << c.operand;
  }
}

TEST(HxSrVisScShadersBuilder, ErrorsStopTheBuildInBothModesAndWarningsDoNot)
{
  for (unsigned mode : {unsigned(kSourceMode), unsigned(kUsageMode)}) {
    Handler handler;
    const BuildResult result = run({{kOpWarning, kMessage, 1},
                                    {kOpIfOption, 2, 0},
                                    {kOpEmit, kA, 0},
                                    {kOpError, kMessage, 2},
                                    {kOpIfOption, 9, 0}},
                                   mode, 0, Values(), &handler);
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(result.source, "");
    EXPECT_EQ(handler.messages, (std::vector<std::string>{"broken", "broken"}));
    EXPECT_EQ(result.usages.options, 1u << 2) << "marks before the error stay, none after it";
  }
}

TEST(HxSrVisScShadersBuilder, MessagesWithoutAHandlerAreIgnored)
{
  const BuildResult result = run({{kOpError, kMessage, 0}, {kOpEmit, kA, 0}});
  EXPECT_TRUE(result.completed);
  EXPECT_EQ(result.source, "A");
}

// Ops that would jump backwards (a parser's broken definitions) stop the build with an error
// instead of running for ever or off the ops.
TEST(HxSrVisScShadersBuilder, BackwardJumpsOutsideALoopBodyAreRefused)
{
  const std::vector<std::vector<Op>> streams = {
      {{kOpEmit, kA, 0}, {kOpIfOption, 0, -2}},
      {{kOpRegSet, kIntReg, 1}, {kOpIfReg, kIntReg + 1, -1}},
      {{kOpForValue, 0, 0}, {kOpLoopEnd, 0, -1}},                   // back onto the loop op itself
      {{kOpForValue, 0, 1}, {kOpEmit, kA, 0}, {kOpLoopEnd, 0, -5}}, // before the stream
      {{kOpForValue, 0, 1}, {kOpEmit, kA, 0}, {kOpLoopEnd, 0, 1}},  // forward out of the loop
      {{kOpForValue, 0, -1}, {kOpEmit, kA, 0}},
  };
  for (std::size_t i = 0; i < streams.size(); ++i)
    EXPECT_THROW(run(streams[i]), HxError_InvalidIndex) << "stream " << i;
}

// The sparse store reads zero where nothing was written, keeps what was written when it widens,
// and grows only as far as the highest index asks.
TEST(HxSrVisScDynamicRegisters, UntouchedIsZeroAndWideningKeepsTheEntries)
{
  HxSrVisScDynamicRegisters<int, 4> store;
  EXPECT_EQ(store.find(0), nullptr) << "nothing made before the first write";
  EXPECT_EQ(store.reach(), 0u);
  store.at(2) = 7;
  EXPECT_EQ(store.reach(), 4u);
  EXPECT_EQ(*store.find(3), 0);
  store.at(17) = 9; // two wider roots: reach 64
  EXPECT_EQ(store.reach(), 64u);
  EXPECT_EQ(*store.find(2), 7);
  EXPECT_EQ(*store.find(17), 9);
  EXPECT_EQ(store.find(40), nullptr) << "its leaf was never made";
  EXPECT_EQ(store.find(64), nullptr);

  HxSrVisScDynamicRegistersPredefined<int, 4, 4> ints;
  ints.at(3) = 5;
  EXPECT_EQ(ints.dynamicReach(), 0u) << "the first four are inline";
  ints.at(4) = 6;
  EXPECT_EQ(*ints.find(3), 5);
  EXPECT_EQ(*ints.find(4), 6);
}

// Every bank keeps its own registers, all of them zero (texts empty) until written.
TEST(HxSrVisScRegisters, EachBankReadsBackWhatWasWritten)
{
  HxSrVisScRegisters registers;
  const std::uint32_t numbers[] = {0, 63, 64, 239, 240, 255, 256, 259, 260, 383, 384, 511};
  for (std::uint32_t index : numbers)
    EXPECT_EQ(registers.rawNumber(index), 0) << index;
  EXPECT_EQ(registers.text(512), "");
  for (std::uint32_t index : numbers)
    registers.setRawNumber(index, std::int32_t(index) + 2);
  registers.setText(600, "abc");
  registers.textForAppend(600) += "d";
  registers.textForAppend(300) += "lost";
  for (std::uint32_t index : numbers) {
    const bool bit = HxSrVisScRegisters::bankOf(index) <= HxSrVisScRegisters::kFlag;
    EXPECT_EQ(registers.rawNumber(index), bit ? 1 : std::int32_t(index) + 2) << index;
  }
  EXPECT_EQ(registers.rawNumber(65), 0) << "a neighbour bit stays clear";
  EXPECT_EQ(registers.rawNumber(300), 0) << "an append to a number register changes nothing";
  EXPECT_EQ(registers.text(600), "abcd");
  registers.setRawNumber(64, 0);
  EXPECT_EQ(registers.rawNumber(64), 0);
}

TEST(HxSrVisScAccumulator, GrowsInWholeStepsAndKeepsAZeroAfterTheText)
{
  // Appended lengths, then the capacity expected: the smallest step multiple holding the
  // text and its zero byte.
  const struct
  {
    std::size_t length, capacity;
  } cases[] = {{0, 256}, {255, 256}, {1, 512}, {300, 768}, {0, 768}};
  HxSrVisScAccumulator text;
  std::string expected;
  char letter = 'a';
  for (const auto& c : cases) {
    const std::string piece(c.length, letter++);
    text.append(piece);
    expected += piece;
    EXPECT_EQ(text.capacity(), c.capacity) << "after " << expected.size();
    EXPECT_EQ(text.text(), expected);
    EXPECT_EQ(text.data()[text.length()], '\0');
  }
  text.clear();
  EXPECT_STREQ(text.data(), "");
  EXPECT_EQ(text.capacity(), 768u);
  EXPECT_THROW(text.append("x", std::size_t(-1) - 2), HxError);
  bool refused = false;
  try {
    text.append("x", std::size_t(-1) / 2);
  } catch (const HxError& error) {
    refused = error.code() == kOutOfMemory;
  }
  EXPECT_TRUE(refused);
  EXPECT_EQ(text.length(), 0u);
}
