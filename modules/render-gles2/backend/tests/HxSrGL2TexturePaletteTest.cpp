// A palette texture program reads the red channel of its texture as an index into a lookup
// table of u_TextureLut entries and takes that entry's colour.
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

// This one count sets the width of the index texture, the palette and the colour target, and it is
// also passed as u_TextureLut. Changing it means changing the rows of kPalette too.
constexpr int kEntries = 4;
// The four colours differ from one another, so a lookup that lands on a wrong entry or blends two
// neighbours shows in at least one channel.
const std::uint8_t kPalette[kEntries * 4] = {200, 10, 10, 255, 10, 200, 10, 255, 10, 10, 200, 255, 90, 90, 90, 255};

// Leaves the new texture bound on the active unit, which SetUp relies on when it changes the
// palette's filters straight after the call. A null rgba allocates storage with undefined
// contents.
GLuint texture(int width, const std::uint8_t* rgba)
{
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return name;
}

} // namespace

class HxSrGL2TexturePaletteTest : public GlTestContext
{
protected:
  void SetUp() override
  {
    GlTestContext::SetUp();
    runtime.setRenderClient(&sink);
    // Index k in the red channel of texel k, in reverse order.
    std::uint8_t indices[kEntries * 4] = {};
    // For four entries the red bytes become 3, 2, 1, 0. The reversal matters: with index k in
    // texel k, a shader that ignored the index and sampled the palette by texture coordinate could
    // still pass.
    for (int k = 0; k < kEntries; ++k)
      indices[k * 4] = std::uint8_t(kEntries - 1 - k);
    textures[0] = texture(kEntries, indices);
    textures[1] = texture(kEntries, kPalette);
    // Filtered, so that only a lookup at the entry's centre gives the entry unmixed.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The colour target has one pixel for each index texel. Its contents are undefined until the
    // draw covers all of them.
    textures[2] = texture(kEntries, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[2], 0);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
  }
  void TearDown() override
  {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(3, textures);
    // The test leaves unit 1 active, so unit 0 is selected again for whatever runs next.
    glActiveTexture(GL_TEXTURE0);
  }

  RecordingSink sink;
  HxSrGL2ScShadersRuntime runtime;
  GLuint textures[3] = {};
  GLuint framebuffer = 0;
};

TEST_F(HxSrGL2TexturePaletteTest, EachIndexTakesItsPaletteEntry)
{
  runtime.setValuesDefault();
  const HxSrGL2ScShadersRuntime::ProgramNode* program =
      runtime.getProgram(bits({S::desktop, S::texture, S::texturePalette}));
  ASSERT_TRUE(program && program->linked());
  static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static const float kQuad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
  static const float kQuadTexCoords[8] = {0, 0, 1, 0, 0, 1, 1, 1};
  glUseProgram(program->program);
  glUniformMatrix4fv(program->uniformLocations[S::u_XformMatrix], 1, GL_FALSE, kIdentity);
  glUniform4f(program->uniformLocations[S::u_ColorVec], 1, 1, 1, 1);
  glUniform1i(program->uniformLocations[S::u_TextureLut], kEntries);
  glUniform1i(program->uniformLocations[S::u_TextureUnit], 0);
  glUniform1i(program->uniformLocations[S::u_TexturePaletteUnit], 1);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textures[0]);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, textures[1]);
  const int position = program->attribLocations[S::a_VertPosition];
  const int texCoord = program->attribLocations[S::a_TexCoord];
  // The last argument is an address in client memory, which holds while no buffer is bound to
  // GL_ARRAY_BUFFER. The array has to stay alive until glDrawArrays reads it.
  glVertexAttribPointer(GLuint(position), 2, GL_FLOAT, GL_FALSE, 0, kQuad);
  glVertexAttribPointer(GLuint(texCoord), 2, GL_FLOAT, GL_FALSE, 0, kQuadTexCoords);
  glEnableVertexAttribArray(GLuint(position));
  glEnableVertexAttribArray(GLuint(texCoord));
  // With a viewport four pixels wide and texture coordinates from 0 to 1, pixel x samples at (x +
  // 0.5) / 4, the centre of index texel x.
  glViewport(0, 0, kEntries, 1);
  glDisable(GL_DEPTH_TEST);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glDisableVertexAttribArray(GLuint(position));
  glDisableVertexAttribArray(GLuint(texCoord));
  glUseProgram(0);
  // The streamed message is evaluated when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(sink.errors.empty()) << sink.errors.front();
  std::array<std::uint8_t, kEntries * 4> pixels{};
  glReadPixels(0, 0, kEntries, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  for (int x = 0; x < kEntries; ++x) {
    // Pixel 0 holds index 3 and must show 90, 90, 90, 255, while pixel 3 holds index 0 and must
    // show 200, 10, 10, 255.
    const int entry = kEntries - 1 - x;
    for (int channel = 0; channel < 4; ++channel)
      EXPECT_EQ(pixels[x * 4 + channel], kPalette[entry * 4 + channel]) << "pixel " << x << ", channel " << channel;
  }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
