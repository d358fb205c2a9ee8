// Id map, display-stream decoding, the graphics filer and metafile persistence.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MetafileTestUtil.h"
#include "format/SrVisError.h"
#include "format/HxSrVisMetafileComparator.h"
#include "gs/HxGsFiler.h"
#include "insertion/HxSrVisWrValueTypes.h"
#include "kit/HxErrorContext.h"
#include "persistence/HxSrVisIdMap.h"
#include "persistence/HxSrVisMetafilePersistence.h"
#include "persistence/HxSrVisRenderDataInvoke.h"

namespace {

// Neighbouring types share one table here, 6 with 7 and 14 with 15, as the count asked for under
// 15 shows. Saved ids are kept in ascending order although they are added as 5, 3, 8, and both the
// backward search and the iteration follow that order.
TEST(MetafileIdMap, TranslatesPerSharedTableAndSearchesBack)
{
  HxSmartPtr<HxSrVisIdMap> holder = HxSrVisIdMap::createObject();
  HxSrVisIdMap& map = *holder;
  map.add(7, 40, 400);
  map.add(14, 5, 9);
  map.add(14, 3, 9);
  map.add(14, 8, 1);
  bool found = true;
  EXPECT_EQ(map.get(6, 40, &found), 400u); // 6 and 7 share a table
  EXPECT_TRUE(found);
  EXPECT_EQ(map.get(6, 41, &found), 0u);
  EXPECT_FALSE(found);
  uint64_t out = 77;
  // This overload reports a miss through its result alone; out keeps its old value, 77, so a
  // caller may preload it with a default.
  EXPECT_FALSE(map.get(14, 4, out));
  EXPECT_EQ(out, 77u);
  EXPECT_EQ(map.longSearch(14, 9, &found), 3u); // the smaller saved id first
  map.add(14, 3, 2);                            // replaces
  EXPECT_EQ(map.longSearch(14, 9, &found), 5u);

  std::vector<uint64_t> order;
  uint64_t saved = 0, fresh = 0;
  const uint64_t* cursor = nullptr;
  // The cursor goes in as null for the first entry and comes back null together with the last one,
  // so the entry has to be taken before the test. An empty table returns null as well, as type 2
  // shows below, so null alone does not tell the two cases apart.
  do {
    cursor = map.getEntry(14, cursor, saved, fresh);
    order.push_back(saved);
  } while (cursor);
  EXPECT_EQ(order, (std::vector<uint64_t>{3, 5, 8}));
  EXPECT_EQ(map.getEntry(2, nullptr, saved, fresh), nullptr);
  map.kill(14, 5);
  EXPECT_EQ(map.numEntries(15), 2u);
  map.clear();
  EXPECT_EQ(map.numEntries(14), 0u);
  EXPECT_NE(thrownCode([&] { map.add(28, 1, 1); }), -1);
}

struct CountingAccessor : HxSrVisIdMap::ResourceDataAccessor
{
  bool access(uint64_t id, void* data) override
  {
    *static_cast<uint64_t*>(data) = id * 2;
    return true;
  }
};

TEST(MetafileIdMap, AccessorsAreCountedOncePerTable)
{
  auto a = HxRxObjectImpl<CountingAccessor>::createObject();
  auto b = HxRxObjectImpl<CountingAccessor>::createObject();
  {
    HxSmartPtr<HxSrVisIdMap> holder = HxSrVisIdMap::createObject();
    HxSrVisIdMap& map = *holder;
    map.addDataAccessor(12, 1, a.get());
    map.addDataAccessor(12, 1, a.get());
    // Two references: the local a and the table. Setting the same accessor for the same id again
    // must not add a third.
    EXPECT_EQ(a->numRefs(), 2);
    map.addDataAccessor(12, 1, b.get()); // replaces and releases a's table reference
    EXPECT_EQ(a->numRefs(), 1);
    EXPECT_EQ(b->numRefs(), 2);
    uint64_t data = 0;
    EXPECT_TRUE(map.dataAccess(13, 1, &data));
    EXPECT_EQ(data, 2u);
    EXPECT_FALSE(map.dataAccess(12, 2, &data));
  }
  EXPECT_EQ(b->numRefs(), 1);
}

TEST(MetafileIdMap, LivesOnTheFilerUnderItsKey)
{
  HxGsFiler filer;
  HxSrVisIdMap* map = HxSrVisIdMap::getFromFiler(filer);
  ASSERT_NE(map, nullptr);
  map->add(2, 1, 2);
  EXPECT_EQ(HxSrVisIdMap::getFromFiler(filer), map);
  HxSrVisIdMap::detachFromFiler(filer);
  // attachedObject only looks, whereas getFromFiler provides a new map when it finds none. The
  // check for nothing therefore has to come before the next call.
  EXPECT_EQ(filer.attachedObject(L"SrVisIdMap"), nullptr);
  EXPECT_EQ(HxSrVisIdMap::getFromFiler(filer)->numEntries(2), 0u);
}

// Turns each decoded call into a line of text, so that order and operands can be compared in one
// go. A null matrix stands for a pop, a null draw order for the default. stopAt counts from 1: the
// call that reaches it is still recorded but returns false, and the initial size_t(-1) means no
// stop.
class Recorder : public HxSrVisRenderDataInvoke
{
public:
  std::vector<std::string> calls;
  size_t stopAt = size_t(-1);

