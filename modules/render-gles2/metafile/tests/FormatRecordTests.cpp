// Record layouts, parser walks and the comparator.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MetafileTestUtil.h"
#include "format/HxSrVisMetafileComparator.h"
#include "format/HxSrVisMetafileParser.h"
#include "format/SrVisError.h"

namespace {

using Parser = HxSrVisMetafileParser;

// Walks a whole stream and returns (record type, byte offset of each record start).
std::vector<std::pair<uint32_t, uint32_t>> recordStarts(const HxSrVisFlatMetafileContainer& c,
                                                        Parser::Scheme scheme) {
  std::vector<std::pair<uint32_t, uint32_t>> starts;
  Parser parser;
  parser.initialize(&c, scheme);
  for (;;) {
    // A step to the next record passes over the fields of the current one, so the parser has to
    // work out each record's length itself. That is what the layout tests measure through this
    // function.
    const Parser::VarState& s = parser.nextStep(Parser::kNextRecord);
    if (s.recType == kMrNumTypes) break;
    // The state's data pointer is at the record's type byte, so the difference to the start of the
    // stream is the record's offset.
    starts.emplace_back(s.recType, uint32_t(s.data - c.memoryPtr(0)));
  }
  return starts;
}

TEST(MetafileRecordLayout, FixedRecordSizesMatchTheTable) {
  struct Row { uint32_t type; uint32_t bytes; };
  // Each size includes the type byte: a colour is 1 + 4 bytes, a DrawArrays record 1 + 1 + 4 + 4 =
  // 10, and a DPoint 1 + 3 * 8 = 25.
  const Row rows[] = {
      {kMrEmpty, 1},       {kMrEnableOpt, 2},      {kMrColor, 5},         {kMrEnableArray, 6},
      {kMrDrawArrays, 10}, {kMrDrawElements, 10},  {kMrVPoint, 13},       {kMrVLine, 25},
      {kMrIPoint, 5},      {kMrILine, 9},          {kMrMaterial, 9},      {kMrInitTexture, 10},
      {kMrUninitTexture, 1}, {kMrSelectionMarker, 9}, {kMrEnableMarkerArray, 6},
      {kMrProgram, 9},     {kMrPopMatrix, 1},      {kMrMetafile, 9},      {kMrSelectionStyle, 5},
      {kMrDPoint, 25},     {kMrDLine, 49},
  };
  for (const Row& r : rows)
    EXPECT_EQ(Parser::fixedRecordSize(r.type, Parser::kScheme0), r.bytes) << chunkDecode(r.type);
  // A result of 0 means that the length depends on the content. It must not be used as a step
  // width, or a walk would stay in place.
  EXPECT_EQ(Parser::fixedRecordSize(kMrUserEntry, Parser::kScheme0), 0u);  // has control codes
}

TEST(MetafileRecordLayout, VariableRecordsWalkToTheirDocumentedLength) {
  struct Row {
    const char* name;
    Parser::Scheme scheme;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*build)(StreamBuilder&);
    uint32_t bytes;
  };
  // The lengths follow from a count or a code inside the record. A Lineweight with code 2 carries
  // an int16, 1 + 1 + 2 = 4 bytes, and with code 3 a double, 1 + 1 + 8 = 10.
  const Row rows[] = {
      {"UserEntry of 0 bytes", Parser::kScheme0,
       [](StreamBuilder& b) { b.type(kMrUserEntry).put<uint32_t>(0); }, 5},
      {"UserEntry of 3 bytes", Parser::kScheme0,
       [](StreamBuilder& b) { b.type(kMrUserEntry).put<uint32_t>(3).bytes({1, 2, 3}); }, 8},
      {"Lineweight pixels", Parser::kScheme0,
       [](StreamBuilder& b) { b.type(kMrLineweight).put<uint8_t>(2).put<int16_t>(3); }, 4},
      {"Lineweight world", Parser::kScheme0,
       [](StreamBuilder& b) { b.type(kMrLineweight).put<uint8_t>(3).put(0.5); }, 10},
      {"Linestyle default", Parser::kScheme0,
       [](StreamBuilder& b) { b.type(kMrLinestyle).put<uint8_t>(1); }, 2},
      {"Linestyle explicit", Parser::kScheme0,
       [](StreamBuilder& b) { b.type(kMrLinestyle).bytes({0, 2, 1}); }, 4},
      {"PushMatrix identity", Parser::kScheme0,
       [](StreamBuilder& b) { b.type(kMrPushMatrix).put<uint8_t>(0); }, 2},
      {"PushMatrix matrix", Parser::kScheme0,
       [](StreamBuilder& b) { b.type(kMrPushMatrix).put<uint8_t>(1).repeat(1.0, 16); }, 130},
      {"TtfText scheme 0, 0 chars", Parser::kScheme0,
       [](StreamBuilder& b) {
         b.type(kMrTtfText).put<uint64_t>(1).put<uint64_t>(2).repeat(0.0, 19).put<uint32_t>(0);
       }, 173},
      {"TtfText scheme 0, 2 chars", Parser::kScheme0,
       [](StreamBuilder& b) {
         // Scheme 0 puts two 64-bit values before the 19 doubles and 4 bytes per character behind
         // the count: 1 + 16 + 152 + 4 + 2 * 4 = 181.
         b.type(kMrTtfText).put<uint64_t>(1).put<uint64_t>(2).repeat(0.0, 19).put<uint32_t>(2);
         b.put<uint32_t>('A').put<uint32_t>('B');
       }, 181},
      {"TtfText scheme 1, 0 glyphs", Parser::kScheme1,
       [](StreamBuilder& b) { b.type(kMrTtfText).repeat(0.0, 19).put<uint32_t>(0); }, 157},
      {"TtfText scheme 1, 1 glyph", Parser::kScheme1,
       [](StreamBuilder& b) {
         // Scheme 1 has no leading 64-bit values, but each glyph takes 8 + 8 bytes: 1 + 152 + 4 +
         // 16 = 173. That equals the empty scheme 0 record, so length alone does not tell the
         // schemes apart.
         b.type(kMrTtfText).repeat(0.0, 19).put<uint32_t>(1).put<uint64_t>(7).put(2.5);
       }, 173},
  };
  for (const Row& r : rows) {
    HxSrVisFlatMetafileContainer c;
    {
      StreamBuilder b(c);
      r.build(b);
      b.type(kMrPopMatrix);  // a sentinel record right behind
    }
    // The sentinel's offset is the length of the record before it. A wrong length would make the
    // parser read some other byte as a type, so the type is checked along with the offset.
    const auto starts = recordStarts(c, r.scheme);
    ASSERT_EQ(starts.size(), 2u) << r.name;
    EXPECT_EQ(starts[1].second, r.bytes) << r.name;
    EXPECT_EQ(starts[1].first, uint32_t(kMrPopMatrix)) << r.name;
  }
}

