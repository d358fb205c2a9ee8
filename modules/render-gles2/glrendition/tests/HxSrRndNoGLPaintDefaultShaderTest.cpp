// The paint shader's 2D drawing leaves the uniforms of the 3D drawing as it found them.
#include "PlayerTestSupport.h"

#include "HxSrGL2DefaultTextureDraw.h"
#include "HxSrGL2ViewportCorrector.h"
#include "HxSrRndNoGLMetafileReader.h"
#include "HxSrRndNoGLPaintDefaultShader.h"
#include "shadows/HxSrRndNoGLShadowMap.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace {

using G = HxSrGL2ScGeneratedShaders;

struct NoOwner : HxSrRndNoGLMetafileReaderCallback
{};

class PaintDefaultShaderTest : public ReaderTest
{
protected:
  void SetUp() override
  {
    ReaderTest::SetUp();
    setUpReader(owner);
  }
  NoOwner owner;
};

// Each uniform gets a value that the paint's passes then replace, so the comparisons after the
// block can only hold if the old values were put back.
TEST_F(PaintDefaultShaderTest, TexturePassesPutTheirUniformsBack)
{
  beginPass();
  HxSrRndNoGLUniformStates& uniforms = *reader.uniforms();
  const int textureUnit = 3;
  const int sphereUnits[6] = {1, 1, 2, 2, 3, 3};
  const float textureXform[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const float direction[2] = {0.5f, 0.5f};
  uniforms.setInts(G::u_TextureUnit, &textureUnit, 1);
  uniforms.setInts(G::u_SphereMapUnits, sphereUnits, 6);
  uniforms.setFloats(G::u_TextureXformMatrix, textureXform, 16);
  uniforms.setFloats(G::u_TextureBlurDirection, direction, 2);
  // Uniforms the users of a paint shader set for its passes.
  const int depthUnit = 5, occlusionUnits[2] = {6, 7};
  uniforms.setInts(G::u_DepthTextureUnit, &depthUnit, 1);
  uniforms.setInts(G::u_SSAOTextureUnits, occlusionUnits, 2);
  // This uniform must start without a value: it stands for the case where there is nothing to
  // restore.
  ASSERT_TRUE(uniforms.ints(G::u_SectionAccumUnit).empty());
  {
    // The inner block bounds the paint's lifetime. The uniforms are compared after it closes,
    // since they come back when the paint is destroyed, not after each draw.
    HxSrRndNoGLPaintDefaultShader paint(reader, kSize, kSize, 0xffffffff, true);
    const int passUnits[2] = {1, 2};
    // These are written straight to the uniform states, not through the paint, so restoring has to
    // cover more than what its own draw methods set. The single uniforms take only the first
    // entry, 1.
    uniforms.setInts(G::u_DepthTextureUnit, passUnits, 1);
    uniforms.setInts(G::u_SSAOTextureUnits, passUnits, 2);
    uniforms.setInts(G::u_SectionAccumUnit, passUnits, 1);
    const float rect[4] = {0, 0, kSize, kSize};
    const int faces[6] = {0, 1, 2, 3, 4, 5};
    const float blur[2] = {0, 1};
    uniforms.setFloats(G::u_TextureBlurDirection, blur, 2);
    paint.drawTexture(0, rect, 0);
    paint.drawTexturedPoints(0, {1, 1}, 0, {{0, 1}}, 0);
    paint.drawPanorama(faces, 0);
    // Guards the test itself: had the passes left the unit at 3, the check for 3 after the block
    // would prove nothing.
    ASSERT_EQ(uniforms.ints(G::u_TextureUnit), std::vector<int>{0}) << "the passes set their own";
  }
  EXPECT_EQ(uniforms.ints(G::u_TextureUnit), std::vector<int>{textureUnit});
  EXPECT_EQ(uniforms.ints(G::u_SphereMapUnits), std::vector<int>(sphereUnits, sphereUnits + 6));
  EXPECT_EQ(uniforms.floats(G::u_TextureXformMatrix), std::vector<float>(textureXform, textureXform + 16));
  EXPECT_EQ(uniforms.floats(G::u_TextureBlurDirection), std::vector<float>(direction, direction + 2));
  EXPECT_EQ(uniforms.ints(G::u_DepthTextureUnit), std::vector<int>{depthUnit});
  EXPECT_EQ(uniforms.ints(G::u_SSAOTextureUnits), std::vector<int>(occlusionUnits, occlusionUnits + 2));
  // The 1 written while the paint was alive stays, because a uniform that was empty before is not
  // emptied again.
  EXPECT_EQ(uniforms.ints(G::u_SectionAccumUnit), std::vector<int>{1}) << "nothing before it to put back";
  endPass();
}

TEST_F(PaintDefaultShaderTest, APushedTransformMovesTheDrawingUntilItIsPopped)
{
  beginPass();
  clear(0, 0, 0);
  const std::vector<float> corner = {0, 0, 16, 0, 16, 16, 0, 0, 16, 16, 0, 16};
  {
    HxSrRndNoGLPaintDefaultShader paint(reader, kSize, kSize, 0xff0000ff, false);
    // The transform the paint's constructor put in force, kept to compare with after the first
    // pop.
    const std::vector<float> pixels = reader.uniforms()->floats(G::u_XformMatrix);
    paint.pushXform(HxGeMatrix3d::translation(HxGeVector3d(8, 0, 0)));
    // A second push replaces the first: the moves compose from the transform in force.
    paint.pushXform(HxGeMatrix3d::translation(HxGeVector3d(32, 40, 0)));
    // The two moves add up to (40, 40), so the 16 pixel square lands on 40..56 in both directions.
    // With the second move alone it would cover x 32..48 and miss the probe at (48, 48).
    paint.drawTriangles(corner);
    paint.popXform();
    EXPECT_NE(reader.uniforms()->floats(G::u_XformMatrix), pixels) << "only one level is kept";
    paint.popXform();
  }
  {
    // A new paint draws the same corner without a push. Green at the origin shows that no
    // translation survived the first paint.
    HxSrRndNoGLPaintDefaultShader paint(reader, kSize, kSize, 0xff00ff00, false);
    paint.drawTriangles(corner);
  }
  endPass();
  // Red lies inside the moved square and green inside the unmoved one. (20, 4) would be red if
  // only the first move counted, and (52, 60) lies just above the moved square, which ends at row
  // 56.
  const struct
  {
    int x, y;
    Pixel color;
  } probes[] = {{48, 48, kRed}, {44, 44, kRed}, {8, 8, kGreen}, {20, 4, kBlack}, {52, 60, kBlack}};
  for (const auto& p : probes)
    EXPECT_TRUE(near(pixel(p.x, p.y), p.color)) << p.x << ", " << p.y;
}

// A texture of the target's size: white under a shallow staircase edge, black above it.
std::uint32_t staircaseTexture(int size)
{
  std::vector<std::uint8_t> rgba(std::size_t(size * size * 4));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The edge climbs one row every three columns: in row 10 the texels up to x = 30 are black,
      // as 30 < 30 is false, and those from x = 31 on are white.
      const std::uint8_t v = 3 * y < x ? 255 : 0;
      std::uint8_t* texel = &rgba[std::size_t((y * size + x) * 4)];
      texel[0] = texel[1] = texel[2] = v;
      texel[3] = 255;
    }
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // Only level 0 is supplied and no filter is set here. OpenGL's default minification filter
  // expects mipmaps, so the code that samples the texture has to bring a filter without them. The
  // caller owns the returned name and deletes it.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  return name;
}

