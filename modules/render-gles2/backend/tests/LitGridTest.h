#pragma once

// A 64 x 64 grid of squares at wavy depths with normals turned every way, lit by two distant
// lights through a program of the shader runtime and read back: the lit programs' tests draw
// it to compare programs pixel for pixel.
#define GL_GLEXT_PROTOTYPES 1

#include "GlTestContext.h"
#include "ShaderOptionBits.h"
#include "shaders/HxSrGL2ScShadersRuntime.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using S = HxSrGL2ScGeneratedShaders;

namespace lit_grid {

constexpr int kSide = 64;

// A 64 x 64 grid of squares at wavy depths, one unit to the pixel, each corner with a normal
// of its own turned every way, some away from the viewer.
struct Grid
{
  std::vector<float> positions, normals;
  std::vector<std::uint16_t> indices;
};

inline Grid wavyGrid()
{
  Grid grid;
  std::mt19937 random(71);
  std::uniform_real_distribution<float> component(-1.0f, 1.0f);
  constexpr int kCorners = kSide + 1;
  for (int y = 0; y < kCorners; ++y)
    for (int x = 0; x < kCorners; ++x) {
      grid.positions.insert(grid.positions.end(), {float(x), float(y), std::sin(x * 0.3f) * std::cos(y * 0.2f)});
      float n[3] = {component(random), component(random), component(random)};
      const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      for (float& c : n)
        grid.normals.push_back(c / length);
    }
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const auto corner = std::uint16_t(y * kCorners + x);
      grid.indices.insert(grid.indices.end(), {corner, std::uint16_t(corner + 1), std::uint16_t(corner + kCorners),
                                               std::uint16_t(corner + 1), std::uint16_t(corner + kCorners + 1),
                                               std::uint16_t(corner + kCorners)});
    }
  return grid;
}

// Two distant lights (kind 1), one from above the viewer's right, one grazing from the left,
// with the colour and the constant attenuation of the player's light blocks.
const float kLights[32] = {0, 0, 0, 1, -0.6f, -0.3f, -0.74f, 0, 0.9f, 0.8f,  0.7f, 0, 1, 0, 0, 0,
                           0, 0, 0, 1, 0.95f, 0.1f,  -0.3f,  0, 0.3f, 0.35f, 0.5f, 0, 1, 0, 0, 0};
// Looking down the z axis onto the grid from z = 20: camera x and y axes with the field size,
// the direction towards the viewer and the eye, in the columns; w of the last one says parallel.
const float kParallelView[16] = {1, 0, 0, kSide, 0, 1, 0, kSide, 0.28f, -0.17f, 0.94f, 0, 32, 32, 20, 0};
// Grid units to clip space, depth kept well inside the range.
const float kToClip[16] = {2.0f / kSide, 0, 0, 0, 0, 2.0f / kSide, 0, 0, 0, 0, -0.05f, 0, -1, -1, 0, 1};
const float kAmbient[4] = {0.2f, 0.2f, 0.2f, 1};
const float kOwnColours[16] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 50, 0, 0, 0, 0};
const float kColour[4] = {0.8f, 0.6f, 0.4f, 1};

} // namespace lit_grid

class LitGridTest : public GlTestContext
{
protected:
  void SetUp() override
  {
    GlTestContext::SetUp();
    runtime.setRenderClient(&sink);
    glGenRenderbuffers(2, renderbuffers);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, lit_grid::kSide, lit_grid::kSide);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, lit_grid::kSide, lit_grid::kSide);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
  }
  void TearDown() override
  {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(2, renderbuffers);
  }

  static void uniform(const HxSrGL2ScShadersRuntime::ProgramNode& program, S::Uniform which, const float* value,
                      int floats)
  {
    const int location = which < program.uniformLocations.size() ? program.uniformLocations[which] : -1;
    if (location < 0)
      return;
    if (floats == 4)
      glUniform4fv(location, 1, value);
    else
      glUniformMatrix4fv(location, floats / 16, GL_FALSE, value);
  }

  // The grid drawn by the program of the options, seen from the view position given (the
  // columns of u_ViewPosition); its vertex source comes back in `source`.
  std::vector<std::uint8_t> draw(std::uint64_t options, std::string& source,
                                 const float* view = lit_grid::kParallelView)
  {
    runtime.setValuesDefault();
    source = S::buildShaderSource(S::vertex, options, runtime.getMoveableValues(), nullptr);
    const HxSrGL2ScShadersRuntime::ProgramNode* program = runtime.getProgram(options);
    std::vector<std::uint8_t> pixels(std::size_t(lit_grid::kSide) * lit_grid::kSide * 4);
    if (!program || !program->linked()) {
      ADD_FAILURE() << "the program links";
      return pixels;
    }
    glUseProgram(program->program);
    uniform(*program, S::u_XformMatrix, lit_grid::kToClip, 16);
    uniform(*program, S::u_Lights, lit_grid::kLights, 32);
    uniform(*program, S::u_ViewPosition, view, 16);
    uniform(*program, S::u_AmbientLight, lit_grid::kAmbient, 4);
    uniform(*program, S::u_Material, lit_grid::kOwnColours, 16);
    uniform(*program, S::u_ColorVec, lit_grid::kColour, 4);
    const lit_grid::Grid grid = lit_grid::wavyGrid();
    const int position = program->attribLocations[S::a_VertPosition], normal = program->attribLocations[S::a_Normal];
    EXPECT_GE(position, 0);
    EXPECT_GE(normal, 0);
    glVertexAttribPointer(GLuint(position), 3, GL_FLOAT, GL_FALSE, 0, grid.positions.data());
    glVertexAttribPointer(GLuint(normal), 3, GL_FLOAT, GL_FALSE, 0, grid.normals.data());
    glEnableVertexAttribArray(GLuint(position));
    glEnableVertexAttribArray(GLuint(normal));
    glViewport(0, 0, lit_grid::kSide, lit_grid::kSide);
    glEnable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawElements(GL_TRIANGLES, GLsizei(grid.indices.size()), GL_UNSIGNED_SHORT, grid.indices.data());
    glDisableVertexAttribArray(GLuint(position));
    glDisableVertexAttribArray(GLuint(normal));
    glUseProgram(0);
    glReadPixels(0, 0, lit_grid::kSide, lit_grid::kSide, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    return pixels;
  }

  // The centre pixel of a square over the whole target, facing the viewer and lit head-on by
  // one red distant light, drawn by the program of the options with the material given.
  std::array<std::uint8_t, 4> headOnSquareCentre(std::uint64_t options, const float* material)
  {
    static const float kSquare[12] = {
        0, 0, 0, lit_grid::kSide, 0, 0, 0, lit_grid::kSide, 0, lit_grid::kSide, lit_grid::kSide, 0};
    static const float kFacing[12] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    static const float kRedLight[32] = {0, 0, 0, 1, 0, 0, -1, 0, 1, 0, 0, 0, 1, 0, 0, 1};
    static const float kHeadOnView[16] = {1,  0,  0, lit_grid::kSide, 0, 1, 0, lit_grid::kSide, 0, 0, 1, 0, 32,
                                          32, 20, 0};
    static const float kNoAmbient[4] = {0, 0, 0, 1};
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
    uniform(*program, S::u_Material, material, 16);
    uniform(*program, S::u_ColorVec, squareColour, 4);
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

  RecordingSink sink;
  HxSrGL2ScShadersRuntime runtime;
  float squareColour[4] = {1, 1, 1, 1};
  GLuint framebuffer = 0;
  GLuint renderbuffers[2] = {};
};
