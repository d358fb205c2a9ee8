/*
 * Checks the tokenizer and the record scanner for SPF text at three levels: single tokens, the
 * parameter list of one record, and sample files with unusual records. Reading one by one with
 * next() is the reference: it is checked against a table of cases, and the calls that walk or
 * split a whole parameter list must then agree with it. The table's inputs also reach those list
 * tests through parameterBodies, so a case added there is tried in them too. The file tests scan
 * header and data through ScannedFile and look up single records by label.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kit/HxNumberText.h"
#include "sdai/HxSpfRecordScanner.h"
#include "sdai/HxSpfTokenizer.h"

namespace {

using HxDAI::HxSpfToken;
using HxDAI::HxSpfTokenizer;

// One input and the token it must give. A null text leaves the text unchecked, while "" demands
// that the token has none, as the small reals do. For a reference, number holds the label.
struct TokenCase
{
  const char* name;
  const char* input;
  HxSpfToken::Kind kind;
  const char* text; // decoded text, or nullptr when not checked
  double number;    // integer or real value when the kind has one
  bool warns;
};

// The TEST cases below that use the same suite name take no parameter; GoogleTest lists the
// table's cases apart from them, under the prefix "Cases/".
class SdaiSpfTokens : public ::testing::TestWithParam<TokenCase>
{};

TEST_P(SdaiSpfTokens, DecodesOneToken)
{
  const TokenCase& c = GetParam();
  const std::string input = c.input;
  HxSpfTokenizer tokenizer(input);
  const HxSpfToken token = tokenizer.next();
  EXPECT_EQ(token.kind, c.kind) << c.input;
  if (c.text) {
    EXPECT_EQ(token.text(), c.text);
  }
  if (c.kind == HxSpfToken::kInteger) {
    // Both sides are compared as doubles, so values beyond 2^53 are rounded alike:
    // 9223372036854775807 becomes 9223372036854775808 on either side.
    EXPECT_EQ(static_cast<double>(token.integer()), c.number);
  }
  // NaN never equals itself, so a case that expects it, such as 1.E400, needs a check of its own.
  if (c.kind == HxSpfToken::kReal && std::isnan(c.number)) {
    EXPECT_TRUE(std::isnan(token.real())) << token.real();
  } else if (c.kind == HxSpfToken::kReal) {
    EXPECT_EQ(token.real(), c.number);
  }
  if (c.kind == HxSpfToken::kReference) {
    EXPECT_EQ(static_cast<double>(token.label()), c.number);
  }
  EXPECT_EQ(!tokenizer.warning().empty(), c.warns) << tokenizer.warning();
  // Nothing is left behind a complete token but the end.
  if (c.kind != HxSpfToken::kError) {
    // This next() has to come after the checks on the token, whose text lasts only until the
    // following call.
    EXPECT_EQ(tokenizer.next().kind, HxSpfToken::kEnd);
  }
}

// Expected texts are UTF-8. In HighHalf the escape adds 0x80 to the byte behind it: 'D' is 0x44,
// so the character is 0xC4, written C3 84. The chosen code page decides what that sum means and
// holds until the next page escape: in PageChangesMidString '!' gives 0xA1, which is C4 84 on page
// B and C2 A1 on page A. In Utf16Surrogates the units D83D and DE00 join to 1F600, the same
// character that Ucs4 writes directly.
const TokenCase kTokenCases[] = {
    {"PlainString", "'abc'", HxSpfToken::kString, "abc", 0, false},
    {"DoubledQuote", "'it''s'", HxSpfToken::kString, "it's", 0, false},
    {"Backslash", "'a\\\\b'", HxSpfToken::kString, "a\\b", 0, false},
    {"Latin1Byte", "'\\X\\E0'", HxSpfToken::kString, "\xC3\xA0", 0, false},
    {"Utf16", "'\\X2\\00E000E9\\X0\\'", HxSpfToken::kString, "\xC3\xA0\xC3\xA9", 0, false},
    {"Utf16Surrogates", "'\\X2\\D83DDE00\\X0\\'", HxSpfToken::kString, "\xF0\x9F\x98\x80", 0, false},
    {"Ucs4", "'\\X4\\0001F600\\X0\\'", HxSpfToken::kString, "\xF0\x9F\x98\x80", 0, false},
    {"EmptyWide", "'a\\X2\\\\X0\\b'", HxSpfToken::kString, "ab", 0, false},
    {"HighHalf", "'\\S\\D'", HxSpfToken::kString, "\xC3\x84", 0, false},
    {"HighHalfOfQuote", "'x\\S\\''", HxSpfToken::kString, "x\xC2\xA7", 0, false},
    {"CodePageAlone", "'\\PA\\x'", HxSpfToken::kString, "x", 0, false},
    {"CyrillicPage", "'\\PE\\\\S\\P\\S\\a'", HxSpfToken::kString, "\xD0\xB0\xD1\x81", 0, false},
    {"PageChangesMidString", "'\\S\\D\\PB\\\\S\\!\\PA\\\\S\\!'", HxSpfToken::kString, "\xC3\x84\xC4\x84\xC2\xA1", 0,
     false},
    {"PageWithoutTheCharacter", "'\\PC\\\\S\\%'", HxSpfToken::kString, "\xEF\xBF\xBD", 0, true},
    {"LineBreakDropped", "'ab\r\ncd'", HxSpfToken::kString, "abcd", 0, false},
    {"OddWideDigits", "'\\X2\\00E\\X0\\'", HxSpfToken::kString, nullptr, 0, true},
    {"LoneBackslash", "'a\\b'", HxSpfToken::kString, "a\\b", 0, true},
    {"UnterminatedString", "'abc", HxSpfToken::kError, nullptr, 0, false},
    {"Integer", "-42", HxSpfToken::kInteger, nullptr, -42, false},
    {"IntegerWithPlus", "+7", HxSpfToken::kInteger, nullptr, 7, false},
    {"IntegerOfEighteenDigits", "-999999999999999999", HxSpfToken::kInteger, nullptr, -999999999999999999.0, false},
    {"LargestInteger", "9223372036854775807", HxSpfToken::kInteger, nullptr, 9223372036854775807.0, false},
    {"RealPlain", "1.5", HxSpfToken::kReal, nullptr, 1.5, false},
    {"RealNoFraction", "2.", HxSpfToken::kReal, nullptr, 2.0, false},
    {"RealExponent", "1.E-005", HxSpfToken::kReal, nullptr, 1e-5, false},
    {"RealLowerExponent", "4.440892099e-013", HxSpfToken::kReal, nullptr, 4.440892099e-13, false},
    {"RealSigned", "+3.25E2", HxSpfToken::kReal, nullptr, 325.0, false},
    {"RealSubnormal", "4.9E-324", HxSpfToken::kReal, "", 4.9E-324, false},
    {"RealUnderflowsToZero", "-1.E-400", HxSpfToken::kReal, "", 0, false},
    {"RealOverflows", "1.E400", HxSpfToken::kReal, "1.E400", std::nan(""), false},
    {"IntegerTooLarge", "99999999999999999999", HxSpfToken::kError, nullptr, 0, false},
    {"Enumeration", ".NOTDEFINED.", HxSpfToken::kEnumeration, "NOTDEFINED", 0, false},
    {"BadEnumeration", ".ABC", HxSpfToken::kError, nullptr, 0, false},
    {"Binary", "\"0FF\"", HxSpfToken::kBinary, "0FF", 0, false},
    {"BadBinary", "\"7Z\"", HxSpfToken::kError, nullptr, 0, false},
    {"Reference", "#12", HxSpfToken::kReference, nullptr, 12, false},
    {"ReferenceAbove2To31", "#92147483647", HxSpfToken::kReference, nullptr, 92147483647.0, false},
    {"ReferenceZero", "#0", HxSpfToken::kError, nullptr, 0, false},
    {"LargestReference", "#18446744073709551615", HxSpfToken::kReference, nullptr, 18446744073709551615.0, false},
    {"ReferenceTooLarge", "#18446744073709551617", HxSpfToken::kError, nullptr, 0, false},
    {"ReferenceWithLeadingZeros", "#0000000000000000000000042", HxSpfToken::kReference, nullptr, 42, false},
    {"Keyword", "IFCLABEL", HxSpfToken::kKeyword, "IFCLABEL", 0, false},
    {"LowerCaseKeyword", "IfcLabel_2-x", HxSpfToken::kKeyword, "IFCLABEL_2-X", 0, false},
    {"UserKeyword", "!my_Type", HxSpfToken::kKeyword, "!MY_TYPE", 0, false},
    {"LowerCaseEnumeration", ".NotDefined_1.", HxSpfToken::kEnumeration, "NOTDEFINED_1", 0, false},
    {"BadLowerCaseEnumeration", ".abc", HxSpfToken::kError, "malformed enumeration .abc", 0, false},
    {"Dollar", "$", HxSpfToken::kDollar, nullptr, 0, false},
    {"Star", "*", HxSpfToken::kStar, nullptr, 0, false},
    {"CommentSkipped", "/* note */ #3", HxSpfToken::kReference, nullptr, 3, false},
    {"ByteOrderMark", "\xEF\xBB\xBF#4", HxSpfToken::kReference, nullptr, 4, false},
    {"UnterminatedComment", "/* note", HxSpfToken::kError, nullptr, 0, false},
};