  bool note(std::string s)
  {
    calls.push_back(std::move(s));
    return calls.size() != stopAt;
  }
  bool incomeMetafile(uint64_t id) override { return note("mf " + std::to_string(id)); }
  bool incomeHighlight(bool on) override { return note(on ? "hl on" : "hl off"); }
  bool incomeMatrix(const double* m) override { return note(m ? "push " + std::to_string(m[15]) : "pop"); }
  bool incomeFade(int64_t v, bool on) override { return note("fade " + std::to_string(v) + (on ? " on" : " off")); }
  bool incomeMarkers(BranchType t, uint64_t v) override
  {
    return note("markers " + std::to_string(t) + " " + std::to_string(v));
  }
  bool incomeDrawOrder(const double* o) override { return note(o ? "order " + std::to_string(*o) : "order default"); }
  bool incomeExploded(bool on) override { return note(on ? "explode on" : "explode off"); }
  bool incomeSelectionStyle(uint32_t s) override { return note("style " + std::to_string(s)); }
};

// The stream holds 64-bit integers, and doubles travel in it as their bit pattern; a cast would
// convert the number instead.
uint64_t bitsOf(double d)
{
  uint64_t u;
  std::memcpy(&u, &d, sizeof u);
  return u;
}

TEST(MetafileDisplayStream, DecodesEveryCode)
{
  std::vector<uint64_t> stream = {20, 1, 21, 2, 3};
  for (int i = 0; i < 16; ++i)
    stream.push_back(bitsOf(i == 15 ? 1.0 : 0.0));
  // 30 is a metafile id, 4 pops, 5 and 6 take a fade value, where uint64_t(-3) comes back as -3, 7
  // and 8 take a marker, and 9 a draw order, where the smallest normal double means the default.
  // 12 keeps the low 32 bits, so 0x100000005 becomes 5. 13 swallows its operand, or 99 would show
  // up as a metafile; 0, 14 and 15 cause no call.
  const uint64_t rest[] = {
      30, 4,  5,  uint64_t(-3),   6,  7,  7, 11, 8, 12, 9, bitsOf(2.2250738585072014e-308), 9, bitsOf(1.5),
      10, 11, 12, 0x100000005ull, 13, 99, 0, 14, 15};
  stream.insert(stream.end(), std::begin(rest), std::end(rest));
  Recorder r;
  EXPECT_TRUE(r.incomeDataStream(stream.data(), uint32_t(stream.size())));
  const std::vector<std::string> expected = {"mf 20",          "hl on",        "mf 21",        "hl off",
                                             "push 1.000000",  "mf 30",        "pop",          "fade -3 on",
                                             "fade 7 off",     "markers 0 11", "markers 1 12", "order default",
                                             "order 1.500000", "explode on",   "explode off",  "style 5"};
  EXPECT_EQ(r.calls, expected);
}

TEST(MetafileDisplayStream, StopsOnAHandlerOrOnMissingOperands)
{
  const uint64_t stream[] = {20, 21, 22};
  Recorder r;
  r.stopAt = 1;
  EXPECT_FALSE(r.incomeDataStream(stream, 3));
  EXPECT_EQ(r.calls.size(), 1u);
  Recorder empty;
  EXPECT_TRUE(empty.incomeDataStream(nullptr, 0));
  const uint64_t cut[] = {20, 3, 0, 0}; // a matrix with three of its sixteen values
  Recorder c;
  // Missing operands are noticed when their code comes up, so the metafile before it has already
  // been delivered. The matrix handler is not called with partial data.
  EXPECT_FALSE(c.incomeDataStream(cut, 4));
  EXPECT_EQ(c.calls, std::vector<std::string>{"mf 20"});
}

// Values are stored with a tag for their type, so reading has to repeat both the order and the
// types of the writing.
TEST(MetafileGraphicsFiler, ReadsBackWhatWasWrittenAndRefusesMismatches)
{
  HxGsFiler filer;
  const double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
  const float f[3] = {1, 2, 3};
  filer.wrBool(true);
  filer.wrInt16(-2);
  filer.wrUInt64(1ull << 60);
  filer.wrMatrix3d(m);
  filer.wrString(HxString(L"wide"));
  filer.wrAnsiString(HxAnsiString("ansi"));
  filer.wrFloatArray(3, f);
  filer.wrString(HxString());
  filer.wrAnsiString(HxAnsiString());
  filer.wrByteArray(0, nullptr);
  filer.rewind();
  EXPECT_TRUE(filer.rdBool());
  EXPECT_EQ(filer.rdInt16(), -2);
  EXPECT_EQ(filer.rdUInt64(), 1ull << 60);
  double back[16];
  filer.rdMatrix3d(back);
  EXPECT_EQ(back[13], 6.0);
  EXPECT_EQ(filer.rdString().str(), L"wide");
  EXPECT_EQ(filer.rdAnsiString().str(), "ansi");
  EXPECT_EQ(filer.rdFloatArray(), std::vector<float>(f, f + 3));
  EXPECT_TRUE(filer.rdString().isEmpty());
  EXPECT_TRUE(filer.rdAnsiString().isEmpty());
  EXPECT_TRUE(filer.rdByteArray().empty());
  EXPECT_TRUE(filer.atEnd());
  EXPECT_NE(thrownCode([&] { filer.rdUInt8(); }), -1); // nothing left

  filer.rewind();
  EXPECT_NE(thrownCode([&] { filer.rdUInt8(); }), -1); // a bool was written
  // A float array tag, then a count of 0x7FFFFFFF with not a single float behind it. The count has
  // to be held against the data that is left.
  std::vector<uint8_t> forged = {uint8_t(HxGsFiler::Tag::kFloatArray), 0xFF, 0xFF, 0xFF, 0x7F};
  filer.setBuffer(forged);
  EXPECT_NE(thrownCode([&] { filer.rdFloatArray(); }), -1); // count beyond the data
}

// A metafile with arrays of every stored form, ids and variable records.
void buildSample(HxSrVisMetafileContainer& c)
{
  const float vertices[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  // 0.1 has no exact binary form, so a detour through float would change it; the round trip test
  // compares this very element.
  const double dvertices[] = {0, 0, 0.1, 1, 0, 0.1, 0, 1, 0.1};
  const uint32_t indexes[] = {0, 1, 2};
  HxSrVisMarker markers[2] = {{11, 0, 0}, {12, 3, 0}};
  // The order of the arrays matters because the records below name them by position: 0 and 3 are
  // vertices, 1 indexes, 2 markers.
  c.appendArray();
  c.array(0).setArray(HxSrVisArrayWrapper::kVertexes, vertices, 9, HxSrVisArrayWrapper::kDs32);
  c.appendArray();
  c.array(1).setArray(HxSrVisArrayWrapper::kIndexes, indexes, 3, HxSrVisArrayWrapper::kDs32);
  c.appendArray();
  c.array(2).setArray(HxSrVisArrayWrapper::kMarkers, markers, 2, HxSrVisArrayWrapper::kDs128);
  c.appendArray();
  c.array(3).setArray(HxSrVisArrayWrapper::kVertexes, dvertices, 9, HxSrVisArrayWrapper::kDs64);
  c.setDisplayFlags(0x21);
  StreamBuilder b(c);
  // These two records have to stay first: a type byte and an eight-byte id each put the ids at
  // offsets 1 and 10, where the round trip test reads them.
  b.type(kMrMaterial).put<uint64_t>(14);
  b.type(kMrMetafile).put<uint64_t>(40);
  b.type(kMrLineweight).put<uint8_t>(1).put(0.35);
  b.type(kMrLinestyle).put<uint8_t>(0).bytes({2, 1});
  b.type(kMrColor).bytes({1, 2, 3, 255});
  // A vertex array is enabled ahead of each draw, since loading refuses a draw that has none.
  b.type(kMrEnableArray).put<uint8_t>(kArrVertexes).put<uint32_t>(0);
  b.type(kMrEnableMarkerArray).put<uint8_t>(kMarkSelection).put<uint32_t>(2);
  b.type(kMrDrawElements).put<uint8_t>(kPrimTriangles).put<int32_t>(3).put<uint32_t>(1);
  b.type(kMrEnableArray).put<uint8_t>(kArrVertexes).put<uint32_t>(3);
  b.type(kMrDrawArrays).put<uint8_t>(kPrimTriangles).put<int32_t>(0).put<int32_t>(3);
  b.type(kMrUserEntry).put<uint32_t>(2).bytes({7, 8});
  b.type(kMrPushMatrix).put<uint8_t>(1).repeat(2.0, 16);
  b.type(kMrPopMatrix);
  b.type(kMrTtfText).put<uint64_t>(1).put<uint64_t>(2).repeat(0.5, 19).put<uint32_t>(1);
  b.put<uint32_t>('x');
}

TEST(MetafilePersistence, StreamSavesAsTypedValues)
{
  HxSrVisFlatMetafileContainer c;
  {
    // The inner block ends the builder, and with it the writing, before the container is saved.
    StreamBuilder b(c);
    b.type(kMrLineweight).put<uint8_t>(1).put(0.5);
    b.type(kMrLinestyle).put<uint8_t>(1);
  }
  HxGsFiler filer;
  hxSrVisSaveMetafileStream(filer, c);
  filer.rewind();
  EXPECT_EQ(filer.rdUInt8(), kMrLineweight);
  EXPECT_EQ(filer.rdUInt8(), 1);
  EXPECT_EQ(filer.rdDouble(), 0.5);
  EXPECT_EQ(filer.rdUInt8(), kMrLinestyle);
  // A linestyle of 1 ends after this byte, while the 0 in buildSample is followed by two more.
  EXPECT_EQ(filer.rdUInt8(), 1);
  EXPECT_EQ(filer.rdUInt8(), 255);
  EXPECT_TRUE(filer.atEnd());

  HxSrVisFlatMetafileContainer empty;
  std::shared_ptr<HxSrVisFlatMetafileContainer> loaded; // an empty holder gets a container
  HxGsFiler emptyFiler;
  hxSrVisSaveRawMetafileData(emptyFiler, empty);
  emptyFiler.rewind();
  // The raw form puts the number of arrays ahead of the records; for an empty container that
  // leaves a 0 and the closing 255.
  EXPECT_EQ(emptyFiler.rdUInt32(), 0u);
  EXPECT_EQ(emptyFiler.rdUInt8(), 255);
  emptyFiler.rewind();
  hxSrVisLoadRawMetafileData(emptyFiler, loaded, nullptr, false);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->size(), 0u);
}

TEST(MetafilePersistence, RoundTripKeepsRecordsArraysAndRemapsIds)
{
  HxSrVisMetafileContainer original;
  buildSample(original);
  HxGsFiler filer;
  hxSrVisSaveMetafileData(filer, original);
  filer.rewind();
  HxSmartPtr<HxSrVisMetafileContainer> loaded;
  hxSrVisLoadMetafileData(filer, loaded, nullptr);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->displayFlags(), 0x21);
  HxSrVisMetafileComparator cmp;
  EXPECT_TRUE(cmp.compare(original, *loaded, HxSrVisMetafileParser::kScheme0));
  EXPECT_EQ(loaded->array(3).dataAs<double>()[2], 0.1); // doubles travel bit for bit

