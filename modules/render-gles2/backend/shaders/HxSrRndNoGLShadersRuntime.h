#pragma once

#include "HxSrRndNoGLShadersCollection.h"

#include <cstdint>
#include <vector>

// What the GL reader, player and shader state ask of the shaders runtime beyond the shader
// collection itself: the align masks that decide which uniforms and attributes every
// program keeps in one order, and the per-uniform control values.
class HxSrRndNoGLShadersRuntime : public virtual HxSrRndNoGLShadersCollection
{
public:
  // The GL side of a linked program: where its uniforms and attributes live.
  struct NoGLProgram
  {
    // One entry per uniform below uniformCount, -1 for a uniform the program does not use.
    std::vector<int> uniformLocations;
    std::vector<int> uniformControls;
    unsigned uniformCount = 0;
    unsigned program = 0;
    unsigned attribCount = 0;
    // One entry per attribute below attribCount, -1 for an attribute the program does not use.
    std::vector<int> attribLocations;
    // The aligned indices, ascending.
    std::vector<unsigned> alignedUniforms;
    std::vector<unsigned> alignedAttribs;
  };

  ~HxSrRndNoGLShadersRuntime() override = default;

  virtual void setUniformsAlignMask(std::uint64_t mask) = 0;
  virtual void resetUniformsAlignMask() = 0;
  virtual void setAttribsAlignMask(std::uint64_t mask) = 0;
  virtual void resetAttribsAlignMask() = 0;
  // Stores the value as that uniform's control value in every program that has the uniform.
  virtual void clearUniformControl(unsigned uniform, int value) = 0;
  // Passes the text to the render client when one is set.
  virtual void emitError(const char* text) const = 0;
};