// The name field becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SdaiSpfTokens, ::testing::ValuesIn(kTokenCases),
                         [](const ::testing::TestParamInfo<TokenCase>& info) { return info.param.name; });

// The first error that splitting a record's parameters meets, in next()'s
// words; empty when there is none.
std::string firstTokenError(const std::string& text)
{
  HxSpfTokenizer tokenizer(text);
  tokenizer.seek(1, 1); // just inside the '('
  // The loop ends at the first semicolon token, whatever parentheses are open; a ';' inside a
  // string is part of that string's token and does not count. Text that runs out first gives "the
  // end", a marker of this function and not a message from next().
  for (HxSpfToken token = tokenizer.next(); token.kind != HxSpfToken::kSemicolon; token = tokenizer.next()) {
    if (token.kind == HxSpfToken::kError)
      return std::string(token.text());
    if (token.kind == HxSpfToken::kEnd)
      return "the end";
  }
  return std::string();
}

// Parameter lists that tokens of every kind, and every fault next() finds,
// stand in: each token case alone, then runs of tokens.
std::vector<std::string> parameterBodies()
{
  std::vector<std::string> bodies;
  // Each input is later wrapped in '(' and ");". An unterminated string or comment swallows that
  // closing part as well, which is how the tests reach a record without an end.
  for (const TokenCase& c : kTokenCases)
    bodies.push_back(c.input);
  // Several runs sit on the edges of the number ranges: -9223372036854775808 is the smallest
  // 64-bit integer and 9223372036854775808 is one above the largest, while #18446744073709551616
  // is one above the largest label. Others place a fault behind good tokens, such as "#1,@,#2", or
  // run tokens together without a comma, such as "1.5.3".
  const char* const runs[] = {
      "1.5.3",
      "#1,@,#2",
      "-.",
      "+",
      "-,",
      "ABC.D",
      "/ 3",
      "'a',.B.C.",
      "\"1\r\nF\"",
      "\"\"",
      "1.E,12E+",
      "12e-",
      "!X-1,A_b.c.",
      ".a_1.",
      "-9223372036854775808",
      "9223372036854775808",
      "123456789012345678",
      "#99999999999999999999999",
      "IFCX(.T.,#0)",
      "(1,(2,$),*)",
      "'it''s',\"3\"",
      "'\\S\\'',@",
      "A,\x01",
      ". A.",
      "#,1",
      "#01,#123456789012345678,#1234567890123456789,#18446744073709551616",
      "..,.A..",
      "-123456789012345678,1234567890123456789,-12345678901234567890",
      "1.5E3,-0.25,7.,-.5E-2",
  };
  bodies.insert(bodies.end(), std::begin(runs), std::end(runs));
  return bodies;
}

