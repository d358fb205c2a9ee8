// The redirection passes every operation on to its targets, and is harmless without them;
// the base rendition answers the id registrator and hands extension objects their data.
#include <gtest/gtest.h>

#include "RenditionTestUtil.h"
#include "kit/HxRxObjectImpl.h"
#include "srvis/HxSrVisExtensionObject.h"
#include "srvis/HxSrVisIdRegistrator.h"
#include "srvis/HxSrVisRenditionRedir.h"

namespace {

// The using declaration makes setTargets public, so the test can connect targets to an object that
// has already been called without them. The end of a device update has an empty body here and is
// not passed on.
class Redirection : public HxSrVisRenditionRedir
{
public:
  using HxSrVisRenditionRedir::setTargets;
  void onDeviceUpdateEnd(HxSrVisRenderClient*, bool) override {}
};

// Counts the property events of the kinds the base rendition leaves alone.
class CountingRendition : public LoggingRendition
{
public:
  // The overrides write to the inherited log without calling the base, so each event leaves one
  // line there.
  void onMaterialPropertyAttached(uint64_t id, const HxSrVisPropertyDef&) override
  {
    log.push_back("material " + std::to_string(id));
  }
  void onViewportPropertyDetached(uint64_t id, HxSrVisPropertyDef::PropertyType type) override
  {
    // The type's number follows a minus sign: id 6 with kName gives "viewport 6 -7".
    log.push_back("viewport " + std::to_string(id) + " -" + std::to_string(type));
  }
  void onFrameSwitchInfo(uint32_t frame) override { log.push_back("frame " + std::to_string(frame)); }
};

// Records the kind and the definition's id of each delivery, in order. Both are copied as numbers,
// so the record does not depend on the caller's definition.
class DataTakingObject : public HxSrVisExtensionObject
{
public:
  HxRxObjectPtr draw(const HxSrVisExtensionObjectInvocation&, HxSrVisExtensionObjectMtContext*) override { return {}; }
  void renderData(HxRxObject*, HxSrVisRenderDataInvoke&) override {}
  void specificData(uint32_t kind, const HxSrVisPropertyDef& def) override { taken.push_back({kind, def.id}); }
  std::vector<std::pair<uint32_t, uint64_t>> taken;
};

// The first half makes calls before any target is set: operations must simply return, and queries
// give null, kNoId or false.
TEST(RenditionRedirection, PassesTheOperationsOnAndIsHarmlessWithoutTargets)
{
  auto redirection = HxRxObjectImpl<Redirection>::createObject();
  HxSrVisPropertyDef def;
  def.type = HxSrVisPropertyDef::kName;
  redirection->onFrameSwitchInfo(3);
  redirection->onMaterialPropertyAttached(5, def);
  redirection->onExtensionObjectSpecificData(1, 2, def);
  EXPECT_EQ(redirection->idRegistrator(), nullptr);
  EXPECT_EQ(redirection->queryProgramId(), HxSrVisRendition::kNoId);
  EXPECT_FALSE(redirection->isWithinDeviceUpdate());
  HxSrVisRendition::ClientSettings settings;
  redirection->obtainClientSettings(settings);
  EXPECT_EQ(settings.maxTextureSize, 0u) << "no target: the record is left alone";

  // Two separate targets make wrong routing visible. The logs are compared whole, so an event that
  // reached the other target, or both, would fail. A single "frame 3" also shows that the calls
  // made before setTargets are not replayed.
  CountingRendition events, device;
  redirection->setTargets(&events, &device);
  redirection->onFrameSwitchInfo(3);
  redirection->onMaterialPropertyAttached(5, def);
  redirection->onViewportPropertyDetached(6, HxSrVisPropertyDef::kName);
  EXPECT_EQ(events.log, (std::vector<std::string>{"material 5", "viewport 6 -7"})) << "rendition events";
  EXPECT_EQ(device.log, std::vector<std::string>{"frame 3"}) << "device operations";
  redirection->obtainClientSettings(settings);
  EXPECT_EQ(settings.maxTextureSize, 2048u) << "the device target's settings";
  EXPECT_EQ(settings.limits[0], 8u);
  EXPECT_FALSE(settings.obtained);
}

TEST(RenditionRedirection, TheBaseRenditionAnswersItsRegistratorAndFeedsExtensionObjects)
{
  ScriptedRendition ownIds;
  ASSERT_NE(ownIds.rendition.idRegistrator(), nullptr) << "own-id mode";
  // An id that was not registered is answered with 0.
  EXPECT_EQ(ownIds.rendition.idRegistrator()->queryId(6, 100), 0u);
  ScriptedRendition directIds(true);
  EXPECT_EQ(directIds.rendition.idRegistrator(), nullptr);

  auto object = HxRxObjectImpl<DataTakingObject>::createObject();
  // The object must be added under id 9 before data can reach it. The test keeps its own smart
  // pointer, so the record stays readable whatever the rendition does with its entry.
  ownIds.rendition.onExtensionObjectAdded(9, object.get());
  HxSrVisPropertyDef def;
  def.id = 77;
  ownIds.rendition.onExtensionObjectSpecificData(9, 4, def);
  // Id 10 was not added. Had this call been delivered, a second pair {4, 77} would appear and the
  // comparison below would fail.
  ownIds.rendition.onExtensionObjectSpecificData(10, 4, def); // unknown: nothing
  EXPECT_EQ(object->taken, (std::vector<std::pair<uint32_t, uint64_t>>{{4, 77}}));
  ownIds.rendition.onExtensionObjectDeleted(9);
}

} // namespace
