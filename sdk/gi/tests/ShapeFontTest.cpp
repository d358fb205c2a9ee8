// Stroke fonts: the pen programs of characters and the files that hold them.
#include "ShapeFontBytes.h"

#include "gi/HxGiShapeFont.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// One pen program and what drawing it must give. The program lacks its closing 0, which
// shapeFontBytes appends. A null strokes text marks an arc, for which only the number of points
// and the advance are checked.
struct ProgramCase
{
  const char* name;
  std::string program;
  // Every stroke's points as "x,y x,y|x,y ...", then the advance.
  const char* strokes;
  HxGePoint2d advance;
};

std::string describe(const std::vector<std::vector<HxGePoint2d>>& strokes)
{
  std::string text;
  for (const auto& stroke : strokes)
  {
    if (!text.empty())
      text += "|";
    for (size_t i = 0; i < stroke.size(); ++i)
    {
      // Two numbers in %g form, six significant digits each, fit well within 64 characters.
      char point[64];
      // Rounding to thousandths keeps floating-point residue out of the text comparison. A tiny
      // negative coordinate would still print as -0 and not match 0.
      std::snprintf(point, sizeof point, "%s%g,%g", i ? " " : "", std::round(stroke[i].x * 1000) / 1000,
                    std::round(stroke[i].y * 1000) / 1000);
      text += point;
    }
  }
  return text;
}

// Builds the string value by value, so a 0 inside a program is kept where a plain literal would
// end at it. A negative displacement such as -1 becomes the byte 0xFF.
std::string bytes(std::initializer_list<int> values)
{
  std::string s;
  for (int v : values)
    s += char(v);
  return s;
}

// The scale case shows that factors accumulate: after division by 2 a length of 4 draws 2, and
// multiplying by 4 then leaves a net factor of 2, so a length of 1 draws 2.
const ProgramCase kPrograms[] = {
  {"vector codes join into one stroke", bytes({0x44, 0x20}), "0,0 0,4 2,4", {2, 4}},
  {"pen up splits strokes", bytes({0x44, 0x02, 0x20, 0x01, 0x4C}), "0,0 0,4|2,4 2,0", {2, 0}},
  {"scale divides and multiplies lengths", bytes({0x03, 2, 0x44, 0x04, 4, 0x10}), "0,0 0,2 2,2", {2, 2}},
  {"displacements, single and multiple", bytes({0x08, 3, -1, 0x09, 1, 1, -4, 0, 0, 0}), "0,0 3,-1 4,0 0,0", {0, 0}},
  {"push and pop return the pen", bytes({0x05, 0x44, 0x06, 0x02, 0x20}), "0,0 0,4", {2, 0}},
  {"half-circle octant arc ends across its diameter", bytes({0x0A, 2, 0x04}), nullptr, {-4, 0}},
  {"half-circle bulge ends at its displacement", bytes({0x0C, 4, 0, 127}), nullptr, {4, 0}},
  {"vertical-only command is skipped", bytes({0x0E, 0x08, 5, 5, 0x10}), "0,0 1,0", {1, 0}},
  {"subshape draws in place", bytes({0x07, 'B', 0x10}), "0,0 0,3 1,3", {1, 3}},
};

class ShapePrograms : public ::testing::TestWithParam<ProgramCase>
{
};
} // namespace

TEST_P(ShapePrograms, DrawStrokesAndAdvance)
{
  const ProgramCase& c = GetParam();
  // B is in the font of each case so that the subshape case has something to call; its program
  // alone draws 0,0 to 0,3.
  auto font = HxGiShapeFont::fromBytes(shapeFontBytes({{'A', c.program}, {'B', bytes({0x34})}}, 10));
  ASSERT_TRUE(font);
  std::vector<std::vector<HxGePoint2d>> strokes;
  HxGePoint2d advance;
  ASSERT_TRUE(font->drawCharacter('A', strokes, advance));
  if (c.strokes)
    EXPECT_EQ(describe(strokes), c.strokes);
  else
    EXPECT_GT(strokes.at(0).size(), 4u) << "an arc is drawn in several pieces";
  EXPECT_NEAR(advance.x, c.advance.x, 1e-9);
  EXPECT_NEAR(advance.y, c.advance.y, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShapePrograms, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<ProgramCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores here, and
                           // names must be unique in the suite, so two case names must differ in
                           // more than punctuation.
                           std::string name;
                           // The cast matters because isalnum is undefined for negative char
                           // values.
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

TEST(ShapeFontFile, FontHeightComesFromShapeZeroAndBadFilesAreRefused)
{
  const std::string good = shapeFontBytes({{'A', "\x10"}}, 9);
  auto font = HxGiShapeFont::fromBytes(good);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->above(), 9.0);
  EXPECT_TRUE(font->hasShape('A'));
  std::vector<std::vector<HxGePoint2d>> strokes;
  HxGePoint2d advance;
  EXPECT_FALSE(font->drawCharacter('Z', strokes, advance));

  EXPECT_FALSE(HxGiShapeFont::fromBytes("AutoCAD-86 unifont 1.0\r\n\x1a"));
  // The entry of A comes last and takes six bytes: c65, a 0, the program byte and the closing 0.
  // Cutting three leaves c65 while the index still promises six.
  EXPECT_FALSE(HxGiShapeFont::fromBytes(good.substr(0, good.size() - 3))) << "a definition cut short";
  EXPECT_FALSE(HxGiShapeFont::load("/nonexistent/font.shx"));
}

TEST(ShapeFontFile, SubshapesThatCallThemselvesStop)
{
  // The literal is split because A is a hex digit and would otherwise be read as part of the \x07
  // escape.
  auto font = HxGiShapeFont::fromBytes(shapeFontBytes({{'A', std::string("\x10\x07" "A", 3)}}, 10));
  ASSERT_TRUE(font);
  std::vector<std::vector<HxGePoint2d>> strokes;
  HxGePoint2d advance;
  ASSERT_TRUE(font->drawCharacter('A', strokes, advance));
  // Each level of the recursion moves the pen one unit right before calling itself, so the advance
  // shows how deep it went.
  EXPECT_LT(advance.x, 100.0);
}
