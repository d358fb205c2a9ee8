// The view a camera holds, for tests whose own sources cannot see the camera's class.
#include "geometry/HxSrVisCamera.h"

const HxSrVisViewParamsDef* cameraViewParams(const HxSrVisCamera* camera)
{
  return camera ? &camera->viewParams() : nullptr;
}

std::uint8_t cameraFlags(const HxSrVisCamera* camera)
{
  return camera ? camera->flags() : 0;
}
