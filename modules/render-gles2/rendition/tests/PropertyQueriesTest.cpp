// The host's property queries of metafiles and groups, and the streams the scene graph
// makes itself resolving through the rendition while they are registered.
#include <gtest/gtest.h>

#include <memory>

#include "RenditionTestUtil.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "queries/HxSrRndSgVolumes.h"
#include "streams/HxSrRndSgStream.h"

namespace {

using Def = HxSrVisPropertyDef;
constexpr HxSrVisRendition::DataType kMetafile = HxSrRndBaseLocalRendition::kDataMetafile;
constexpr HxSrVisRendition::DataType kGroup = HxSrRndBaseLocalRendition::kDataGroup;

HxGeMatrix3d shift(double x)
{
  HxGeMatrix3d m;
  m.setTranslation(HxGeVector3d(x, 0, 0));
  return m;
}

// The payload goes into the one field that the type uses, and it is derived from the id so that a
// mix-up shows: id 41 as kTransform is a shift of 41 along X, id 47 as kName is "part-47". A
// kBoolean keeps only the id's lowest bit, so 48 and 40 both give false. Calling it twice with the
// same arguments gives equal defs, which lets tests rebuild the expected value instead of storing
// it.
Def makeDef(Def::PropertyType type, uint64_t id)
{
  Def def;
  def.type = type;
  switch (type) {
  case Def::kTransform: def.matrix = shift(double(id)); break;
  case Def::kName: def.text = HxString("part-") + HxString(std::to_wstring(id)); break;
  case Def::kBoolean: def.flag = (id & 1) != 0; break;
  default: def.id = id; break;
  }
  return def;
}

// The copy answered for one property, checked against what was attached.
void expectCopy(HxSrRndBaseLocalRendition& rendition, HxSrVisRendition::DataType dataType, uint64_t object,
                const Def& attached)
{
  Def* out = nullptr;
  // The assertion returns from this helper only. The calling test records the failure and goes on
  // with its next property, and the null pointer is never dereferenced here.
  ASSERT_TRUE(rendition.getPropertyDef(dataType, object, attached.type, out)) << "type " << attached.type;
  // The caller owns the answered def and has to delete it, so it is wrapped before any check runs.
  std::unique_ptr<Def> copy(out);
  EXPECT_EQ(copy->type, attached.type);
  // Only the field that belongs to the type is compared; the others carry no meaning for that
  // type.
  switch (attached.type) {
  case Def::kTransform: EXPECT_TRUE(copy->matrix == attached.matrix); break;
  case Def::kName: EXPECT_TRUE(copy->text == attached.text); break;
  case Def::kBoolean: EXPECT_EQ(copy->flag, attached.flag); break;
  default: EXPECT_EQ(copy->id, attached.id); break;
  }
}

} // namespace

TEST(PropertyQueries, EveryTypeOfAMetafileIsMaskedAndCopied)
{
  ScriptedRendition r;
  r.run("metafile+ 100\nmetafile+ 101");
  EXPECT_EQ(r.rendition.hasProperties(kMetafile, 100), 0u) << "no record before the first property";
  uint16_t mask = 0;
  // The loop relies on the property types being consecutive from kOwner to kBoolean, since each
  // one is also a bit position in the mask.
  for (uint32_t type = Def::kOwner; type <= Def::kBoolean; ++type) {
    // Adding the type to 40 gives each property its own id, so a lookup that returned a
    // neighbour's value would fail the comparison below.
    const Def def = makeDef(Def::PropertyType(type), 40 + type);
    r.rendition.onMetafilePropertyAttached(100, def);
    mask |= uint16_t(1u << type);
    // Checked after every attach, so the mask must grow by exactly one bit at a time and keep the
    // earlier ones.
    EXPECT_EQ(r.rendition.hasProperties(kMetafile, 100), mask) << "after type " << type;
  }
  for (uint32_t type = Def::kOwner; type <= Def::kBoolean; ++type)
    expectCopy(r.rendition, kMetafile, 100, makeDef(Def::PropertyType(type), 40 + type));
  EXPECT_EQ(r.rendition.hasProperties(kMetafile, 101), 0u) << "another metafile's own record";

  r.rendition.onMetafilePropertyDetached(100, Def::kName);
  r.rendition.onMetafilePropertyDetached(100, Def::kTransform);
  // 0x82 is bit 7 for kName plus bit 1 for kTransform. From the full mask 0x1ff this leaves 0x17d.
  EXPECT_EQ(r.rendition.hasProperties(kMetafile, 100), mask & ~0x82u);
  // Values after removed ones are still found by their place in the list.
  expectCopy(r.rendition, kMetafile, 100, makeDef(Def::kBoolean, 48));
  // 46 is 40 plus type 6. One removed type lies below kSelectionStyle and one above it, while both
  // lie below kBoolean, so the two lookups have to allow for a different number of gaps.
  expectCopy(r.rendition, kMetafile, 100, makeDef(Def::kSelectionStyle, 46));
}

