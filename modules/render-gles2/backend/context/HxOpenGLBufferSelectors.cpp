/*
 * Scoped selection of GL draw and read buffers: construction remembers the current buffer and
 * selects another, destruction puts the remembered one back. Nested selectors must therefore end
 * in reverse order, with the same context current.
 */
#include "context/HxOpenGLBufferSelectors.h"

#include "srvis/HxSrRndNoGLExtensionsRegistry.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace {

unsigned queryBuffer(GLenum query, unsigned fallback)
{
  // Preloaded because glGetIntegerv leaves its output untouched on an error.
  GLint current = GLint(fallback);
  glGetIntegerv(query, &current);
  return unsigned(current);
}

} // namespace

// The query runs in the initialiser, ahead of the switch. With GL_BACK current, selecting GL_NONE
// switches and later restores GL_BACK; selecting GL_BACK makes no glDrawBuffer call.
HxOpenGLResetDrawBufferImpl::HxOpenGLResetDrawBufferImpl(unsigned selected)
  : m_saved(queryBuffer(GL_DRAW_BUFFER, GL_BACK)), m_selected(selected)
{
  if (m_selected != m_saved)
    glDrawBuffer(m_selected);
}

HxOpenGLResetDrawBufferImpl::~HxOpenGLResetDrawBufferImpl()
{
  if (m_saved != m_selected)
    glDrawBuffer(m_saved);
}

HxOpenGLResetReadBufferImpl::HxOpenGLResetReadBufferImpl(unsigned selected)
  : m_saved(queryBuffer(GL_READ_BUFFER, GL_FRONT)), m_selected(selected)
{
  if (m_selected != m_saved)
    glReadBuffer(m_selected);
}

HxOpenGLResetReadBufferImpl::~HxOpenGLResetReadBufferImpl()
{
  if (m_saved != m_selected)
    glReadBuffer(m_saved);
}

HxOpenGLNoneDrawBuffer::HxOpenGLNoneDrawBuffer() : HxOpenGLResetDrawBufferImpl(GL_NONE) {}
HxOpenGLFrameDrawBuffer::HxOpenGLFrameDrawBuffer() : HxOpenGLResetDrawBufferImpl(GL_COLOR_ATTACHMENT0) {}
HxOpenGLNoneReadBuffer::HxOpenGLNoneReadBuffer() : HxOpenGLResetReadBufferImpl(GL_NONE) {}
HxOpenGLFrameReadBuffer::HxOpenGLFrameReadBuffer() : HxOpenGLResetReadBufferImpl(GL_COLOR_ATTACHMENT0) {}

// keepBackBuffer skips the query and makes GL_BACK the buffer to return to.
HxSrGL2DrawBuffersExt::HxSrGL2DrawBuffersExt(HxSrRndNoGLExtensionsRegistry& registry, int count,
                                             const unsigned* buffers, bool keepBackBuffer)
  : m_registry(registry), m_saved(keepBackBuffer ? GL_BACK : queryBuffer(GL_DRAW_BUFFER, GL_BACK))
{
  m_registry.glDrawBuffers(count, buffers);
}

HxSrGL2DrawBuffersExt::~HxSrGL2DrawBuffersExt()
{
  glDrawBuffer(m_saved);
}