  HxSmartPtr<HxSrVisIdMap> holder = HxSrVisIdMap::createObject();
  HxSrVisIdMap& map = *holder;
  map.add(kIdMetafile, 40, 4000);
  map.add(kIdMaterial, 99, 1); // no record names 99
  filer.rewind();
  HxSmartPtr<HxSrVisMetafileContainer> remapped(new HxSrVisMetafileContainer); // a given container is kept
  const HxSrVisMetafileContainer* given = remapped.get();
  hxSrVisLoadMetafileData(filer, remapped, &map);
  EXPECT_EQ(remapped.get(), given);
  // The difference is the metafile id, 40 against 4000. Material 14 has no entry in the map and
  // keeps its value instead of turning into 0.
  EXPECT_FALSE(cmp.compare(original, *remapped, HxSrVisMetafileParser::kScheme0));
  uint64_t material = 0, metafile = 0;
  std::memcpy(&material, remapped->memoryPtr(1), 8);
  std::memcpy(&metafile, remapped->memoryPtr(10), 8);
  EXPECT_EQ(material, 14u);
  EXPECT_EQ(metafile, 4000u);

  // Translated afterwards, the container comes out as the load with the map gave it.
  hxSrVisLoadPostprocessMetafileData(*loaded, map);
  EXPECT_TRUE(cmp.compare(*remapped, *loaded, HxSrVisMetafileParser::kScheme0));
}

