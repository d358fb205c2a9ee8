// The GL rendition rendering into an X11 window through the onscreen context (Xvfb in CI):
// the same probes as offscreen.

#include "ContextRenditionClient.h"
#include "PlayerTestSupport.h"

#include "HxRenderHarnessClient.h"
#include "HxRenderHarnessScriptedDevice.h"
#include "HxSrRndNoGLLocalRendition.h"
#include "gl/HxGlWindowContext.h"
#include "kit/HxRxObjectImpl.h"
#include "srvis/HxSrRndLocalRenditionClient.h"

#include <GL/gl.h>
#include "HxX11TestWindow.h"

namespace {

// The window's context, keeping the frame it presents.
class WindowContext : public HxGLES2LocalContextImpl
{
public:
  // The pixels are read before the base class presents them, because a buffer swap leaves the
  // contents of the back buffer undefined. Each present overwrites the frame kept from the one
  // before.
  void presentContext() override
  {
    presented.assign(64 * 64 * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, presented.data());
    HxGLES2LocalContextImpl::presentContext();
  }
  // Rows count from the bottom, as glReadPixels delivers them. Valid only after a present: until
  // then `presented` is empty and the pointer would lead nowhere.
  std::array<int, 4> pixel(int x, int y) const
  {
    const std::uint8_t* p = presented.data() + (y * 64 + x) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  std::vector<std::uint8_t> presented;
};

using WindowRenditionClient = ContextRenditionClient<WindowContext>;

class OnscreenRenditionTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // A skip raised in SetUp keeps the test body from running, so the body can use the display
    // without checking it again.
    if (!m_x11.display())
      GTEST_SKIP() << "no X display";
  }

  HxX11TestWindow m_x11{64, 64};
};

TEST_F(OnscreenRenditionTest, WindowShowsTheSameProbesAsAnOffscreenFrame)
{
  hfn::gl::HxGlNativeWindow window{m_x11.display(), m_x11.window()};
  HxRenderHarnessClient client(64, 64, false);
  // The property carries the address of `window` as an integer, so `window` is declared first and
  // outlives the client and the rendition.
  client.defineProperty(L"NSView", HxRxVariantValue((unsigned long long)(std::uintptr_t(&window))));
  WindowRenditionClient renditionClient;
  HxSmartPtr<HxSrRndNoGLLocalRendition> rendition = HxRxObjectImpl<HxSrRndNoGLLocalRendition>::createObject();
  rendition->setupClientContext(&renditionClient, nullptr);
  HxRenderHarnessScriptedDevice device(*rendition, client);
  HxSrVisSurfaceDef surface;
  surface.backgroundColor = 0x404040;
  rendition->onSurfaceChanged(surface);
  device.run("viewport+ 1\nmetafile+ 20\nlist 1 0 20");
  HxSrVisViewParamsDef vp;
  // Together with the -1 below this maps window pixels to clip space: x = 0 gives -1, 32 gives 0
  // and 64 gives 1.
  vp.matrices[2](0, 0) = vp.matrices[2](1, 1) = 2.0 / 64;
  vp.matrices[2](0, 3) = vp.matrices[2](1, 3) = -1;
  rendition->onViewportViewParamsModified(1, vp);
  {
    RecordWriter w(*device.container(20));
    // Two triangles filling the square from (0, 0) to (32, 32): the probe at (10, 10) falls inside
    // it and the one at (50, 50) on the background, whose 0x40 is 64.
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, {0, 0, 0, 32, 0, 0, 32, 32, 0, 0, 0, 0, 32, 32, 0, 0, 32, 0});
    w.color(255, 0, 0).enableArray(kArrVertexes, v).drawArrays(kPrimTriangles, 0, 6);
  }
  device.run("update");
  ASSERT_TRUE(client.errors().empty()) << client.errors().front();
  ASSERT_TRUE(rendition->isContextCreated());
  ASSERT_TRUE(renditionClient.context->hasOnscreenRenderer());
  ASSERT_FALSE(renditionClient.context->presented.empty()) << "the frame was presented to the window";
  EXPECT_TRUE(near(renditionClient.context->pixel(10, 10), {255, 0, 0, 255}));
  EXPECT_TRUE(near(renditionClient.context->pixel(50, 50), {64, 64, 64, 255}));
  rendition->destroyContext();
}

} // namespace
