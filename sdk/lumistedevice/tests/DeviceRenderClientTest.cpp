// The device's options as the render client hands them to the renderer.
#include "renderer/DeviceRenderClient.h"

#include "DeviceTestScene.h"
#include "lumiste/HxSkGsDevice.h"

namespace {

using DeviceRenderClientTest = DeviceTestScene;

// Each boolean option reaches the renderer under its own name, and the scene-graph switch
// asks for the scene graph and partial updates together.
TEST_F(DeviceRenderClientTest, BooleanOptionsReachTheRendererByName)
{
  using D = HxSkGsDevice;
  struct Case
  {
    int option;
    const wchar_t* property;
  };
  const Case cases[] = {{D::DiscardBackFaces, L"DiscardBackFaces"},
                        {D::SSAOEnable, L"SSAOEnable"},
                        {D::FXAAEnable, L"FXAAEnable"},
                        {D::ForcePartialUpdate, L"ForcePartialUpdate"},
                        {D::DelaySceneGraphProc, L"DelaySceneGraphProc"}};
  for (const bool on : {true, false}) {
    auto d = device.openObject(HxSk::kForWrite);
    for (const Case& c : cases)
      ASSERT_EQ(d->setOption(c.option, on), eHxSkOk);
    ASSERT_EQ(d->setOption(D::UseSceneGraph, on), eHxSkOk);
    lumistedevice::DeviceRenderClient client;
    client.takeDeviceOptions(*d);
    for (const Case& c : cases) {
      bool value = !on;
      EXPECT_TRUE(client.readProperty(c.property, value)) << c.option;
      EXPECT_EQ(value, on) << c.option;
    }
    EXPECT_EQ(client.useSceneGraph(), on);
    EXPECT_EQ(client.usePartialUpdate(), on);
  }
}

// The scene graph writes each union whole before packing it, each balancing thread one: the
// device bounds what a union joins far below the scene graph's own default (250 MB), so that
// the first shaded drawing of a large model does not hold its geometry several times over.
TEST_F(DeviceRenderClientTest, SceneGraphUnionsJoinAFewMegabytesOfMetafilesAtMost)
{
  lumistedevice::DeviceRenderClient client;
  client.takeDeviceOptions(*device.openObject(HxSk::kForWrite));
  std::int64_t address = 0;
  ASSERT_TRUE(client.readProperty(L"SceneGraphOptions", address));
  const auto* options = reinterpret_cast<const HxSrRndSgSceneGraphSettingsUI*>(std::uintptr_t(address));
  ASSERT_NE(options, nullptr);
  EXPECT_GE(options->memoryLimit, 1u << 20);
  EXPECT_LE(options->memoryLimit, 8u << 20);
  EXPECT_LT(options->memoryLimit, HxSrRndSgSceneGraphSettingsUI().memoryLimit);
}

} // namespace
