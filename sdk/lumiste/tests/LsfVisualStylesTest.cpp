#include "MemberChanges.h"
#include "TestFiles.h"
#include "lumiste/store/Failure.h"
#include "lumiste/store/LsfFormat.h"
#include "lumiste/store/LsfReader.h"
#include "lumiste/store/LsfWriter.h"
#include "lumiste/store/RecordMembers.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace lumiste;

namespace {

constexpr std::int32_t kFaceColorMode = 2, kFaceOpacity = 4, kFaceMonoColor = 6;

OptionValue optionOf(OptionValue::Type type, std::int64_t integer, double real)
{
  return OptionValue{type, integer, real};
}

// A view and an entity drawn with visual styles of their own: a user style copied from X-Ray and
// edited, with an option of every type, and an edited built-in one; a style made and removed
// before them leaves a gap in the handles.
struct StyledScene
{
  SceneStore store = SceneStore::withDefaults();
  Handle view = kNullHandle;
  Handle entity = kNullHandle;
  Handle mine = kNullHandle;
  Handle shaded = kNullHandle;

  StyledScene()
  {
    const Handle model = store.addModel(L"Model");
    entity = store.addEntity(model, L"Slab");
    view = store.addView(store.addDevice(L"Device"), L"Top");
    store.views.find(view)->models.push_back(model);
    store.removeVisualStyle(store.addVisualStyle(L"Scratch", kNullHandle));
    mine = store.addVisualStyle(L"Mine \u00e9", store.visualStyles.findByName(L"X-Ray"));
    auto& options = store.visualStyles.find(mine)->options;
    options[kFaceColorMode] = optionOf(OptionValue::Type::Int32, 3, 3.0);
    options[kFaceOpacity] = optionOf(OptionValue::Type::Double, 0, -0.0);
    options[kFaceMonoColor] = optionOf(OptionValue::Type::UInt32, std::int64_t(1) << 32 | 0xFF0000, 0.0);
    options[-7] = optionOf(OptionValue::Type::Int16, -2, 0.0);
    options[40000] = optionOf(OptionValue::Type::Bool, 1, 0.0);
    shaded = store.visualStyles.findByName(L"Shaded");
    store.visualStyles.find(shaded)->options[kFaceOpacity] = optionOf(OptionValue::Type::Double, 0, 0.75);
    store.views.find(view)->visualStyle = mine;
    store.entities.find(entity)->visualStyle = shaded;
  }
};

SceneStore readBack(const std::vector<std::uint8_t>& bytes)
{
  return LsfReader::fromBytes(bytes.data(), bytes.size());
}

void expectSameStyles(const SceneStore& read, const SceneStore& written)
{
  ASSERT_EQ(read.visualStyles.size(), written.visualStyles.size());
  for (const auto& [h, style] : written.visualStyles.all()) {
    const VisualStyleRecord* copy = read.visualStyles.find(h);
    ASSERT_NE(copy, nullptr) << "style " << h;
    EXPECT_TRUE(identical(*copy, style)) << "style " << h;
  }
}

} // namespace

TEST(LsfVisualStyles, UserAndEditedStylesAndTheStylesViewsAndEntitiesUseReadBack)
{
  const StyledScene scene;
  const std::vector<std::uint8_t> bytes = LsfWriter::toBytes(scene.store);
  const SceneStore copy = readBack(bytes);

  expectSameStyles(copy, scene.store);
  EXPECT_EQ(copy.visualStyles.size(), 5u) << "four built-in ones and the user's, none twice";
  EXPECT_EQ(copy.views.find(scene.view)->visualStyle, scene.mine);
  EXPECT_EQ(copy.entities.find(scene.entity)->visualStyle, scene.shaded);
  EXPECT_EQ(copy.visualStyles.find(scene.shaded)->options.at(kFaceOpacity).real, 0.75);
  EXPECT_EQ(LsfWriter::toBytes(copy), bytes) << "saved again, the same bytes";

  // A style made after reading takes a handle of its own, past the ones read.
  SceneStore edited = copy;
  const Handle added = edited.addVisualStyle(L"Later", kNullHandle);
  EXPECT_GT(added, copy.visualStyles.all().rbegin()->first);
  EXPECT_EQ(readBack(LsfWriter::toBytes(edited)).visualStyles.size(), 6u);
}

