#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sdai/HxSpfReadHelper.h"
#include "sdai/HxSpfTokenizer.h"

namespace {

using HxDAI::HxSpfReadHelper;
using HxDAI::HxSpfToken;
using HxDAI::HxSpfTokenizer;
using HxDAI::HxSpfTokenList;

// The tokens of a record's parameters as the reader hands them to the helper.
HxSpfTokenList tokensOf(const std::string& parameters)
{
  HxSpfTokenizer tokenizer(parameters);
  std::vector<HxSpfToken> tokens;
  for (HxSpfToken token = tokenizer.next(); token.kind != HxSpfToken::kEnd; token = tokenizer.next())
    tokens.push_back(token);
  return HxSpfTokenList(std::move(tokens));
}

TEST(SdaiSpfReadHelper, TakesEachTokenOnceAndStopsAtTheRecordsEnd)
{
  const HxSpfTokenList tokens = tokensOf("#1,\n'a',\n2.5");
  HxSpfReadHelper helper;
  helper.reset(&tokens);
  for (const HxSpfToken& expected : tokens) {
    ASSERT_FALSE(helper.atEnd());
    EXPECT_EQ(helper.peek().kind, expected.kind);
    EXPECT_EQ(helper.take().kind, expected.kind);
  }
  EXPECT_TRUE(helper.atEnd());
  EXPECT_EQ(helper.position(), tokens.size());
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(helper.take().kind, HxSpfToken::kEnd);
  EXPECT_EQ(helper.position(), tokens.size());
}

// A record moved into a list of failed ones leaves its token list behind to be
// filled again: what is left must read as empty, whichever way it was moved.
TEST(SdaiSpfTokenList, AListMovedFromHoldsNoTokens)
{
  HxSpfTokenList constructedFrom = tokensOf("#1,#2");
  const HxSpfTokenList constructed(std::move(constructedFrom));
  HxSpfTokenList assignedFrom = tokensOf("'a',3");
  HxSpfTokenList assigned = tokensOf("1");
  assigned = std::move(assignedFrom);
  EXPECT_EQ(constructed.size(), 3u);
  EXPECT_EQ(assigned.size(), 3u);
  for (HxSpfTokenList* left : {&constructedFrom, &assignedFrom}) {
    EXPECT_TRUE(left->empty());
    EXPECT_EQ(left->begin(), left->end());
    HxSpfReadHelper helper;
    helper.reset(left);
    EXPECT_TRUE(helper.atEnd());
    EXPECT_EQ(helper.take().kind, HxSpfToken::kEnd);
  }
}

// A record's tokens as the reader splits it, into the list given.
HxDAI::HxSpfToken::Kind splitInto(HxSpfTokenList& tokens, const std::string& text)
{
  HxSpfTokenizer tokenizer(text);
  tokenizer.seek(1, 1); // just inside the '('
  tokens.clear();
  std::size_t count = 0;
  int depth = 1;
  std::size_t enumerations = 0;
  std::size_t references = 0;
  std::vector<std::string> warnings;
  const HxSpfToken::Kind stop = tokenizer.nextParameters(tokens, count, depth, enumerations, references, warnings);
  tokens.setCount(count);
  return stop;
}

// A record of 300,000 values grows its list past the slots the heap gives into pages of their
// own, keeping every token; a short record after it reads as itself, and a copy of a list holds
// its own texts, decoded ones among them, after the list it was copied from is gone.
TEST(SdaiSpfTokenList, GrowsWithoutLosingATokenAndCopiesHoldTheirTexts)
{
  std::string huge = "(";
  for (int i = 0; i < 300000; ++i)
    huge += (i ? "," : "") + std::to_string(i);
  huge += ");";
  HxSpfTokenList tokens;
  ASSERT_EQ(splitInto(tokens, huge), HxSpfToken::kClose);
  ASSERT_EQ(tokens.size(), 599999u);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    ASSERT_EQ(tokens[i].kind, i % 2 ? HxSpfToken::kComma : HxSpfToken::kInteger) << i;
    if (i % 2 == 0) {
      ASSERT_EQ(tokens[i].integer(), std::int64_t(i / 2)) << i;
    }
  }
  ASSERT_EQ(splitInto(tokens, "('it''s',.ab.,#3);"), HxSpfToken::kClose);
  ASSERT_EQ(tokens.size(), 5u);
  std::unique_ptr<HxSpfTokenList> copy;
  {
    const HxSpfTokenList original(tokens);
    tokens.clear();
    copy = std::make_unique<HxSpfTokenList>(original);
  }
  EXPECT_EQ((*copy)[0].text(), "it's");
  EXPECT_EQ((*copy)[2].text(), "AB");
  EXPECT_EQ((*copy)[4].label(), 3u);
}