// A copy reproduces the rectangle texel for texel and nothing around it; the FXAA copy
// softens the staircase and leaves flat areas as they were.
TEST_F(PaintDefaultShaderTest, CopiesReproduceOrSmoothTheirRectangle)
{
  // A shader option is a bit at the position its enumerator gives. The shift is done on a 64-bit
  // value because the option mask is that wide.
  const std::uint64_t desktop = gl->isExtensionBasedEmulation() ? std::uint64_t(1) << G::desktop : 0;
  const std::uint32_t texture = staircaseTexture(kSize);
  const float area[4] = {4, 4, 60, 60};
  const auto grey = [](const Pixel& p) { return p[0] > 0 && p[0] < 255; };
  struct Row
  {
    const char* name;
    bool fxaa;
  };
  for (const Row r : {Row{"copy", false}, Row{"FXAA copy", true}}) {
    SCOPED_TRACE(r.name);
    // Blue occurs nowhere in the texture, so a pixel the copy did not touch can be told from the
    // black and the white it writes.
    clear(0, 0, 1);
    beginPass();
    if (r.fxaa)
      HxSrRndNoGLPaintDefaultShader::fxaaFboClone(reader, texture, kSize, kSize, area, 5, desktop);
    else
      HxSrRndNoGLPaintDefaultShader::cloneFbo(reader, texture, kSize, kSize, area, desktop);
    endPass();
    int greys = 0, wrong = 0;
    for (int y = 4; y < 60; ++y)
      for (int x = 4; x < 60; ++x) {
        const Pixel p = pixel(x, y);
        greys += grey(p);
        // The band around the edge where smoothing may change pixels: in row 10, x from 24 to 36.
        // Outside it both kinds of copy must show the texture's colour.
        const bool edge = std::abs(3 * y - x) <= 6;
        const Pixel expected = 3 * y < x ? kWhite : kBlack;
        wrong += !edge && !near(p, expected);
        // Inside the band the plain copy is held to exact equality, while the FXAA copy is free
        // there and is judged by its count of greys.
        if (!r.fxaa)
          wrong += edge && p != expected;
      }
    EXPECT_EQ(wrong, 0);
    if (r.fxaa)
      EXPECT_GT(greys, 10) << "the staircase is smoothed";
    else
      EXPECT_EQ(greys, 0);
    EXPECT_EQ(pixel(2, 2), kBlue) << "outside the rectangle";
    EXPECT_EQ(pixel(62, 10), kBlue);
  }
  GLuint name = texture;
  glDeleteTextures(1, &name);
}