// A member added to a style later is saved too, or this fails: every member listed is changed.
TEST(LsfVisualStyles, EveryMemberOfAStyleReadsBack)
{
  StyledScene scene;
  memberchanges::changeEachMember(*scene.store.visualStyles.find(scene.mine));
  const SceneStore copy = readBack(LsfWriter::toBytes(scene.store));
  expectSameStyles(copy, scene.store);
}

// The built-in styles are saved as they are: a removed one stays removed, a renamed one is not
// made again beside it.
TEST(LsfVisualStyles, BuiltInStylesAreSavedNotRemade)
{
  StyledScene scene;
  scene.store.removeVisualStyle(scene.store.visualStyles.findByName(L"2dWireframe"));
  scene.store.visualStyles.find(scene.store.visualStyles.findByName(L"Wireframe"))->name = L"Lines";
  const std::vector<std::uint8_t> bytes = LsfWriter::toBytes(scene.store);
  const SceneStore copy = readBack(bytes);
  expectSameStyles(copy, scene.store);
  EXPECT_EQ(copy.visualStyles.findByName(L"2dWireframe"), kNullHandle);
  EXPECT_EQ(copy.visualStyles.findByName(L"Wireframe"), kNullHandle);
  EXPECT_EQ(LsfWriter::toBytes(copy), bytes);
}

TEST(LsfVisualStyles, VersionTenStreamsReadWithTheBuiltInStyles)
{
  // Written by the tenth version of the format, from a scene whose view drew with a user style
  // copied from "Shaded": the stream had no place for either.
  const std::vector<std::uint8_t> bytes = fixtureBytes("version10.lsf");
  ASSERT_EQ(bytes.at(8), 10);
  const SceneStore store = readBack(bytes);
  expectSameStyles(store, SceneStore::withDefaults());
  EXPECT_EQ(store.visualStyles.findByName(L"Mine"), kNullHandle);
  ASSERT_EQ(store.views.size(), 1u);
  EXPECT_EQ(store.views.all().begin()->second.visualStyle, kNullHandle);
  EXPECT_EQ(store.views.all().begin()->second.renderMode, 4);

  const std::vector<std::uint8_t> saved = LsfWriter::toBytes(store);
  EXPECT_EQ(saved.at(8), kLsfVersion);
  const SceneStore again = readBack(saved);
  expectSameStyles(again, store);
  EXPECT_EQ(LsfWriter::toBytes(again), saved);
}

TEST(LsfVisualStyles, InconsistentStylesAreDamage)
{
  const auto outcome = [](const std::function<void(StyledScene&)>& damage) {
    StyledScene scene;
    damage(scene);
    const std::vector<std::uint8_t> bytes = LsfWriter::toBytes(scene.store);
    try {
      readBack(bytes);
    } catch (const Failure& f) {
      return f.code();
    }
    return eHxSkOk;
  };
  const Handle gone = StyledScene().mine + 100;
  const std::pair<const char*, std::function<void(StyledScene&)>> cases[] = {
      {"view names a missing style", [&](StyledScene& s) { s.store.views.find(s.view)->visualStyle = gone; }},
      {"entity names a missing style", [&](StyledScene& s) { s.store.entities.find(s.entity)->visualStyle = gone; }},
      {"two styles of one name", [](StyledScene& s) { s.store.visualStyles.find(s.mine)->name = L"Shaded"; }},
      {"style without a name", [](StyledScene& s) { s.store.visualStyles.find(s.mine)->name.clear(); }},
      {"style handle among the other records",
       [](StyledScene& s) {
         s.store.visualStyles.insert(s.view + 1, VisualStyleRecord{L"Low", {}});
       }},
      {"option not a number",
       [](StyledScene& s) {
         s.store.visualStyles.find(s.mine)->options[kFaceOpacity].real = std::numeric_limits<double>::quiet_NaN();
       }},
  };
  for (const auto& [name, damage] : cases)
    EXPECT_EQ(outcome(damage), eHxSkDamagedFile) << name;
  EXPECT_EQ(outcome([](StyledScene&) {}), eHxSkOk);
}
