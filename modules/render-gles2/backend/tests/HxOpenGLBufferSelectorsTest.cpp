/*
 * Checks against a live GL context that a draw or read buffer selector takes effect as soon as it
 * is got, and that deleting it brings back the buffer that was selected before.
 */
#include "GlTestContext.h"
#include "context/HxGLES2LocalContextImpl.h"
#include "kit/HxRxObjectImpl.h"

#include <GL/gl.h>

namespace {

GLint current(GLenum query)
{
  GLint value = 0;
  glGetIntegerv(query, &value);
  return value;
}

} // namespace

class HxOpenGLBufferSelectorsTest : public GlTestContext
{
protected:
  HxSmartPtr<HxSrGL2LocalContext> context = HxRxObjectImpl<HxGLES2LocalContextImpl, HxSrGL2LocalContext>::createObject();
};

TEST_F(HxOpenGLBufferSelectorsTest, SelectorsSwitchAndRestoreInReverseOrder)
{
  ASSERT_EQ(current(GL_DRAW_BUFFER), GL_COLOR_ATTACHMENT0);
  // The two draw selectors are nested, so they go in reverse order: deleting the inner one returns
  // to GL_NONE, and deleting the outer one to the colour attachment.
  void* none = context->GetNoneDrawBuffer();
  EXPECT_EQ(current(GL_DRAW_BUFFER), GL_NONE);
  void* frame = context->GetFrameDrawBuffer();
  EXPECT_EQ(current(GL_DRAW_BUFFER), GL_COLOR_ATTACHMENT0);
  context->DeleteDrawBuffer(frame);
  EXPECT_EQ(current(GL_DRAW_BUFFER), GL_NONE);
  context->DeleteDrawBuffer(none);
  EXPECT_EQ(current(GL_DRAW_BUFFER), GL_COLOR_ATTACHMENT0);

  void* read = context->GetNoneReadBuffer();
  EXPECT_EQ(current(GL_READ_BUFFER), GL_NONE);
  context->DeleteReadBuffer(read);
  EXPECT_EQ(current(GL_READ_BUFFER), GL_COLOR_ATTACHMENT0);
  // Deleting a null selector is allowed and raises no GL error.
  context->DeleteDrawBuffer(nullptr);
  context->DeleteReadBuffer(nullptr);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
