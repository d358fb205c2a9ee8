// The font search's wildcard language.
#include <gtest/gtest.h>

#include "fonts/HxWildcardMatch.h"

namespace {

using FontNameResolverHelpers::HxWildcardExprFT;
using FontNameResolverHelpers::hxutWcMatchNoCaseFT;

// Each row pins one rule of the pattern language. An unescaped dot stands for a single character
// that is neither letter nor digit, so "*.ttc" takes "Arial-ttc" while "*`.ttc", with its backtick
// escape, demands a real dot. A leading tilde negates the whole pattern, a tilde inside brackets
// just that set, and a comma separates alternatives.
TEST(WildcardMatch, Patterns)
{
  const struct {
    const wchar_t* pattern;
    const wchar_t* text;
    bool matches;
  } cases[] = {
      {L"*`.ttc", L"Arial.TTC", true},  {L"*`.ttc", L"x.ttc", true},      {L"*`.ttc", L"Arial.ttf", false},
      {L"*`.ttc", L"ttc", false},       {L"*`.ttc", L"Arial-ttc", false}, {L"*.ttc", L"Arial-ttc", true},
      {L"a*bc", L"abc", true},          {L"a*bc", L"abbbc", true},        {L"a*#c", L"ax1c", true},
      {L"a*#c", L"axyc", false},        {L"~a*bc", L"abc", false},        {L"~a*bc", L"xyz", true},
      {L"[a-c]", L"b", true},           {L"[a-c]", L"d", false},          {L"[~a-c]", L"d", true},
      {L"[~a-c]", L"b", false},         {L"[]a]", L"]", true},            {L"[a-]", L"-", true},
      {L"x,y", L"y", true},             {L"x`,y", L"y", false},           {L"x`,y", L"x,y", true},
      {L"*abcdef", L"ef", false},       {L"?@#.", L"aB1-", true},         {L"?@#.", L"aB1x", false},
      {L"***.ttf", L"A-ttf", true},     {L"ARIAL", L"arial", true},
  };
  // The matcher takes the text first and the pattern second, the reverse of the table's columns.
  for (const auto& c : cases)
    EXPECT_EQ(hxutWcMatchNoCaseFT(c.text, c.pattern), c.matches) << c.pattern << " / " << c.text;
}

TEST(WildcardMatch, ReducesStarRunsButKeepsEscapedStars)
{
  HxWildcardExprFT runs(L"a***b", true);
  runs.reducePattern();
  EXPECT_EQ(runs.pattern(), L"a*b");
  // The backtick makes the first star literal and the second is still a wildcard; merging them
  // would leave a pattern matching only "a*b".
  HxWildcardExprFT escaped(L"a`**b", true);
  escaped.reducePattern();
  EXPECT_EQ(escaped.pattern(), L"a`**b");
}

} // namespace
