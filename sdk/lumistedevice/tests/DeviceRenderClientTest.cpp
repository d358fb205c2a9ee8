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
  const Case cases[] = {{D::DiscardBackFaces, L"DiscardBackFaces"}, {D::SSAOEnable, L"SSAOEnable"},
                        {D::FXAAEnable, L"FXAAEnable"}, {D::ForcePartialUpdate, L"ForcePartialUpdate"},
                        {D::DelaySceneGraphProc, L"DelaySceneGraphProc"}};
  for (const bool on : {true, false})
  {
    auto d = device.openObject(HxSk::kForWrite);
    for (const Case& c : cases)
      ASSERT_EQ(d->setOption(c.option, on), eHxSkOk);
    ASSERT_EQ(d->setOption(D::UseSceneGraph, on), eHxSkOk);
    lumistedevice::DeviceRenderClient client;
    client.takeDeviceOptions(*d);
    for (const Case& c : cases)
    {
      bool value = !on;
      EXPECT_TRUE(client.readProperty(c.property, value)) << c.option;
      EXPECT_EQ(value, on) << c.option;
    }
    EXPECT_EQ(client.useSceneGraph(), on);
    EXPECT_EQ(client.usePartialUpdate(), on);
  }
}

} // namespace
