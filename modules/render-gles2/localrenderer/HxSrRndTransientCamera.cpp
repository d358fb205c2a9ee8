/*
 * Wraps a camera that is made when view parameters are given; with a null pointer there is none
 * and following does nothing.
 */
#include "HxSrRndTransientCamera.h"

#include "geometry/HxSrVisCamera.h"

HxSrRndTransientCamera::HxSrRndTransientCamera(const HxSrVisViewParamsDef* params)
{
  if (!params)
    return;
  m_camera = std::make_unique<HxSrVisCamera>();
  m_camera->setViewParams(*params, false);
}

HxSrRndTransientCamera::~HxSrRndTransientCamera() = default;

void HxSrRndTransientCamera::setFollowsOwner(bool follows)
{
  if (m_camera)
    m_camera->setFollowsOwner(follows);
}
