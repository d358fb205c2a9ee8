#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What the shader source builder reads besides the op stream: the GLSL fragment table,
// the value types and the values of the build.
struct HxSrVisScFragment
{
  const char* text;
  std::uint64_t length;
};

class HxSrVisScValuesAccess
{
public:
  virtual ~HxSrVisScValuesAccess() = default;
  virtual int valueType(std::uint32_t value) const = 0; // 0 integer, 1 float, 2 text
  virtual std::int32_t valueInt(std::uint32_t value) const = 0;
  virtual float valueFloat(std::uint32_t value) const = 0;
  virtual const std::string& valueText(std::uint32_t value) const = 0;
};

// Receives the warnings and errors that op streams raise. Answering false stops the build.
class HxSrVisScErrorHandler
{
public:
  virtual ~HxSrVisScErrorHandler() = default;
  virtual bool emitSbWarning(int code, const char* text) { return true; }
  virtual bool emitSbError(int code, const char* text) { return false; }
};
