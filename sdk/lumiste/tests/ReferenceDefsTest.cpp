/*
 * Sets linetype, material and layer references of every kind on entities, their geometry, inserts
 * and layers, and checks what comes back. The first three tests go through the public objects: one
 * writes a file and reads it again, one tries the values the setters refuse or turn into the
 * default, and one reads a stored file of an older format. The last test works below them, on the
 * store, and writes records with reference kinds that the reader must report as damage. The lists
 * of kinds are indexed by position, so writing and checking must build them in the same order.
 */
#include "SdkSession.h"
#include "TestFiles.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/store/Failure.h"
#include "lumiste/store/LsfReader.h"
#include "lumiste/store/LsfWriter.h"

#include <filesystem>
#include <functional>

using ReferenceDefs = SdkSession;

namespace {

// Every kind of linetype reference, the predefined codes at both ends.
std::vector<HxSkLinetypeDef> everyLinetypeKind(const HxSkLinetypeId& named)
{
  // The named reference has to stay at index 1: the saved-stream test expects the id accessor to
  // give a linetype at i == 1 and a null id at every other index.
  return {HxSkLinetypeDef(),
          HxSkLinetypeDef(named),
          HxSkLinetypeDef::predefined(HxSkLinetypeDef::kSolid),
          HxSkLinetypeDef::predefined(HxSkLinetypeDef::kDotted),
          HxSkLinetypeDef::predefined(HxSkLinetypeDef::kLongDash2ShortDash),
          HxSkLinetypeDef::byLayer(),
          HxSkLinetypeDef::byBlock()};
}

// Four kinds against seven of linetypes, so the caller takes them modulo the size: rounds 0 to 6
// use materials 0, 1, 2, 3, 0, 1, 2.
std::vector<HxSkMaterialDef> everyMaterialKind(const HxSkMaterialId& named)
{
  return {HxSkMaterialDef(), HxSkMaterialDef(named), HxSkMaterialDef::byLayer(), HxSkMaterialDef::byBlock()};
}

} // namespace

TEST_F(ReferenceDefs, EveryKindSurvivesASavedStream)
{
  const auto dir = freshTempDir("lumiste_defs_test");
  const std::wstring path = (dir / "defs.lsf").wstring();
  // Kept outside the block because the lists in it hold ids of the first database. After reading,
  // the lists are built again with the ids of the database read, and only the count carries over.
  std::size_t kinds = 0;
  {
    const auto database = newDatabase().openObject(HxSk::kForWrite);
    const HxSkLinetypeId dashes = database->createLinetype(hx("Dashes"));
    const HxSkMaterialId steel = database->createMaterial(hx("Steel"));
    const HxSkLayerId walls = database->createLayer(hx("Walls"));
    const auto model = database->createModel(hx("Model")).openObject(HxSk::kForWrite);
    const HxSkBlockId door = database->createBlock(hx("Door"));
    const std::vector<HxSkLinetypeDef> linetypes = everyLinetypeKind(dashes);
    const std::vector<HxSkMaterialDef> materials = everyMaterialKind(steel);
    kinds = linetypes.size();
    for (std::size_t i = 0; i < linetypes.size(); ++i) {
      // Each round appends a plain entity and then an insert to the same model, so round i fills
      // places 2 * i and 2 * i + 1 of its entity list. Round 3, for example, gives places 6 and 7.
      // The checks after reading rely on this order.
      const auto entity = model->appendEntity().openObject(HxSk::kForWrite);
      entity->setLinetype(linetypes[i]);
      // The edges get a reference of their own while the faces are left alone, so that reading can
      // tell a part that was set from one that was not.
      entity->setLinetype(linetypes[i], HxSkEntity::kEdges);
      entity->setMaterial(materials[i % materials.size()]);
      // Odd rounds name the layer. Even rounds pass a null id, which is expected back as the
      // default kind and not as a layer reference without an id.
      entity->setLayer(HxSkLayerDef(i % 2 ? walls : HxSkLayerId()));
      entity->appendPolyline(std::vector<HxGePoint3d>{{0, 0, 0}, {1, 0, 0}})
          .openObject(HxSk::kForWrite)
          ->setLinetype(linetypes[i]);
      const auto insert = model->appendInsert(door).openObject(HxSk::kForWrite);
      insert->setLinetype(linetypes[i]);
      const auto layer = database->createLayer(hx("L" + std::to_string(i))).openObject(HxSk::kForWrite);
      layer->setLinetype(linetypes[i]);
      layer->setMaterial(materials[i % materials.size()]);
    }
    database->writeFile(HxString(path.c_str()));
  }
  const auto reread = hxSkGetFactory().readFile(HxString(path.c_str())).openObject();
  // Looked up by name, since the expected values are compared by id and must name the records of
  // the database just read.
  const HxSkLinetypeId dashes = reread->findLinetype(hx("Dashes"));
  const std::vector<HxSkLinetypeDef> linetypes = everyLinetypeKind(dashes);
  const std::vector<HxSkMaterialDef> materials = everyMaterialKind(reread->findMaterial(hx("Steel")));
  const std::vector<HxSkEntityId> entities = reread->getModels().back().openObject()->getEntities();
  ASSERT_EQ(entities.size(), 2 * kinds);
  for (std::size_t i = 0; i < kinds; ++i) {
    SCOPED_TRACE(i);
    const auto entity = entities[2 * i].openObject();
    EXPECT_EQ(entity->getLinetypeDef(), linetypes[i]);
    EXPECT_EQ(entity->getLinetypeDef(HxSkEntity::kEdges), linetypes[i]);
    // The faces report the default even when the entity itself has a linetype: the getter gives
    // what the part holds, not what it would take from its entity.
    EXPECT_EQ(entity->getLinetypeDef(HxSkEntity::kFaces).getType(), HxSkLinetypeDef::kDefault);
    EXPECT_EQ(entity->getMaterialDef(), materials[i % materials.size()]);
    EXPECT_EQ(entity->getLayerDef().getType(), i % 2 ? HxSkLayerDef::kLayer : HxSkLayerDef::kDefault);
    // The id accessors give the named record only.
    EXPECT_EQ(entity->getLinetype(), i == 1 ? dashes : HxSkLinetypeId());
    const auto line = entity->getGeometryDataList().front().openObject();
    EXPECT_EQ(line->getLinetypeDef(), linetypes[i]);
    EXPECT_EQ(entities[2 * i + 1].openObjectAsInsert()->getLinetypeDef(), linetypes[i]);
    const auto layer = reread->findLayer(hx("L" + std::to_string(i))).openObject();
    EXPECT_EQ(layer->getLinetype(), linetypes[i]);
    EXPECT_EQ(layer->getMaterialDef(), materials[i % materials.size()]);
  }
  std::filesystem::remove_all(dir);
}

