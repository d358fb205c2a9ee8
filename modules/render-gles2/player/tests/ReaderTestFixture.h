#pragma once

#include "PlayerTestSupport.h"

#include "HxSrRndNoGLMetafileReader.h"
#include "kit/HxRxObjectImpl.h"

#include <GL/gl.h>

// A reader on the offscreen context drawing in window pixels, for tests that install their own
// owner of it.
class ReaderTestFixture : public OffscreenGlTest
{
protected:
  void setUpReader(HxSrRndNoGLMetafileReaderCallback& owner)
  {
    OffscreenGlTest::SetUp();
    runtime.setRenderClient(&sink);
    reader.setup(runtime, gl.get());
    reader.setCallback(&owner);
    persistent.deviceTransform = pixelsToDevice();
    persistent.viewportSize[0] = persistent.viewportSize[1] = kSize;
    persistent.windowSize[0] = persistent.windowSize[1] = kSize;
    clear(0, 0, 0);
  }
  void TearDown() override { EXPECT_TRUE(sink.errors.empty()) << sink.errors.front(); }

  // A frame's pass starts from its defaults (blend factors for transparency among them).
  void beginPass()
  {
    HxSrRndNoGLMultiBufOperation& states = reader.glStates();
    HxSrRndNoGLMultiBufOperation::configure(&states.blending, &states.polygonOffset, &states.culling, &states.scissor);
    reader.initiateDefaults(persistent);
  }
  void endPass()
  {
    reader.disembodyDefaults();
    glFinish();
  }

  HxSmartPtr<LoggingContext> gl = HxRxObjectImpl<LoggingContext>::createObject();
  RecordingSink sink;
  HxSrGL2ScShadersRuntime runtime;
  HxSrRndNoGLMetafileReader reader;
  HxSrRndNoGLMetafileReader::PersistentState persistent;
};