// A container two renditions hold: the second takes the first's properties as a copy of its own,
// once, and keeps them when the first lets the container go.
TEST(PropertyQueries, ASharedContainerTakesTheOtherRenditionsPropertiesAsACopy)
{
  ScriptedRendition first, second;
  first.run("metafile+ 100");
  first.rendition.onMetafilePropertyAttached(100, makeDef(Def::kOwner, 7));
  HxSrVisMetafileContainer* shared = first.device.container(100);
  HxSrVisMetafileDef def;
  def.metafile = shared;
  // The same container is known as 100 in the first rendition and as 200 in the second, so the
  // properties can only be matched through the container pointer, not through the id.
  static_cast<HxSrVisRendition&>(second.rendition).onMetafileAdded(200, def);
  EXPECT_FALSE(second.rendition.supportShallowPropertiesClone(shared));
  uint64_t owner = 0;
  // Adding the container does not bring its properties along; they are missing under id 200 until
  // the clone call below.
  EXPECT_FALSE(second.rendition.metafileIdProperty(200, Def::kOwner, owner));
  EXPECT_FALSE(first.rendition.shallowPropertiesClone(shared)) << "the first holds the original";
  EXPECT_TRUE(second.rendition.shallowPropertiesClone(shared));
  EXPECT_FALSE(second.rendition.shallowPropertiesClone(shared)) << "copied already";
  ASSERT_TRUE(second.rendition.metafileIdProperty(200, Def::kOwner, owner));
  EXPECT_EQ(owner, 7u);
  first.run("metafile- 100");
  // Reset so that the 7 read earlier cannot satisfy the check if the query leaves the variable
  // untouched.
  owner = 0;
  ASSERT_TRUE(second.rendition.metafileIdProperty(200, Def::kOwner, owner));
  EXPECT_EQ(owner, 7u);
  // Metafile 200 was added by a direct call and not by a script, so it is taken out the same way.
  static_cast<HxSrVisRendition&>(second.rendition).onMetafileDeleted(200);
}