// Under a viewport covering part of the target a copy still lands texel for texel on the
// target's pixels, clipped by the viewport, whose state is as before afterwards.
TEST_F(PaintDefaultShaderTest, ACopyKeepsItsPixelsUnderAPartialViewport)
{
  const std::uint64_t desktop = gl->isExtensionBasedEmulation() ? std::uint64_t(1) << G::desktop : 0;
  const std::uint32_t texture = staircaseTexture(kSize);
  // The area spans the whole target, so whatever is cut off is cut off by the viewport alone.
  const float area[4] = {0, 0, float(kSize), float(kSize)};
  HxSrRndNoGLViewportState& viewport = reader.glStates().viewport;
  const HxGsDCRect rect{{8, 16}, {56, 40}};
  clear(0, 0, 1);
  beginPass();
  viewport.setRect(rect);
  const unsigned level = viewport.level();
  HxSrRndNoGLPaintDefaultShader::cloneFbo(reader, texture, kSize, kSize, area, desktop);
  EXPECT_EQ(viewport.level(), level);
  EXPECT_EQ(viewport.rect().m_min.x, rect.m_min.x);
  EXPECT_EQ(viewport.rect().m_max.y, rect.m_max.y);
  // The full viewport goes back before the pass ends, so the partial one does not reach later
  // drawing.
  viewport.setRect(HxGsDCRect{{0, 0}, {kSize, kSize}});
  endPass();
  int wrong = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const bool inside = x >= 8 && x < 56 && y >= 16 && y < 40;
      // Pixel (30, 16) must be black, since 48 is not below 30. A picture squeezed into the
      // viewport would show a texel near (30, 1) there, which is white, and so be counted as
      // wrong.
      const Pixel expected = !inside ? kBlue : 3 * y < x ? kWhite : kBlack;
      wrong += pixel(x, y) != expected;
    }
  EXPECT_EQ(wrong, 0);
  GLuint name = texture;
  glDeleteTextures(1, &name);
}