TEST(MetafilePersistence, LoadRefusesBadInputAndKeepsTheContainer)
{
  HxSrVisMetafileContainer original;
  buildSample(original);
  HxGsFiler good;
  hxSrVisSaveRawMetafileData(good, original);
  const std::vector<uint8_t> bytes = good.buffer();

  // Every truncation of a valid save is refused.
  for (size_t cut = 0; cut < bytes.size(); cut += 7) {
    HxGsFiler filer;
    filer.setBuffer(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
    auto c = std::make_shared<HxSrVisFlatMetafileContainer>();
    EXPECT_NE(thrownCode([&] { hxSrVisLoadRawMetafileData(filer, c, nullptr, false); }), -1) << cut;
    // A failed load leaves no partial result: records and arrays stay empty even when the cut
    // falls behind arrays that were complete.
    EXPECT_EQ(c->size(), 0u);
    EXPECT_EQ(c->numArrays(), 0u);
  }

  // Records that point outside the loaded arrays, or that no reader knows.
  struct Row
  {
    const char* name;
    void (*build)(HxGsFiler&);
  };
  // The rows write the raw form by hand: the number of arrays, the arrays, then record fields and
  // a closing 255, with one thing wrong in each. Position 5 is asked for where no array exists,
  // the draw has no vertex array enabled, and the material id comes as 32 bits where the record
  // holds 64.
  const Row rows[] = {
      {"array position",
       [](HxGsFiler& f) {
         f.wrUInt32(0);
         f.wrUInt8(kMrEnableArray);
         f.wrUInt8(0);
         f.wrUInt32(5);
         f.wrUInt8(255);
       }},
      {"draw without vertices",
       [](HxGsFiler& f) {
         f.wrUInt32(0);
         f.wrUInt8(kMrDrawArrays);
         f.wrUInt8(4);
         f.wrInt32(0);
         f.wrInt32(3);
         f.wrUInt8(255);
       }},
      {"unknown record",
       [](HxGsFiler& f) {
         f.wrUInt32(0);
         f.wrUInt8(77);
         f.wrUInt8(255);
       }},
      {"unknown array kind",
       [](HxGsFiler& f) {
         f.wrUInt32(1);
         f.wrUInt8(9);
         f.wrUInt32(0);
       }},
      {"array count beyond data",
       [](HxGsFiler& f) {
         f.wrUInt32(1);
         f.wrUInt8(0);
         // The low bits claim 1000 elements, while three floats follow.
         f.wrUInt32(1000 | (2u << 28));
         const float v[3] = {};
         f.wrFloatArray(3, v);
       }},
      {"field of another type",
       [](HxGsFiler& f) {
         f.wrUInt32(0);
         f.wrUInt8(kMrMaterial);
         f.wrUInt32(14);
         f.wrUInt8(255);
       }},
  };
  for (const Row& r : rows) {
    HxGsFiler filer;
    r.build(filer);
    filer.rewind();
    auto c = std::make_shared<HxSrVisFlatMetafileContainer>();
    EXPECT_NE(thrownCode([&] { hxSrVisLoadRawMetafileData(filer, c, nullptr, false); }), -1) << r.name;
    EXPECT_EQ(c->size(), 0u) << r.name;
  }
}

TEST(MetafilePersistence, AnUnknownArrayKindFailsWithItsTextAndContext)
{
  HxGsFiler filer;
  filer.wrUInt8(9);
  filer.wrUInt32(0);
  filer.rewind();
  HxSrVisArrayWrapper array;
  // One pass gets its error from a load that meets kind 9, the other from a direct throw. Both
  // have to arrive with the same code, their own text and a matching context.
  for (const char* message : {"Unknown metafile array type", ""}) {
    try {
      if (*message)
        array.load(filer);
      else
        throwSrVisError(message);
      ADD_FAILURE() << "no error for \"" << message << "\"";
    } catch (const HxError& e) {
      EXPECT_EQ(e.code(), kSrVisTextError);
      EXPECT_EQ(std::string(e.what()), message);
      ASSERT_NE(e.context(), nullptr);
      EXPECT_EQ(e.context()->code(), kSrVisTextError);
      EXPECT_EQ(e.context()->description(), e.description()) << "the context outlives the throw";
    }
  }
}

} // namespace

