/*
 * Checks how OBJ text is cut into lines, keywords and words. One table of line cases serves twice:
 * each case is read alone by the stream reader, then all are joined and read by both the stream
 * reader and the block scanner. The stream reader's output is the reference the scanner has to
 * match, in statements and in line count. The remaining tests cover the keyword lookup and the
 * word splitters.
 */
#include "ObjKitTestSupport.h"

#include "io/HxObjFileReader.h"
#include "io/HxObjLineScanner.h"
#include "io/HxObjTokenizer.h"

#include <cstring>
#include <vector>

using namespace ObjKit;
using ObjKitTest::streamOf;

namespace {
struct LineCase
{
  const char* text;
  const char* keyword; // null: a blank or comment line
  const char* rest;    // null: nothing after the keyword
  // Physical lines, so a statement continued by a backslash over one line end counts 2.
  unsigned linesCounted;
};

// In a continued line the backslash, the line end and any blanks between them each become one
// space. After "1 2 ", a backslash and a line feed give three spaces in all; backslash, blank,
// carriage return and line feed give five. A backslash inside a line stays, and a # inside a word
// starts no comment.
const LineCase kLineCases[] = {
    {"v 1 2 3\r\n", "v", "1 2 3", 1},
    {"  f\t1/2/3  4/5/6   # corners\n", "f", "1/2/3  4/5/6", 1},
    {"# only a comment\n", nullptr, nullptr, 1},
    {"\n", nullptr, nullptr, 1},
    {"     \n", nullptr, nullptr, 1},
    {"end", "end", nullptr, 1},
    {"end\n", "end", nullptr, 1},
    {"g\r\n", "g", nullptr, 1},
    {"f 1 2 \\\n3 4\n", "f", "1 2   3 4", 2},
    {"mtllib a\\b.mtl\n", "mtllib", "a\\b.mtl", 1},
    {"f 1 2 \\ \r\n3 4\n", "f", "1 2     3 4", 2},
    {"v#1 2 3\n", "v#1 2 3", "1 2 3", 1},
};

class LineReaderTest : public ::testing::TestWithParam<LineCase>
{};

TEST_P(LineReaderTest, SplitsKeywordAndRest)
{
  const LineCase& c = GetParam();
  HxObjFileReader reader;
  HxSmartPtr<HxStreamBuf> pStream = streamOf(c.text);
  // Neither null nor a valid string, so a null seen after the call must have been stored by
  // readLine. Blank and comment lines still return true, with both pointers null.
  char* keyword = reinterpret_cast<char*>(1);
  char* rest = reinterpret_cast<char*>(1);
  ASSERT_TRUE(reader.readLine(pStream.get(), keyword, rest));
  EXPECT_EQ(keyword ? std::string(keyword) : "<null>", c.keyword ? c.keyword : "<null>");
  EXPECT_EQ(rest ? std::string(rest) : "<null>", c.rest ? c.rest : "<null>");
  EXPECT_EQ(reader.lineCounter(), c.linesCounted);
  // Each case is one logical line, so the second read has to report the end, also when the text
  // lacks a final line feed.
  EXPECT_FALSE(reader.readLine(pStream.get(), keyword, rest));
}

INSTANTIATE_TEST_SUITE_P(Lines, LineReaderTest, ::testing::ValuesIn(kLineCases),
                         [](const ::testing::TestParamInfo<LineCase>& info) {
                           return "case" + std::to_string(info.index);
                         });

TEST(LineReader, GrowsForLongLinesAndNeverShrinks)
{
  // 999 characters and the terminator need exactly 1000, and the short second line must leave that
  // capacity as it is.
  std::string longLine(999, 'x');
  HxObjFileReader reader;
  HxSmartPtr<HxStreamBuf> pStream = streamOf(longLine + "\nv 1 2 3\n");
  char* keyword = nullptr;
  char* rest = nullptr;
  ASSERT_TRUE(reader.readLine(pStream.get(), keyword, rest));
  EXPECT_EQ(reader.capacity(), 1000u);
  EXPECT_EQ(std::string(keyword), longLine);
  ASSERT_TRUE(reader.readLine(pStream.get(), keyword, rest));
  EXPECT_STREQ(rest, "1 2 3");
  EXPECT_EQ(reader.capacity(), 1000u);
}

typedef std::vector<std::pair<std::string, std::string>> Statements;

// Keeps a missing part distinct from an empty one, and avoids building a string from null, which
// is undefined.
std::string orNull(const char* text)
{
  return text ? std::string(text) : "<null>";
}

// Every line of the text as the stream reader cuts it, and the physical lines it counted.
Statements readerStatements(const std::string& text, unsigned& lines)
{
  HxObjFileReader reader;
  HxSmartPtr<HxStreamBuf> pStream = streamOf(text);
  Statements out;
  char* keyword = nullptr;
  char* rest = nullptr;
  while (reader.readLine(pStream.get(), keyword, rest))
    out.emplace_back(orNull(keyword), orNull(rest));
  lines = reader.lineCounter();
  return out;
}

TEST(LineScanner, CutsLinesAsTheStreamReaderDoesWhateverTheBlockSize)
{
  std::string text;
  // A case without a line feed gets one here; otherwise "end" would fuse with the next case into
  // "endend".
  for (const LineCase& c : kLineCases)
    text += c.text[std::strlen(c.text) - 1] == '\n' ? c.text : std::string(c.text) + "\n";
  // A line far longer than the small blocks, continued twice, the second time from a line holding
  // just a backslash. The empty line ends it, and the last statement has no line feed.
  text += std::string(3000, 'x') + " \\\n\\\n\nf 1 2 3";
  unsigned expectedLines = 0;
  const Statements expected = readerStatements(text, expectedLines);
  // Small blocks make the borders fall inside words and between a backslash and its line end; with
  // a block of 1 that happens at each character.
  for (std::size_t block : {std::size_t(1), std::size_t(5), std::size_t(64), HxObjLineScanner::kBlockSize}) {
    HxSmartPtr<HxStreamBuf> pStream = streamOf(text);
    unsigned lines = 0;
    HxObjLineScanner scanner(pStream.get(), lines, block);
    Statements got;
    char* keyword = nullptr;
    char* rest = nullptr;
    while (scanner.readLine(keyword, rest))
      got.emplace_back(orNull(keyword), orNull(rest));
    EXPECT_EQ(got, expected) << "block " << block;
    EXPECT_EQ(lines, expectedLines) << "block " << block;
  }
}

// A carriage return alone ends a line as a line feed does (old Mac files); both readers cut
// such text alike, whatever the block a carriage return ends.
TEST(LineScanner, CarriageReturnsAloneEndLinesAsLineFeedsDo)
{
  // Six physical lines but five statements, as the backslash joins the third to the fourth.
  const std::string lines[] = {"v 1 2 3", "", "f 1 2 \\", "3 4", "# note", "g a b"};
  unsigned expectedLines = 0;
  std::string byFeeds;
  for (const std::string& line : lines)
    byFeeds += line + "\n";
  const Statements expected = readerStatements(byFeeds, expectedLines);
  {
    std::string text;
    for (const std::string& line : lines)
      text += line + "\r";
    unsigned readerLines = 0;
    EXPECT_EQ(readerStatements(text, readerLines), expected);
    EXPECT_EQ(readerLines, expectedLines);
    // With blocks of 2, the first carriage return, at offset 7, is the last byte of its block and
    // the second, at offset 8, opens the next one. The scanner must not need the following byte to
    // end a line.
    for (std::size_t block : {std::size_t(1), std::size_t(2), std::size_t(7), HxObjLineScanner::kBlockSize}) {
      HxSmartPtr<HxStreamBuf> pStream = streamOf(text);
      unsigned scanned = 0;
      HxObjLineScanner scanner(pStream.get(), scanned, block);
      Statements got;
      char* keyword = nullptr;
      char* rest = nullptr;
      while (scanner.readLine(keyword, rest))
        got.emplace_back(orNull(keyword), orNull(rest));
      EXPECT_EQ(got, expected) << "block " << block;
      EXPECT_EQ(scanned, expectedLines) << "block " << block;
    }
  }
}

// Besides case, the table pins a loose match: "mtlabc" and "usemap" get the tokens of mtllib and
// usemtl, while "mtllibx", one letter longer, is unknown.
TEST(ObjToken, MatchesKeywordsWithoutRegardToCase)
{
  const std::pair<const char*, int> cases[] = {
      {"o", kObjTokO},
      {"g", kObjTokG},
      {"V", kObjTokV},
      {"vp", kObjTokVp},
      {"vt", kObjTokVt},
      {"VN", kObjTokVn},
      {"p", kObjTokP},
      {"l", kObjTokL},
      {"f", kObjTokF},
      {"CSTYPE", kObjTokCstype},
      {"deg", kObjTokDeg},
      {"curv", kObjTokCurv},
      {"parm", kObjTokParm},
      {"end", kObjTokEnd},
      {"CURV2", kObjTokCurv2},
      {"surf", kObjTokSurf},
      {"trim", kObjTokTrim},
      {"hole", kObjTokHole},
      {"mtllib", kObjTokMtlLib},
      {"mtlabc", kObjTokMtlLib},
      {"Usemtl", kObjTokUseMtl},
      {"usemap", kObjTokUseMtl},
      {"mtllibx", kObjTokUnknown},
      {"s", kObjTokUnknown},
      {"vx", kObjTokUnknown},
      {"", kObjTokUnknown},
  };
  for (const auto& c : cases) {
    std::string word = c.first;
    // For the empty word this points at the terminator, so the lookup still gets a valid string.
    char* keyword = &word[0];
    EXPECT_EQ(GetObjToken(keyword), c.second) << c.first;
  }
}

// Runs of blanks count as one separator, but each slash ends a field, so "7//5" has an empty
// middle field. Null, not an empty string, marks the end.
TEST(Tokenizer, SplitsWordsAndSlashFields)
{
  char words[] = "a  b";
  char* cursor = words;
  EXPECT_STREQ(GetNext(cursor), "a");
  EXPECT_STREQ(GetNext(cursor), "b");
  EXPECT_EQ(cursor, nullptr);
  EXPECT_EQ(GetNext(cursor), nullptr);

  char triple[] = "7//5";
  cursor = triple;
  EXPECT_STREQ(GetNextSlash(cursor), "7");
  EXPECT_STREQ(GetNextSlash(cursor), "");
  EXPECT_STREQ(GetNextSlash(cursor), "5");
  EXPECT_EQ(GetNextSlash(cursor), nullptr);

  // The string form reports progress through pos: "lib" and its blank move it to 4, and the seven
  // characters of "one.mtl" to 11, the length. Past the end it returns an empty string.
  const HxString text(L"lib one.mtl");
  int pos = 0;
  EXPECT_EQ(GetNext(text, pos), HxString(L"lib"));
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(GetNext(text, pos), HxString(L"one.mtl"));
  EXPECT_EQ(pos, 11);
  EXPECT_TRUE(GetNext(text, pos).isEmpty());

  pos = 0;
  // Each call gets a new string, so pos alone carries the progress from one to the next.
  EXPECT_EQ(GetNext(HxString(L"a,b"), pos, L','), HxString(L"a"));
  EXPECT_EQ(GetNext(HxString(L"a,b"), pos, L','), HxString(L"b"));
}
} // namespace
