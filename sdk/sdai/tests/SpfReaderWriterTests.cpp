/*
 * Builds small exchange-file texts, reads them into models, and checks the instances, diagnostics,
 * written text and access errors that come out. Most reading tests go through readText, which
 * returns the model and its reader together, and then look up single instances by label with
 * instanceAt. Round trips pass a model through writeModel and compare texts, which compares all
 * instances at once. The tests of several threads, of pieces and of refused thread starts take a
 * run under plain conditions as the yardstick and demand the same result. Texts share kHeader and
 * kFooter, and expected line numbers count from the first line of kHeader.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include "TestSchema.h"
#include "ThreadStarts.h"
#include "sdai/HxDAIConsts.h"
#include "sdai/HxDAIModel.h"
#include "sdai/HxSpfFieldReader.h"
#include "sdai/HxSpfLabelIndex.h"
#include "sdai/HxSpfReader.h"
#include "sdai/HxSpfRecordScanner.h"
#include "sdai/HxSpfTokenizer.h"
#include "sdai/HxSpfWriter.h"

namespace {

using namespace SdaiTest;

const char* const kHeader = "ISO-10303-21;\n"
                            "HEADER;\n"
                            "FILE_DESCRIPTION(('test'),'2;1');\n"
                            "FILE_NAME('t.stp','2026-12-17T18:00:00',('me'),('us'),'pre','orig','');\n"
                            "FILE_SCHEMA(('TESTSCHEMA'));\n"
                            "ENDSEC;\n"
                            "DATA;\n";
// Closes the data section and the file. It is kept apart from the header so that a text can leave
// it out and end too early.
const char* const kFooter = "ENDSEC;\nEND-ISO-10303-21;\n";

// Keeps the reader beside the model it filled, so that a test can still ask for diagnostics and
// the header, or read again with the same reader, after readText has returned.
struct ReadResult
{
  HxSmartPtr<HxDAI::Model> model;
  HxDAI::HxSpfReader reader;
  // What readData returned: the number of records that failed. Records read with a warning are not
  // in it.
  std::size_t failed = 0;
};

// Opens the model for reading and writing first, because readData throws code 180 on a model in
// any lesser open mode. Problems in the text do not throw: they end up in the failed count and in
// the reader's errors, which the caller has to check.
std::unique_ptr<ReadResult> readText(const std::string& text, unsigned threads = 0)
{
  auto result = std::make_unique<ReadResult>();
  result->model = HxDAI::Model::create(testSchema());
  result->model->openReadWrite();
  result->reader.setThreadCount(threads);
  result->reader.openBuffer(text);
  // One factory serves all calls. Being static, it outlives each result handed back to a test.
  static TestFactory factory;
  result->failed = result->reader.readData(*result->model, factory);
  return result;
}

// Gives null both when the label names nothing and when the instance is of another type, since
// dynamic_cast passes a null pointer through. A test that wants to tell the two apart must look at
// findInstance itself.
template <class T>
T* instanceAt(const ReadResult& result, std::uint64_t label)
{
  return dynamic_cast<T*>(result.model->findInstance(label).instance());
}

// Turns each diagnostic of the writer into a test failure but still returns the text, so it suits
// only models that are expected to write without complaint. Tests that expect writer errors use an
// HxSpfWriter of their own.
std::string writeModel(const HxDAI::Model& model)
{
  HxDAI::HxSpfHeader header;
  // The same schema name as in kHeader, so the written text can be read back and its header
  // compared with the first one.
  header.schemaIdentifiers = {"TESTSCHEMA"};
  header.name = "out.stp";
  HxDAI::HxSpfWriter writer;
  const std::string text = writer.write(model, header);
  for (const auto& diagnostic : writer.errors()) {
    ADD_FAILURE() << diagnostic.message;
  }
  return text;
}

const std::string kFullData = std::string(kHeader) +
                              "#1=TPOINT('0123456789abcdefghijkl','P\\X2\\00E9\\X0\\',1.5,-2.,.T.,(0.1,1.E-300,3.));\n"
                              "#2=TNODE('NODE_GUID_000000000000',$,.BETA.,#1,TLENGTH(2.5),7,.U.,\"0FF\");\n"
                              "#3=TNODE('NODE_GUID_000000000001','it''s',.GAMMA.,#5,TLABEL('x'),-3,.F.,$);\n"
                              "#4=TNODE('NODE_GUID_000000000002',$,.ALPHA.,$,TINDEX((1,2,3)),0,.T.,$);\n"
                              "/* a forward reference */\n"
                              "#5=TFIXEDPOINT('FIXED_GUID_0000000000',$,0.,*,.F.,$);\n"
                              "#9000000000=TNODE('BIG_LABEL_00000000000',$,.ALPHA.,$,#5,2147483646,.T.,$);\n" +
                              kFooter;

// Follows each record of kFullData into the members of its instance. No diagnostics at all are
// expected, so a warning fails the test as well as an error does.
TEST(SdaiSpfReader, ReadsEveryFieldKind)
{
  auto read = readText(kFullData);
  EXPECT_EQ(read->failed, 0u);
  for (const auto& diagnostic : read->reader.errors()) {
    ADD_FAILURE() << diagnostic.message;
  }
  ASSERT_EQ(read->model->instanceCount(), 6u);

  const TPoint* point = instanceAt<TPoint>(*read, 1);
  ASSERT_NE(point, nullptr);
  EXPECT_STREQ(point->globalId, "0123456789abcdefghijkl");
  EXPECT_STREQ(point->name.c_str(), "P\xC3\xA9");
  EXPECT_EQ(point->x, 1.5);
  EXPECT_EQ(point->y, -2.0);
  EXPECT_EQ(point->flag, HxDAI::kBooleanTrue);
  EXPECT_EQ(point->weights, (std::vector<double>{0.1, 1e-300, 3.0}));

  const TNode* node = instanceAt<TNode>(*read, 2);
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(HxDAI::Utils::isUnset(node->name));
  EXPECT_STREQ(node->kind.getTextValue().c_str(), "BETA");
  EXPECT_EQ(node->kind.getIntValue(), 1);
  // Compares pointers: a resolved reference leads to the very instance that findInstance gives for
  // #1, not to an equal one.
  EXPECT_EQ(node->target.instance(), point);
  double length = 0;
  EXPECT_TRUE(node->value.getDouble(length));
  EXPECT_EQ(length, 2.5);
  EXPECT_STREQ(node->value.underlyingTypeName().c_str(), "tlength");
  EXPECT_EQ(node->count, 7);
  // A logical takes .U. as a value of its own. For a boolean the same token is an error, as the
  // UnknownIsNoBoolean record shows.
  EXPECT_EQ(node->known, HxDAI::kLogicalUnknown);
  // The double quotes stay part of the stored text. The round trip below relies on the value being
  // written as a binary again and not as a string.
  EXPECT_STREQ(node->data.c_str(), "\"0FF\"");

  const TNode* forward = instanceAt<TNode>(*read, 3);
  ASSERT_NE(forward, nullptr);
  EXPECT_STREQ(forward->name.c_str(), "it's");
  // Record #3 stands before #5 in the text, so when its fields are read the target must already be
  // known from locating the records, or be resolved later. Either way the handle is the label, 5.
  EXPECT_EQ(forward->target.handle(), 5u) << "a forward reference resolves";

  const TNode* indexed = instanceAt<TNode>(*read, 4);
  ASSERT_NE(indexed, nullptr);
  HxArray<int> index;
  EXPECT_TRUE(indexed->value.getInt32Array(index)) << "an aggregate-valued typed parameter";
  EXPECT_EQ(std::vector<int>(index.begin(), index.end()), (std::vector<int>{1, 2, 3}));
  EXPECT_STREQ(indexed->value.underlyingTypeName().c_str(), "tindex");

  const TFixedPoint* fixed = instanceAt<TFixedPoint>(*read, 5);
  ASSERT_NE(fixed, nullptr);
  // The '*' at y leaves the member as the new instance had it, which is NaN here. The x before it
  // is given as 0. and is an ordinary value.
  EXPECT_TRUE(std::isnan(fixed->y)) << "a derived field stores nothing";
  EXPECT_FALSE(fixed->weightsSet);

  const TNode* big = instanceAt<TNode>(*read, 9000000000ULL);
  ASSERT_NE(big, nullptr);
  // The field is 32 bits wide and 2147483647 marks it as unset, so this value, one below, must
  // come through as a number.
  EXPECT_EQ(big->count, 2147483646) << "the largest integer that is not the unset mark";
  // The select of #9000000000 was given as plain #5, without a type name around it. The type name
  // reported is therefore that of the instance referred to.
  EXPECT_EQ(big->value.getHandle().instance(), fixed) << "an entity in a select";
  EXPECT_STREQ(big->value.underlyingTypeName().c_str(), "tfixedpoint");
  EXPECT_TRUE(big->target.isNull());
}

// A second readData without a new opening counts as one failure and adds nothing to the model,
// while the header read before stays available. Opening the buffer again makes the same reader
// usable for a full read.
TEST(SdaiSpfReader, ReadsTheDataOncePerOpening)
{
  auto read = readText(kFullData);
  ASSERT_EQ(read->failed, 0u);
  HxSmartPtr<HxDAI::Model> again = HxDAI::Model::create(testSchema());
  again->openReadWrite();
  TestFactory factory;
  EXPECT_EQ(read->reader.readData(*again, factory), 1u);
  EXPECT_EQ(again->instanceCount(), 0u);
  EXPECT_EQ(read->reader.header().schemaIdentifiers, std::vector<std::string>{"TESTSCHEMA"}) << "the header stays";
  read->reader.openBuffer(kFullData);
  EXPECT_EQ(read->reader.readData(*again, factory), 0u);
  EXPECT_EQ(again->instanceCount(), 6u);
}

