#include "TextPattern.h"

#include <gtest/gtest.h>

#include <stdexcept>

using PdfTest::TextPattern;

// The checks read qpdf's dump of a whole file, whose streams hold NULs: a match past one is
// still found, each in turn with its groups, and a replacement keeps every byte around it.
TEST(TextPattern, FindsEveryMatchPastNulsWithItsGroups)
{
  const std::string text = std::string("BT\0\0", 4) + "10.5 2362 m\n20 2362 l\nq\n-3 2362 m\n4.25 2362 l\n";
  const TextPattern run("(-?[0-9.]+) 2362 m\n(-?[0-9.]+) 2362 l\n");
  EXPECT_TRUE(run.foundIn(text));
  const std::vector<std::vector<std::string>> matches = run.matchesIn(text);
  ASSERT_EQ(matches.size(), 2u);
  EXPECT_EQ(matches[0], (std::vector<std::string>{"10.5 2362 m\n20 2362 l\n", "10.5", "20"}));
  EXPECT_EQ(matches[1], (std::vector<std::string>{"-3 2362 m\n4.25 2362 l\n", "-3", "4.25"}));
  EXPECT_FALSE(TextPattern("2363 m").foundIn(text));
  EXPECT_TRUE(TextPattern("[A-Z]{6}[+]Dejavu").foundIn("ABCDEF+Dejavu"));

  const TextPattern guid("[{][0-9A-F]{4}[}]");
  EXPECT_EQ(guid.replacedIn(std::string("a{12AB}\0b{FFFF}{x}", 18), "{G}"), std::string("a{G}\0b{G}{x}", 12));
  EXPECT_EQ(guid.replacedIn("none", "{G}"), "none");
  EXPECT_THROW(TextPattern("(unclosed"), std::invalid_argument);
}
