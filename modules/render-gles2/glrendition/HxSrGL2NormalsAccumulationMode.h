#pragma once

class HxSrRndNoGLMetafileReader;
class HxGeVector3d;

// While it lives, every draw of the reader writes its eye-space normal and window depth
// instead of its colour: the normals-and-depth pass of ambient occlusion. The eye's axes
// (world space) turn the normals into the eye's frame. Blending is held off, so that normals
// and depths are written as they are, never mixed with those behind them; it comes back as it
// was when the mode ends.
class HxSrGL2NormalsAccumulationMode
{
public:
  HxSrGL2NormalsAccumulationMode(HxSrRndNoGLMetafileReader& reader, const HxGeVector3d eyeAxes[3]);
  ~HxSrGL2NormalsAccumulationMode();
  HxSrGL2NormalsAccumulationMode(const HxSrGL2NormalsAccumulationMode&) = delete;
  HxSrGL2NormalsAccumulationMode& operator=(const HxSrGL2NormalsAccumulationMode&) = delete;

private:
  HxSrRndNoGLMetafileReader& m_reader;
  bool m_lockedBlending = false;
  bool m_blendingWasOn = false;
};