// The corrector fits the pixel transform only to a viewport that is not the whole target: a
// target pixel then lands at the same clip position inside the viewport, counting rows from
// either edge.
TEST_F(PaintDefaultShaderTest, TheViewportCorrectorFitsTheTransformOnlyToAPartialViewport)
{
  struct Row
  {
    HxGsDCRect viewport;
    bool flip;
    float x, y;   // a target pixel
    float cx, cy; // where it lands in the viewport's clip space
  };
  // For a 64 pixel target, 16 maps to 16 * 2 / 64 - 1 = -0.5 and 48 to 0.5; with the whole target
  // as viewport the flip changes nothing. In the partial rows the pixel is the viewport's centre:
  // row 48 counted from the top is row 16 from the bottom.
  const Row rows[] = {{{{0, 0}, {kSize, kSize}}, false, 16, 48, -0.5f, 0.5f},
                      {{{0, 0}, {kSize, kSize}}, true, 16, 48, -0.5f, 0.5f},
                      {{{16, 0}, {48, 32}}, false, 32, 16, 0, 0},
                      {{{16, 0}, {48, 32}}, true, 32, 48, 0, 0}};
  HxSrRndNoGLViewportState& viewport = reader.glStates().viewport;
  beginPass();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.flip ? "flipped" : "not flipped");
    viewport.setRect(r.viewport);
    // Taken before the paint exists, as its constructor installs a transform of its own. The
    // version below is taken after that, so that only a change made by the corrector shows in it.
    const std::vector<float> outer = reader.uniforms()->floats(G::u_XformMatrix);
    const unsigned level = viewport.level();
    {
      HxSrRndNoGLPaintDefaultShader paint(reader, kSize, kSize, 0xFFFFFFFF, true);
      const std::uint32_t version = reader.uniforms()->version(G::u_XformMatrix);
      {
        const HxSrGL2ViewportCorrector corrector(*reader.uniforms(), viewport, kSize, kSize, r.flip);
        const std::vector<float>& m = reader.uniforms()->floats(G::u_XformMatrix);
        ASSERT_EQ(m.size(), 16u);
        // The matrix is stored by columns: elements 0 and 5 scale x and y, 12 and 13 move them.
        EXPECT_NEAR(m[0] * r.x + m[12], r.cx, 1e-6);
        EXPECT_NEAR(m[5] * r.y + m[13], r.cy, 1e-6);
        EXPECT_EQ(viewport.level(), level + 1) << "pushed";
        // Looking at the far corner is enough for these rows, whose partial viewports end short of
        // the target on both axes. A new row that reaches the far corner from another origin would
        // need the near corner compared too.
        const bool whole = r.viewport.m_max.x == kSize && r.viewport.m_max.y == kSize;
        // An unchanged version means the uniform was not written at all, which is stricter than
        // finding equal values in it.
        EXPECT_EQ(reader.uniforms()->version(G::u_XformMatrix) == version, whole);
      }
      EXPECT_EQ(viewport.level(), level) << "popped";
    }
    EXPECT_EQ(reader.uniforms()->floats(G::u_XformMatrix), outer) << "the transform goes back with the paint";
  }
  viewport.setRect(HxGsDCRect{{0, 0}, {kSize, kSize}});
  endPass();
}

// A copy that finds the viewport's saved levels used up fails with HxError 28, drawing
// nothing and leaving the levels and the uniforms as they were.
TEST_F(PaintDefaultShaderTest, ACopyWithoutAViewportLevelLeftFailsAndPutsEverythingBack)
{
  const std::uint32_t texture = staircaseTexture(kSize);
  const float area[4] = {0, 0, float(kSize), float(kSize)};
  HxSrRndNoGLViewportState& viewport = reader.glStates().viewport;
  clear(0, 0, 1);
  beginPass();
  const std::vector<float> xform = reader.uniforms()->floats(G::u_XformMatrix);
  unsigned pushed = 0;
  // Levels run from 0 to kLevels - 1, and the loop stops on the last one, so that the next push is
  // the one that fails. The count lets the test undo exactly its own pushes.
  for (; viewport.level() + 1 < HxSrRndNoGLStateObject::kLevels; ++pushed)
    viewport.push();
  try {
    HxSrRndNoGLPaintDefaultShader::cloneFbo(reader, texture, kSize, kSize, area, 0);
    ADD_FAILURE() << "no level left for the copy's viewport";
  } catch (const HxError& e) {
    EXPECT_EQ(long(e.code()), 28);
  }
  EXPECT_EQ(viewport.level(), HxSrRndNoGLStateObject::kLevels - 1);
  EXPECT_EQ(reader.uniforms()->floats(G::u_XformMatrix), xform);
  for (; pushed; --pushed)
    viewport.pop();
  endPass();
  // The texture is white at (20, 5), as 15 < 20, so any drawing would have replaced the blue here.
  EXPECT_EQ(pixel(20, 5), kBlue) << "nothing drawn";
  GLuint name = texture;
  glDeleteTextures(1, &name);
}