TEST_F(ReferenceDefs, SettersRefuseWhatNoStreamCouldHold)
{
  const auto database = newDatabase().openObject(HxSk::kForWrite);
  const HxSkLinetypeId dashes = database->createLinetype(hx("Dashes"));
  const auto other = newDatabase().openObject(HxSk::kForWrite);
  // A real linetype, but of another database. The setter must refuse it as an id that does not
  // belong here, with a different error from the one for a bad predefined code.
  const HxSkLinetypeId foreign = other->createLinetype(hx("Foreign"));
  const auto entity =
      database->createModel(hx("Model")).openObject(HxSk::kForWrite)->appendEntity().openObject(HxSk::kForWrite);
  // A value other than the default is set first. If a refused call reset the reference instead of
  // leaving it alone, the comparison after the two refusals would show it.
  entity->setLinetype(HxSkLinetypeDef::byBlock());
  EXPECT_EQ(errorOf([&] { entity->setLinetype(HxSkLinetypeDef::predefined(9)); }), eHxSkInvalidInput);
  EXPECT_EQ(errorOf([&] { entity->setLinetype(HxSkLinetypeDef(foreign)); }), eHxSkInvalidObjectId);
  EXPECT_EQ(entity->getLinetypeDef(), HxSkLinetypeDef::byBlock()) << "a refused value changes nothing";
  // The id setters replace any kind; a linetype-kind value without an id is the default.
  entity->setLinetype(dashes);
  EXPECT_EQ(entity->getLinetypeDef(), HxSkLinetypeDef(dashes));
  entity->setLinetype(HxSkLinetypeDef(HxSkLinetypeId()));
  EXPECT_EQ(entity->getLinetypeDef().getType(), HxSkLinetypeDef::kDefault);
  // An inherited kind goes in first, so the null id that follows has to clear the kind as well as
  // the id.
  entity->setMaterial(HxSkMaterialDef::byBlock());
  entity->setMaterial(HxSkMaterialId());
  EXPECT_EQ(entity->getMaterialDef().getType(), HxSkMaterialDef::kDefault);

  // The braces matter: with parentheses after the id type this line would declare a function. The
  // value itself still calls itself a linetype reference though it has no id; it is the entity's
  // setter that turned such a value into the default above.
  HxSkLinetypeDef unnamed(HxSkLinetypeId{});
  EXPECT_EQ(unnamed.getType(), HxSkLinetypeDef::kLinetype);
  unnamed.setDefault();
  EXPECT_EQ(unnamed, HxSkLinetypeDef());
  EXPECT_EQ(HxSkLinetypeDef::predefined(HxSkLinetypeDef::kDashed).getPredefinedLinetype(), 2);
  // Asked of a reference of another kind, these getters give a fallback and no error: by layer
  // here, and 0 for the predefined code of a by-layer reference below. A caller has to look at
  // getType() first to know whether the answer means anything.
  EXPECT_EQ(HxSkLinetypeDef::predefined(HxSkLinetypeDef::kDashDot).getInheritedLinetype(), HxSkLinetypeDef::kByLayer)
      << "a predefined code is no inherited one";
  EXPECT_EQ(HxSkLinetypeDef::byLayer().getPredefinedLinetype(), 0);
  EXPECT_EQ(HxSkMaterialDef::byBlock().getInheritedMaterial(), HxSkMaterialDef::kByBlock);
  EXPECT_EQ(HxSkMaterialDef::byLayer().getInheritedMaterial(), HxSkMaterialDef::kByLayer);
}

