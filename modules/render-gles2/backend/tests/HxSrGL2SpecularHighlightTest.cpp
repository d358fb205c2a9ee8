// The highlight of a lit program takes its colour from the material's specular colour: a
// coloured light gives it only its strength.
#include "LitGridTest.h"

#include <array>

namespace {

// A square over the whole target, facing the viewer, lit head-on by one red distant light.
const float kSquare[12] = {0, 0, 0, lit_grid::kSide, 0, 0, 0, lit_grid::kSide, 0, lit_grid::kSide, lit_grid::kSide, 0};
const float kFacing[12] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
const float kRedLight[32] = {0, 0, 0, 1, 0, 0, -1, 0, 1, 0, 0, 0, 1, 0, 0, 1};
const float kHeadOnView[16] = {1, 0, 0, lit_grid::kSide, 0, 1, 0, lit_grid::kSide, 0, 0, 1, 0, 32, 32, 20, 0};
const float kNoAmbient[4] = {0, 0, 0, 1};
// No ambient, diffuse or emission colour: only a white highlight of power 1.
const float kWhiteHighlight[16] = {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0};
const float kWhite[4] = {1, 1, 1, 1};

} // namespace

class HxSrGL2SpecularHighlightTest : public LitGridTest
{
protected:
  std::array<std::uint8_t, 4> centreOfSquare(std::uint64_t options)
  {
    runtime.setValuesDefault();
    const HxSrGL2ScShadersRuntime::ProgramNode* program = runtime.getProgram(options);
    std::array<std::uint8_t, 4> pixel{};
    if (!program || !program->linked()) {
      ADD_FAILURE() << "the program links";
      return pixel;
    }
    glUseProgram(program->program);
    uniform(*program, S::u_XformMatrix, lit_grid::kToClip, 16);
    uniform(*program, S::u_Lights, kRedLight, 32);
    uniform(*program, S::u_ViewPosition, kHeadOnView, 16);
    uniform(*program, S::u_AmbientLight, kNoAmbient, 4);
    uniform(*program, S::u_Material, kWhiteHighlight, 16);
    uniform(*program, S::u_ColorVec, kWhite, 4);
    const int position = program->attribLocations[S::a_VertPosition], normal = program->attribLocations[S::a_Normal];
    glVertexAttribPointer(GLuint(position), 3, GL_FLOAT, GL_FALSE, 0, kSquare);
    glVertexAttribPointer(GLuint(normal), 3, GL_FLOAT, GL_FALSE, 0, kFacing);
    glEnableVertexAttribArray(GLuint(position));
    glEnableVertexAttribArray(GLuint(normal));
    glViewport(0, 0, lit_grid::kSide, lit_grid::kSide);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(GLuint(position));
    glDisableVertexAttribArray(GLuint(normal));
    glUseProgram(0);
    glReadPixels(lit_grid::kSide / 2, lit_grid::kSide / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    return pixel;
  }
};

TEST_F(HxSrGL2SpecularHighlightTest, ARedLightGivesAWhiteHighlightItsStrengthNotItsColour)
{
  struct Case
  {
    const char* name;
    std::uint64_t options;
  };
  const Case cases[] = {
      {"per vertex", bits({S::desktop, S::lighting})},
      {"per fragment", bits({S::desktop, S::lighting, S::fragmentLighting})},
  };
  for (const Case& c : cases) {
    const std::array<std::uint8_t, 4> pixel = centreOfSquare(c.options);
    EXPECT_TRUE(sink.errors.empty()) << sink.errors.front();
    for (int channel = 0; channel < 3; ++channel)
      EXPECT_GE(int(pixel[channel]), 250) << c.name << ", channel " << channel;
  }
}