// A texture drawn over the whole surface at its own pixels, as it is or upside down; the draw's
// options go off and its unit comes back when it ends.
TEST_F(PaintDefaultShaderTest, ATextureDrawnOverTheSurfaceKeepsOrFlipsItsRows)
{
  const std::uint64_t desktop = gl->isExtensionBasedEmulation() ? std::uint64_t(1) << G::desktop : 0;
  // Both options the texture draw switches on. The check below fails if either bit is still set.
  const std::uint64_t textureOptions = (std::uint64_t(1) << G::texture) | (std::uint64_t(1) << G::textureTransform);
  const std::uint32_t texture = staircaseTexture(kSize);
  for (const float flip : {0.0f, 1.0f}) {
    SCOPED_TRACE(flip ? "flipped" : "as it is");
    clear(0, 0, 1);
    beginPass();
    {
      HxSrRndNoGLPaintDefaultShader paint(reader, kSize, kSize, 0xFFFFFFFF, true);
      int unit = -1;
      {
        // Must stay alive across the draw: it holds the texture unit and the options, and its
        // destruction gives them back. The block therefore ends before they are checked.
        const HxSrGL2DefaultTextureDraw source(paint, texture, kSize, kSize, flip, false);
        unit = source.unit();
        ASSERT_GE(unit, 0);
        // The null rectangle stands for the whole surface, which is why every pixel is examined
        // afterwards.
        paint.renderTextureRect(nullptr, desktop);
      }
      EXPECT_FALSE(reader.shaderBase()->runtime().currentOptions() & textureOptions);
      // If the first draw had kept its unit, this one would be given another.
      const HxSrGL2DefaultTextureDraw again(paint, texture, kSize, kSize, flip, false);
      EXPECT_EQ(again.unit(), unit) << "the unit was given back";
    }
    endPass();
    int wrong = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Flipped, the bottom pixel row shows the texture's last row: y = 0 reads row kSize - 1.
        // Pixels within three columns of the edge, one step of the staircase, are left out of the
        // comparison.
        const int row = flip ? kSize - 1 - y : y;
        if (std::abs(3 * row - x) > 3)
          wrong += !near(pixel(x, y), 3 * row < x ? kWhite : kBlack);
      }
    EXPECT_EQ(wrong, 0);
  }
  GLuint name = texture;
  glDeleteTextures(1, &name);
}

// A 16 x 16 float map holding 1.0 in one texel and 0 elsewhere.
constexpr int kMapSize = 16;
// Near the middle, so that the blur's reach and the probe four texels away stay inside the map and
// no border handling enters the result.
constexpr int kLit = 7;

// The scissor confines the second clear to one texel. It goes off again before returning, or later
// clears would touch only that texel. A failed bind ends just this helper, not the calling test.
void fillWithPoint(const GLFunctions& gl, HxSrRndNoGLShadowMap& map)
{
  ASSERT_TRUE(map.bind(gl, kMapSize, kMapSize));
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(kLit, kLit, 1, 1);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  map.restorePrevious();
}

// The red channel of the map, rows bottom-up.
std::vector<float> redOf(const GLFunctions& gl, HxSrRndNoGLShadowMap& map)
{
  std::vector<float> rgba(kMapSize * kMapSize * 4);
  // Nothing was bound, so there is nothing to restore. The empty result fails the caller's size
  // check before it is indexed.
  if (!map.bind(gl, kMapSize, kMapSize))
    return {};
  glReadPixels(0, 0, kMapSize, kMapSize, GL_RGBA, GL_FLOAT, rgba.data());
  map.restorePrevious();
  std::vector<float> red;
  for (std::size_t i = 0; i < rgba.size(); i += 4)
    red.push_back(rgba[i]);
  return red;
}

float at(const std::vector<float>& red, int x, int y)
{
  return red[std::size_t(y * kMapSize + x)];
}