TEST(MetafileRecordLayout, NamesAndGeometryVisibility) {
  EXPECT_EQ(std::wstring(chunkDecode(kMrDrawElements)), L"DrawElements");
  EXPECT_EQ(std::wstring(chunkDecode(kMrSelectionStyle)), L"SelectionStyle");
  // A record type can have a layout and still no name: DPoint is in the size table above but
  // decodes as Unknown, just like a number that is no type at all.
  EXPECT_EQ(std::wstring(chunkDecode(kMrDPoint)), L"Unknown");
  EXPECT_EQ(std::wstring(chunkDecode(255)), L"Unknown");
  EXPECT_EQ(isGeomTypeVisible(kGeomType3dWireframes, 1), 0);
  // Visible means any value other than 0, so the check does not ask for 1.
  EXPECT_NE(isGeomTypeVisible(kGeomType3dWireframes, 2), 0);
  for (uint32_t mode = 0; mode < 7; ++mode)
    EXPECT_EQ(isGeomTypeVisible(kGeomTypeIntersections, mode), 0);
  EXPECT_EQ(isGeomTypeVisible(kGeomTypeUnspecified, 9), 0);
}

// A copy of the parser state's fields, taken because the walk goes on while the items are
// collected.
struct Item {
  uint32_t type;
  int32_t kind;
  uint32_t ordinal;
};