// Locating a record walks over its parameters without making tokens; it must
// still find the first token that next() cannot read, with next()'s words,
// as the record's fields are then split only once.
TEST(SdaiSpfTokens, LocatingARecordFindsTheFirstTokenThatCannotBeRead)
{
  for (const std::string& body : parameterBodies()) {
    const std::string text = "(" + body + ");";
    const std::string expected = firstTokenError(text);
    HxSpfTokenizer walk(text);
    walk.seek(1, 1);
    std::string error;
    std::string malformed;
    // False means that the end of the record was not found. The only fault allowed to cause that
    // is an unterminated token, so next()'s message must begin with that word; rfind with position
    // 0 tests just the beginning.
    if (!walk.skipParameters(error, malformed)) {
      EXPECT_EQ(expected.rfind("unterminated", 0), 0u) << body << ": " << error;
      continue;
    }
    EXPECT_EQ(malformed, expected) << body;
    // The walk must end behind the ';' even when it met a malformed token: such a token is noted
    // in malformed but does not stop the search for the record's end.
    EXPECT_EQ(walk.offset(), text.size()) << body;
  }
}

// Reading a record's parameters in one call gives the tokens, warnings and
// stop that next() gives one by one, into tokens reused from record to record
// (a longer text before must not show through).
TEST(SdaiSpfTokens, ReadingAllParametersGivesWhatNextGivesOneByOne)
{
  std::vector<std::string> bodies = parameterBodies();
  // The order matters, because the token list is reused. Token 10 of the first record is the long
  // string, and token 10 of the second is a '(' that must show no text. Reordering or shortening
  // these records could take that check away.
  const char* const records[] = {
      "#12,(#1,#2,#3),'a long string of forty characters or so',$,*,.T.,IFCLABEL('x'),1.5,-3,2.E-3",
      "'',(0.,1.,-2.5E+10),(#7),.NOTDEFINED.,'it''s',$",
      "'ab\ncd',\n  #5 , /* note */ 7,'line\r\nbreak',(\n(1,2),\n(3,4)\n)",
      "'\\X2\\00E9\\X0\\','a\\b',IFCTEXT('\\S\\D'),$",
      "1.23456789012345678,4.9E-324,1.E400,123456789012345678,'tail'",
  };
  bodies.insert(bodies.end(), std::begin(records), std::end(records));
  // A token's value bits; those with a text have none but where it points.
  auto valueBits = [](const HxSpfToken& token) {
    std::uint64_t bits = 0;
    // A token with text yields 0 here, so its text alone is compared. For the others the value is
    // taken through integer() whatever the kind, so that it is compared as bits and not as a
    // number.
    if (token.text().empty()) {
      const std::int64_t value = token.integer();
      std::memcpy(&bits, &value, sizeof bits);
    }
    return bits;
  };
  struct Seen
  {
    HxSpfToken token;
    std::string text; // a token made alone keeps its text until the next
  };
  HxDAI::HxSpfTokenList tokens;
  for (const std::string& body : bodies) {
    const std::string text = "(" + body + ");";
    HxSpfTokenizer one(text);
    one.seek(1, 1);
    std::vector<Seen> expected;
    std::vector<std::string> expectedWarnings;
    HxSpfToken::Kind expectedStop = HxSpfToken::kEnd;
    // Depth starts at 1 because seek has already passed the record's own '('. For "(1,2),(3,4)" it
    // goes 2, 1, 2, 1, and only the record's ')' brings it to 0.
    for (int depth = 1;;) {
      const HxSpfToken token = one.next();
      expected.push_back({token, std::string(token.text())});
      if (!one.warning().empty())
        expectedWarnings.push_back(one.warning());
      const HxSpfToken::Kind kind = token.kind;
      depth += kind == HxSpfToken::kOpen ? 1 : kind == HxSpfToken::kClose ? -1 : 0;
      // A ')' that closes an inner list goes on; the other three kinds stop at any depth. The
      // token that stops is already in expected, as its last entry.
      if (kind == HxSpfToken::kEnd || kind == HxSpfToken::kError || kind == HxSpfToken::kSemicolon ||
          (kind == HxSpfToken::kClose && depth == 0)) {
        expectedStop = kind;
        break;
      }
    }
    HxSpfTokenizer all(text);
    all.seek(1, 1);
    std::size_t count = 0;
    int depth = 1;
    std::size_t enumerations = 0;
    std::size_t references = 0;
    std::vector<std::string> warnings;
    const HxSpfToken::Kind stop = all.nextParameters(tokens, count, depth, enumerations, references, warnings);
    EXPECT_EQ(stop, expectedStop) << body;
    // The count leaves out the token that stopped the call, yet the list still holds it at index
    // count. Hence the one added here and the <= in the loop below. The assertion must come first,
    // as it keeps the loop within expected.
    ASSERT_EQ(count + 1, expected.size()) << body;
    for (std::size_t i = 0; i <= count; ++i) {
      EXPECT_EQ(tokens[i].kind, expected[i].token.kind) << body << " token " << i;
      EXPECT_EQ(tokens[i].text(), expected[i].text) << body << " token " << i;
      EXPECT_EQ(valueBits(tokens[i]), valueBits(expected[i].token)) << body << " token " << i;
    }
    std::size_t expectedEnumerations = 0;
    std::size_t expectedReferences = 0;
    for (std::size_t i = 0; i < count; ++i) {
      expectedEnumerations += expected[i].token.kind == HxSpfToken::kEnumeration;
      expectedReferences += expected[i].token.kind == HxSpfToken::kReference;
    }
    EXPECT_EQ(enumerations, expectedEnumerations) << body;
    EXPECT_EQ(references, expectedReferences) << body;
    EXPECT_EQ(warnings, expectedWarnings) << body;
    // Both ways must leave the tokenizer at the same place, just behind the token that stopped
    // them, so that reading can go on from there.
    EXPECT_EQ(all.offset(), one.offset()) << body;
    EXPECT_EQ(all.line(), one.line()) << body;
  }
}

