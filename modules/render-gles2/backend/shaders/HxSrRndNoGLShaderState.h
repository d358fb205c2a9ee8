#pragma once

#include "srvis/GLFunctions.h"

#include <cstdint>

class HxSrRndNoGLBaseShaderState;

// The renderer's shader-state interface: program exchange and the checks made before a draw.
class HxSrRndNoGLShaderState : public nogl
{
public:
  virtual ~HxSrRndNoGLShaderState() = default;
  virtual void ConstructObject(HxSrRndNoGLBaseShaderState* base) = 0;
  virtual std::uint64_t uniformsSendMask() const = 0;
  virtual unsigned calcUniformVectors(bool currentProgramOnly, bool noDefaultValues, const void* values) const = 0;
  virtual void exchangeProgram() = 0;
  virtual void setVertexAttribPointerSize(unsigned attrib, int size) {}
  virtual int getAttribPos(unsigned attrib) const = 0;
};