#include "persistence/HxSrVisVisualStyle.h"

namespace {

using Property = HxSrVisVisualStyleProperty;

TEST(MetafileVisualStyle, PropertiesRoundTripWithTypesAndFlags)
{
  HxSrVisVisualStyle style;
  style.property(0).set(true, true);
  style.property(2).set(int32_t(-7), false);
  style.property(3).set(2.5, true);
  style.property(4).setColor(0xFF00FF00u, true);
  // Asking for property 6 makes the list seven long. The gaps, such as 5, are saved too and come
  // back as kNone, so the later indexes stay right.
  style.property(6).set(L"hatch", true);
  style.property(6).setOperation(3);
  HxGsFiler filer;
  hxSrVisSaveVisualStyle(filer, style);
  filer.rewind();
  HxSrVisVisualStyle loaded;
  hxSrVisLoadVisualStyle(filer, loaded, nullptr);
  ASSERT_EQ(loaded.numProperties(), 7u);
  EXPECT_TRUE(loaded.at(0).boolValue());
  EXPECT_EQ(loaded.at(2).intValue(), -7);
  // The flag is kept apart from the value: it is cleared, yet -7 is still saved and loaded.
  EXPECT_FALSE(loaded.at(2).isSet());
  EXPECT_EQ(loaded.at(3).doubleValue(), 2.5);
  EXPECT_EQ(loaded.at(4).colorValue(), 0xFF00FF00u);
  EXPECT_EQ(std::wstring(loaded.at(6).stringValue()), L"hatch");
  EXPECT_EQ(loaded.at(6).operation(), 3);
  EXPECT_EQ(loaded.at(5).type(), Property::kNone);
  // Growing the list moves the properties into new storage: strings stay their own.
  loaded.property(200).set(L"far", true);
  EXPECT_EQ(std::wstring(loaded.at(6).stringValue()), L"hatch");
  EXPECT_NE(loaded.at(6).stringValue(), style.at(6).stringValue());
}

TEST(MetafileVisualStyle, TypeConflictsAndForgedCountsAreRefused)
{
  Property p;
  // The first value fixes the type. A double is refused afterwards, even 1.0, which an int could
  // hold.
  p.set(int32_t(1), true);
  p.setType(Property::kInt); // the same type again is accepted
  EXPECT_EQ(thrownCode([&] { p.set(1.0, true); }), long(kSrVisInvalidInput));
  const Property::Type types[] = {Property::kDouble, Property::kInt};
  // The result is the position in the list, where kInt stands at 1. A property without a type
  // matches nothing there and throws.
  EXPECT_EQ(p.checkType(types, 2), 1u);
  Property unfixed;
  EXPECT_EQ(thrownCode([&] { unfixed.checkType(types, 2); }), long(kSrVisInvalidInput));

  HxSrVisVisualStyle style;
  style.property(1).set(int32_t(5), true);
  // The stream announces two properties and ends with a double meant for property 1, which already
  // has the type int. The load has to refuse it and leave the 5 in place.
  HxGsFiler conflicting;
  conflicting.wrUInt32(2);
  conflicting.wrUInt32(0);
  conflicting.wrBool(true);
  conflicting.wrUInt32(1);
  conflicting.wrBool(true);
  conflicting.wrUInt32(0);
  conflicting.wrBool(true);
  conflicting.wrUInt32(3);
  conflicting.wrDouble(1.0);
  conflicting.rewind();
  EXPECT_EQ(thrownCode([&] { style.load(conflicting); }), long(kSrVisInvalidInput));
  EXPECT_EQ(style.at(1).intValue(), 5); // unchanged
  // Nothing follows the count of 0xFFFFFFFF. The list keeps the two properties that asking for
  // index 1 gave it, so the count must not resize it.
  HxGsFiler forged;
  forged.wrUInt32(0xFFFFFFFFu);
  forged.rewind();
  EXPECT_NE(thrownCode([&] { style.load(forged); }), -1);
  EXPECT_EQ(style.numProperties(), 2u);
}

} // namespace