// A reader reuses one token for every next(): whatever the token held before
// must not show through, and each token keeps the line it starts on, past
// comments and line breaks.
TEST(SdaiSpfTokens, ReusedTokenTakesEachTokenWholeWithItsLine)
{
  const std::string text = "'a long string of forty characters or so'\n/* two\nlines */ IFCPOLYLINE(#12,\n"
                           "3.5,.t.,$,-7,'',\"1F\") ;";
  struct Expected
  {
    HxSpfToken::Kind kind;
    int line;
    const char* text;
  };
  const Expected expected[] = {
      {HxSpfToken::kString, 1, "a long string of forty characters or so"},
      {HxSpfToken::kKeyword, 3, "IFCPOLYLINE"},
      {HxSpfToken::kOpen, 3, ""},
      {HxSpfToken::kReference, 3, ""},
      {HxSpfToken::kComma, 3, ""},
      {HxSpfToken::kReal, 4, ""},
      {HxSpfToken::kComma, 4, ""},
      {HxSpfToken::kEnumeration, 4, "T"},
      {HxSpfToken::kComma, 4, ""},
      {HxSpfToken::kDollar, 4, ""},
      {HxSpfToken::kComma, 4, ""},
      {HxSpfToken::kInteger, 4, ""},
      {HxSpfToken::kComma, 4, ""},
      {HxSpfToken::kString, 4, ""},
      {HxSpfToken::kComma, 4, ""},
      {HxSpfToken::kBinary, 4, "1F"},
      {HxSpfToken::kClose, 4, ""},
      {HxSpfToken::kSemicolon, 4, ""},
      {HxSpfToken::kEnd, 4, ""},
  };
  HxSpfTokenizer tokenizer(text);
  // Declared outside the loop on purpose: a fresh token for each step would have nothing left over
  // to show through.
  HxSpfToken token;
  for (const Expected& e : expected) {
    tokenizer.next(token);
    EXPECT_EQ(token.kind, e.kind) << e.text;
    EXPECT_EQ(tokenizer.tokenLine(), e.line) << e.text;
    EXPECT_EQ(token.text(), e.text);
    if (token.kind == HxSpfToken::kReference) {
      EXPECT_EQ(token.label(), 12u);
    }
    if (token.kind == HxSpfToken::kReal) {
      EXPECT_EQ(token.real(), 3.5);
    }
    if (token.kind == HxSpfToken::kInteger) {
      EXPECT_EQ(token.integer(), -7);
    }
    // These tokens follow others that carried a value, such as the comma behind -7, so 0 proves
    // that the old value was cleared.
    if (token.kind == HxSpfToken::kDollar || token.kind == HxSpfToken::kComma) {
      EXPECT_EQ(token.integer(), 0);
    }
  }
}

