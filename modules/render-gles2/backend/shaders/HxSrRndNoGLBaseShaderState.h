#pragma once

#include "shaders/HxSrGL2ScShadersRuntime.h"
#include "shaders/HxSrRndNoGLShaderStateCtx.h"

#include <array>
#include <cstdint>

class GLFunctions;
class HxSrRndNoGLShaderState;
class HxSrRndNoGLUniformStates;

// The drawing state of the GL metafile reader as far as programs are concerned: the shaders
// runtime, the current program, the vertex array bound per attribute and the uniform-states
// chain. The shader state exchanges programs on it.
class HxSrRndNoGLBaseShaderState : public HxSrRndNoGLShaderStateCtx
{
public:
  static constexpr unsigned kNumAttribs = HxSrGL2ScGeneratedShaders::kNumAttribs;
  // Flags: built without GL (no reset at construction); the program is to be exchanged
  // before the next draw.
  static constexpr std::uint16_t kDeferred = 1u << 0;
  static constexpr std::uint16_t kPendingExchange = 1u << 3;

  // A vertex array: `components` values of GL type `type` per element, `dataSize` values in
  // all. With a buffer object it is read from that buffer at byte `offset`, else from `data`.
  // An array whose client copy went stands bound by `source` as its data until a reader on
  // the processor asks for it (array()): `reload(source)` then gives its bytes.
  struct VertexArray
  {
    const void* data = nullptr;
    int components = 0;
    std::size_t dataSize = 0;
    std::uint32_t type = 0x1406; // GL_FLOAT
    bool normalized = false;
    std::uint32_t buffer = 0;
    std::size_t offset = 0;
    const void* (*reload)(const void* source) = nullptr;
    const void* source = nullptr;
    std::size_t elements() const { return components > 0 ? dataSize / std::size_t(components) : 0; }
  };

  HxSrRndNoGLBaseShaderState(HxSrGL2ScShadersRuntime& runtime, const GLFunctions* gl,
                             std::uint16_t initialFlags = kDeferred | kPendingExchange);

  // A pass starts with no arrays bound, combined lighting and fading off, and the runtime's
  // default options, the program to be exchanged unless it is already the default one.
  void reset();
  // A pass ends with no program in use.
  void finalize();

  HxSrGL2ScShadersRuntime& runtime() const { return m_runtime; }
  const GLFunctions* gl() const { return m_gl; }
  HxSrGL2ScShadersRuntime::ProgramNode* program() const { return m_program; }
  void setProgram(HxSrGL2ScShadersRuntime::ProgramNode* program) { m_program = program; }

  void bindArray(Attrib attrib, const VertexArray& array) { m_arrays[attrib] = array; }
  void unbindArray(Attrib attrib) { m_arrays[attrib] = VertexArray(); }
  // The array feeding an attribute, its bytes in client memory (null where they cannot be had).
  const VertexArray& array(Attrib attrib) const
  {
    VertexArray& bound = m_arrays[attrib];
    if (bound.reload) {
      bound.data = bound.reload(bound.source);
      bound.reload = nullptr;
    }
    return bound;
  }
  // The array as bound, whose data may stand for bytes held only in its buffer: for telling
  // whether an attribute is fed and binding it to GL.
  const VertexArray& binding(Attrib attrib) const { return m_arrays[attrib]; }
  // The bound array of an attribute, field by field: its client data (null when none is
  // bound), its size in bytes and in values, the base-2 logarithm of a value's size, its GL
  // value type, and the buffer object it is read from (0: client memory).
  const void* getAttribPointer(Attrib attrib) const override { return m_arrays[attrib].data; }
  std::size_t getAttribSize(Attrib attrib) const override
  {
    return m_arrays[attrib].dataSize << getAttribTypeSize(attrib);
  }
  std::size_t getAttribDataSize(Attrib attrib) const override { return m_arrays[attrib].dataSize; }
  unsigned getAttribTypeSize(Attrib attrib) const override;
  std::uint32_t getAttribDataType(Attrib attrib) const override { return m_arrays[attrib].type; }
  std::uint32_t getAttribBinding(Attrib attrib) const override { return m_arrays[attrib].buffer; }
  bool hasAttribBinding(Attrib attrib) const override { return m_arrays[attrib].buffer != 0; }
  // Forwarded to the shader state (none without one).
  std::uint64_t uniformsSendMask() const override;
  unsigned calcUniformVectors(bool currentProgramOnly, bool noDefaultValues, const void* values) const override;
  bool arrayHandling() const { return m_arrayHandling; }
  void setArrayHandling(bool on) { m_arrayHandling = on; }

  // Enables the attribute's array at its location in the current program and points GL at it.
  void setAttribute(Attrib attrib) const;
  int attribLocation(Attrib attrib) const;
  int uniformLocation(unsigned uniform) const;

  HxSrRndNoGLUniformStates* uniformStates() const { return m_uniformStates; }
  void setUniformStates(HxSrRndNoGLUniformStates* states) { m_uniformStates = states; }
  // The last version of each uniform sent to the current program; null without a program.
  std::uint32_t* sentVersions() const;

  void setShaderState(HxSrRndNoGLShaderState* shaderState) { m_shaderState = shaderState; }
  HxSrRndNoGLShaderState* shaderState() const { return m_shaderState; }

  std::uint16_t flags;

private:
  HxSrGL2ScShadersRuntime& m_runtime;
  const GLFunctions* m_gl;
  HxSrGL2ScShadersRuntime::ProgramNode* m_program = nullptr;
  mutable std::array<VertexArray, kNumAttribs> m_arrays{};
  bool m_arrayHandling = true;
  HxSrRndNoGLUniformStates* m_uniformStates = nullptr;
  HxSrRndNoGLShaderState* m_shaderState = nullptr;
};