TEST(PropertyQueries, QueriesThatFindNothingAllocateNothing)
{
  ScriptedRendition r;
  r.run("metafile+ 100");
  // One property is attached so that the first two cases reach an existing record and miss on the
  // type alone, while the later ones miss on the object or the data type.
  r.rendition.onMetafilePropertyAttached(100, makeDef(Def::kLayer, 7));
  r.rendition.onGroupAdded(5);
  struct Case
  {
    const char* what;
    HxSrVisRendition::DataType dataType;
    uint64_t id;
    uint32_t type;
  };
  const Case cases[] = {
      {"type whose bit is clear", kMetafile, 100, Def::kOwner},
      {"type above the last", kMetafile, 100, 9},
      {"unknown metafile", kMetafile, 999, Def::kLayer},
      {"data type neither metafile nor group", HxSrVisRendition::DataType(7), 100, Def::kLayer},
      {"group without properties", kGroup, 5, Def::kLayer},
      {"unknown group", kGroup, 6, Def::kLayer},
  };
  for (const Case& c : cases) {
    // Starts at null for each case, so a failed query that still handed out a def, which nobody
    // would delete, is noticed.
    Def* out = nullptr;
    EXPECT_FALSE(r.rendition.getPropertyDef(c.dataType, c.id, c.type, out)) << c.what;
    EXPECT_EQ(out, nullptr) << c.what;
  }
  // The mask query has no separate failure result: an unknown data type or id reads as 0, the same
  // as an object without properties.
  EXPECT_EQ(r.rendition.hasProperties(HxSrVisRendition::DataType(7), 100), 0u);
  EXPECT_EQ(r.rendition.hasProperties(kMetafile, 999), 0u);
}

TEST(PropertyQueries, GroupsKeepNamesAndFlagsBesideIds)
{
  ScriptedRendition r;
  r.run("metafile+ 100");
  r.rendition.onGroupAdded(5);
  const uint64_t members[] = {100};
  r.rendition.onGroupMetafilesAttached(5, members, 1);
  // Attached in the type order 0, 7, 8, 1, so a lookup that took the order of attaching for the
  // order of types would return the wrong values.
  const Def attached[] = {makeDef(Def::kOwner, 3), makeDef(Def::kName, 12), makeDef(Def::kBoolean, 1),
                          makeDef(Def::kTransform, 2)};
  for (const Def& def : attached)
    r.rendition.onGroupPropertyAttached(5, def);
  // Bits 0, 1, 7 and 8 stand for owner, transform, name and boolean: 0x1 + 0x2 + 0x80 + 0x100 =
  // 0x183. Detaching the name below takes away 0x80.
  EXPECT_EQ(r.rendition.hasProperties(kGroup, 5), 0x183u);
  for (const Def& def : attached)
    expectCopy(r.rendition, kGroup, 5, def);
  EXPECT_EQ(r.rendition.hasProperties(kMetafile, 100), 0u) << "a member's own record holds none of them";

  r.rendition.onGroupPropertyDetached(5, Def::kName);
  EXPECT_EQ(r.rendition.hasProperties(kGroup, 5), 0x103u);
}

// Addresses name containers in direct-id mode: a stream the scene graph made resolves while
// it is registered, and once unregistered it is no longer trusted and its draw data goes.
TEST(MadeStreams, ResolveWhileRegisteredOnly)
{
  ScriptedRendition r(true);
  r.run("metafile+ 100");
  HxSrVisMetafileContainer* device = r.device.container(100);
  const uint64_t deviceAddress = reinterpret_cast<uintptr_t>(device);
  auto* made = new HxSrRndSgStream();
  // The test keeps its own reference, so the pointer stays valid for the lookups made after the
  // stream is unregistered.
  made->addRef();
  const uint64_t address = reinterpret_cast<uintptr_t>(made);
  HxSrRndSgRendererConnection& connection = r.rendition.sceneGraph().rendererConnection();

  EXPECT_FALSE(r.rendition.displayIdToMetafilePtr(address)) << "unknown before registration";
  connection.registerStream(made);
  auto entry = r.rendition.displayIdToMetafilePtr(address);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->container, made);
  EXPECT_EQ(r.rendition.metafilePtrToDisplayId(made), address);
  EXPECT_EQ(r.rendition.metafilePtrToMetafileId(made), HxSrRndContainerRegistry::kMadeStreamId)
      << "the device gave it no id";
  EXPECT_EQ(r.rendition.metafiles().size(), 1u) << "not counted among the device's metafiles";

  // A device metafile handed over as well (its data purged and restored) keeps its entry.
  connection.registerStream(static_cast<HxSrRndSgStream*>(device));
  connection.unregisterStream(static_cast<HxSrRndSgStream*>(device));
  auto kept = r.rendition.displayIdToMetafilePtr(deviceAddress);
  ASSERT_TRUE(kept);
  // The id must still be the one the device gave. Had registering replaced the entry, it would
  // read kMadeStreamId, and had unregistering removed it, the lookup above would have failed.
  EXPECT_EQ(r.rendition.metafilePtrToMetafileId(device), kept->id);
  EXPECT_NE(kept->id, HxSrRndContainerRegistry::kMadeStreamId);

  connection.unregisterStream(made);
  EXPECT_FALSE(r.rendition.displayIdToMetafilePtr(address));
  // All bits set is the answer for a container without a display id; 0 is not used for that.
  EXPECT_EQ(r.rendition.metafilePtrToDisplayId(made), ~uint64_t(0));
  EXPECT_EQ(entry->container, made) << "a handle taken while registered still holds the stream";
  entry.reset();
  made->release();
}