// Around one label: that record and those naming it with their fields, the records
// they name as bare instances, nothing else; a later record of a label makes none, and
// the label's text in a string or in a longer label is no reference.
TEST(SdaiSpfReader, ReadsOnlyTheRecordsAroundOneLabel)
{
  // In a TNODE both the fourth parameter and the fifth can hold a reference. Record #6 uses both,
  // naming #5 as target and #1 in the select, so reading around either label brings in the other.
  const std::string text = std::string(kHeader) +
                           "#1=TPOINT('0123456789abcdefghijkl','P',1.5,-2.,.T.,(0.1));\n"
                           "#2=TNODE('NODE_GUID_000000000000',$,.BETA.,#1,TLENGTH(2.5),7,.U.,$);\n"
                           "#3=TNODE('NODE_GUID_000000000001',$,.GAMMA.,#5,TLABEL('x'),-3,.F.,$);\n"
                           "#4=TNODE('NODE_GUID_000000000002',$,.ALPHA.,$,TINDEX((1,2,3)),0,.T.,$);\n"
                           "#5=TFIXEDPOINT('FIXED_GUID_0000000000',$,0.,*,.F.,$);\n"
                           "#6=TNODE('NODE_GUID_000000000003',$,.ALPHA.,#5,#1,1,.T.,$);\n"
                           "#4=TNODE('NODE_GUID_000000000004',$,.ALPHA.,#1,$,1,.T.,$);\n"
                           "#7=TNODE('NODE_GUID_000000000005','#5 #1',.ALPHA.,$,TLABEL('#5'),1,.T.,$);\n"
                           "#8=TNODE('NODE_GUID_000000000006',$,.ALPHA.,#50,$,1,.T.,$);\n" +
                           kFooter;
  // Traced for label 5: #3 and #6 name it, so they and #5 itself get their fields. Record #6 also
  // names #1, which joins as a bare instance. That makes 1, 3, 5 and 6 in the model, with fields
  // in 3, 5 and 6 only.
  const struct
  {
    std::uint64_t label;
    std::vector<std::uint64_t> instances; // in the model
    // Must be a subset of instances. Whatever is in instances but not here has to be present and
    // still bare.
    std::vector<std::uint64_t> withFields;
  } kCases[] = {
      {5, {1, 3, 5, 6}, {3, 5, 6}},
      {2, {1, 2}, {2}},
      {1, {1, 2, 5, 6}, {1, 2, 6}}, // the second #4 names #1 but makes no instance
      {4, {4}, {4}},
      {7, {7}, {7}}, // "#5" in its strings names nothing, nor does #8's "#50"
      {77, {}, {}},
  };
  TestFactory factory;
  for (const auto& c : kCases) {
    HxSmartPtr<HxDAI::Model> model = HxDAI::Model::create(testSchema());
    model->openReadWrite();
    HxDAI::HxSpfReader reader;
    reader.openBuffer(text);
    // The result is 0 for every case, so neither a label that no record has, such as 77, nor the
    // second #4 counts as a failed record.
    EXPECT_EQ(reader.readDataAround(*model, factory, c.label), 0u) << c.label;
    EXPECT_EQ(model->instanceCount(), c.instances.size()) << c.label;
    for (std::uint64_t label : c.instances) {
      const auto* instance = dynamic_cast<const TRoot*>(model->findInstance(label).instance());
      ASSERT_NE(instance, nullptr) << c.label << ": #" << label;
      const bool read = std::count(c.withFields.begin(), c.withFields.end(), label) > 0;
      // A bare instance is recognised by its globalId still holding the unset text. This works
      // because each record in the text gives a globalId, so one whose fields were read cannot
      // have it unset.
      EXPECT_EQ(std::strcmp(instance->globalId, HxDAI::Consts::HxStringUnset) != 0, read) << c.label << ": #" << label;
    }
  }
  // Reads around 5 once more to look at a link between the two kinds of instance: #6 has its
  // fields, #1 is bare, and the select of #6 must still lead to #1.
  HxSmartPtr<HxDAI::Model> model = HxDAI::Model::create(testSchema());
  model->openReadWrite();
  HxDAI::HxSpfReader reader;
  reader.openBuffer(text);
  reader.readDataAround(*model, factory, 5);
  const TNode* node = dynamic_cast<const TNode*>(model->findInstance(6).instance());
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->value.getHandle().instance(), model->findInstance(1).instance())
      << "a reference to a bare instance resolves";
}

// Reads, writes, reads again and writes again. The two written texts must be identical, which
// covers any value that changes on its way through the writer and the reader; the searches in
// between check spellings that such a comparison alone could miss.
TEST(SdaiSpfReader, WrittenFileReadsBackToTheSameInstances)
{
  auto first = readText(kFullData);
  ASSERT_EQ(first->failed, 0u);
  const std::string written = writeModel(*first->model);
  // The label is kept in writing and not renumbered, even above 32 bits.
  EXPECT_NE(written.find("#9000000000=TNODE("), std::string::npos) << written;
  EXPECT_NE(written.find("\"0FF\""), std::string::npos) << "binary stays binary:\n" << written;
  EXPECT_NE(written.find("TLENGTH(2.5)"), std::string::npos) << written;
  EXPECT_NE(written.find("TINDEX((1,2,3))"), std::string::npos) << written;
  // The y of #5 must come out as '*' again. Written as '$' it would read back as merely unset.
  EXPECT_NE(written.find(",*,"), std::string::npos) << "the derived field:\n" << written;

  auto second = readText(written);
  EXPECT_EQ(second->failed, 0u);
  for (const auto& diagnostic : second->reader.errors()) {
    ADD_FAILURE() << diagnostic.message;
  }
  EXPECT_EQ(second->reader.header().schemaIdentifiers, std::vector<std::string>{"TESTSCHEMA"});
  // Same instances: writing the second model gives the same text.
  EXPECT_EQ(writeModel(*second->model), written);
  const TPoint* point = instanceAt<TPoint>(*second, 1);
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->weights, (std::vector<double>{0.1, 1e-300, 3.0}));
  EXPECT_STREQ(point->name.c_str(), "P\xC3\xA9");
}

// Writes a value, splits the text with the tokenizer and compares the number exactly, without a
// tolerance. The text must hold a point, because without one the token would be an integer and not
// a real.
TEST(SdaiSpfWriter, RealsReadBackExactlyAndKeepADecimalPoint)
{
  // Includes both zeros, a third that has no finite decimal, a whole number beyond the 53 bits a
  // double holds exactly, and the largest and the smallest positive double.
  const double values[] = {0.0,
                           -0.0,
                           1.0,
                           -2.5,
                           0.1,
                           1.0 / 3.0,
                           1e20,
                           1e-300,
                           123456789012345678.0,
                           6.02214076e23,
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::denorm_min(),
                           -1e-5};
  for (double value : values) {
    const std::string text = HxDAI::HxSpfFilerBase::formatReal(value);
    EXPECT_NE(text.find('.'), std::string::npos) << text;
    HxDAI::HxSpfTokenizer tokenizer(text);
    const HxDAI::HxSpfToken token = tokenizer.next();
    ASSERT_EQ(token.kind, HxDAI::HxSpfToken::kReal) << text;
    EXPECT_EQ(token.real(), value) << text;
    // 0.0 and -0.0 compare equal, so only the sign bit shows whether the minus of a negative zero
    // survived.
    EXPECT_EQ(std::signbit(token.real()), std::signbit(value)) << text;
  }
}

