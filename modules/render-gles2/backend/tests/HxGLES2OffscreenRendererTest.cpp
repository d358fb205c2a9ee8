// The offscreen renderer draws into a frame-buffer object of the output size, or, on a context
// without frame-buffer objects, into a pixel buffer of that size: both with 24-bit depth and
// 8-bit stencil.
#include "GlTestContext.h"
#include "context/HxGLES2Renderers.h"
#include "gl/NSAddImage.h"

#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// The real lookup, except that frame-buffer and renderbuffer entry points are not found.
void* lookupWithoutFramebufferObjects(void* library, const char* name)
{
  if (std::strstr(name, "Framebuffer") || std::strstr(name, "Renderbuffer"))
    return nullptr;
  return hfn::gl::resolveSymbol(library, name);
}

} // namespace

class HxGLES2OffscreenRendererTest : public GlTestContext
{
protected:
  void TearDown() override { hfn::gl::setSymbolResolver(nullptr); }
};

TEST_F(HxGLES2OffscreenRendererTest, DrawsIntoAFrameBufferOrElseAPixelBufferOfItsSize)
{
  struct Case
  {
    const char* name;
    hfn::gl::SymbolResolver lookup;
    bool framebuffer;
  };
  const Case cases[] = {{"with frame-buffer objects", nullptr, true},
                        {"without frame-buffer objects", lookupWithoutFramebufferObjects, false}};
  for (const Case& c : cases) {
    hfn::gl::setSymbolResolver(c.lookup);
    HxGLES2RendererHandle renderer = hxGLES2AttachCocoaPB(5, 3);
    ASSERT_NE(renderer, nullptr) << c.name;
    EXPECT_TRUE(hxGLES2CheckDimsCocoaPB(renderer, 5, 3));
    const unsigned framebuffer = hxGLES2GetFrameBufferInCocoaPB(renderer);
    EXPECT_EQ(framebuffer != 0, c.framebuffer) << c.name;
    hfn::gl::setSymbolResolver(nullptr);
    hxGLES2MakeCurrentCocoaPB(renderer);
    GLint bound = -1, depthBits = 0, stencilBits = 0, viewport[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(GLuint(bound), framebuffer) << c.name;
    EXPECT_EQ(depthBits, 24) << c.name;
    EXPECT_EQ(stencilBits, 8) << c.name;
    // A surface sets the first viewport to its size; a frame-buffer object has none.
    if (!c.framebuffer) {
      EXPECT_EQ(viewport[2], 5) << "the pixel buffer has the output's size";
      EXPECT_EQ(viewport[3], 3) << "the pixel buffer has the output's size";
    }
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::array<std::uint8_t, 4> corner{};
    glReadPixels(4, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner.data());
    EXPECT_EQ(corner, (std::array<std::uint8_t, 4>{0, 255, 0, 255})) << c.name;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.name;
    hxGLES2DetachCocoaPB(renderer);
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT) << "a renderer let go of is current no more";
    ASSERT_TRUE(s_context->makeCurrent());
  }
}