std::vector<Item> allItems(const HxSrVisFlatMetafileContainer& c) {
  std::vector<Item> items;
  Parser parser;
  parser.initialize(&c, Parser::kScheme0);
  for (;;) {
    const Parser::VarState& s = parser.nextStep(Parser::kNextItem);
    // The item is stored before the end is tested, so the end marker is the last entry of the list
    // and the expected lists have to include it.
    items.push_back({s.recType, s.kind, s.ordinal});
    if (s.recType == kMrNumTypes) return items;
  }
}

TEST(MetafileParser, DeliversFieldsWithKindsAndOrdinals) {
  HxSrVisFlatMetafileContainer c;
  {
    StreamBuilder b(c);
    b.type(kMrColor).bytes({1, 2, 3, 4});
    b.type(kMrUserEntry).put<uint32_t>(2).bytes({9, 9});
    b.type(kMrLineweight).put<uint8_t>(1).put(0.25);
    b.type(kMrLineweight).put<uint8_t>(0).put<int16_t>(5);
  }
  // Each record opens with an item of kind 0 and ordinal 0 for its type, and its fields count up
  // from 1. Here kind 1 is a byte, 5 the 32-bit count, 10 a double and 4 an int16. The two
  // Lineweight records differ in their last kind because their code bytes do.
  const std::vector<Item> expected = {
      {3, 0, 0},  {3, 1, 1},  {3, 1, 2},  {3, 1, 3}, {3, 1, 4},
      {19, 0, 0}, {19, 5, 1}, {19, 1, 2}, {19, 1, 3},
      {26, 0, 0}, {26, 1, 1}, {26, 10, 2},
      {26, 0, 0}, {26, 1, 1}, {26, 4, 2},
      {40, 0, 0}};
  const auto items = allItems(c);
  ASSERT_EQ(items.size(), expected.size());
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].type, expected[i].type) << i;
    EXPECT_EQ(items[i].kind, expected[i].kind) << i;
    EXPECT_EQ(items[i].ordinal, expected[i].ordinal) << i;
  }
}

TEST(MetafileParser, EmptyAndNullContainersEndAtOnce) {
  HxSrVisFlatMetafileContainer empty;
  Parser parser;
  parser.initialize(&empty, Parser::kScheme0);
  EXPECT_EQ(parser.nextStep(Parser::kNextItem).recType, uint32_t(kMrNumTypes));
  parser.initialize(nullptr, Parser::kScheme0);
  EXPECT_EQ(parser.nextStep(Parser::kNextItem).recType, uint32_t(kMrNumTypes));
  // Stepping on after the end is allowed. The kind is -1 here, but the walk over a filled stream
  // above ended with kind 0, so the end has to be recognised by the record type.
  EXPECT_EQ(parser.nextStep(Parser::kNextItem).kind, -1);
}

TEST(MetafileParser, NextRecordSkipsTheRestAndSkipMaskFilters) {
  HxSrVisFlatMetafileContainer c;
  {
    StreamBuilder b(c);
    b.type(kMrDrawArrays).put<uint8_t>(4).put<int32_t>(0).put<int32_t>(3);
    b.type(kMrMaterial).put<uint64_t>(77);
    b.type(kMrEmpty);
    b.type(kMrMetafile).put<uint64_t>(40);
  }
  Parser parser;
  parser.initialize(&c, Parser::kScheme0);
  EXPECT_EQ(parser.nextStep(Parser::kNextItem).recType, uint32_t(kMrDrawArrays));
  // The parser stands on the type of DrawArrays with three fields still unread. The record step
  // has to jump over them to the next type byte.
  EXPECT_EQ(parser.nextStep(Parser::kNextRecord).recType, uint32_t(kMrMaterial));
  parser.rewind();
  // The mask has one bit per record type. Types go beyond 31, so the 1 has to be widened to 64
  // bits before it is shifted.
  parser.setSkipMask((uint64_t(1) << kMrMaterial) | (uint64_t(1) << kMrEmpty));
  EXPECT_EQ(parser.nextStep(Parser::kNextRecord).recType, uint32_t(kMrDrawArrays));
  EXPECT_EQ(parser.nextStep(Parser::kNextRecord).recType, uint32_t(kMrMetafile));
  EXPECT_EQ(parser.nextStep(Parser::kNextRecord).recType, uint32_t(kMrNumTypes));
}

