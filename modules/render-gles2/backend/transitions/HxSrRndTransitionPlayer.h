#pragma once

#include "transitions/HxSrRndDifferentialTransition.h"

class HxSrRndTransitionGLState;
class HxSrRndTransitionTarget;

// Plays transitions: forward first to last with the forward halves, backward last to first
// with the backward halves. GL state goes through the GL state, the rest to the target.
class HxSrRndTransitionPlayer
{
public:
  HxSrRndTransitionPlayer(HxSrRndTransitionGLState& state, HxSrRndTransitionTarget& target) : m_state(state), m_target(target) {}

  void apply(const HxSrRndDifferentialTransition& transition, bool forward);
  // Plays a transition, then re-derives what depends on the settings now in force: the 2D
  // mode state and whether the current geometry type is still drawn.
  void apply(const HxSrRndDifferentialTransition& transition, bool forward, const HxSrRndTransitionSettings& inForce);
  // The stencil, depth and crease settings that depend on drawing in 2D or 3D, and (with
  // `hardwareModifiers`) whether colour modifiers run in the shaders.
  void update3dModeState(const HxSrRndTransitionSettings& settings, bool mode3d, bool afterTransition,
                         bool hardwareModifiers = true);

  // The crease filter uniform of a crease code.
  static void creaseFilter(std::uint32_t code, float filter[4]);

private:
  void play(std::uint32_t code, std::uint32_t value);
  void applyDepthFlags(std::uint32_t flags);
  void updateDepthAndCrease(const HxSrRndTransitionSettings& settings, bool mode3d);

  HxSrRndTransitionGLState& m_state;
  HxSrRndTransitionTarget& m_target;
};