// Every real reads to the double that the number parser of the kit gives,
// bit for bit: short literals on the tokenizer's own way, long ones and
// large powers on the kit's.
TEST(SdaiSpfTokens, RealsReadToTheNearestDouble)
{
  // The fixed literals sit where rounding is hard or a shortcut stops being exact. 1.E22 is the
  // largest power of ten that a double holds exactly, and 1.E23 is just past it; 9007199254740992
  // is 2^53, and the integer after it has no double of its own. A literal that overflows cannot be
  // listed, since its token is NaN, which would fail the equality below.
  std::vector<std::string> literals = {"0.",
                                       "-0.",
                                       "+0.5",
                                       "1.E22",
                                       "1.E23",
                                       "1.E-22",
                                       "1.E-23",
                                       "9007199254740992.",
                                       "9007199254740993.",
                                       "0.1",
                                       "-2.5E+3",
                                       "123456789012345678.9",
                                       "1.7976931348623157E308",
                                       "4.9E-324",
                                       "2.2250738585072014E-308",
                                       "0.30000000000000004",
                                       "1.e5",
                                       "00012.50",
                                       "7.E0",
                                       "3.14159265358979",
                                       "1.",
                                       "-0.5E-3",
                                       "-.5",
                                       "+.5E1",
                                       "1E5",
                                       "-.E5",
                                       "1234567890123456789.",
                                       "12345678901234567890.",
                                       "0.0000000000000000000001",
                                       "1.E+0022",
                                       "1.E-00000000000000000000000000022",
                                       "1.5E-99999999999",
                                       "5.E-1000"};
  std::uint32_t seed = 12345;
  for (int i = 0; i < 3000; ++i) {
    seed = seed * 1103515245u + 12345u;
    // The shift leaves at most 53 bits and the other part fills in the low ones, so the mantissa
    // stays below 2^53.
    const std::uint64_t mantissa = (std::uint64_t(seed) << 21) ^ (seed >> 3);
    // Odd rounds may have up to 16 digits, even rounds at most 8, so both long and short literals
    // come up.
    std::string digits = std::to_string(mantissa % (i % 2 ? 10000000000000000ULL : 100000000ULL));
    const std::size_t point = seed % (digits.size() + 1);
    std::string literal = (seed & 1 ? "-" : "") + digits.substr(0, point) + "." + digits.substr(point);
    // A point at place 0 would leave no digit before it, so a zero goes in behind any sign: "-.25"
    // becomes "-0.25". With the point at the far end the literal is like "25.", which is kept.
    if (point == 0)
      literal.insert(literal.find('.'), "0");
    // The remainder is 0 to 60, which gives exponents from -30 to 30. It is cast to int before the
    // subtraction, as an unsigned result would wrap instead of going negative.
    if (i % 3 == 0)
      literal += "E" + std::to_string(static_cast<int>(seed % 61) - 30);
    literals.push_back(literal);
  }
  for (const std::string& literal : literals) {
    HxSpfTokenizer tokenizer(literal);
    const HxSpfToken token = tokenizer.next();
    ASSERT_EQ(token.kind, HxSpfToken::kReal) << literal;
    // A tokenizer that stopped halfway could still give a kReal, so the literal must also be used
    // up.
    EXPECT_EQ(tokenizer.next().kind, HxSpfToken::kEnd) << literal << " is more than one token";
    const double expected = hxStrToD(literal.data(), literal.data() + literal.size());
    // The == below treats 0 and -0 as equal, so the sign is compared on its own.
    EXPECT_EQ(std::signbit(token.real()), std::signbit(expected)) << literal;
    EXPECT_EQ(token.real(), expected) << literal;
  }
  // The same literals as the parameters of one record, each followed by more text.
  std::string text = "(";
  for (const std::string& literal : literals)
    text += literal + ",";
  // The loop leaves a comma at the end; it is overwritten to close the list.
  text.back() = ')';
  text += ";";
  HxSpfTokenizer all(text);
  all.seek(1, 1);
  HxDAI::HxSpfTokenList tokens;
  std::size_t count = 0;
  int depth = 1;
  std::size_t enumerations = 0;
  std::size_t references = 0;
  std::vector<std::string> warnings;
  ASSERT_EQ(all.nextParameters(tokens, count, depth, enumerations, references, warnings), HxSpfToken::kClose);
  // With n literals there are n - 1 commas between them, and the closing ')' is not counted.
  // Literal i is therefore token 2 * i.
  ASSERT_EQ(count, 2 * literals.size() - 1);
  for (std::size_t i = 0; i < literals.size(); ++i) {
    const std::string& literal = literals[i];
    ASSERT_EQ(tokens[2 * i].kind, HxSpfToken::kReal) << literal;
    const double expected = hxStrToD(literal.data(), literal.data() + literal.size());
    EXPECT_EQ(tokens[2 * i].real(), expected) << literal << " in a record";
  }
}

