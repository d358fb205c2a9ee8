#pragma once

#include "shaders/HxSrGL2ScGeneratedShaders.h"

#include <array>
#include <cstdint>
#include <vector>

class GLFunctions;
class HxSrRndColorPreprocessor;
class HxSrRndNoGLBaseShaderState;

// One link of the uniform-states chain: the current values of the uniforms it owns, with a
// version per uniform that changes whenever a setter changes the value. Programs remember the
// version they last received, so an exchange sends only what changed.
class HxSrRndNoGLUniformStates
{
public:
  using Uniform = HxSrGL2ScGeneratedShaders::Uniform;
  static constexpr unsigned kNumUniforms = HxSrGL2ScGeneratedShaders::kNumUniforms;

  // Programs of the runtime forget the versions they received: they were another states
  // object's, whose counters the new one would repeat.
  HxSrRndNoGLUniformStates(HxSrRndNoGLBaseShaderState& state, std::uint64_t ownership,
                           HxSrRndNoGLUniformStates* next = nullptr);

  bool owns(Uniform uniform) const { return (m_ownership >> uniform) & 1u; }
  HxSrRndNoGLUniformStates* next() const { return m_next; }
  std::uint32_t version(Uniform uniform) const { return m_versions[uniform]; }
  // Sets a uniform's change counter, as a restored state would have it.
  void setVersion(Uniform uniform, std::uint32_t version) { m_versions[uniform] = version; }

  // Store the value; when it differs from the one held, the version advances and the value is
  // sent at once to the current program when that program uses the uniform.
  void setFloats(Uniform uniform, const float* values, unsigned count);
  void setInts(Uniform uniform, const int* values, unsigned count);
  const std::vector<float>& floats(Uniform uniform) const { return m_floats[uniform]; }
  const std::vector<int>& ints(Uniform uniform) const { return m_ints[uniform]; }

  // Uploads the held value of one uniform (and of its companions) to the current program.
  void upload(Uniform uniform) const;
  // The light group (u_AmbientLight, u_Lights, u_ExtendedLights, u_ShadowMapUnits,
  // u_ShadowMapTransforms) and the colour; unless forced, only when the program lacks the version.
  void sendLights(bool force);
  void sendColor(bool force);
  // Sends the uniform unless the program already holds its current version.
  void sendIfChanged(Uniform uniform);
  // The colour and the material are sent through it while it reports a modification active.
  void setColorPreprocessor(const HxSrRndColorPreprocessor* preprocessor) { m_preprocessor = preprocessor; }

private:
  bool isCurrentInProgram(Uniform uniform) const;
  void recordInProgram(Uniform uniform) const;
  void uploadOne(Uniform uniform) const;
  void changed(Uniform uniform);

  HxSrRndNoGLBaseShaderState& m_state;
  std::uint64_t m_ownership;
  HxSrRndNoGLUniformStates* m_next;
  std::array<std::vector<float>, kNumUniforms> m_floats;
  std::array<std::vector<int>, kNumUniforms> m_ints;
  std::array<std::uint32_t, kNumUniforms> m_versions{};
  const HxSrRndColorPreprocessor* m_preprocessor = nullptr;
};