TEST_F(PaintDefaultShaderTest, BlurSpreadsAPointAlongBothAxesOnTheGpuAndOnTheProcessor)
{
  const std::uint64_t desktop = gl->isExtensionBasedEmulation() ? std::uint64_t(1) << G::desktop : 0;
  for (const bool onGpu : {true, false}) {
    SCOPED_TRACE(onGpu ? "GPU" : "processor");
    beginPass();
    HxSrRndNoGLShadowMap map, work;
    fillWithPoint(*gl, map);
    // `work` takes the result between the two passes and the final picture is back in `map`, which
    // is the one read below.
    HxSrRndNoGLPaintDefaultShader::blurFbo(reader, 2, 1.0f, map, work, onGpu, desktop);
    const std::vector<float> red = redOf(*gl, map);
    ASSERT_EQ(red.size(), std::size_t(kMapSize * kMapSize));
    EXPECT_LT(at(red, kLit, kLit), 0.9f);
    EXPECT_GT(at(red, kLit + 1, kLit), 0.01f) << "across";
    EXPECT_GT(at(red, kLit, kLit + 1), 0.01f) << "up";
    // The diagonal neighbour differs in both coordinates, so a blur along a single axis would
    // leave it at exactly 0.
    EXPECT_GT(at(red, kLit + 1, kLit + 1), 0.0f) << "both passes reach the diagonal";
    EXPECT_EQ(at(red, kLit + 4, kLit), 0.0f) << "nothing beyond the radius";
    // Blurring spreads the point's 1.0 without adding to it or losing much, so the texels still
    // sum to about 1.
    EXPECT_NEAR(std::accumulate(red.begin(), red.end(), 0.0f), 1.0f, 0.15f);
    // The maps are released explicitly, with the GL functions at hand and inside the pass that
    // used them.
    map.release(gl.get());
    work.release(gl.get());
    endPass();
  }
}

TEST_F(PaintDefaultShaderTest, BlurOfRadiusZeroLeavesTheMapAlone)
{
  beginPass();
  HxSrRndNoGLShadowMap map, work;
  fillWithPoint(*gl, map);
  const std::vector<float> before = redOf(*gl, map);
  for (const bool onGpu : {true, false})
    HxSrRndNoGLPaintDefaultShader::blurFbo(reader, 0, 1.0f, map, work, onGpu, 0);
  // Compared exactly: with radius 0 neither path may even resample the map. Both have run on the
  // same map by now.
  EXPECT_EQ(redOf(*gl, map), before);
  map.release(gl.get());
  work.release(gl.get());
  endPass();
}

// Faces of 16 x 16 texels whose red tells the face and green and blue the texel's column and
// row, so that a face taken for another or turned shows.
constexpr std::uint32_t kFaceSide = 16;

// Red runs from 1/6 for face 0 to 1 for face 5, so no face is black. Green and blue are taken at
// texel centres: column 0 gives 0.5 / 16 = 0.03125.
std::vector<float> faceTexels(unsigned face)
{
  std::vector<float> rgba;
  for (std::uint32_t y = 0; y < kFaceSide; ++y)
    for (std::uint32_t x = 0; x < kFaceSide; ++x)
      rgba.insert(rgba.end(), {float(face + 1) / 6.0f, (float(x) + 0.5f) / float(kFaceSide),
                               (float(y) + 0.5f) / float(kFaceSide), 1.0f});
  return rgba;
}

std::uint32_t faceTexture(unsigned face)
{
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // A float format keeps the sixths and the texel centres from being rounded to 8 bits. GL copies
  // the texels during the call, so the temporary vector may go right after it.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kFaceSide, kFaceSide, 0, GL_RGBA, GL_FLOAT, faceTexels(face).data());
  glBindTexture(GL_TEXTURE_2D, 0);
  return name;
}

std::uint32_t cubeTexture()
{
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_CUBE_MAP, name);
  // The six cube targets have consecutive values in the order +X, -X, +Y, -Y, +Z, -Z, so face n
  // here holds the same texels as the separate texture n.
  for (unsigned face = 0; face < 6; ++face)
    glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA32F, kFaceSide, kFaceSide, 0, GL_RGBA, GL_FLOAT,
                 faceTexels(face).data());
  glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
  return name;
}

std::vector<float> texelsOf(const GLFunctions& gl, HxSrRndNoGLShadowMap& map, std::uint32_t width, std::uint32_t height)
{
  std::vector<float> rgba(std::size_t(width) * height * 4);
  if (!map.bind(gl, width, height))
    return {};
  glReadPixels(0, 0, int(width), int(height), GL_RGBA, GL_FLOAT, rgba.data());
  map.restorePrevious();
  return rgba;
}