// A value must survive encoding and decoding. The literal from encodeString already has its
// quotes, so it goes to the tokenizer as it is.
TEST(SdaiSpfTokens, EncodedStringsReadBackUnchanged)
{
  const std::string values[] = {"plain",
                                "it's",
                                "back\\slash",
                                "\xC3\xA0 accent",
                                "\xF0\x9F\x98\x80 emoji",
                                std::string("ctl\x01", 4),
                                "",
                                "\xE4\xB8\xAD\xE6\x96\x87"};
  for (const std::string& value : values) {
    const std::string literal = HxSpfTokenizer::encodeString(value);
    for (unsigned char c : literal) {
      EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "the literal of '" << value << "' is not plain ASCII";
    }
    HxSpfTokenizer tokenizer(literal);
    const HxSpfToken token = tokenizer.next();
    ASSERT_EQ(token.kind, HxSpfToken::kString) << literal;
    EXPECT_EQ(token.text(), value) << literal;
    // Equal text is not enough: a lone backslash also reads back as itself, but with a warning, so
    // a warning here means a badly formed escape.
    EXPECT_TRUE(tokenizer.warning().empty()) << literal;
  }
}

// --- the reader edge files -------------------------------------------------

std::string readSample(const char* name)
{
  std::ifstream in(std::string(HFN_SAMPLES_DIR) + "/ifc2x3/edge/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Scans a whole text when constructed. The header comes first, and data is scanned only if that
// succeeds; otherwise headerRead is false and records stays empty. The tests look at the records
// after the scanner, and sometimes the text too, has gone.
struct ScannedFile
{
  HxDAI::HxSpfHeader header;
  std::vector<HxDAI::HxSpfRecord> records;
  std::vector<HxDAI::HxSpfDiagnostic> diagnostics;
  bool headerRead = false;

  explicit ScannedFile(const std::string& text)
  {
    HxDAI::HxSpfRecordScanner scanner(text);
    headerRead = scanner.scanHeader(header, diagnostics);
    if (headerRead)
      scanner.scanData(records, diagnostics);
  }

  // Returns the first record with the label, or null if there is none. The pointer leads into
  // records, so it is valid only while this object lives and that vector is unchanged.
  const HxDAI::HxSpfRecord* record(std::uint64_t label) const
  {
    for (const auto& r : records)
      if (r.label == label)
        return &r;
    return nullptr;
  }
};

// The parameter index counts tokens behind the record's '(', with commas and inner parentheses
// included. When the first parameters are one token each, index 4 is thus the third parameter:
// value, comma, value, comma, value.
struct EdgeCase
{
  const char* file;
  std::uint64_t label;   // record to look at
  std::size_t parameter; // index of the token to check among its parameters
  HxSpfToken::Kind kind;
  const char* text;
  double number;
};

class SdaiSpfEdgeFiles : public ::testing::TestWithParam<EdgeCase>
{};

TEST_P(SdaiSpfEdgeFiles, ReadsTheRecordAsWritten)
{
  const EdgeCase& c = GetParam();
  const std::string text = readSample(c.file);
  ASSERT_FALSE(text.empty()) << c.file;
  ScannedFile file(text);
  ASSERT_TRUE(file.headerRead) << c.file;
  for (const auto& diagnostic : file.diagnostics) {
    ADD_FAILURE() << c.file << ": " << diagnostic.message;
  }
  const HxDAI::HxSpfRecord* record = file.record(c.label);
  ASSERT_NE(record, nullptr) << "#" << c.label;
  EXPECT_TRUE(record->error.empty()) << record->error;
  ASSERT_LT(c.parameter, record->tokens.size());
  const HxSpfToken& token = record->tokens[c.parameter];
  EXPECT_EQ(token.kind, c.kind);
  if (c.text) {
    EXPECT_EQ(token.text(), c.text);
  }
  if (c.kind == HxSpfToken::kReal && std::isnan(c.number)) {
    EXPECT_TRUE(std::isnan(token.real())) << token.real();
  } else if (c.kind == HxSpfToken::kReal) {
    EXPECT_EQ(token.real(), c.number);
  }
}

// Record 15451 is listed for its first parameter only. Its malformed escape, further on, is
// reported in the record's own warnings and not in the file's diagnostics, so the test above still
// finds those empty.
const EdgeCase kEdgeCases[] = {
    {"xbim_DoubleBackSlashName.ifc", 419, 0, HxSpfToken::kString, "Text with accented character \xC3\xA0", 0},
    {"xbim_DoubleBackSlashName.ifc", 420, 0, HxSpfToken::kString, "Text with accented character \xC3\xA0", 0},
    {"xbim_EmptyMultibyteString.ifc", 70, 4, HxSpfToken::kString, "Test Test Test", 0},
    {"xbim_Large_entity_label.ifc", 92147483647ULL, 2, HxSpfToken::kString, "Autodesk Revit 2014 (ENU)", 0},
    {"xbim_NewlinesInStrings.ifc", 323449, 4, HxSpfToken::kString, "L4x4x3/8B", 0},
    {"xbim_RealWithExponent.ifc", 72, 3, HxSpfToken::kReal, nullptr, 4.440892099e-13},
    {"xbim_SpecicalSolidusEscape.ifc", 1004, 4, HxSpfToken::kString, "\xC3\x84rger", 0},
    {"xbim_SpecicalSolidusEscape.ifc", 1005, 4, HxSpfToken::kString, "h\xC3\xB4tel", 0},
    {"xbim_SpecicalSolidusEscape.ifc", 1006, 4, HxSpfToken::kString,
     "This string ends with as special case of solidus escape \xC2\xA7", 0},
    {"xbim_InvalidMultiByte.ifc", 15451, 0, HxSpfToken::kString,
     "1\xE3\x82\xB3\xE3\x83\xB3\xE3\x82\xAF\xE3\x83\xAA\xE3\x83\xBC\xE3\x83\x88\xE4\xBD\x93\xE7\xA9\x8D", 0},
};

INSTANTIATE_TEST_SUITE_P(Samples, SdaiSpfEdgeFiles, ::testing::ValuesIn(kEdgeCases),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) {
                           // Only the label goes into the name, so a label may appear just once in
                           // the table, even across different files.
                           return "Record" + std::to_string(info.param.label);
                         });

TEST(SdaiSpfEdgeFiles, MalformedWideEscapeIsKeptAndReported)
{
  ScannedFile file(readSample("xbim_InvalidMultiByte.ifc"));
  const HxDAI::HxSpfRecord* record = file.record(15451);
  ASSERT_NE(record, nullptr);
  // IFCTEXT('file://ATTRIBUTE1\\X2\...') : the keyword, '(', then the string.
  ASSERT_GE(record->tokens.size(), 7u);
  const HxSpfToken& text = record->tokens[6];
  ASSERT_EQ(text.kind, HxSpfToken::kString);
  // Only the beginning is compared. It shows that the escape stays in the text as written,
  // backslashes included, instead of being decoded in part or dropped.
  EXPECT_EQ(text.text().rfind("file://ATTRIBUTE1\\X2\\30B3", 0), 0u) << std::string(text.text());
  ASSERT_FALSE(record->warnings.empty());
  EXPECT_NE(record->warnings[0].find("malformed"), std::string::npos) << record->warnings[0];
}

TEST(SdaiSpfEdgeFiles, HeaderNamesTheSchema)
{
  struct
  {
    const char* file;
    const char* schema;
  } cases[] = {
      {"xbim_ifc2x3_final_wall.ifc", "IFC2X3_FINAL"},
      {"xbim_Large_entity_label.ifc", "IFC2X3"},
  };
  for (const auto& c : cases) {
    ScannedFile file(readSample(c.file));
    ASSERT_TRUE(file.headerRead) << c.file;
    ASSERT_EQ(file.header.schemaIdentifiers.size(), 1u) << c.file;
    // The identifier is expected as the file spells it: IFC2X3_FINAL is not shortened to IFC2X3.
    EXPECT_EQ(file.header.schemaIdentifiers[0], c.schema);
  }
  ScannedFile file(readSample("xbim_Large_entity_label.ifc"));
  EXPECT_EQ(file.header.name, "Project Number");
  EXPECT_EQ(file.header.timeStamp, "2013-12-02T13:34:01");
  EXPECT_EQ(file.header.implementationLevel, "2;1");
  ASSERT_EQ(file.header.description.size(), 1u);
  EXPECT_EQ(file.header.description[0], "ViewDefinition [CoordinationView]");
}

} // namespace
