#pragma once

#include <memory>

class HxSrVisCamera;
struct HxSrVisViewParamsDef;

// The camera a transient is built for: the viewport's view parameters as the device last
// sent them, or none.
class HxSrRndTransientCamera
{
public:
  explicit HxSrRndTransientCamera(const HxSrVisViewParamsDef* params);
  ~HxSrRndTransientCamera();
  const HxSrVisCamera* get() const { return m_camera.get(); }
  // Marks an overlay's camera whose own view is the viewport's.
  void setFollowsOwner(bool follows);

private:
  std::unique_ptr<HxSrVisCamera> m_camera;
};
