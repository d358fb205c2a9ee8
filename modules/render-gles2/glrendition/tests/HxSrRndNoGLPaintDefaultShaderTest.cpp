// The paint shader's 2D drawing leaves the uniforms of the 3D drawing as it found them.
#include "PlayerTestSupport.h"

#include "HxSrRndNoGLMetafileReader.h"
#include "HxSrRndNoGLPaintDefaultShader.h"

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
  {
    HxSrRndNoGLPaintDefaultShader paint(reader, kSize, kSize, 0xffffffff, true);
    const float rect[4] = {0, 0, kSize, kSize};
    const int faces[6] = {0, 1, 2, 3, 4, 5};
    const float blur[2] = {0, 1};
    uniforms.setFloats(G::u_TextureBlurDirection, blur, 2);
    paint.drawTexture(0, rect, 0);
    paint.drawTexturedPoints(0, {1, 1}, 0, {{0, 1}}, 0);
    paint.drawPanorama(faces, 0);
    ASSERT_EQ(uniforms.ints(G::u_TextureUnit), std::vector<int>{0}) << "the passes set their own";
  }
  EXPECT_EQ(uniforms.ints(G::u_TextureUnit), std::vector<int>{textureUnit});
  EXPECT_EQ(uniforms.ints(G::u_SphereMapUnits), std::vector<int>(sphereUnits, sphereUnits + 6));
  EXPECT_EQ(uniforms.floats(G::u_TextureXformMatrix), std::vector<float>(textureXform, textureXform + 16));
  EXPECT_EQ(uniforms.floats(G::u_TextureBlurDirection), std::vector<float>(direction, direction + 2));
  endPass();
}

} // namespace