TEST(SdaiSpfReadHelper, RewindsWithinTheRecordOnly)
{
  const HxSpfTokenList tokens = tokensOf("#1,#2,#3");
  HxSpfReadHelper helper;
  helper.reset(&tokens);
  helper.take();
  helper.take();
  const std::size_t mark = helper.position();
  EXPECT_EQ(helper.take().label(), 2u);
  helper.setPosition(tokens.size() + 1); // past the end: ignored
  EXPECT_EQ(helper.position(), mark + 1);
  helper.setPosition(mark);
  EXPECT_EQ(helper.take().label(), 2u);
  helper.setPosition(tokens.size());
  EXPECT_TRUE(helper.atEnd());
}

TEST(SdaiSpfReadHelper, WithoutARecordEverythingIsAtItsEnd)
{
  const HxSpfTokenList none;
  for (const HxSpfTokenList* tokens : {static_cast<const HxSpfTokenList*>(nullptr), &none}) {
    HxSpfReadHelper helper;
    helper.reset(tokens);
    EXPECT_TRUE(helper.atEnd());
    EXPECT_EQ(helper.take().kind, HxSpfToken::kEnd);
    EXPECT_EQ(helper.itemsAhead(), 0u);
    // A parameter missing at a record's end is unset; with no record there is none.
    EXPECT_EQ(helper.skipUntilRet('$'), tokens != nullptr);
    EXPECT_FALSE(helper.skipUntilRet(')'));
  }
}

TEST(SdaiSpfReadHelper, PassesOnlyTheCharacterAsked)
{
  struct Case
  {
    const char* parameters;
    char wanted;
    bool passed;
  };
  const Case cases[] = {
      {"$,1", '$', true},  {"*,1", '*', true}, {"),1", ')', true},  {"(1)", '(', true}, {",1", ',', true},
      {"1,$", '$', false}, {"$", ')', false},  {"'$'", '$', false}, {"$", 'x', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameters);
    const HxSpfTokenList tokens = tokensOf(c.parameters);
    HxSpfReadHelper helper;
    helper.reset(&tokens);
    EXPECT_EQ(helper.skipUntilRet(c.wanted), c.passed);
    EXPECT_EQ(helper.position(), c.passed ? 1u : 0u);
  }
}

TEST(SdaiSpfReadHelper, CountsTheItemsUpToTheAggregatesClose)
{
  struct Case
  {
    const char* afterOpen; // what follows an aggregate's '('
    std::size_t items;
  };
  const Case cases[] = {
      {"1,2,3),4", 3},
      {"),4", 0},
      {"#1)", 1},
      {"(1,2),(3,4,5)),(6)", 2},
      {"'a,b',IFCLABEL('c,d'))", 2},
      {"1,2,(3,4),5),6", 4},
      {"1,IFCLABEL('c'),2)", 3},
      {"1,2", 2}, // a record cut short: counted to its end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.afterOpen);
    const HxSpfTokenList tokens = tokensOf(c.afterOpen);
    HxSpfReadHelper helper;
    helper.reset(&tokens);
    EXPECT_EQ(helper.itemsAhead(), c.items);
    EXPECT_EQ(helper.position(), 0u);
  }
}

} // namespace
