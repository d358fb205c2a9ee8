#pragma once

#include "shaders/HxSrGL2ScGeneratedShaders.h"

#include <cstddef>
#include <cstdint>

// What the shader state reads back of the drawing state it serves: the array bound to each
// attribute, and the uniform counts it forwards.
class HxSrRndNoGLShaderStateCtx
{
public:
  using Attrib = HxSrGL2ScGeneratedShaders::Attrib;

  virtual ~HxSrRndNoGLShaderStateCtx() = default;

  virtual std::uint64_t uniformsSendMask() const = 0;
  virtual unsigned calcUniformVectors(bool currentProgramOnly, bool noDefaultValues, const void* values) const = 0;
  // The bound array of an attribute, field by field: its client data (null when none is
  // bound), its size in bytes and in values, the base-2 logarithm of a value's size, its GL
  // value type, and the buffer object it is read from (0: client memory).
  virtual const void* getAttribPointer(Attrib attrib) const = 0;
  virtual std::size_t getAttribSize(Attrib attrib) const = 0;
  virtual std::size_t getAttribDataSize(Attrib attrib) const = 0;
  virtual unsigned getAttribTypeSize(Attrib attrib) const = 0;
  virtual std::uint32_t getAttribDataType(Attrib attrib) const = 0;
  virtual std::uint32_t getAttribBinding(Attrib attrib) const = 0;
  virtual bool hasAttribBinding(Attrib attrib) const = 0;
};
