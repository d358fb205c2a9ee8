#pragma once

#include "shaders/HxSrRndNoGLBaseShaderState.h"

#include <array>
#include <cstdint>

// Sets a shader state's client arrays aside while a draw brings arrays of its own, and gives
// them back: the arrays bound meanwhile are switched off, the saved ones bound again and, at
// the program in force by then, enabled. What is not given back explicitly is given back when
// the saver goes, also when the draw throws.
class HxSrRndNoGLShaderStateArraysSaver
{
public:
  using Attrib = HxSrRndNoGLBaseShaderState::Attrib;
  using VertexArray = HxSrRndNoGLBaseShaderState::VertexArray;

  // Saves every array; those whose attribute is not in `keep` (a mask of attributes) are
  // switched off and unbound at once.
  explicit HxSrRndNoGLShaderStateArraysSaver(HxSrRndNoGLBaseShaderState& state, std::uint32_t keep = ~0u);
  ~HxSrRndNoGLShaderStateArraysSaver();
  HxSrRndNoGLShaderStateArraysSaver(const HxSrRndNoGLShaderStateArraysSaver&) = delete;
  HxSrRndNoGLShaderStateArraysSaver& operator=(const HxSrRndNoGLShaderStateArraysSaver&) = delete;

  // The array that was bound to `attrib` when the saver was made.
  const VertexArray& saved(Attrib attrib) const { return m_saved[attrib]; }
  // Binds the saved arrays again; arrays bound since are switched off at the program in force.
  void restore();
  // Enables the saved arrays at the program in force (after a program exchange).
  void enable();

private:
  void switchOff(Attrib attrib) const;

  HxSrRndNoGLBaseShaderState& m_state;
  std::array<VertexArray, HxSrRndNoGLBaseShaderState::kNumAttribs> m_saved;
  bool m_restored = false;
  bool m_enabled = false;
};