TEST(MetafileParser, RefusesTruncatedRecordsAndUnknownTypes) {
  // In the last row the first record is valid, so the error comes only when the walk reaches the
  // byte behind it. A parser that checked just the start of the stream would miss it.
  const std::vector<std::vector<uint8_t>> bad = {
      {kMrColor, 1, 2},                      // ends inside the record
      {kMrUserEntry, 200, 0, 0, 0, 1, 2},    // count larger than the data
      {kMrDPoint, 0, 0, 0},                  // doubles cut short
      {41},                                  // no such record type
      {kMrEmpty, 255},
  };
  for (const auto& bytes : bad) {
    HxSrVisFlatMetafileContainer c;
    {
      StreamBuilder b(c);
      // The bytes go in one at a time, so the stream can end in the middle of a field, which
      // writing whole fields would not allow.
      for (uint8_t v : bytes) b.put(v);
    }
    EXPECT_NE(thrownCode([&] { allItems(c); }), -1) << int(bytes[0]);
  }
}

TEST(MetafileComparator, AppliesFloatAndDoubleTolerances) {
  struct Row { float dx; double dd; bool equal; };
  // Each row changes at most one of the two values, so a failure points to one tolerance. For
  // doubles near 1.0, a difference of 1e-11 passes and 1e-9 does not, which puts the limit between
  // them.
  const Row rows[] = {{0, 0, true}, {1e-9f, 0, true}, {1e-7f, 0, false},
                      {0, 1e-11, true}, {0, 1e-9, false}};
  for (const Row& r : rows) {
    HxSrVisFlatMetafileContainer a, b;
    {
      StreamBuilder x(a), y(b);
      x.type(kMrVPoint).put(0.5f).put(1.0f).put(2.0f).type(kMrDPoint).put(1.0).put(2.0).put(3.0);
      y.type(kMrVPoint).put(0.5f + r.dx).put(1.0f).put(2.0f);
      y.type(kMrDPoint).put(1.0 + r.dd).put(2.0).put(3.0);
    }
    HxSrVisMetafileComparator cmp;
    EXPECT_EQ(cmp.compare(a, b, Parser::kScheme0), r.equal) << r.dx << " " << r.dd;
  }
}

TEST(MetafileComparator, ComparesArraysByKindSizeAndContent) {
  const float v[] = {1, 2, 3};
  const uint8_t bytes[] = {0, 255, 9};
  HxSrVisFlatMetafileContainer a, b, c, d;
  a.appendArray();
  // a and b get the same input but separate memory, so they are equal only if the comparator looks
  // at the contents and not at the pointers.
  a.array(0).setArray_flt(HxSrVisArrayWrapper::kVertexes, bytes, 3);
  b.appendArray();
  b.array(0).setArray_flt(HxSrVisArrayWrapper::kVertexes, bytes, 3);
  c.appendArray();
  c.array(0).setArray_dbl(HxSrVisArrayWrapper::kVertexes, v, 3);
  d.appendArray();
  d.array(0).setArray(HxSrVisArrayWrapper::kVertexes, v, 3, HxSrVisArrayWrapper::kDs32);
  HxSrVisMetafileComparator cmp;
  EXPECT_TRUE(cmp.compare(a, b, Parser::kScheme0));
  EXPECT_FALSE(cmp.compare(a, c, Parser::kScheme0));  // another DataSize
  EXPECT_FALSE(cmp.compare(a, d, Parser::kScheme0));  // other values
  // 48 bytes are three elements of 16 bytes each, which matches the count passed with kDs128.
  const uint8_t wide[48] = {};
  HxSrVisFlatMetafileContainer e;
  e.appendArray();
  e.array(0).setArray(HxSrVisArrayWrapper::kVertexes, wide, 3, HxSrVisArrayWrapper::kDs128);
  // The container is compared with itself, so the error comes from the element size and not from a
  // difference. Identity is no shortcut: the comparator still has to look at the arrays.
  EXPECT_EQ(thrownCode([&] { cmp.compare(e, e, Parser::kScheme0); }), long(kSrVisBadElementSize));
}

}  // namespace
