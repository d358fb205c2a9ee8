#include "shaders/HxSrRndNoGLBaseShaderState.h"

#include "srvis/GLFunctions.h"

#include <GL/gl.h>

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

void HxSrRndNoGLBaseShaderState::setAttribute(Attrib attrib) const
{
  const int location = attribLocation(attrib);
  const VertexArray& bound = m_arrays[attrib];
  if (!m_gl || location < 0 || !bound.data)
    return;
  m_gl->noglVertexAttribPointer(std::uint32_t(location), bound.components, GL_FLOAT, 0, 0, bound.data);
  m_gl->noglEnableVertexAttribArray(std::uint32_t(location));
}
