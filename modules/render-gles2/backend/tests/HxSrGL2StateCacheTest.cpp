#include "GlTestContext.h"
#include "context/HxGLES2LocalContextImpl.h"
#include "kit/HxRxObjectImpl.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <array>

namespace {

GLint current(GLenum query)
{
  GLint value = 0;
  glGetIntegerv(query, &value);
  return value;
}

GLint bufferSize(GLenum target)
{
  GLint size = 0;
  glGetBufferParameteriv(target, GL_BUFFER_SIZE, &size);
  return size;
}

} // namespace

// The context holds depth test, polygon offset and buffer bindings until a call depends on them;
// GL is read directly here to see what has reached it.
class HxSrGL2StateCacheTest : public GlTestContext
{
protected:
  void draw() const { context->noglDrawArrays(GL_POINTS, 0, 0); }

  HxSmartPtr<HxSrGL2LocalContext> context =
      HxRxObjectImpl<HxGLES2LocalContextImpl, HxSrGL2LocalContext>::createObject();
};

TEST_F(HxSrGL2StateCacheTest, SwitchesReachGlBeforeTheDrawThatNeedsThem)
{
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_POLYGON_OFFSET_FILL);
  context->noglEnable(GL_DEPTH_TEST);
  context->noglEnable(GL_POLYGON_OFFSET_FILL);
  context->noglPolygonOffset(1.0f, 2.0f);
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST)) << "held until a draw";
  draw();
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
  GLfloat factor = 0, units = 0;
  glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
  glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
  EXPECT_EQ(factor, 1.0f);
  EXPECT_EQ(units, 2.0f);

  // Off and on again between draws leaves GL as it was; off for a draw reaches it.
  context->noglDisable(GL_DEPTH_TEST);
  context->noglEnable(GL_DEPTH_TEST);
  glDisable(GL_DEPTH_TEST);
  draw();
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST)) << "an unchanged switch is not sent again";
  context->noglDisable(GL_DEPTH_TEST);
  glEnable(GL_DEPTH_TEST);
  draw();
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));

  // The offset waits for a draw of offset polygons.
  context->noglDisable(GL_POLYGON_OFFSET_FILL);
  context->noglPolygonOffset(0.0f, 8.0f);
  draw();
  glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
  EXPECT_EQ(units, 2.0f);
  context->noglEnable(GL_POLYGON_OFFSET_FILL);
  draw();
  glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
  EXPECT_EQ(units, 8.0f);

  // A query through the context sees what the module set; other capabilities pass straight.
  context->noglEnable(GL_DEPTH_TEST);
  GLint viaContext = 0;
  context->noglGetIntegerv(GL_DEPTH_TEST, &viaContext);
  EXPECT_EQ(viaContext, 1);
  context->noglEnable(GL_CULL_FACE);
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(HxSrGL2StateCacheTest, InvalidatedCacheSendsWhatTheHostChanged)
{
  context->noglEnable(GL_DEPTH_TEST);
  context->noglBindBuffer(GL_ARRAY_BUFFER, 0);
  draw();
  glDisable(GL_DEPTH_TEST); // the host draws with the context between two frames
  context->invalidateStateCache();
  context->noglEnable(GL_DEPTH_TEST);
  draw();
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));

  // What is held when the cache is invalidated reaches GL at once.
  context->noglDisable(GL_DEPTH_TEST);
  context->invalidateStateCache();
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
}

TEST_F(HxSrGL2StateCacheTest, BindingsReachGlBeforeTheCallsThatUseThem)
{
  std::array<GLuint, 2> names{};
  context->noglGenBuffers(2, names.data());
  context->noglBindBuffer(GL_ARRAY_BUFFER, names[0]);
  context->noglBufferData(GL_ARRAY_BUFFER, 16, nullptr, GL_STATIC_DRAW);
  EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER), 16);
  // Bound and unbound around an attribute: the attribute takes the buffer bound at its call.
  context->noglBindBuffer(GL_ARRAY_BUFFER, 0);
  context->noglBindBuffer(GL_ARRAY_BUFFER, names[0]);
  context->noglVertexAttribPointer(0, 2, GL_FLOAT, 0, 0, nullptr);
  context->noglBindBuffer(GL_ARRAY_BUFFER, 0);
  GLint attributeBuffer = 0;
  glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &attributeBuffer);
  EXPECT_EQ(GLuint(attributeBuffer), names[0]);

  context->noglBindBuffer(GL_ELEMENT_ARRAY_BUFFER, names[1]);
  context->noglBufferData(GL_ELEMENT_ARRAY_BUFFER, 6, nullptr, GL_STATIC_DRAW);
  context->noglBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  context->noglDrawElements(GL_POINTS, 0, GL_UNSIGNED_SHORT, nullptr);
  EXPECT_EQ(current(GL_ELEMENT_ARRAY_BUFFER_BINDING), 0) << "an indexed draw takes the index buffer wanted";

  // GL unbinds a deleted buffer: a buffer made after it under the same name is bound afresh.
  context->noglBindBuffer(GL_ARRAY_BUFFER, names[0]);
  context->noglBufferSubData(GL_ARRAY_BUFFER, 0, 4, "abcd");
  context->noglDeleteBuffers(2, names.data());
  GLuint again = 0;
  context->noglGenBuffers(1, &again);
  context->noglBindBuffer(GL_ARRAY_BUFFER, again);
  context->noglBufferData(GL_ARRAY_BUFFER, 32, nullptr, GL_STATIC_DRAW);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  EXPECT_EQ(GLuint(current(GL_ARRAY_BUFFER_BINDING)), again);
  EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER), 32);
  context->noglDeleteBuffers(1, &again);
}