// The share of texels whose channels differ by more than a texel's step of the faces.
double shareApart(const std::vector<float>& a, const std::vector<float>& b)
{
  // Both vectors must have the same size and not be empty. The limit is 1.5 / 16, about 0.094: a
  // shift by one column changes green by 0.0625 and passes, while a neighbouring face changes red
  // by 0.167 and counts. Alpha is ignored.
  std::size_t apart = 0;
  for (std::size_t i = 0; i < a.size(); i += 4)
    for (std::size_t c = 0; c < 3; ++c)
      if (std::fabs(a[i + c] - b[i + c]) > 1.5f / float(kFaceSide)) {
        ++apart;
        // A texel counts once, however many of its channels differ.
        break;
      }
  return double(apart) / double(a.size() / 4);
}

// The processor casts the same panorama as the shader, from six faces and from a cube, and
// takes over when the shader cannot have a unit for every face.
TEST_F(PaintDefaultShaderTest, SphereMapOnTheProcessorMatchesTheGpu)
{
  const std::uint64_t desktop = gl->isExtensionBasedEmulation() ? std::uint64_t(1) << G::desktop : 0;
  const std::uint32_t width = 4 * kFaceSide, height = 2 * kFaceSide;
  std::uint32_t faces[6];
  for (unsigned face = 0; face < 6; ++face)
    faces[face] = faceTexture(face);
  // A cube map is a single texture, so only the first entry is a name, and only that one is
  // deleted at the end.
  const std::uint32_t cube[6] = {cubeTexture(), 0, 0, 0, 0, 0};
  for (const bool fromCube : {false, true}) {
    SCOPED_TRACE(fromCube ? "cube" : "six faces");
    const std::uint32_t* source = fromCube ? cube : faces;
    std::vector<float> panorama[2];
    for (const bool onGpu : {true, false}) {
      beginPass();
      HxSrRndNoGLShadowMap map;
      EXPECT_TRUE(HxSrRndNoGLPaintDefaultShader::sphereMapFbo(reader, map, width, height, source, kFaceSide, fromCube,
                                                              onGpu, desktop));
      // Index 1 holds the shader's panorama and index 0 the processor's.
      panorama[onGpu] = texelsOf(*gl, map, width, height);
      map.release(gl.get());
      endPass();
    }
    ASSERT_EQ(panorama[0].size(), std::size_t(width) * height * 4);
    ASSERT_EQ(panorama[1].size(), panorama[0].size());
    // Every face shows somewhere; only texels along the faces' borders may sample differently.
    for (unsigned face = 0; face < 6; ++face) {
      const float red = float(face + 1) / 6.0f;
      EXPECT_TRUE(
          std::any_of(panorama[0].begin(), panorama[0].end(), [red](float v) { return std::fabs(v - red) < 1e-4f; }))
          << "face " << face;
    }
    // Of the 64 x 32 = 2048 texels, at most 61 may differ.
    EXPECT_LT(shareApart(panorama[0], panorama[1]), 0.03);

    // No fragment unit left: the processor's panorama all the same.
    beginPass();
    // With no unit to be had the shader path cannot run, although the call below still asks for
    // it. The limit is raised again afterwards, as the next round needs units for its own shader
    // pass.
    reader.samplers().setLimit(1, 0);
    HxSrRndNoGLShadowMap map;
    EXPECT_TRUE(HxSrRndNoGLPaintDefaultShader::sphereMapFbo(reader, map, width, height, source, kFaceSide, fromCube,
                                                            true, desktop));
    // Equality is exact here because the same processor code must have produced both pictures.
    EXPECT_EQ(texelsOf(*gl, map, width, height), panorama[0]);
    EXPECT_EQ(reader.samplers().unitsInUse(), 0u) << "every unit given back";
    reader.samplers().setLimit(1, 8);
    map.release(gl.get());
    endPass();
    // Whatever was reported while the units were missing is dropped, so that it does not carry
    // over into the next round.
    sink.errors.clear();
  }
  glDeleteTextures(6, faces);
  glDeleteTextures(1, cube);
}

} // namespace