// Whole numbers and short decimals take a quicker road than other reals: every
// real must still be written as the shortest std::to_chars text, with its point
// and a capital exponent.
TEST(SdaiSpfWriter, RealsAreTheShortestTextOfTheirValue)
{
  // The yardstick: the to_chars text with a point put in and the exponent letter raised. It is for
  // finite values only.
  auto shortest = [](double value) {
    char text[40];
    // to_chars writes no terminating zero, so the string is built up to the returned end. The
    // shortest text of a double has at most 24 characters, well within the 40.
    std::string out(text, std::to_chars(text, text + sizeof text, value).ptr);
    // Finds where the digits end: at the 'e', or at the end of the text when find gives npos. A
    // missing point goes in there, so "1e+05" becomes "1.e+05" and "1000" becomes "1000.".
    const std::size_t exponent = std::min(out.find('e'), out.size());
    if (out.find('.') == std::string::npos)
      out.insert(exponent, ".");
    std::replace(out.begin(), out.end(), 'e', 'E');
    return out;
  };
  // Pins the places where the notation switches. 10000 and 1e+04 are equally long and the plain
  // form wins, while 100000 is longer than 1e+05 and loses. In the same way 0.001 ties with 1e-03
  // and stays plain, but 0.0005 loses to 5e-04. The point added afterwards plays no part in the
  // choice.
  const std::vector<std::pair<double, const char*>> fixed = {{1000.0, "1000."},
                                                             {10000.0, "10000."},
                                                             {100000.0, "1.E+05"},
                                                             {0.001, "0.001"},
                                                             {0.0005, "5.E-04"},
                                                             {0.3048, "0.3048"},
                                                             {-1234.5, "-1234.5"},
                                                             {0.000123, "0.000123"},
                                                             {123456789.25, "123456789.25"},
                                                             {999999999.999999, "999999999.999999"},
                                                             {-0.0, "-0."}};
  for (const auto& [value, text] : fixed)
    EXPECT_EQ(HxDAI::HxSpfFilerBase::formatReal(value), text) << value;

  // With a fixed seed this engine gives the same numbers on every platform, so a failing value
  // comes up again in the next run.
  std::mt19937_64 random(43);
  const double scales[] = {1.0, 10.0, 100.0, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  for (int i = 0; i < 200000; ++i) {
    // A decimal of up to 15 digits and up to 8 places, or any double's bits.
    const auto digits = static_cast<double>(random() % 1000000000000000ull >> (random() % 50));
    // The digits stay below 10 to the 15th and the scale is an exact power of ten, so both
    // operands are exact and the quotient is the double nearest to the decimal. Zero digits with
    // the negative sign give -0.0, which is wanted too.
    double value = digits / scales[random() % 9] * (random() % 2 ? -1.0 : 1.0);
    if (i % 10 == 0) {
      // Every tenth round replaces the decimal by 64 random bits. These are mostly values with
      // long digit strings and large exponents, which the decimals above never reach.
      const std::uint64_t bits = random();
      std::memcpy(&value, &bits, sizeof value);
      // Random bits can also spell an infinity or a NaN, for which there is no text of digits to
      // compare.
      if (!std::isfinite(value))
        continue;
    }
    ASSERT_EQ(HxDAI::HxSpfFilerBase::formatReal(value), shortest(value)) << value;
  }
}

// A fresh instance holds unset marks in all its members, and the writer must recognise the mark of
// each kind. Appended without a number to an empty model, the instance becomes #1.
TEST(SdaiSpfWriter, UnsetValuesAreWrittenAsDollar)
{
  HxSmartPtr<HxDAI::Model> model = HxDAI::Model::create(testSchema());
  model->openReadWrite();
  HxSmartPtr<TNode> node = HxRxObjectImpl<TNode>::createObject();
  model->appendEntityInstance(node);
  const std::string text = writeModel(*model);
  EXPECT_NE(text.find("#1=TNODE($,$,$,$,$,$,$,$);"), std::string::npos) << text;
}

// --- malformed input -----------------------------------------------------------

struct BadRecord
{
  // Becomes part of the test's name, so it must be unique in the table and hold letters, digits
  // and underscores only.
  const char* name;
  const char* record;  // placed between two good records
  bool warningOnly;    // the record is read, with a warning
  const char* message; // part of the diagnostic
};

// Adds nothing to the base and only ties the table's rows to the test. The rows run under the
// suite name with the prefix "Cases/", apart from the plain tests that use the same suite name
// below.
class SdaiSpfBadRecords : public ::testing::TestWithParam<BadRecord>
{};

// Places the bad record between two good ones and checks three things: the diagnostic names its
// place and label, the failed count fits its severity, and both neighbours were read.
TEST_P(SdaiSpfBadRecords, AreReportedAndTheRestIsRead)
{
  const BadRecord& c = GetParam();
  const std::string text = std::string(kHeader) + "#1=TPOINT('A',$,1.,2.,.T.,$);\n" + // line 8
                           c.record + "\n" +                                          // line 9
                           "#3=TPOINT('C',$,3.,4.,.F.,(1.));\n" + kFooter;
  auto read = readText(text);
  const auto& errors = read->reader.errors();
  ASSERT_FALSE(errors.empty());
  bool named = false;
  for (const auto& diagnostic : errors) {
    if (diagnostic.message.find(c.message) == std::string::npos)
      continue;
    named = true;
    EXPECT_EQ(diagnostic.line, 9) << diagnostic.message;
    EXPECT_NE(diagnostic.message.find("line 9"), std::string::npos) << diagnostic.message;
    EXPECT_NE(diagnostic.message.find("#2"), std::string::npos) << diagnostic.message;
    EXPECT_EQ(diagnostic.warning, c.warningOnly) << diagnostic.message;
  }
  EXPECT_TRUE(named) << "no diagnostic says '" << c.message << "'; first: " << errors.front().message;
  // A record with only a warning counts as read, so it adds nothing to the failed count.
  EXPECT_EQ(read->failed, c.warningOnly ? 0u : 1u);
  const TPoint* before = instanceAt<TPoint>(*read, 1);
  const TPoint* after = instanceAt<TPoint>(*read, 3);
  ASSERT_NE(before, nullptr);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(before->x, 1.0);
  // The list is the last parameter of the record after the bad one, so its value shows that
  // reading picked up again at the right place and went on to the record's end.
  EXPECT_EQ(after->weights, std::vector<double>{1.0});
}

const BadRecord kBadRecords[] = {
    {"UnknownEntity", "#2=TWHATEVER(1,2);", false, "unknown entity TWHATEVER"},
    {"ComplexInstance", "#2=(TPOINT('B',$,1.,2.,.T.,$)TNODE());", false, "complex entity instances"},
    {"MissingEquals", "#2 TPOINT('B',$,1.,2.,.T.,$);", false, "'=' missing"},
    {"MissingParenthesis", "#2=TPOINT;", false, "'(' missing"},
    {"WrongKind", "#2=TPOINT('B',$,'one',2.,.T.,$);", false, "a real expected, found a string"},
    {"BadBoolean", "#2=TPOINT('B',$,1.,2.,.MAYBE.,$);", false, "a boolean expected"},
    {"UnknownIsNoBoolean", "#2=TPOINT('B',$,1.,2.,.U.,$);", false, "a boolean expected"},
    {"BadLogical", "#2=TNODE('B',$,.ALPHA.,$,$,1,.MAYBE.,$);", false, "a logical expected"},
    {"BadEnumerationItem", "#2=TNODE('B',$,.DELTA.,$,$,1,.T.,$);", true, ".DELTA. is no item of TKind"},
    {"BadEnumerationItemTheRecordsLast", "#2=TNODE('B',$,.DELTA.,$,$,1,$,$);", true, ".DELTA. is no item of TKind"},
    {"DanglingReference", "#2=TNODE('B',$,.ALPHA.,#77,$,1,.T.,$);", true, "#77 names no instance"},
    {"TooFewParameters", "#2=TPOINT('B',$,1.);", true, "fewer parameters"},
    {"TooManyParameters", "#2=TPOINT('B',$,1.,2.,.T.,$,9);", true, "more parameters"},
    {"MissingComma", "#2=TPOINT('B',$,1. 2.,.T.,$);", false, "',' expected"},
    {"IntegerOutOfRange", "#2=TNODE('B',$,.ALPHA.,$,$,99999999999,.T.,$);", false, "an integer expected"},
    {"LongGuid", "#2=TPOINT('0123456789012345678901234',$,1.,2.,.T.,$);", true, "longer than 22"},
    {"IntegerBeyond64Bits", "#2=TNODE('B',$,.ALPHA.,$,$,99999999999999999999,.T.,$);", false,
     "integer out of range: 99999999999999999999"},
    {"SignWithoutNumber", "#2=TPOINT('B',$,-,2.,.T.,$);", false, "a sign without a number"},
    {"BadCharacter", "#2=TPOINT('B',$,1.,2.,.T.,@);", false, "unexpected character '@'"},
    {"UnbalancedParentheses", "#2=TPOINT('B',$,1.,2.,.T.,(1.);", false, "';' inside the parameter list"},
};

// Names each test after its row instead of its index, so that a failure report tells which record
// it was.
INSTANTIATE_TEST_SUITE_P(Cases, SdaiSpfBadRecords, ::testing::ValuesIn(kBadRecords),
                         [](const ::testing::TestParamInfo<BadRecord>& info) { return info.param.name; });

// Blanks and comments may stand between a record's parts: the ';' is then not
// right after the ')'.
TEST(SdaiSpfReader, ReadsRecordsWithBlanksAndCommentsBetweenTheirParts)
{
  // Record #1 has blanks and a comment before its ';', and #2 has blanks around each part and its
  // ';' on the next line. Record #3 is plain and shows that the reader finds its way on from
  // there.
  auto read = readText(std::string(kHeader) + "#1=TPOINT('A',$,1.,2.,.T.,$) /* a note */ ;\n" +
                       "#2 = TPOINT ( 'B',$,3.,4.,.F.,$)\n;\n#3=TPOINT('C',$,5.,6.,.T.,$);\n" + kFooter);
  EXPECT_EQ(read->failed, 0u);
  // The text after << is evaluated only when the assertion fails, so front() is not called on an
  // empty list. Other checks below use the same form.
  EXPECT_TRUE(read->reader.errors().empty()) << read->reader.errors().front().message;
  for (const auto& [label, x] : {std::pair<std::uint64_t, double>{1, 1.0}, {2, 3.0}, {3, 5.0}}) {
    const TPoint* point = instanceAt<TPoint>(*read, label);
    ASSERT_NE(point, nullptr) << label;
    EXPECT_EQ(point->x, x) << label;
  }
}

// The second #1 is the one that fails, and the diagnostic gives its line, 9, not the line of the
// first. The x of 1 belongs to the first record; the second would have given 5.
TEST(SdaiSpfBadRecords, DuplicateLabelKeepsTheFirst)
{
  auto read =
      readText(std::string(kHeader) + "#1=TPOINT('A',$,1.,2.,.T.,$);\n#1=TPOINT('B',$,5.,6.,.T.,$);\n" + kFooter);
  EXPECT_EQ(read->failed, 1u);
  ASSERT_EQ(read->reader.errors().size(), 1u);
  EXPECT_NE(read->reader.errors()[0].message.find("line 9, #1=TPOINT: #1 is defined twice"), std::string::npos)
      << read->reader.errors()[0].message;
  EXPECT_EQ(instanceAt<TPoint>(*read, 1)->x, 1.0);
}

// A record holding a token that cannot be read is failed when it is located:
// it gets no instance, references to it name none, and the records around it
// are read, whatever the number of threads.
TEST(SdaiSpfBadRecords, ATokenThatCannotBeReadFailsTheRecordBeforeItIsMade)
{
  const std::string text = std::string(kHeader) + "#1=TPOINT('A',$,1.,2.,.T.,$);\n" +
                           "#2=TPOINT('B',$,1.,.X,.T.,$);\n" + // line 9
                           "#3=TNODE('C',$,.ALPHA.,#2,$,1,.T.,$);\n" +
                           "#4=TNODE('D',$,.BETA.,#0000000000000000000001,$,2,.T.,$);\n" + // a long name, but #1
                           "#5=TNODE('E',$,.BETA.,#18446744073709551617,$,3,.T.,$);\n" +
                           "#6=TNODE('F',$,.BETA.,$,$,-9999999999999999999,.T.,$);\n" + kFooter;
  for (unsigned threads : {1u, 3u}) {
    auto read = readText(text, threads);
    // #2, #5 and #6 fail. #3 is read in spite of its lost reference and gets only a diagnostic.
    EXPECT_EQ(read->failed, 3u) << threads;
    std::vector<std::string> messages;
    for (const auto& diagnostic : read->reader.errors())
      messages.push_back(diagnostic.message);
    EXPECT_EQ(messages, (std::vector<std::string>{"line 9, #2=TPOINT: malformed enumeration .X",
                                                  "line 12, #5=TNODE: malformed instance name #18446744073709551617",
                                                  "line 13, #6=TNODE: integer out of range: -9999999999999999999",
                                                  "line 10, #3=TNODE: #2 names no instance of the file"}));
    EXPECT_EQ(read->model->findInstance(5).instance(), nullptr);
    EXPECT_EQ(read->model->findInstance(6).instance(), nullptr);
    EXPECT_EQ(read->model->findInstance(2).instance(), nullptr);
    ASSERT_NE(instanceAt<TNode>(*read, 3), nullptr);
    // The reference to the failed #2 becomes a null target, not a pointer to a half-made instance.
    EXPECT_TRUE(instanceAt<TNode>(*read, 3)->target.isNull());
    ASSERT_NE(instanceAt<TNode>(*read, 4), nullptr);
    EXPECT_EQ(instanceAt<TNode>(*read, 4)->target.instance(), read->model->findInstance(1).instance());
  }
}

struct TruncatedFile
{
  const char* name;
  const char* tail; // follows one good record
  const char* message;
};

// Parameterised like the bad records above, with texts that stop too early.
class SdaiSpfTruncated : public ::testing::TestWithParam<TruncatedFile>
{};

// No footer is added here, so each tail alone decides how the text ends. Only the record before
// the damage and one fitting diagnostic are checked; the failed count is left open.
TEST_P(SdaiSpfTruncated, KeepsWhatCameBefore)
{
  const TruncatedFile& c = GetParam();
  auto read = readText(std::string(kHeader) + "#1=TPOINT('A',$,1.,2.,.T.,$);\n" + c.tail);
  bool found = false;
  for (const auto& diagnostic : read->reader.errors())
    found = found || diagnostic.message.find(c.message) != std::string::npos;
  EXPECT_TRUE(found) << c.message;
  ASSERT_NE(instanceAt<TPoint>(*read, 1), nullptr);
  EXPECT_EQ(instanceAt<TPoint>(*read, 1)->y, 2.0);
}

// In UnterminatedString the quote after B is left out, so the string takes in the rest of the
// text, ENDSEC included. In NoEndSection both records are complete and only the closing of the
// section is absent.
const TruncatedFile kTruncated[] = {
    {"InsideRecord", "#2=TPOINT('B',$,1.", "the file ends inside"},
    {"UnterminatedString", "#2=TPOINT('B,$,1.,2.,.T.,$);\nENDSEC;\nEND-ISO-10303-21;\n", "unterminated string"},
    {"NoEndSection", "#2=TPOINT('B',$,1.,2.,.T.,$);\n", "ENDSEC missing"},
    {"UnterminatedComment", "/* open\n", "unterminated comment"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SdaiSpfTruncated, ::testing::ValuesIn(kTruncated),
                         [](const ::testing::TestParamInfo<TruncatedFile>& info) { return info.param.name; });

// Each text gets one stage further than the one before: nothing at all, no opening keyword, no
// HEADER section, and a HEADER that is never closed. The first diagnostic must name that stage,
// and no instance may be made.
TEST(SdaiSpfReader, RefusesAFileWithoutHeader)
{
  struct
  {
    const char* text;
    const char* message;
  } cases[] = {
      {"", "not an ISO 10303-21 file"},
      {"HELLO;", "not an ISO 10303-21 file"},
      {"ISO-10303-21;\nDATA;\n", "HEADER section missing"},
      {"ISO-10303-21;\nHEADER;\nFILE_SCHEMA(('X'));\n", "not closed by ENDSEC"},
  };
  for (const auto& c : cases) {
    auto read = readText(c.text);
    EXPECT_EQ(read->model->instanceCount(), 0u);
    ASSERT_FALSE(read->reader.errors().empty()) << c.text;
    EXPECT_NE(read->reader.errors()[0].message.find(c.message), std::string::npos) << read->reader.errors()[0].message;
  }
}

// A path that names no readable file is an error of the opening, whatever it names.
TEST(SdaiSpfReader, OpensFilesAndRefusesOtherPaths)
{
  // The process number in the name keeps test processes that run at the same time from writing to
  // each other's file.
  const std::string file = ::testing::TempDir() + "sdai-open-" + std::to_string(getpid()) + ".stp";
  const std::string text = std::string(kHeader) + "#1=TPOINT('p',$,1.5,-2.,.T.,(0.1,3.));\n" + kFooter;
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before it is opened for reading.
  std::ofstream(file, std::ios::binary) << text;
  // One readable file, one name that does not exist, and two directories. A directory exists and
  // so passes a mere check for existence, but it cannot be read as a file.
  const std::string paths[] = {file, file + ".missing", ::testing::TempDir(), "/"};
  for (const std::string& path : paths) {
    HxDAI::HxSpfReader reader;
    const bool opened = reader.openFile(path);
    EXPECT_EQ(opened, path == file) << path;
    if (!opened) {
      // One error, not a series: a failed opening must not go on to complain about the header of
      // an empty text.
      ASSERT_EQ(reader.errors().size(), 1u) << path;
      EXPECT_EQ(reader.errors()[0].message, "cannot read the file " + path);
      continue;
    }
    // The header can be read by itself after an opening, without reading the data.
    EXPECT_TRUE(reader.readHeader());
    EXPECT_EQ(reader.header().schemaIdentifiers, std::vector<std::string>{"TESTSCHEMA"});
  }
  std::remove(file.c_str());
}

// Cut anywhere or with bytes replaced, a file is still read to the end:
// every failure is reported, nothing crashes, nothing hangs.
TEST(SdaiSpfReader, SurvivesCutAndDamagedFiles)
{
  // Tries each possible length, so the cut falls once inside every token, comment and section
  // keyword.
  for (std::size_t length = 0; length < kFullData.size(); ++length) {
    auto read = readText(kFullData.substr(0, length));
    // Only the final ";\n" may go missing unnoticed.
    if (length + 2 < kFullData.size()) {
      EXPECT_FALSE(read->reader.errors().empty()) << "cut at " << length;
    }
  }
  // A fixed seed and unsigned arithmetic, which wraps around, give the same damage in each run.
  std::uint32_t seed = 12345;
  // Holds the characters that carry meaning in the format, plus a zero byte and the byte FF.
  // Because of the zero byte its length must be taken with sizeof, less one for the terminator;
  // strlen would stop early.
  const char replacements[] = "'\"#(),;$*.=E-9 X\0\xff";
  for (int round = 0; round < 400; ++round) {
    std::string damaged = kFullData;
    for (int hit = 0; hit < 3; ++hit) {
      seed = seed * 1103515245u + 12345u;
      // Both the place and the character come from higher bits of the seed, since the low bits of
      // such a generator repeat after a few steps.
      const std::size_t at = (seed >> 8) % damaged.size();
      damaged[at] = replacements[(seed >> 20) % (sizeof replacements - 1)];
    }
    auto read = readText(damaged);
    // Damage may cost instances but must not bring in more than the six records the text holds.
    EXPECT_LE(read->model->instanceCount(), 6u);
  }
}

// All that locating the records of a text finds: the records' places, the
// failed records and the diagnostics, in their order.
std::string locatedIn(const std::string& text, unsigned pieces)
{
  // Puts all results into one string, so that two runs can be compared in a single step. When the
  // header does not scan, indexData is not called and the string holds the header's diagnostics
  // alone.
  HxDAI::HxSpfRecordScanner scanner(text);
  HxDAI::HxSpfHeader header;
  std::vector<HxDAI::HxSpfDiagnostic> diagnostics;
  std::vector<HxDAI::HxSpfRecordSpan> spans;
  std::vector<HxDAI::HxSpfRecord> failed;
  if (scanner.scanHeader(header, diagnostics))
    scanner.indexData(spans, failed, diagnostics, pieces);
  std::ostringstream out;
  // A span holds only an index into the scanner's names. The name itself is printed, so runs that
  // number the names differently still compare equal if the names agree.
  for (const auto& span : spans)
    out << "#" << span.label << "=" << scanner.names().at(span.name) << " at " << span.body << " line " << span.line
        << "\n";
  for (const auto& record : failed)
    out << "failed #" << record.label << " " << record.name << " line " << record.line << ": " << record.error << "\n";
  for (const auto& diagnostic : diagnostics)
    out << diagnostic.line << " #" << diagnostic.label << " " << diagnostic.message << "\n";
  return out.str();
}

// The record spans of a text whose header and records all scan.
std::vector<HxDAI::HxSpfRecordSpan> indexedSpans(HxDAI::HxSpfRecordScanner& scanner)
{
  // The caller must keep the scanner it passes in, as the spans refer to its names and are split
  // by its scanSpan. The checks here do not stop the test, so callers check the number of spans
  // before using them.
  HxDAI::HxSpfHeader header;
  std::vector<HxDAI::HxSpfDiagnostic> diagnostics;
  std::vector<HxDAI::HxSpfRecordSpan> spans;
  std::vector<HxDAI::HxSpfRecord> failed;
  EXPECT_TRUE(scanner.scanHeader(header, diagnostics));
  scanner.indexData(spans, failed, diagnostics);
  EXPECT_TRUE(failed.empty());
  return spans;
}

// A record's tokens as a test compares them: kind, text and the value bits of those without one.
std::string tokensOf(const HxDAI::HxSpfRecord& record)
{
  // Tokens with a text are compared by that text. For one without, the value is printed as an
  // integer, which is enough to tell two numbers apart.
  std::ostringstream out;
  for (const HxDAI::HxSpfToken& token : record.tokens)
    out << int(token.kind) << "'" << token.text() << "'" << (token.text().empty() ? token.integer() : 0) << " ";
  return out.str();
}

// The reader splits every record into the same record: whether the one before
// was longer or shorter, with texts where this one has numbers or none, each
// record holds its own tokens only, as split into a record of its own.
TEST(SdaiSpfReader, ARecordSplitAfterAnotherHoldsOnlyItsOwnTokens)
{
  const std::string text = std::string(kHeader) + "#1=TNODE('A long name',$,.DELTA.,#2,$,7,.T.,(1.,2.,3.));\n" +
                           "#2=TPOINT($,$,1.,2.,.F.,$);\n" + "#3=TPOINT('B',$,3.,4.,.T.,('x','y'));\n" +
                           "#4=TNODE('C',$,.ALPHA.,#1,$,(#2,#3),.F.,$);\n" + kFooter;
  HxDAI::HxSpfRecordScanner scanner(text);
  const std::vector<HxDAI::HxSpfRecordSpan> spans = indexedSpans(scanner);
  ASSERT_EQ(spans.size(), 4u);
  // Each row is a series of places in spans. Together they go from a long record to a short one
  // and back, and split the same record twice running, as in the 2, 2 that ends the second row.
  const std::size_t orders[][6] = {{0, 1, 2, 3, 1, 0}, {1, 0, 1, 3, 2, 2}, {3, 1, 1, 0, 2, 1}};
  for (const auto& order : orders) {
    HxDAI::HxSpfTokenizer tokenizer(text);
    // Reused for a whole row and replaced for the next, so leftovers can come only from records of
    // the same row.
    HxDAI::HxSpfRecord reused;
    for (std::size_t place : order) {
      // A fresh tokenizer and a fresh record give the yardstick: nothing from an earlier split can
      // be in them.
      HxDAI::HxSpfTokenizer ownTokenizer(text);
      HxDAI::HxSpfRecord own;
      ASSERT_TRUE(scanner.scanSpan(spans[place], ownTokenizer, own));
      ASSERT_TRUE(scanner.scanSpan(spans[place], tokenizer, reused)) << reused.error;
      EXPECT_EQ(reused.tokens.size(), own.tokens.size()) << "#" << spans[place].label;
      EXPECT_EQ(tokensOf(reused), tokensOf(own)) << "#" << spans[place].label;
      // The count of enumerations is kept beside the tokens and would differ if a split added to
      // the old count instead of starting over.
      EXPECT_EQ(reused.enumerations, own.enumerations) << "#" << spans[place].label;
    }
  }
}

// A '$' leaves a string unset whatever it held before: a name, nothing, one
// character, or the unset mark itself.
TEST(SdaiSpfReader, AnUnsetStringIsUnsetWhateverItHeld)
{
  const std::string text = std::string(kHeader) + "#1=TPOINT($,$,1.,2.,.T.,$);\n" + kFooter;
  HxDAI::HxSpfRecordScanner scanner(text);
  const std::vector<HxDAI::HxSpfRecordSpan> spans = indexedSpans(scanner);
  ASSERT_EQ(spans.size(), 1u);
  // An empty index is enough, because the record holds no references to look up.
  const HxDAI::HxSpfLabelIndex labels;
  const std::string unset = HxDAI::Consts::HxStringUnset;
  for (const std::string& held : {std::string("held"), std::string(), std::string("x"), unset}) {
    HxDAI::HxSpfFieldReader reader(scanner, labels);
    // scan splits the record and read then takes its fields from the tokens, so they must come in
    // this order.
    ASSERT_TRUE(reader.scan(spans[0], 0));
    HxSmartPtr<TPoint> point = HxRxObjectImpl<TPoint>::createObject();
    point->name = HxAnsiString(held);
    reader.read(*point);
    EXPECT_TRUE(reader.takeProblems().empty()) << "'" << held << "'";
    EXPECT_EQ(std::string(point->name.c_str()), unset) << "'" << held << "'";
    // Shows that reading went on past the '$' to the later parameters.
    EXPECT_EQ(point->x, 1.) << "'" << held << "'";
  }
}

// A record's head is read the same however it is spelt: with or without
// spaces around '=', in lower case, with a comment or a line break inside;
// the record after it keeps its line.
TEST(SdaiSpfReader, EverySpellingOfARecordHeadReadsTheSame)
{
  // Each head ends with its '(' so that the same parameters can follow. Two of them hold a line
  // break, which moves the next record down a line.
  const char* const heads[] = {"#2=TPOINT(",        "#2= TPOINT(",  "#2 =  TPOINT(", "#2=tPoint(",
                               "#2=/* x */TPOINT(", "#2=\nTPOINT(", "#2=TPOINT\n(",  "#2 = TPOINT ("};
  for (const char* head : heads) {
    // The .DELTA. in #3 is deliberate: it is no item of the enumeration, so it draws one warning,
    // and the line of that warning tells where the reader believes #3 to stand.
    const std::string text =
        std::string(kHeader) + head + "'B',$,1.5,2.,.T.,$);\n" + "#3=TNODE('C',$,.DELTA.,#2,$,1,.T.,$);\n" + kFooter;
    auto read = readText(text);
    EXPECT_EQ(read->failed, 0u) << head;
    ASSERT_NE(instanceAt<TPoint>(*read, 2), nullptr) << head;
    EXPECT_EQ(instanceAt<TPoint>(*read, 2)->x, 1.5) << head;
    ASSERT_NE(instanceAt<TNode>(*read, 3), nullptr) << head;
    EXPECT_EQ(instanceAt<TNode>(*read, 3)->target.instance(), instanceAt<TPoint>(*read, 2)) << head;
    const int line = std::strchr(head, '\n') ? 10 : 9;
    ASSERT_EQ(read->reader.errors().size(), 1u) << head;
    EXPECT_EQ(read->reader.errors()[0].line, line) << head;
  }
}

// Cut into pieces located at once, a text gives what it gives in one piece:
// the same records and the same diagnostics with the same lines, also where
// a ';' and a '#' inside a string or a comment look like a record's end, a
// broken record runs over a cut, or the file is cut or damaged anywhere.
TEST(SdaiSpfReader, LocatingInPiecesFindsWhatOnePieceFinds)
{
  std::vector<std::string> texts;
  for (const BadRecord& c : kBadRecords)
    texts.push_back(std::string(kHeader) + "#1=TPOINT('A',$,1.,2.,.T.,$);\n" + c.record + "\n" +
                    "#3=TPOINT('C',$,3.,4.,.F.,(1.));\n" + kFooter);
  for (const TruncatedFile& c : kTruncated)
    texts.push_back(std::string(kHeader) + "#1=TPOINT('A',$,1.,2.,.T.,$);\n" + c.tail);
  std::string lookalikes = kHeader;
  for (int i = 1; i <= 40; ++i) {
    const std::string n = std::to_string(i);
    // The string runs over a line break and goes on with what looks like the start of a record, so
    // a cut made at this '#' would fall inside a string.
    lookalikes += "#" + n + "=TPOINT('a;\n#" + n + "=TPOINT(;',$,1.,2.,.T.,$);\n";
    // Mostly a comment with a false record in it. At each multiple of 7 it is a record left open
    // instead, with a second one starting on the next line: for 35 these are #350 and #351.
    lookalikes += i % 7 ? "/* ;\n#9=X(); */\n" : "#" + n + "0=TPOINT('x',(1.,\n#" + n + "1=TPOINT(1.);\n";
    if (i % 13 == 0)
      lookalikes += "ENDSEC;\nDATA;\n";
  }
  texts.push_back(lookalikes + kFooter);
  // Adds kFullData cut at every third length, so that cutting into pieces also meets texts with a
  // broken end or no complete header.
  for (std::size_t length = 0; length <= kFullData.size(); length += 3)
    texts.push_back(kFullData.substr(0, length));
  std::uint32_t seed = 777;
  const char replacements[] = "'\"#(),;$*.=E-9 X\n";
  for (int round = 0; round < 200; ++round) {
    // The records and the footer follow a second time without a header. The text is longer that
    // way, labels repeat, and there is content after the first end mark.
    std::string damaged = kFullData + kFullData.substr(std::strlen(kHeader));
    for (int hit = 0; hit < 4; ++hit) {
      seed = seed * 1103515245u + 12345u;
      damaged[(seed >> 8) % damaged.size()] = replacements[(seed >> 20) % (sizeof replacements - 1)];
    }
    texts.push_back(damaged);
  }
  for (const std::string& text : texts) {
    const std::string whole = locatedIn(text, 1);
    // The counts do not divide one another evenly, so the cuts fall at different places in each
    // run. Some texts are very short, which also tries more pieces than there are records.
    for (unsigned pieces : {2u, 3u, 5u, 9u})
      ASSERT_EQ(locatedIn(text, pieces), whole) << pieces << " pieces of\n" << text;
  }
  // Guards against agreement on nothing. #40 must be found although the section was closed and
  // opened again after 13, 26 and 39, and the open record #350 must be among the failed.
  const std::string lookalikesFound = locatedIn(lookalikes + kFooter, 1);
  EXPECT_NE(lookalikesFound.find("#40=TPOINT"), std::string::npos) << lookalikesFound;
  EXPECT_NE(lookalikesFound.find("failed #350"), std::string::npos) << lookalikesFound;
}

// Gives an empty string for a file that cannot be opened, just as for an empty file. Use
// fileExists to tell them apart.
std::string fileText(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// True only if the file can be opened for reading; the stream closes again at once.
bool fileExists(const std::string& path)
{
  return std::ifstream(path).good();
}

// A file is replaced only by a complete text: a write that fails keeps what was
// there. The model's text is many times the writer's buffer, so that the file
// is written in pieces and the disk fills after the first of them.
TEST(SdaiSpfWriter, WriteFileReplacesTheFileOnlyWhenComplete)
{
  std::string data = kHeader;
  for (int i = 1; i <= 20000; ++i)
    data += "#" + std::to_string(i) + "=TPOINT('p" + std::to_string(i) + "',$," + std::to_string(i) +
            ".5,-2.,.T.,(0.1,3.));\n";
  auto read = readText(data + kFooter);
  ASSERT_EQ(read->failed, 0u);
  HxDAI::HxSpfHeader header;
  header.schemaIdentifiers = {"TESTSCHEMA"};
  const std::string path = ::testing::TempDir() + "sdai-write-file-" + std::to_string(getpid()) + ".stp";
  HxDAI::HxSpfWriter writer;
  ASSERT_TRUE(writer.writeFile(*read->model, header, path));
  const std::string text = writer.write(*read->model, header);
  // Makes sure the text really is large. With a small one the limit set below might be met before
  // anything had been written.
  ASSERT_GT(text.size(), 1000000u);
  EXPECT_EQ(fileText(path), text);
  // No file with this ending may stay beside the target, neither here after a success nor further
  // down after a failure.
  EXPECT_FALSE(fileExists(path + ".partial"));

  const std::string missing = ::testing::TempDir() + "no-such-folder/x.stp";
  EXPECT_FALSE(writer.writeFile(*read->model, header, missing));
  ASSERT_FALSE(writer.errors().empty());
  // The error must name the path, so that the user can see which file could not be written.
  EXPECT_NE(writer.errors().back().message.find(missing), std::string::npos);

  // A full disk, played by a file-size limit below the text's size.
  {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "OLD";
  }
  // The limit holds for the whole process, so the old one is kept and put back right after the one
  // write it is meant for.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default the signal for an exceeded file size ends the process. Ignored, it leaves the write
  // call to fail with an error, which is what a full disk looks like to the writer.
  void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Half the text's size lets the write begin and then stops it. Only the soft limit is lowered,
  // since a process without privileges could not raise the hard one again.
  small.rlim_cur = text.size() / 2;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked only after the limit and the signal handler are restored, so
  // the checks and later tests run under normal conditions.
  const bool written = writer.writeFile(*read->model, header, path);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(written);
  // The old content must be untouched, not cut short or emptied.
  EXPECT_EQ(fileText(path), "OLD");
  EXPECT_FALSE(fileExists(path + ".partial"));
  std::remove(path.c_str());
}

// --- access modes ----------------------------------------------------------------

void expectDaiError(const std::function<void()>& action, unsigned code, const char* text, const char* function)
{
  // Requires a DaiException with this code, text and function name. An exception of another type
  // is not caught here and fails the test through the framework.
  try {
    action();
    ADD_FAILURE() << "no exception";
  } catch (const HxDAI::DaiException& error) {
    EXPECT_EQ(error.code(), code);
    EXPECT_STREQ(error.description(), text);
    EXPECT_STREQ(error.function(), function);
  }
}

TEST(SdaiAccessModes, RefuseReadingAndWritingWithTheirCodes)
{
  HxSmartPtr<HxDAI::Model> model = HxDAI::Model::create(testSchema());
  TestFactory factory;
  HxDAI::HxSpfReader reader;
  // The reader has good data to give, so the only reason for readData to refuse is the mode of the
  // model.
  reader.openBuffer(kFullData);
  model->openReadOnly();
  expectDaiError([&] { reader.readData(*model, factory); }, 180, "SDAI-model access not read-write", "readData");
  expectDaiError([&] { model->appendEntityInstance(HxRxObjectImpl<TNode>::createObject()); }, 180,
                 "SDAI-model access not read-write", "appendEntityInstance");
  // After closing, the model has no access mode at all, so the same call that gave 180 while open
  // for reading now gives 190. The writer, which only reads the model, is refused too.
  model->close();
  expectDaiError([&] { model->appendEntityInstance(HxRxObjectImpl<TNode>::createObject()); }, 190,
                 "SDAI-model access not defined", "appendEntityInstance");
  HxDAI::HxSpfWriter writer;
  expectDaiError([&] { writer.write(*model, HxDAI::HxSpfHeader()); }, 190, "SDAI-model access not defined", "write");
}

TEST(SdaiAccessModes, InstanceChecksItsOwningModel)
{
  HxSmartPtr<HxDAI::Model> model = HxDAI::Model::create(testSchema());
  model->openReadWrite();
  HxSmartPtr<TNode> node = HxRxObjectImpl<TNode>::createObject();
  EXPECT_EQ(node->owningModel(), nullptr);
  // An instance that belongs to no model yet can be filled freely; the access checks start once it
  // is appended.
  HxDAI::checkWriteAccess(node.get(), "putAttr"); // no model: no check
  model->appendEntityInstance(node);
  EXPECT_EQ(node->owningModel(), model.get());
  // Taken after appending, so that it counts only what the checks add. Two of the checks below
  // throw, and the count must come back to this value on that way out as well.
  const long refs = model->numRefs();
  // The mode changes on the open model without closing it first. Reading passes from here on and
  // writing is refused.
  model->openReadOnly();
  HxDAI::checkReadAccess(node.get(), "getAttr");
  expectDaiError([&] { HxDAI::checkWriteAccess(node.get(), "putAttr"); }, 180, "SDAI-model access not read-write",
                 "putAttr");
  model->close();
  expectDaiError([&] { HxDAI::checkReadAccess(node.get(), "getAttr"); }, 190, "SDAI-model access not defined",
                 "getAttr");
  EXPECT_EQ(model->numRefs(), refs) << "the checks give back the reference they took";
}

// Numbers as files give them (ascending, with gaps and one far beyond the
// rest), then an erased one taken again, then one out of order.
// The instances name no model while their fields are read on the reading
// threads, nor while their inverses are set: afterwards every instance names
// its model again, a record whose fields failed included, and the model's
// count of references is untouched.
TEST(SdaiSpfReader, EveryInstanceNamesItsModelOnceRead)
{
  // The real in #2 is replaced by a string. Its tokens are all readable, so its instance is made
  // first and the failure comes only with its fields.
  const std::string text = std::string(kHeader) + "#1=TPOINT('A',$,1.,2.,.T.,$);\n" +
                           "#2=TPOINT('B',$,'not a real',2.,.T.,$);\n" + "#3=TNODE('C',$,.ALPHA.,#1,$,1,.T.,$);\n" +
                           kFooter;
  for (unsigned threads : {1u, 2u}) {
    auto read = readText(text, threads);
    EXPECT_EQ(read->failed, 1u) << threads;
    read->model->setInverseCounterParts();
    // Three, not two: a record that fails on a field keeps its instance, unlike one that fails
    // while being located.
    EXPECT_EQ(read->model->instanceCount(), 3u);
    // Only the smart pointer in read holds the model. A higher count would mean that an instance
    // or a reading thread had kept a reference.
    EXPECT_EQ(read->model->numRefs(), 1);
    read->model->forEachInstance([&](const HxDAI::ApplicationInstance& instance) {
      EXPECT_EQ(instance.owningModel(), read->model.get()) << instance.id()->number();
    });
    // The model's access mode holds again for the instances read.
    read->model->openReadOnly();
    expectDaiError([&] { HxDAI::checkWriteAccess(instanceAt<TNode>(*read, 3), "putAttr"); }, 180,
                   "SDAI-model access not read-write", "putAttr");
  }
}

TEST(SdaiModel, InstancesKeepTheirNumbersInOrder)
{
  HxSmartPtr<HxDAI::Model> model = HxDAI::Model::create(testSchema());
  model->openReadWrite();
  // True if the model took the instance under that number. A number in use gives a null id.
  auto append = [&](std::uint64_t number) {
    return !model->appendEntityInstance(HxRxObjectImpl<TNode>::createObject(), number).isNull();
  };
  for (std::uint64_t number : {3ULL, 4ULL, 5ULL, 9ULL, 2000ULL, 1000000000000ULL})
    EXPECT_TRUE(append(number)) << number;
  EXPECT_FALSE(append(9)) << "a number in use";
  EXPECT_TRUE(model->eraseEntityInstance(model->findInstance(4)));
  EXPECT_FALSE(model->findInstance(4).isValid());
  EXPECT_TRUE(append(4)) << "an erased instance's number is free again";
  EXPECT_TRUE(append(7)) << "out of order";
  EXPECT_FALSE(append(2000));
  EXPECT_TRUE(model->eraseEntityInstance(model->findInstance(5)));
  // Appended without a number, it gets one from the model. The order expected below puts it last,
  // after 1000000000000, so a gap such as the free 5 is not filled.
  const HxDAIObjectId next = model->appendEntityInstance(HxRxObjectImpl<TNode>::createObject());
  std::vector<std::uint64_t> order;
  for (const HxDAIObjectId& id : model->instanceIds())
    order.push_back(id.handle());
  // From 3, 4, 5, 9, 2000 and 1000000000000: 4 was erased and taken again, 7 came late but stands
  // before 9, and 5 is gone for good.
  EXPECT_EQ(order, (std::vector<std::uint64_t>{3, 4, 7, 9, 2000, 1000000000000ULL, next.handle()}));
  EXPECT_EQ(model->instanceCount(), order.size());
  EXPECT_TRUE(model->findInstance(1000000000000ULL).isValid());
}

TEST(SdaiModel, ManyErasedInstancesLeaveTheOthersInOrder)
{
  HxSmartPtr<HxDAI::Model> model = HxDAI::Model::create(testSchema());
  model->openReadWrite();
  for (std::uint64_t number = 1; number <= 100; ++number)
    model->appendEntityInstance(HxRxObjectImpl<TNode>::createObject(), number * 10);
  for (std::uint64_t number = 1; number <= 100; ++number)
    if (number % 5) {
      // Erases 80 of the 100 and leaves the multiples of 50. For example, number 5 stands for 50
      // and stays, while 51 stands for 510 and goes.
      EXPECT_TRUE(model->eraseEntityInstance(model->findInstance(number * 10))) << number;
    }
  EXPECT_FALSE(model->appendEntityInstance(HxRxObjectImpl<TNode>::createObject(), 30).isNull());
  std::vector<std::uint64_t> order;
  for (const HxDAIObjectId& id : model->instanceIds())
    order.push_back(id.handle());
  // The 30 was erased and then appended again. It must stand first although it came last.
  std::vector<std::uint64_t> expected = {30};
  for (std::uint64_t number = 50; number <= 1000; number += 50)
    expected.push_back(number);
  EXPECT_EQ(order, expected);
  EXPECT_TRUE(model->findInstance(500).isValid());
  EXPECT_FALSE(model->findInstance(510).isValid());

  // Then thousands more, and one far before them all.
  for (std::uint64_t number = 2000; number < 7000; ++number)
    model->appendEntityInstance(HxRxObjectImpl<TNode>::createObject(), number);
  EXPECT_FALSE(model->appendEntityInstance(HxRxObjectImpl<TNode>::createObject(), 1).isNull());
  // The highest number is in use, so it is refused even after the late arrival of 1 at the front.
  EXPECT_TRUE(model->appendEntityInstance(HxRxObjectImpl<TNode>::createObject(), 6999).isNull());
  const std::vector<HxDAIObjectId> ids = model->instanceIds();
  // The 21 from before, 5000 from 2000 to 6999, and the 1: the refused 6999 must not be counted.
  ASSERT_EQ(ids.size(), expected.size() + 5001);
  EXPECT_EQ(ids.front().handle(), 1u);
  EXPECT_EQ(ids[1].handle(), 30u);
  EXPECT_EQ(ids.back().handle(), 6999u);
  EXPECT_TRUE(model->findInstance(4321).isValid());
}

// Records read on several threads give what one thread gives: the same
// instances and values, and the same problems in the order of the file.
TEST(SdaiSpfReader, ThreadsChangeNothingButTheTime)
{
  std::string data = kHeader;
  // Each round writes up to i + 5 and leaves i + 4 unused, so the labels have gaps. Record i + 1
  // names i + 5, which comes later in the text.
  for (int i = 1; i <= 3000; i += 6) {
    const std::string n = std::to_string(i);
    const auto ref = [i](int k) { return "#" + std::to_string(i + k); };
    data += "#" + n + "=TPOINT('0123456789abcdefghijkl','p" + n + "'," + n + ".5,-2.,.T.,(0.1,3.));\n";
    data += ref(1) + "=TNODE('NODE_GUID_000000000000',$,.BETA.," + ref(5) + ",TLENGTH(2.5),7,.U.,$);\n";
    if (i % 60 == 1)
      data += ref(2) + "=TNODE('NODE_GUID_000000000001',$,.ALPHA.,#1,@,1,.T.,$);\n"; // not a value
    else if (i % 60 == 7)
      data += ref(2) + "=TNODE('NODE_GUID_000000000001',$,.ALPHA.,#999999,$,1,.T.,$);\n"; // names nothing
    else
      data += ref(2) + "=TNODE('NODE_GUID_000000000001',$,.ALPHA.," + ref(-12 + 2 * (i > 12)) + ",$,1,.T.,$);\n";
    data += ref(3) + "=TNODE('NODE_GUID_000000000002',$,.OMEGA.," + ref(2) + ",$,1,.T.,$);\n"; // no such item
    data += ref(5) + "=TPOINT('0123456789abcdefghijkl','q',1.,2.,.F.,$);\n";
  }
  data += kFooter;
  auto one = readText(data, 1);
  auto four = readText(data, 4);
  // Ensures that there are many diagnostics to compare. The .OMEGA. in each of the 500 rounds
  // alone gives more than that.
  ASSERT_GT(one->reader.errors().size(), 100u);
  EXPECT_EQ(four->failed, one->failed);
  ASSERT_EQ(four->reader.errors().size(), one->reader.errors().size());
  for (std::size_t i = 0; i < one->reader.errors().size(); ++i)
    EXPECT_EQ(four->reader.errors()[i].message, one->reader.errors()[i].message) << i;
  EXPECT_EQ(writeModel(*four->model), writeModel(*one->model));
}

// Records are written in pieces on several threads: the text is the one of a
// single thread for any count, across pieces and batches of pieces, with the
// places erased instances leave and numbers far out of order.
TEST(SdaiSpfWriter, ThreadsChangeNothingButTheTime)
{
  std::string data = kHeader;
  for (int i = 1; i <= 40000; ++i) {
    const std::string n = std::to_string(i);
    if (i % 3)
      data += "#" + n + "=TPOINT('0123456789abcdefghijkl','p" + n + "'," + n + ".25,-" + n + "E-9,.T.,(0.1,3.));\n";
    else
      data +=
          "#" + n + "=TNODE('NODE_GUID_000000000000',$,.BETA.,#" + std::to_string(i - 1) + ",TLENGTH(2.5),7,.U.,$);\n";
  }
  data += "#90000000=TPOINT('0123456789abcdefghijkl','far',1.,2.,.F.,$);\n";
  data += kFooter;
  auto read = readText(data);
  ASSERT_EQ(read->failed, 0u);
  // Erases 5, 12, 19 and so on, 5714 labels in all, which leaves gaps spread over the whole range.
  for (std::uint64_t label = 5; label < 40000; label += 7)
    ASSERT_TRUE(read->model->eraseEntityInstance(read->model->findInstance(label)));
  // Instances without an entity cannot be written: each is reported, in number order.
  const std::vector<std::uint64_t> unwritable = {12, 2105, 4905, 10505, 39996};
  for (std::uint64_t label : unwritable)
    ASSERT_FALSE(
        read->model->appendEntityInstance(HxRxObjectImpl<HxDAI::ApplicationInstance>::createObject(), label).isNull());
  HxDAI::HxSpfHeader header;
  header.schemaIdentifiers = {"TESTSCHEMA"};
  std::string single;
  for (unsigned threads : {1u, 2u, 3u, 8u}) {
    HxDAI::HxSpfWriter writer;
    writer.setThreadCount(threads);
    const std::string text = writer.write(*read->model, header);
    std::vector<std::uint64_t> reported;
    for (const HxDAI::HxSpfDiagnostic& diagnostic : writer.errors())
      reported.push_back(diagnostic.label);
    EXPECT_EQ(reported, unwritable) << threads << " threads";
    // The first count is 1, so the text of a single thread becomes the yardstick. The texts are
    // compared inside EXPECT_TRUE to keep a failure from printing megabytes.
    if (single.empty())
      single = text;
    else
      EXPECT_TRUE(text == single) << threads << " threads";
  }
  EXPECT_NE(single.find("#4=TPOINT("), std::string::npos);
  EXPECT_EQ(single.find("#5=TPOINT("), std::string::npos);
  // Counts the lines that begin with '#', which only records do in this text.
  std::size_t records = 0;
  for (std::size_t at = single.find("\n#"); at != std::string::npos; at = single.find("\n#", at + 1))
    ++records;
  EXPECT_EQ(records, read->model->instanceCount() - unwritable.size());
  // 40000 records and the far one, less the 5714 erased. The five unwritable instances are in the
  // model's count but not in the text.
  EXPECT_EQ(records, 40001u - 5714u);
  EXPECT_NE(single.find(");\n#90000000=TPOINT("), std::string::npos);
}

// A read and a write on four threads where the system refuses some of the threads: each step
// that starts threads (the text's pages, locating the records, reading their fields, writing
// the pieces) goes on with those that started, and the model and its text are those of a read
// that had them all. A thread left joinable after a refused start ended the process.
TEST(SdaiSpfReader, ThreadsTheSystemRefusesAreThreadsFewer)
{
  const std::string file = ::testing::TempDir() + "sdai-refused-" + std::to_string(getpid()) + ".stp";
  std::string text = kHeader;
  for (int i = 1; i <= 48000; ++i) // about 4.6 MB: four pieces of text on four threads
    text += "#" + std::to_string(i) + "=TPOINT('point " + std::to_string(i) + " of the thread starts test',$," +
            std::to_string(i) + ".5,-2.,.T.,(0.1,3.,4.,5.,6.,7.));\n";
  text += kFooter;
  std::ofstream(file, std::ios::binary) << text;
  HxDAI::HxSpfHeader header;
  header.schemaIdentifiers = {"TESTSCHEMA"};
  static TestFactory factory;
  // Checks by itself that the read was complete. The reader ends with this function while the
  // model lives on, so the model must not depend on the reader afterwards.
  const auto read = [&] {
    HxSmartPtr<HxDAI::Model> model = HxDAI::Model::create(testSchema());
    model->openReadWrite();
    HxDAI::HxSpfReader reader;
    reader.setThreadCount(4);
    EXPECT_TRUE(reader.openFile(file));
    EXPECT_EQ(reader.readData(*model, factory), 0u);
    EXPECT_EQ(model->instanceCount(), 48000u);
    return model;
  };
  const auto write = [&](const HxDAI::Model& model) {
    HxDAI::HxSpfWriter writer;
    writer.setThreadCount(4);
    return writer.write(model, header);
  };
  // Read and written without any refusal, before the first limit is set.
  const HxSmartPtr<HxDAI::Model> whole = read();
  const std::string expected = write(*whole);
  // Starts allowed before the first refusal: in the text's pages, its reading, the location
  // of the records and the reading of their fields, three helpers each.
  for (const int allowed : {0, 2, 4, 7, 10}) {
    // Declared outside the block so that the refusals end before the model is written: this loop
    // tests reading alone, and the next one writing.
    HxSmartPtr<HxDAI::Model> model;
    {
      const RefusedThreadStarts refusal(allowed);
      model = read();
      // Without a refusal the run would prove nothing. With four steps of three helpers there are
      // 12 starts, so even 10 allowed leaves the last step short.
      EXPECT_GE(refusal.refused(), 1) << allowed;
    }
    EXPECT_TRUE(write(*model) == expected) << allowed << " starts allowed";
  }
  // Uses the model read without refusals, so a difference in the text can come only from the
  // writing.
  for (const int allowed : {0, 1}) {
    const RefusedThreadStarts refusal(allowed);
    EXPECT_TRUE(write(*whole) == expected) << allowed << " starts allowed";
    EXPECT_GE(refusal.refused(), 1) << allowed;
  }
  std::remove(file.c_str());
}

} // namespace

namespace {

// The text of a file is given back to the system as its records are read:
// every record of a file many pages long, with records of several sizes
// straddling the pages, still reads whole, on one thread or several.
TEST(SdaiSpfReader, EveryRecordReadsWholeWhileTheTextIsGivenBack)
{
  constexpr int kRecords = 20000;
  std::string data = kHeader;
  for (int i = 1; i <= kRecords; ++i) {
    const std::string n = std::to_string(i);
    // From 0 to 96 characters, so the records change in length and their ends drift over the page
    // borders instead of falling at the same place each time.
    const std::string padding(static_cast<std::size_t>(i % 97), 'x');
    data += "#" + n + "=TPOINT('0123456789abcdefghijkl','p" + n + padding + "'," + n + ".5,-" + n + ".,.T.,(" + n +
            ".,0.25));\n";
  }
  data += kFooter;
  for (unsigned threads : {1u, 3u}) {
    auto read = readText(data, threads);
    EXPECT_EQ(read->failed, 0u) << threads;
    ASSERT_TRUE(read->reader.errors().empty()) << read->reader.errors().front().message;
    ASSERT_EQ(read->model->instanceCount(), static_cast<std::size_t>(kRecords));
    for (int i = 1; i <= kRecords; ++i) {
      const TPoint* point = instanceAt<TPoint>(*read, static_cast<std::uint64_t>(i));
      ASSERT_NE(point, nullptr) << i;
      const std::string padding(static_cast<std::size_t>(i % 97), 'x');
      // Name, numbers and list are all computed from i, so a record holding bytes of another one,
      // or bytes already given back, would show up here.
      ASSERT_EQ(std::string(point->name.c_str()), "p" + std::to_string(i) + padding) << i;
      ASSERT_EQ(point->x, i + 0.5) << i;
      ASSERT_EQ(point->y, -i) << i;
      ASSERT_EQ(point->weights, (std::vector<double>{double(i), 0.25})) << i;
    }
  }
}

} // namespace

namespace {

// Takes what the reader hands over, by place; safe on several threads as each
// place is handed once.
class RecordLog : public HxDAI::HxSpfRecordObserver
{
public:
  struct Seen
  {
    // Stays 0 for a place never handed over and goes above 1 for one handed twice.
    int times = 0;
    bool withInstance = false;
    std::uint64_t label = 0;
    std::string name;
    // Kept as a copy, because the log is looked at after the scan is over.
    std::vector<HxDAI::HxSpfToken::Kind> kinds;
  };
  // Gives the vector its full size before any record arrives. recordRead then changes only its own
  // element and never the vector, which is what lets several threads write at once.
  void beginRecords(std::size_t count) override { seen.assign(count, Seen()); }
  void recordRead(std::size_t place, const HxDAI::ApplicationInstance* instance,
                  const HxDAI::HxSpfRecord& record) override
  {
    // at() throws for a place outside the announced count instead of writing past the end.
    Seen& s = seen.at(place);
    ++s.times;
    s.withInstance = instance != nullptr;
    s.label = record.label;
    s.name = record.name;
    for (const HxDAI::HxSpfToken& token : record.tokens)
      s.kinds.push_back(token.kind);
  }
  std::vector<Seen> seen;
};

// Scanning hands every readable record once, with the tokens that reading into
// a model hands over too, makes no instance, and reports the unreadable ones.
TEST(SdaiSpfReader, ScanHandsEachRecordOnceWithTheTokensOfARead)
{
  std::string data = kHeader;
  for (int i = 1; i <= 400; ++i) {
    const std::string n = std::to_string(i);
    // Record #200 lacks its closing ')'. The others are spelt in lower case, and the name handed
    // over must be in capitals all the same.
    data +=
        i == 200 ? "#200=TPOINT('B',$,1.,2.,.T.,(1.);\n" : "#" + n + "=tpoint('p',$," + n + ".5,-2.,.T.,(0.1,3.));\n";
  }
  data += kFooter;
  for (unsigned threads : {1u, 3u}) {
    HxDAI::HxSpfReader scanner;
    scanner.setThreadCount(threads);
    scanner.openBuffer(data);
    RecordLog scanned;
    EXPECT_EQ(scanner.scanData(scanned), 1u) << threads;
    ASSERT_EQ(scanner.errors().size(), 1u);
    EXPECT_NE(scanner.errors().front().message.find("#200"), std::string::npos);

    // Set up by hand, since the observer has to be in place before readData runs and readText
    // offers no way to pass one.
    auto read = std::make_unique<ReadResult>();
    read->model = HxDAI::Model::create(testSchema());
    read->model->openReadWrite();
    RecordLog observed;
    read->reader.setRecordObserver(&observed);
    read->reader.openBuffer(data);
    TestFactory factory;
    read->reader.readData(*read->model, factory);

    ASSERT_EQ(scanned.seen.size(), 399u); // the unreadable record has no place
    for (std::size_t place = 0; place < scanned.seen.size(); ++place) {
      const RecordLog::Seen& s = scanned.seen[place];
      EXPECT_EQ(s.times, 1) << place;
      EXPECT_FALSE(s.withInstance);
      EXPECT_TRUE(observed.seen[place].withInstance);
      // Places count only readable records. Places 0 to 198 hold #1 to #199, and from place 199,
      // which holds #201, the label is two ahead of the place.
      EXPECT_EQ(s.label, place < 199 ? place + 1 : place + 2);
      EXPECT_EQ(s.name, "TPOINT");
      EXPECT_EQ(s.kinds, observed.seen[place].kinds) << place;
      // Five single values, five commas between the parameters, and five tokens for the list: '(',
      // 0.1, a comma, 3. and ')'. The parentheses of the record itself are not among them.
      ASSERT_EQ(s.kinds.size(), 15u); // six parameters and five commas, the list of two among them
    }
  }
}

// A file of several megabytes is read in pieces on the threads asked for: every record is
// read whole, wherever the pieces were cut, and so is the end of a file whose size is a few
// bytes over whole pages for each piece.
TEST(SdaiSpfReader, AFileReadInPiecesHoldsEveryRecord)
{
  const std::string file = ::testing::TempDir() + "sdai-pieces-" + std::to_string(getpid()) + ".stp";
  constexpr int kRecords = 40000; // about 3.5 MB
  std::string text = kHeader;
  for (int i = 1; i <= kRecords; ++i)
    text += "#" + std::to_string(i) + "=TPOINT('point number " + std::to_string(i) + " of the pieces test',$," +
            std::to_string(i) + ".5,-2.,.T.,(0.1,3.));\n";
  // Ends without a line break, so the last bytes of the file belong to the end mark and losing
  // them would cause a diagnostic.
  const std::string end = "ENDSEC;\nEND-ISO-10303-21;";
  // 98304 bytes, or 24 pages of 4096. That divides into whole pages for 3 pieces and for 8.
  const std::size_t wholePages = std::size_t(3 * 4096 * 8);
  // Brings the file to 2 bytes over a multiple of wholePages. If text and end came to 100000
  // bytes, the remainder would be 1696, so 96610 blanks are added and the total is 196610, twice
  // 98304 plus 2. The blanks stand between the last record and ENDSEC, where they mean nothing.
  text.append(wholePages - (text.size() + end.size()) % wholePages + 2, ' ');
  text += end;
  std::ofstream(file, std::ios::binary) << text;
  for (unsigned threads : {1u, 3u, 8u}) {
    HxDAI::HxSpfReader reader;
    reader.setThreadCount(threads);
    ASSERT_TRUE(reader.openFile(file)) << threads;
    RecordLog scanned;
    EXPECT_EQ(reader.scanData(scanned), 0u) << threads;
    EXPECT_TRUE(reader.errors().empty()) << threads << " threads: " << reader.errors().front().message;
    // Stops here on a wrong count, so the loop below reports single records only when all of them
    // are there.
    ASSERT_EQ(scanned.seen.size(), std::size_t(kRecords)) << threads;
    for (std::size_t place = 0; place < scanned.seen.size(); ++place) {
      // The labels run from 1 without gaps, so each place must hold the label one higher. A record
      // lost or doubled at a cut would shift all that follow.
      ASSERT_EQ(scanned.seen[place].label, place + 1) << threads;
      ASSERT_EQ(scanned.seen[place].kinds.size(), 15u) << threads << " threads, #" << place + 1;
    }
  }
  std::remove(file.c_str());
}

} // namespace
