#pragma once

#include "transitions/HxSrRndDifferentialTransition.h"

class HxSrRndNoGLStateCache;
class HxSrRndTransitionTarget;

// Plays transitions: forward first to last with the forward halves, backward last to first
// with the backward halves. GL state goes through the state cache, the rest to the target.
class HxSrRndTransitionPlayer
{
public:
  HxSrRndTransitionPlayer(HxSrRndNoGLStateCache& state, HxSrRndTransitionTarget& target) : m_state(state), m_target(target) {}

  void apply(const HxSrRndDifferentialTransition& transition, bool forward);
  // The stencil, depth and crease settings that depend on drawing in 2D or 3D.
  void update3dModeState(const HxSrRndTransitionSettings& settings, bool mode3d, bool afterTransition);

  // The crease filter uniform of a crease code.
  static void creaseFilter(std::uint32_t code, float filter[4]);

private:
  void play(std::uint32_t code, std::uint32_t value);
  void applyDepthFlags(std::uint32_t flags);

  HxSrRndNoGLStateCache& m_state;
  HxSrRndTransitionTarget& m_target;
};