TEST(MadeStreams, RegistryKeepsOneEntryPerAddress)
{
  HxSrRndContainerRegistry registry;
  auto* device = new HxSrRndSgStream();
  auto* made = new HxSrRndSgStream();
  device->addRef();
  made->addRef();
  registry.add(7, device, HxGeExtents3d());
  EXPECT_FALSE(registry.addStream(device)) << "already known under its id";
  EXPECT_FALSE(registry.removeStream(device)) << "a device metafile leaves only by its id";
  EXPECT_TRUE(registry.addStream(made));
  EXPECT_FALSE(registry.addStream(made)) << "registered once";
  EXPECT_TRUE(registry.byContainer(device) && registry.byContainer(made));
  EXPECT_TRUE(registry.removeStream(made));
  EXPECT_FALSE(registry.removeStream(made));
  EXPECT_FALSE(registry.byContainer(made));
  EXPECT_EQ(registry.byId(7)->container, device);
  // The registry outlives the two releases below, as it is destroyed only at the end of the scope,
  // so its entries are dropped while both streams are still alive.
  registry.clear();
  device->release();
  made->release();
}

TEST(LayerSwitching, MetafilesAreDrawnUnderTheirOwnLayersAndVisualStyles)
{
  ScriptedRendition r;
  r.run("metafile+ 100\nmetafile+ 101\nmetafile+ 102\nmetafile+ 103\nmetafile+ 104\nmetafile+ 105");
  LoggingRendition& rendition = r.rendition;
  HxSrVisLayerDef visible, hidden;
  visible.flags = HxSrRndBaseLocalRendition::LayerRec::kVisible;
  rendition.onLayerAdded(7, visible);
  // The flags of this def are left as constructed, without kVisible, and that alone makes layer 8
  // hidden.
  rendition.onLayerAdded(8, hidden);
  rendition.onMetafilePropertyAttached(100, makeDef(Def::kLayer, 7));
  rendition.onMetafilePropertyAttached(100, makeDef(Def::kVisualStyle, 55));
  rendition.onMetafilePropertyAttached(101, makeDef(Def::kLayer, 7));
  rendition.onMetafilePropertyAttached(101, makeDef(Def::kVisualStyle, 55));
  rendition.onMetafilePropertyAttached(102, makeDef(Def::kLayer, 8));
  rendition.onMetafilePropertyAttached(102, makeDef(Def::kVisualStyle, 56));
  rendition.onMetafilePropertyAttached(103, makeDef(Def::kName, 3));  // properties, but no layer or style
  rendition.onMetafilePropertyAttached(104, makeDef(Def::kLayer, 9)); // names no layer
  HxSrVisMetafileContainer plain;                                     // not in the scene graph: no expansion record
  // The container lives on the stack, so the test takes a reference it never gives back; balanced
  // addRef and release calls elsewhere then cannot bring the count to zero.
  plain.addRef();
  // The steps form a sequence, not independent cases: each starts from the layer and style the
  // previous one left in force. The second logs nothing only because the first already applied
  // style 55, and the last logs "styles 55" again only because style was cleared in between.
  // Reordering rows changes the expected logs. In the state, 0x8 appears just in the steps where
  // the layer in force is hidden.
  const struct
  {
    const char* name;
    HxSrVisMetafileContainer* container;
    bool visible;
    uint8_t state;
    std::vector<std::string> log;
  } steps[] = {
      {"own visible layer and a style", r.device.container(100), true, 0x1, {"styles 55"}},
      {"the same ids again switch nothing", r.device.container(101), true, 0x1, {}},
      {"a hidden layer and another style", r.device.container(102), false, 0x9, {"styles 56"}},
      {"no expansion here: the ids in force stay", &plain, false, 0x9, {}},
      {"no layers and no style", r.device.container(103), true, 0x0, {"styles"}},
      {"a layer that does not exist hides nothing", r.device.container(104), true, 0x0, {}},
      {"back to the style", r.device.container(100), true, 0x1, {"styles 55"}},
  };
  rendition.prepareLayers(nullptr);
  for (const auto& step : steps) {
    // Cleared per step, so the comparison sees only the switches made by this one visibility call.
    rendition.log.clear();
    EXPECT_EQ(rendition.isLayerVisible(step.container, 1), step.visible) << step.name;
    EXPECT_EQ(rendition.layerState(), step.state) << step.name;
    EXPECT_EQ(rendition.log, step.log) << step.name;
  }
  rendition.log.clear();
  rendition.finalizeLayers();
  // The last step left style 55 applied, so finalizing has to log a "styles" line without an id.
  EXPECT_EQ(rendition.log, std::vector<std::string>{"styles"}) << "the applied style is taken back";
}

