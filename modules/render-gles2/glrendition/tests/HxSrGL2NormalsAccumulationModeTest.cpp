// The normals-and-depth pass of ambient occlusion writes what it draws as it is.
#include "HxSrGL2NormalsAccumulationMode.h"
#include "PlayerTestSupport.h"

#include "HxSrRndNoGLMetafileReader.h"
#include "ge/HxGeVector3d.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

namespace {

using G = HxSrGL2ScGeneratedShaders;

// The reader asks its owner for nothing here.
class NoOwner : public HxSrRndNoGLMetafileReaderCallback
{};

class NormalsAccumulationModeTest : public ReaderTest
{
protected:
  void SetUp() override
  {
    ReaderTest::SetUp();
    setUpReader(owner);
  }

  // A face towards the viewer over the whole window.
  void drawFace()
  {
    HxSrVisFlatMetafileContainer face;
    RecordWriter w(face);
    const auto v = w.floats(HxSrVisArrayWrapper::kVertexes, square(0, 0, 64, 64));
    const auto n = w.floats(HxSrVisArrayWrapper::kNormals, normalsUp(6));
    w.color(255, 0, 0).enableArray(kArrVertexes, v).enableArray(kArrPrimaryNormals, n);
    w.drawArrays(kPrimTriangles, 0, 6);
    reader.play(&face, false, false);
  }

  NoOwner owner;
  const HxGeVector3d axes[3] = {HxGeVector3d(1, 0, 0), HxGeVector3d(0, 1, 0), HxGeVector3d(0, 0, 1)};
};

// Blending asked for while normals are written stays off; the state before comes back after.
TEST_F(NormalsAccumulationModeTest, BlendingIsHeldOffAndTheStatesComeBack)
{
  beginPass();
  HxSrRndNoGLBlendingState& blending = reader.glStates().blending;
  blending.enable();
  ASSERT_TRUE(glIsEnabled(GL_BLEND));
  const unsigned level = blending.level();
  {
    HxSrGL2NormalsAccumulationMode normals(reader, axes);
    EXPECT_TRUE(reader.option(G::normalsColor));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    blending.enable();
    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "a draw's request does not switch it on";
  }
  EXPECT_FALSE(reader.option(G::normalsColor));
  EXPECT_EQ(blending.level(), level);
  EXPECT_TRUE(glIsEnabled(GL_BLEND)) << "the pass's blending is back";
  blending.disable();
  EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "and no longer held";
  endPass();
}

// The frame and the pass hold two save levels when the normals are drawn; smoothed lines
// inside push blending once more, which must still find a level free.
TEST_F(NormalsAccumulationModeTest, TheModeTakesNoSaveLevel)
{
  beginPass();
  HxSrRndNoGLMultiBufOperation& states = reader.glStates();
  states.push(); // the overlay's
  const unsigned level = states.blending.level();
  {
    HxSrGL2NormalsAccumulationMode normals(reader, axes);
    EXPECT_EQ(states.blending.level(), level);
    EXPECT_NO_THROW(states.blending.push());
    states.blending.pop();
  }
  states.pop(false);
  endPass();
}

// The depth goes out in the alpha channel beside the normal: blended, both would be mixed with
// what lies behind. A face drawn while the pass had blending on writes what it writes with
// blending off.
TEST_F(NormalsAccumulationModeTest, NormalsAreWrittenUnblendedWhateverThePassAskedFor)
{
  Pixel written[2];
  for (int blended = 0; blended < 2; ++blended) {
    clear(0, 0, 0);
    beginPass();
    if (blended)
      reader.glStates().blending.enable();
    {
      HxSrGL2NormalsAccumulationMode normals(reader, axes);
      drawFace();
    }
    endPass();
    written[blended] = pixel(32, 32);
  }
  EXPECT_NE(written[0], kBlack) << "the face wrote its depth";
  EXPECT_TRUE(near(written[1], written[0], 1));
}

} // namespace
