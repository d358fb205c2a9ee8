/*
 * Answers the layer extension's calls from the fields of the SceneLayer passed in, all through one
 * cast helper.
 */
#include "lumistepdf/SceneLayer.h"

namespace lumistepdf {

HX_CONS_DEFINE_MEMBERS(SceneLayer, HxRxObject)

namespace {

// The cast is unchecked, so p must point to a SceneLayer; dropping const lets getters and setters
// share it.
SceneLayer& layer(const HxRxObject* p)
{
  return *const_cast<SceneLayer*>(static_cast<const SceneLayer*>(p));
}

} // namespace

HxString SceneLayerPE::name(const HxRxObject* p) const
{
  return layer(p).m_name;
}

bool SceneLayerPE::isOff(const HxRxObject* p) const
{
  return layer(p).m_off;
}

void SceneLayerPE::setOff(HxRxObject* p, bool off) const
{
  layer(p).m_off = off;
}

bool SceneLayerPE::isFrozen(const HxRxObject* p) const
{
  return layer(p).m_frozen;
}

void SceneLayerPE::setFrozen(HxRxObject* p, bool frozen) const
{
  layer(p).m_frozen = frozen;
}

} // namespace lumistepdf