TEST_F(ReferenceDefs, VersionNineStreamsReadIdsAsNamedReferences)
{
  // Written by the ninth version of the format: "Wall" in "Model" with the linetype "Dashes"
  // (also for its edges) and the material "Steel", a polyline of its own in "Dashes" and one
  // without a linetype, and the layer "Walls" with "Steel".
  ASSERT_EQ(fixtureBytes("version9.lsf").at(8), 9);
  const auto database = hxSkGetFactory().readFile(HxString(fixturePath("version9.lsf").c_str())).openObject();
  ASSERT_TRUE(database);
  const HxSkLinetypeId dashes = database->findLinetype(hx("Dashes"));
  const HxSkMaterialId steel = database->findMaterial(hx("Steel"));
  const auto entity = database->getModels().back().openObject()->getEntities().front().openObject();
  EXPECT_EQ(entity->getLinetypeDef(), HxSkLinetypeDef(dashes));
  EXPECT_EQ(entity->getLinetypeDef(HxSkEntity::kEdges), HxSkLinetypeDef(dashes));
  EXPECT_EQ(entity->getMaterialDef(), HxSkMaterialDef(steel));
  const std::vector<HxSkGeometryDataId> lines = entity->getGeometryDataList();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].openObject()->getLinetypeDef(), HxSkLinetypeDef(dashes));
  // A missing linetype must read as the default kind. A linetype reference with a null id would be
  // a different value, as the setter test shows.
  EXPECT_EQ(lines[1].openObject()->getLinetypeDef().getType(), HxSkLinetypeDef::kDefault);
  const auto walls = database->findLayer(hx("Walls")).openObject();
  EXPECT_EQ(walls->getMaterialDef(), HxSkMaterialDef(steel));
  EXPECT_EQ(walls->getLinetype().getType(), HxSkLinetypeDef::kDefault);
}

TEST(ReferenceKinds, KindsNoWriterMakesAreDamage)
{
  using namespace lumiste;
  // Builds a sound scene of one entity, lets the caller spoil it, and returns the code of the
  // reader's failure, or eHxSkOk if it reads. Writing stands outside the try, so the writer has to
  // accept the spoiled records: a failure thrown there would leave the lambda and fail the test
  // instead of passing for the reader's.
  const auto damaged = [](const std::function<void(SceneStore&, Handle)>& damage) {
    SceneStore broken = SceneStore::withDefaults();
    const Handle entity = broken.addEntity(broken.addModel(L"M"), L"E");
    damage(broken, entity);
    const std::vector<std::uint8_t> written = LsfWriter::toBytes(broken);
    try {
      LsfReader::fromBytes(written.data(), written.size());
    } catch (const Failure& f) {
      return f.code();
    }
    return eHxSkOk;
  };
  // The unspoiled scene must read, or the codes below could come from something other than the
  // damage.
  EXPECT_EQ(damaged([](SceneStore&, Handle) {}), eHxSkOk);
  EXPECT_EQ(damaged([](SceneStore& s, Handle e) {
              s.entities.find(e)->linetypeKind = RefKind{2, 9};
            }),
            eHxSkDamagedFile);
  EXPECT_EQ(damaged([](SceneStore& s, Handle e) {
              s.entities.find(e)->linetypeKind = RefKind{3, 0};
            }),
            eHxSkDamagedFile);
  EXPECT_EQ(damaged([](SceneStore& s, Handle e) {
              s.entities.find(e)->materialKind = RefKind{2, 0};
            }),
            eHxSkDamagedFile);
  // The parts of an entity carry reference kinds of their own, and these are checked as well as
  // the entity's.
  EXPECT_EQ(damaged([](SceneStore& s, Handle e) {
              s.entities.find(e)->parts.edit()[1].linetypeKind = RefKind{1, 2};
            }),
            eHxSkDamagedFile);
  EXPECT_EQ(damaged([](SceneStore& s, Handle) {
              const Handle layer = s.addLayer(L"Walls");
              // The linetype exists, so the link does not dangle; what is refused is its pairing
              // with the kind set on the next line.
              s.layers.find(layer)->linetype = s.addLinetype(L"Dashes");
              s.layers.find(layer)->linetypeKind = RefKind{1, 0};
            }),
            eHxSkDamagedFile)
      << "an inherited reference names no record";
}
