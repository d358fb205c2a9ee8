/*
 * Copies the array records on construction and writes them back in two steps, each done at most
 * once. A program exchange can go between restore() and enable(), because locations depend on the
 * program in force.
 */
#include "shaders/HxSrRndNoGLShaderStateArraysSaver.h"

#include "srvis/GLFunctions.h"

HxSrRndNoGLShaderStateArraysSaver::HxSrRndNoGLShaderStateArraysSaver(HxSrRndNoGLBaseShaderState& state,
                                                                     std::uint32_t keep)
    : m_state(state)
{
  for (unsigned a = 0; a < m_saved.size(); ++a) {
    // binding() copies the record without triggering its pending reload.
    m_saved[a] = m_state.binding(Attrib(a));
    if (m_saved[a].data && !(keep & (1u << a))) {
      switchOff(Attrib(a));
      m_state.unbindArray(Attrib(a));
    }
  }
}

HxSrRndNoGLShaderStateArraysSaver::~HxSrRndNoGLShaderStateArraysSaver()
{
  restore();
  enable();
}

void HxSrRndNoGLShaderStateArraysSaver::restore()
{
  if (m_restored)
    return;
  m_restored = true;
  for (unsigned a = 0; a < m_saved.size(); ++a) {
    // Only attributes that were unbound at saving need switching off, as enable() sets the others
    // from their saved arrays.
    if (!m_saved[a].data && m_state.binding(Attrib(a)).data)
      switchOff(Attrib(a));
    m_state.bindArray(Attrib(a), m_saved[a]);
  }
}

void HxSrRndNoGLShaderStateArraysSaver::enable()
{
  if (m_enabled)
    return;
  m_enabled = true;
  for (unsigned a = 0; a < m_saved.size(); ++a)
    if (m_saved[a].data)
      m_state.setAttribute(Attrib(a));
}

void HxSrRndNoGLShaderStateArraysSaver::switchOff(Attrib attrib) const
{
  const int location = m_state.attribLocation(attrib);
  if (location >= 0 && m_state.gl())
    m_state.gl()->noglDisableVertexAttribArray(std::uint32_t(location));
}
