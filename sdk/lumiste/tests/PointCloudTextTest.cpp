/*
 * Feeds short texts and fixture files to two point-cloud readers and checks the points, packed
 * colours, skipped-line counts and warnings that come back. One reader is told the separator and
 * the column of each value through options, the other takes the bytes alone. Input that yields no
 * point at all must throw, while single bad lines are only counted.
 */
#include "TestFiles.h"

#include "lumiste/import/PointCloudText.h"
#include "lumiste/store/Failure.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace lumiste;

TEST(XyzReader, ColumnsSeparatorAndSkippedLines)
{
  XyzOptions o;
  o.separator = ";";
  o.skipLines = 2; // the comment and the column titles
  // Columns count from 0, so the colour follows x, y and z in columns 0 to 2.
  o.rgb[0] = 3;
  o.rgb[1] = 4;
  o.rgb[2] = 5;
  const PointCloudText r = readXyz(fixtureBytes("colored.xyz"), o);
  ASSERT_EQ(r.cloud.points.size(), 3u);
  // The two leading lines skipped by option are not counted here, only the line that failed to
  // parse.
  EXPECT_EQ(r.skippedLines, 1u); // "bad;line;here"
  EXPECT_TRUE((r.cloud.points[0] == Vec3{1.5, 2.5, 3.5}));
  EXPECT_EQ(r.cloud.colors, (std::vector<std::uint32_t>{0x0000FF, 0xFF8000, 0x1E140A}));
  EXPECT_EQ(r.cloud.type, GeometryType::PointCloud);
}

TEST(XyzReader, ReorderedColumnsAndWhitespace)
{
  XyzOptions o; // blank separator: spaces and tabs
  o.xyz[0] = 2;
  o.xyz[1] = 1;
  o.xyz[2] = 0;
  // The tab and the double space each count as one separator, and the carriage return must not
  // spoil the last number.
  const PointCloudText r = readXyz(textBytes("1 2 3\r\n4\t5  6\n"), o);
  ASSERT_EQ(r.cloud.points.size(), 2u);
  EXPECT_TRUE((r.cloud.points[1] == Vec3{6, 5, 4}));
  EXPECT_TRUE(r.cloud.colors.empty());
  EXPECT_EQ(r.skippedLines, 0u);
}

TEST(XyzReader, DecimalCommasAndTheCLocale)
{
  XyzOptions semicolons;
  semicolons.separator = ";";
  // With a semicolon between columns a comma is a decimal mark: "-2,25" gives -2.25.
  const PointCloudText r = readXyz(textBytes("1,5;-2,25;3\n+4.5;5;6e1\n"), semicolons);
  ASSERT_EQ(r.cloud.points.size(), 2u);
  EXPECT_TRUE((r.cloud.points[0] == Vec3{1.5, -2.25, 3}));
  EXPECT_TRUE((r.cloud.points[1] == Vec3{4.5, 5, 60}));

  XyzOptions commas;
  commas.separator = ",";
  // Here the comma separates, so y is 5 and x is not 1.5.
  EXPECT_EQ(readXyz(textBytes("1,5,2\n"), commas).cloud.points.at(0).y, 5.0);

  // A GUI application may run with a decimal-comma locale; numbers still use points.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
  {
    EXPECT_EQ(readXyz(textBytes("0.5 1.5 2.5\n"), XyzOptions{}).cloud.points.at(0).x, 0.5);
    // The locale belongs to the whole process and would otherwise leak into later tests.
    std::setlocale(LC_NUMERIC, "C");
  }
}

TEST(XyzReader, Failures)
{
  XyzOptions halfColor;
  // Only one of the three colour columns is set, so the options fail although the line holds a
  // good point.
  halfColor.rgb[0] = 3;
  XyzOptions plain;
  struct Case
  {
    std::string text;
    XyzOptions options;
    HxSkResult code;
  };
  const Case cases[] = {
    {"1 2 3\n", halfColor, eHxSkInvalidInput},
    {"", plain, eHxSkEmptyImport},
    {"# only a comment\nx y z\n", plain, eHxSkEmptyImport},
  };
  for (const Case& c : cases)
  {
    try
    {
      readXyz(textBytes(c.text), c.options);
      ADD_FAILURE() << "accepted: " << c.text;
    }
    catch (const Failure& f)
    {
      EXPECT_EQ(f.code(), c.code) << c.text;
    }
  }
}

TEST(PtsReader, BlocksWithAndWithoutColour)
{
  const PointCloudText r = readPts(fixtureBytes("scan.pts"));
  ASSERT_EQ(r.cloud.points.size(), 5u);
  EXPECT_EQ(r.skippedLines, 0u);
  ASSERT_EQ(r.cloud.colors.size(), 5u);
  EXPECT_EQ(r.cloud.colors[0], 0x1E140Au);
  EXPECT_EQ(r.cloud.colors[4], 0xFFFFFFu); // uncoloured points of a coloured cloud are white
  EXPECT_TRUE((r.cloud.points[4] == Vec3{6, 6, 6}));
}

TEST(PtsReader, GarbageIsSkippedOrEmpty)
{
  // The length of 10 keeps the trailing zero bytes, and the split literal stops the E from being
  // read as a hex digit of \x7f.
  const std::string garbage("\x7f""ELF\x02\x01\x01\0\0\0", 10);
  EXPECT_THROW(readPts(textBytes(garbage)), Failure);
  // A coordinate that is not finite costs its whole line, even with further columns behind it.
  const PointCloudText r = readPts(textBytes("1 2 nan\n1 2 3\n4 5 inf 9 9 9\n"));
  EXPECT_EQ(r.cloud.points.size(), 1u);
  EXPECT_EQ(r.skippedLines, 2u);
}

TEST(PtsReader, ShortBlockIsAWarningNotAnError)
{
  const PointCloudText r = readPts(fixtureBytes("short.pts"));
  EXPECT_EQ(r.cloud.points.size(), 2u);
  EXPECT_EQ(r.skippedLines, 0u);
  EXPECT_TRUE(r.cloud.colors.empty());
  EXPECT_EQ(r.warnings("PTS"), "PTS: a header gives 4 points, its block holds 2: 2 points read, 2 missing");
  // A block longer than its header, and a line that holds no point, are named too.
  const PointCloudText longer = readPts(textBytes("1\n0 0 0\n1 1 1\nnot a point\n"));
  EXPECT_EQ(longer.warnings("PTS"),
            "PTS: a header gives 1 point, its block holds 2: all read\nPTS: 1 line without a point skipped");
  EXPECT_EQ(readPts(fixtureBytes("scan.pts")).warnings("PTS"), "");
}