TEST(NestedMetafiles, TheActiveQueryCullsThemInTheirOwnCoordinates)
{
  ScriptedRendition r;
  r.client.useSceneGraph(true);
  // The six numbers are the minimum and maximum corners. The boxes sit at 0, +5 and -5 so that
  // each way of handling the shift below plays a different metafile: ignoring it gives 100,
  // applying it in the wrong direction gives 101, and the right one gives 102.
  r.run("update\nmetafile+ 100 0 0 0 1 1 1\nmetafile+ 101 5 5 5 6 6 6\nmetafile+ 102 -5 -5 -5 -4 -4 -4");
  LoggingRendition& rendition = r.rendition;
  // Plays the ids in order and returns a copy of the resulting log. A culled metafile leaves no
  // line, so the log lists exactly those that were drawn.
  auto played = [&](std::initializer_list<uint64_t> ids) {
    rendition.log.clear();
    for (uint64_t id : ids)
      rendition.mfPlayMetafile(id);
    return rendition.log;
  };
  using Lines = std::vector<std::string>;
  EXPECT_EQ(played({100, 101, 102}), (Lines{"play 100", "play 101", "play 102"})) << "no query: nothing culled";
  HxSrRndSgQuery* query = new HxSrRndSgQuery(new HxSrRndSgAABBShape(HxGeExtents3d({0, 0, 0}, {1, 1, 1})), nullptr);
  rendition.setActiveQuery(query);
  EXPECT_EQ(played({100, 101, 102}), (Lines{"play 100"}));
  HxGeMatrix3d moved;
  // A nested point p lands at p + 5 outside, so the query box 0 to 1 is taken back by 5 on each
  // axis, which is exactly the box of metafile 102.
  moved.setTranslation(HxGeVector3d(5, 5, 5));
  rendition.mfPushTransform(moved); // nested coordinates: the query now covers -5 to -4
  EXPECT_EQ(played({100, 101, 102}), (Lines{"play 102"}));
  rendition.mfPopTransform();
  // After the pop the query must be back in outer coordinates; a box left shifted would still play
  // 102.
  EXPECT_EQ(played({100, 101, 102}), (Lines{"play 100"}));
  rendition.setActiveQuery(nullptr);
}
