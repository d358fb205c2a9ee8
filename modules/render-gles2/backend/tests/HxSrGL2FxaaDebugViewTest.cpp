// The FXAA end-distance view shows how far the edge search went each way: red the positive
// end, green the negative end, in pixels over 255.
#define GL_GLEXT_PROTOTYPES 1

#include "GlTestContext.h"
#include "ShaderOptionBits.h"
#include "shaders/HxSrGL2ScShadersRuntime.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <cstdint>
#include <vector>

using S = HxSrGL2ScGeneratedShaders;

namespace {

constexpr int kWidth = 32, kHeight = 8;
// A horizontal edge from x = 4 to x = 27: white above row 4, black below and beside it.
constexpr int kEdgeStart = 4, kEdgeEnd = 27, kEdgeRow = 4;

// Row 0 comes first in memory and is the bottom row for GL, so the white block fills rows 4 to 7
// up to the top border and its lower side is the edge under test.
std::vector<std::uint8_t> edgeImage()
{
  std::vector<std::uint8_t> image(std::size_t(kWidth) * kHeight * 4);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool white = y >= kEdgeRow && x >= kEdgeStart && x <= kEdgeEnd;
      std::uint8_t* texel = &image[(std::size_t(y) * kWidth + x) * 4];
      texel[0] = texel[1] = texel[2] = white ? 255 : 0;
      texel[3] = 255;
    }
  return image;
}

} // namespace

// Draws from textures[0] into textures[1], which has the same size, so each output pixel stands
// for one texel and can be looked up by the image's own coordinates.
class HxSrGL2FxaaDebugViewTest : public GlTestContext
{
protected:
  void SetUp() override
  {
    GlTestContext::SetUp();
    runtime.setRenderClient(&sink);
    glGenTextures(2, textures);
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    const std::vector<std::uint8_t> image = edgeImage();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    // The default minifying filter needs mipmaps; with level 0 alone the texture would be
    // incomplete and would not sample as the image.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Samples past the border repeat the border texel. With wrapping, a sample below row 0 would
    // read the white row 7 and add a second edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, textures[1]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[1], 0);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
  }
  void TearDown() override
  {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(2, textures);
  }

  // The image filtered by the FXAA program of the debug view given, read back.
  std::vector<std::uint8_t> filtered(std::int32_t debugView)
  {
    const std::uint64_t options = bits({S::desktop, S::texture, S::fxaaEffect});
    // The defaults go in first, as they would overwrite the two FXAA values set next. Both must be
    // set before getProgram, since the program is built for the values held at that time.
    runtime.setValuesDefault();
    runtime.setValueInt(S::fxaaPreset, 5);
    runtime.setValueInt(S::fxaaDebugPreset, debugView);
    const HxSrGL2ScShadersRuntime::ProgramNode* program = runtime.getProgram(options);
    // Sized before the program is checked, so that a failed link still returns a full, zeroed
    // image and the caller's pixel lookups stay in range.
    std::vector<std::uint8_t> pixels(std::size_t(kWidth) * kHeight * 4);
    if (!program || !program->linked()) {
      ADD_FAILURE() << "the program links";
      return pixels;
    }
    static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static const float kWhite[4] = {1, 1, 1, 1};
    // With the identity matrix this strip covers the whole viewport, and the texture coordinates
    // put each pixel centre on the centre of its texel.
    static const float kQuad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    static const float kQuadTexCoords[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    glUseProgram(program->program);
    glUniformMatrix4fv(program->uniformLocations[S::u_XformMatrix], 1, GL_FALSE, kIdentity);
    glUniform4fv(program->uniformLocations[S::u_ColorVec], 1, kWhite);
    // The uniform takes the size of one texel (1/32 by 1/8), not the size in pixels.
    glUniform2f(program->uniformLocations[S::u_ViewportDims], 1.0f / kWidth, 1.0f / kHeight);
    glUniform1i(program->uniformLocations[S::u_TextureUnit], 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    const int position = program->attribLocations[S::a_VertPosition];
    const int texCoord = program->attribLocations[S::a_TexCoord];
    // These are client-side arrays: GL takes the pointer as an address only while no array buffer
    // is bound, and reads the data at the draw call.
    glVertexAttribPointer(GLuint(position), 2, GL_FLOAT, GL_FALSE, 0, kQuad);
    glVertexAttribPointer(GLuint(texCoord), 2, GL_FLOAT, GL_FALSE, 0, kQuadTexCoords);
    glEnableVertexAttribArray(GLuint(position));
    glEnableVertexAttribArray(GLuint(texCoord));
    glViewport(0, 0, kWidth, kHeight);
    glDisable(GL_DEPTH_TEST);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(GLuint(position));
    glDisableVertexAttribArray(GLuint(texCoord));
    glUseProgram(0);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    return pixels;
  }

  // Gives the channels as ints, so that differences can be negative and a failure prints numbers,
  // not characters.
  static std::array<int, 3> at(const std::vector<std::uint8_t>& pixels, int x, int y)
  {
    const std::uint8_t* p = &pixels[(std::size_t(y) * kWidth + x) * 4];
    return {p[0], p[1], p[2]};
  }

  // Declared before the runtime, which is given its address, so that it is destroyed after it.
  RecordingSink sink;
  HxSrGL2ScShadersRuntime runtime;
  GLuint textures[2] = {};
  GLuint framebuffer = 0;
};

TEST_F(HxSrGL2FxaaDebugViewTest, EndDistanceViewShowsBothEndsOfTheEdgeSearch)
{
  const std::vector<std::uint8_t> pixels = filtered(5);
  // The message is evaluated only on failure, so front() is never called on an empty list.
  EXPECT_TRUE(sink.errors.empty()) << sink.errors.front();
  struct Case
  {
    const char* name;
    int x;
  };
  // Searching from the edge's first row, each end is found one pixel beyond the edge.
  const Case cases[] = {{"near the edge's positive end", kEdgeEnd - 3}, {"near its negative end", kEdgeStart + 3}};
  for (const Case& c : cases) {
    const std::array<int, 3> pixel = at(pixels, c.x, kEdgeRow);
    // At x = 24 the ends lie 28 - 24 = 4 and 24 - 3 = 21 pixels away; at x = 7 it is 21 and 4.
    // Using both points shows that red and green are not swapped.
    const int positive = kEdgeEnd + 1 - c.x, negative = c.x - (kEdgeStart - 1);
    EXPECT_NEAR(pixel[0], positive, 1) << c.name;
    EXPECT_NEAR(pixel[1], negative, 1) << c.name;
    EXPECT_EQ(pixel[2], 255) << c.name;
  }
}
