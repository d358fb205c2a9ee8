/*
 * Keeps the per-pass record of bound arrays and the current program, and turns an array record
 * into GL vertex attribute calls. A pass runs from reset() to finalize(), and both raise
 * kPendingExchange, reset() only when needed, so that the shader state's exchangeProgram() can put
 * the right program in force.
 */
#include "shaders/HxSrRndNoGLBaseShaderState.h"

#include "shaders/HxSrRndNoGLShaderState.h"
#include "shaders/HxSrRndNoGLUniformStates.h"
#include "srvis/GLFunctions.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

HxSrRndNoGLBaseShaderState::HxSrRndNoGLBaseShaderState(HxSrGL2ScShadersRuntime& runtime, const GLFunctions* gl,
                                                       std::uint16_t initialFlags)
    : flags(initialFlags), m_runtime(runtime), m_gl(gl)
{
  if (!(flags & kDeferred))
    reset();
}

void HxSrRndNoGLBaseShaderState::reset()
{
  m_arrays.fill(VertexArray());
  if (m_uniformStates) {
    const int off = 0;
    m_uniformStates->setInts(HxSrGL2ScGeneratedShaders::u_Lighting, &off, 1);
    m_uniformStates->setInts(HxSrGL2ScGeneratedShaders::u_Fading, &off, 1);
  }
  // After finalize() there is no program, so the exchange is requested even if the options are
  // already the defaults.
  if (!m_program || m_runtime.currentOptions() != m_runtime.getOptionsDefault()) {
    m_runtime.setOptionsDefault();
    flags |= kPendingExchange;
  }
}

void HxSrRndNoGLBaseShaderState::finalize()
{
  if (m_gl)
    m_gl->noglUseProgram(0);
  // Forgetting the program matters: exchangeProgram() returns early when the program is unchanged,
  // and would then leave GL with program 0.
  m_program = nullptr;
  flags |= kPendingExchange;
}

std::uint64_t HxSrRndNoGLBaseShaderState::uniformsSendMask() const
{
  return m_shaderState ? m_shaderState->uniformsSendMask() : 0;
}

unsigned HxSrRndNoGLBaseShaderState::calcUniformVectors(bool currentProgramOnly, bool noDefaultValues,
                                                        const void* values) const
{
  return m_shaderState ? m_shaderState->calcUniformVectors(currentProgramOnly, noDefaultValues, values) : 0;
}

int HxSrRndNoGLBaseShaderState::attribLocation(Attrib attrib) const
{
  if (!m_program || attrib >= m_program->attribLocations.size())
    return -1;
  return m_program->attribLocations[attrib];
}

int HxSrRndNoGLBaseShaderState::uniformLocation(unsigned uniform) const
{
  if (!m_program || uniform >= m_program->uniformLocations.size())
    return -1;
  return m_program->uniformLocations[uniform];
}

std::uint32_t* HxSrRndNoGLBaseShaderState::sentVersions() const
{
  return m_program ? m_program->sentVersions.data() : nullptr;
}

// Used as a shift by getAttribSize(): 12 GL_SHORT values give 12 << 1 = 24 bytes, 12 GL_FLOAT
// values 12 << 2 = 48.
unsigned HxSrRndNoGLBaseShaderState::getAttribTypeSize(Attrib attrib) const
{
  switch (m_arrays[attrib].type) {
  case GL_BYTE:
  case GL_UNSIGNED_BYTE: return 0;
  case GL_SHORT:
  case GL_UNSIGNED_SHORT: return 1;
  case GL_DOUBLE: return 3;
  default: return 2;
  }
}

void HxSrRndNoGLBaseShaderState::setAttribute(Attrib attrib) const
{
  const int location = attribLocation(attrib);
  const VertexArray& bound = m_arrays[attrib];
  // A buffered array also needs a non-null data pointer here, since that pointer is what marks the
  // attribute as bound.
  if (!m_gl || location < 0 || !getAttribPointer(attrib))
    return;
  const bool buffered = hasAttribBinding(attrib);
  // GL records the buffer bound at the time of the pointer call, so it must be bound first and can
  // be released afterwards. With a buffer bound the pointer argument is a byte offset; a client
  // pointer needs buffer 0, which the last step restores. The stride of 0 means tightly packed
  // elements.
  if (buffered)
    m_gl->noglBindBuffer(GL_ARRAY_BUFFER, getAttribBinding(attrib));
  const void* pointer = buffered ? reinterpret_cast<const void*>(bound.offset) : bound.data;
  m_gl->noglVertexAttribPointer(std::uint32_t(location), bound.components, getAttribDataType(attrib), bound.normalized,
                                0, pointer);
  m_gl->noglEnableVertexAttribArray(std::uint32_t(location));
  if (buffered)
    m_gl->noglBindBuffer(GL_ARRAY_BUFFER, 0);
}
