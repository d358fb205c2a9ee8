// The append and overwrite algorithm family and its value policies.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "MetafileTestUtil.h"
#include "format/SrVisError.h"
#include "insertion/InsAlgo.h"
#include "kit/HxVector.h"

namespace {

using namespace InsAlgoProcs;
using Chars = HxVector<char>;

std::string text(const Chars& v)
{
  return std::string(v.begin(), v.end());
}
// The terminator is left out, so size() equals strlen(s).
Chars chars(const char* s)
{
  Chars v;
  v.insert(v.end(), s, s + std::strlen(s));
  return v;
}

const char kSource[] = "ABCDEFGHIJ";

// Runs the general algorithm with the plain getter and setter on an array that starts as prefix
// and returns prefix and additions together. The low bits of flags name the source topology and
// the mode bits are ORed on top; n counts source vertices, before any conversion.
std::string append(uint32_t entryTopo, uint32_t flags, uint32_t n, const char* prefix = "")
{
  Chars v = chars(prefix);
  doInsAlgo(&v, n, kSource, entryTopo, flags, DoAlgoGetAt_Def(), DoAlgoSet_Def());
  return text(v);
}

TEST(MetafileInsertion, ConvertsStripsLoopsAndFansIntoLists)
{
  struct Row
  {
    uint32_t entry;
    uint32_t source;
    uint32_t n;
    const char* expected;
  };
  // With kSource, a strip of five gives ABC, CBD, CDE; the middle triangle swaps its first two
  // vertices so that the winding stays the same. A fan of five gives ABC, ACD, ADE around A, and a
  // line loop of three adds the closing CA to AB and BC. Sources too short for one primitive add
  // nothing and raise no error.
  const Row rows[] = {
      {2, 10, 5, "ABCCBDCDE"},                          // triangle strip
      {2, 10, 4, "ABCCBD"},    {2, 18, 5, "ABCACDADE"}, // triangle fan
      {1, 9, 4, "ABBCCD"},                              // line strip
      {1, 17, 3, "ABBCCA"},                             // line loop
      {1, 17, 1, "AA"},                                 // a loop of one vertex closes on itself
      {1, 9, 1, ""},           {2, 10, 2, ""},
      {2, 18, 1, ""},          {1, 1, 4, "ABCD"}, // equal topologies copy one for one
      {10, 0, 3, "ABC"},                          // no source topology copies into any entry
  };
  for (const Row& r : rows)
    EXPECT_EQ(append(r.entry, r.source | kValuesGiven, r.n, "xy"), std::string("xy") + r.expected)
        << r.entry << "/" << r.source << "/" << r.n;
}

TEST(MetafileInsertion, RepeatsPatternsAndOnlyLengthensWithoutValues)
{
  // The pattern is one primitive of the entry: two elements for entry 1, three for entry 2, and
  // one when the source topology is 0. The count need not be a multiple of it: seven elements of
  // ABC end with a lone A.
  EXPECT_EQ(append(1, 1 | kRepeatPattern, 5), "ABABA");
  EXPECT_EQ(append(2, 2 | kRepeatPattern, 7), "ABCABCA");
  EXPECT_EQ(append(2, 0 | kRepeatPattern, 3), "AAA");
  EXPECT_EQ(append(2, kValuesGiven | kRepeatPattern, 3), "ABC"); // values win
  Chars v;
  // With neither mode bit set the source is not read, so null is accepted. A strip of six vertices
  // still counts as four triangles, hence 12 elements.
  doInsAlgo(&v, 6, static_cast<const char*>(nullptr), 2, 10, DoAlgoGetAt_Def(), DoAlgoSet_Def());
  EXPECT_EQ(v.size(), 12u); // the converted count, nothing written
}

TEST(MetafileInsertion, RefusesWhatItCannotConvert)
{
  struct Row
  {
    uint32_t entry;
    uint32_t flags;
    uint32_t lengthAfter;
  };
  const Row rows[] = {
      {2, 9 | kValuesGiven, 0},                   // a line strip into triangles
      {1, 10 | kValuesGiven, 0},                  // a triangle strip into lines
      {10, 18 | kValuesGiven, 0},                 // into a strip entry
      {2, 10 | kValuesGiven | kRepeatPattern, 0}, // repeat with a conversion
      {9, 9 | kRepeatPattern, 0},                 // repeat of a strip: refused before growing
  };
  for (const Row& r : rows) {
    Chars v;
    EXPECT_EQ(thrownCode([&] { doInsAlgo(&v, 4, kSource, r.entry, r.flags, DoAlgoGetAt_Def(), DoAlgoSet_Def()); }),
              long(kSrVisInvalidInput));
    EXPECT_EQ(v.size(), r.lengthAfter);
  }
  Chars v;
  EXPECT_EQ(thrownCode([&] { doInsAlgoDef(&v, 4, kSource, 9, 9 | kRepeatPattern); }), long(kSrVisInvalidInput));
  EXPECT_EQ(v.size(), 0u); // the fast path refuses before touching the array
}

TEST(MetafileInsertion, FastPathDeclinesConversionsOnly)
{
  Chars v;
  // A false result is no error: nothing was done and the general algorithm has to take over. The
  // accepted calls below share one array, so their results add up: ABC, then ABCD, then ABAB.
  EXPECT_FALSE(doInsAlgoDef(&v, 4, kSource, 1, 9 | kValuesGiven));
  EXPECT_EQ(v.size(), 0u);
  EXPECT_TRUE(doInsAlgoDef(&v, 3, kSource, 1, 1 | kValuesGiven));
  EXPECT_TRUE(doInsAlgoDef(&v, 4, kSource, 1, 0 | kValuesGiven));
  EXPECT_EQ(text(v), "ABCABCD");
  EXPECT_TRUE(doInsAlgoDef(&v, 4, kSource, 1, 1 | kRepeatPattern));
  EXPECT_EQ(text(v), "ABCABCDABAB");
}

TEST(MetafileInsertion, IndexedGetterAddressesTheSource)
{
  // Positions 0 to 3 read H, D, F and B. The fan is built over positions, (0,1,2) and (0,2,3),
  // which gives HDF and HFB.
  const int32_t ids[] = {7, 3, 5, 1};
  Chars v;
  doInsAlgo(&v, 4, kSource, 2, 18 | kValuesGiven, DoAlgoGetId_Def<int32_t>{ids}, DoAlgoSet_Def());
  EXPECT_EQ(text(v), "HDFHFB");
}

TEST(MetafileInsertion, GrowthFollowsTheGrowLength)
{
  // A negative grow length is a percentage, a positive one a step in elements. Ten pushes fit into
  // the first step of 64.
  HxVector<int> byPercent(0, -200), byStep(0, 64);
  const int one = 1;
  for (int i = 0; i < 10; ++i) {
    byPercent.push_back(one);
    byStep.push_back(one);
  }
  EXPECT_GE(byPercent.physicalLength(), 10u);
  EXPECT_EQ(byStep.physicalLength(), 64u);
  byPercent.resize(100);
  byPercent.resize(101);
  EXPECT_EQ(byPercent.physicalLength(), 300u); // length plus 200 percent
}

std::string overwrite(uint32_t entryTopo, uint32_t flags, uint32_t n, uint32_t start, const int32_t* dstIds = nullptr,
                      const int32_t* srcIds = nullptr)
{
  Chars v = chars("..........");
  doResAlgoBranch<DoAlgoSet_Def>(&v, n, kSource, entryTopo, flags, start, dstIds, srcIds);
  return text(v);
}

TEST(MetafileOverwrite, WritesInPlaceWithConversionsAndLists)
{
  const int32_t dst[] = {3, -1, 3};
  const int32_t src[] = {2, 0};
  struct Row
  {
    std::string got;
    const char* expected;
  };
  // start is added to the destination ids: with start 5 the ids 3, -1, 3 address 8, 4 and 8, so A
  // lands on 8 and C later replaces it. A negative id is accepted while the sum stays inside the
  // array.
  const Row rows[] = {
      {overwrite(2, 10 | kValuesGiven, 4, 1), ".ABCCBD..."},
      {overwrite(2, 18 | kValuesGiven, 5, 0), "ABCACDADE."},
      {overwrite(1, 17 | kValuesGiven, 1, 8), "........AA"},
      {overwrite(1, 1 | kRepeatPattern, 5, 2), "..ABABA..."},
      {overwrite(0, kValuesGiven, 3, 5, dst), "....B...C."}, // the later write stands
      {overwrite(0, kValuesGiven, 2, 0, nullptr, src), "CA........"},
      {overwrite(2, 2, 4, 0), ".........."}, // no mode bit and no conversion: nothing
  };
  for (const Row& r : rows)
    EXPECT_EQ(r.got, r.expected);
}

TEST(MetafileOverwrite, RefusesBadRequestsAndPositionsBeforeWriting)
{
  const int32_t outside[] = {0, 12};
  struct Row
  {
    uint32_t entry;
    uint32_t flags;
    uint32_t n;
    uint32_t start;
    const int32_t* ids;
  };
  const Row rows[] = {
      {2, 10 | kRepeatPattern | kValuesGiven, 4, 0, nullptr},
      {2, 10, 4, 0, nullptr}, // a conversion needs values
      {2, 9 | kValuesGiven, 4, 0, nullptr},
      {9, 9 | kRepeatPattern, 4, 0, nullptr},
      {0, kValuesGiven, 4, 8, nullptr}, // runs past the array
      {0, kValuesGiven, 2, 0, outside},
  };
  for (const Row& r : rows) {
    // thrownCode gives -1 when no HxError came, so this asks for a refusal but not for a
    // particular code.
    EXPECT_NE(thrownCode([&] { overwrite(r.entry, r.flags, r.n, r.start, r.ids); }), -1) << r.flags;
  }
  // Start 9 is itself a valid position, 10 and 11 are not. The untouched dots show that the whole
  // range is checked before the first write.
  Chars v = chars("..........");
  EXPECT_NE(thrownCode([&] {
              doResAlgoDefBranch(&v, 3, kSource, 0, kValuesGiven, 9, nullptr, static_cast<const int32_t*>(nullptr));
            }),
            -1);
  EXPECT_EQ(text(v), "..........");
}

TEST(MetafileValuePolicies, ColourRepresentationsAndAlphaSources)
{
  const HxSrVisColorRGBA src{10, 20, 30, 40};
  struct Row
  {
    uint32_t rep;
    HxSrVisColorRGBA expected;
  };
  // Representations 4 to 7 repeat the component orders of 0 to 3 but take alpha from the last
  // argument, here 200. Value 9 leaves the destination as it was.
  const Row rows[] = {
      {0, {10, 20, 30, 40}},  {1, {30, 20, 10, 40}},  {2, {20, 30, 40, 10}},
      {3, {40, 30, 20, 10}},  {4, {10, 20, 30, 200}}, {5, {30, 20, 10, 200}},
      {6, {20, 30, 40, 200}}, {7, {40, 30, 20, 200}}, {9, {1, 2, 3, 4}},
  };
  for (const Row& r : rows) {
    HxSrVisColorRGBA d{1, 2, 3, 4};
    d.setRep(src, HxSrVisColorRGBA::ColorRep(r.rep), 200);
    EXPECT_EQ(d, r.expected) << r.rep;
  }
  const HxSrVisColorRGBA alphaSource{1, 2, 3, 4};
  const uint8_t alphas[] = {4, 4, 3, 1, 255, 255, 3, 1, 255};
  for (uint32_t rep = 0; rep < 9; ++rep)
    EXPECT_EQ(HxSrVisColorRGBA::alphaOf(alphaSource, HxSrVisColorRGBA::ColorRep(rep)), alphas[rep]);
  // The second source matters when the colour's representation brings no alpha of its own: keepOwn
  // leaves 40 in place, takeAlpha swaps the outer components and reads alpha 1 through kABGR.
  const ColorProcs::DoAlgoSet_Bas2 keepOwn{HxSrVisColorRGBA::kRGBA, HxSrVisColorRGBA::kABGR};
  const ColorProcs::DoAlgoSet_Bas2 takeAlpha{HxSrVisColorRGBA::kBGRX, HxSrVisColorRGBA::kABGR};
  HxSrVisColorRGBA d;
  keepOwn.set(d, {&src, &alphaSource});
  EXPECT_EQ(d, src);
  takeAlpha.set(d, {&src, &alphaSource});
  EXPECT_EQ(d, (HxSrVisColorRGBA{30, 20, 10, 1}));
}

TEST(MetafileValuePolicies, ColourComponentsFromFloatsTruncateAndWrap)
{
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Row
  {
    float value;
    uint8_t expected;
  };
  // The value is scaled by 255, cut to an integer and reduced to eight bits: 0.5 gives 127.5 and
  // so 127, 1.5 gives 382 - 256 = 126, -0.1 gives -25 + 256 = 231. Huge values clamp to 255 or 0
  // instead, and NaN becomes 0.
  const Row rows[] = {{1.0f, 255}, {0.999f, 254}, {0.5f, 127}, {0.1f, 25}, {1.5f, 126},  {-0.1f, 231},
                      {0.0f, 0},   {nan, 0},      {inf, 255},  {-inf, 0},  {1e30f, 255}, {-1e30f, 0}};
  for (const Row& r : rows)
    EXPECT_EQ(HxSrVisColorRGBA::componentFromFloat(r.value), r.expected) << r.value;
  HxSrVisColorRGBA c;
  ColorProcs::DoAlgoSet_Bas_Dbl().set(c, {1.0, 0.999, 0.5, 0.1});
  EXPECT_EQ(c, (HxSrVisColorRGBA{255, 254, 127, 25}));
  FltDataType<4> f;
  ColorProcs::DoAlgoSet_Flt_Bas{}.set(f, HxSrVisColorRGBA{0, 128, 255, 255});
  EXPECT_EQ(f.v[0], 0.0f);
  EXPECT_FLOAT_EQ(f.v[1], 0.50196081f);
  EXPECT_EQ(f.v[2], 1.0f);
}

TEST(MetafileValuePolicies, NormalsIndexesAndCoordinates)
{
  HxGeVector3d n;
  NormalProcs::DoAlgoSet_BasNeg().set(n, {0, 0, 1});
  // Negating 0 gives -0.0, which compares equal to 0.0; the sign bit is what shows that x was
  // negated too.
  EXPECT_TRUE(std::signbit(n.x));
  EXPECT_EQ(n.z, -1.0);
  uint16_t u16 = 0;
  IndexProcs::DoAlgoSet_U16_Bas().set(u16, 70000);
  // Sixteen bits keep 70000 - 65536 = 4464. The increment below wraps to 0 for the same reason,
  // while the 32-bit destination widens first and reaches 65536.
  EXPECT_EQ(u16, 4464);
  IndexProcs::DoAlgoSet_U16Inc{1}.set(u16, uint16_t(65535));
  EXPECT_EQ(u16, 0);
  int32_t i32 = 0;
  IndexProcs::DoAlgoSet_Bas_U16Inc{1}.set(i32, uint16_t(65535));
  EXPECT_EQ(i32, 65536);
  HxSrVisWrTextureCoord t;
  TexCoordProcs::DoAlgoSet_Bas_P3d().set(t, {0.25, 0.75, 9});
  EXPECT_EQ(t.u, 0.25);
  EXPECT_EQ(t.v, 0.75);
}

} // namespace
