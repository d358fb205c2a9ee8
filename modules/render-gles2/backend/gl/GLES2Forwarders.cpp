#include "gl/GLES2EntryPoints.h"

GLES2EntryPoints g_entryPoints;

namespace {

// Calls the entry point when it was found; otherwise answers the result type's zero.
template <typename Pointer, typename... Args>
auto forward(Pointer pointer, Args... args)
{
  using Result = decltype(pointer(args...));
  if (!pointer)
    return Result();
  return pointer(args...);
}

} // namespace

GLboolean glIsRenderbuffer_hfn_(GLuint r) { return forward(g_entryPoints.glIsRenderbuffer, r); }
void glBindRenderbuffer_hfn_(GLenum t, GLuint r) { forward(g_entryPoints.glBindRenderbuffer, t, r); }
void glDeleteRenderbuffers_hfn_(GLsizei n, const GLuint* r) { forward(g_entryPoints.glDeleteRenderbuffers, n, r); }
void glGenRenderbuffers_hfn_(GLsizei n, GLuint* r) { forward(g_entryPoints.glGenRenderbuffers, n, r); }
void glRenderbufferStorage_hfn_(GLenum t, GLenum f, GLsizei w, GLsizei h)
{
  forward(g_entryPoints.glRenderbufferStorage, t, f, w, h);
}
void glGetRenderbufferParameteriv_hfn_(GLenum t, GLenum p, GLint* v)
{
  forward(g_entryPoints.glGetRenderbufferParameteriv, t, p, v);
}
GLboolean glIsFramebuffer_hfn_(GLuint f) { return forward(g_entryPoints.glIsFramebuffer, f); }
void glBindFramebuffer_hfn_(GLenum t, GLuint f) { forward(g_entryPoints.glBindFramebuffer, t, f); }
void glDeleteFramebuffers_hfn_(GLsizei n, const GLuint* f) { forward(g_entryPoints.glDeleteFramebuffers, n, f); }
void glGenFramebuffers_hfn_(GLsizei n, GLuint* f) { forward(g_entryPoints.glGenFramebuffers, n, f); }
GLenum glCheckFramebufferStatus_hfn_(GLenum t) { return forward(g_entryPoints.glCheckFramebufferStatus, t); }
void glFramebufferTexture2D_hfn_(GLenum t, GLenum a, GLenum tt, GLuint tex, GLint l)
{
  forward(g_entryPoints.glFramebufferTexture2D, t, a, tt, tex, l);
}
void glFramebufferTexture_hfn_(GLenum t, GLenum a, GLuint tex, GLint l)
{
  forward(g_entryPoints.glFramebufferTexture, t, a, tex, l);
}
void glFramebufferRenderbuffer_hfn_(GLenum t, GLenum a, GLenum rt, GLuint r)
{
  forward(g_entryPoints.glFramebufferRenderbuffer, t, a, rt, r);
}
void glGetFramebufferAttachmentParameteriv_hfn_(GLenum t, GLenum a, GLenum p, GLint* v)
{
  forward(g_entryPoints.glGetFramebufferAttachmentParameteriv, t, a, p, v);
}
void glGenerateMipmap_hfn_(GLenum t) { forward(g_entryPoints.glGenerateMipmap, t); }
void glReleaseShaderCompiler_hfn_() { forward(g_entryPoints.glReleaseShaderCompiler); }
void glShaderBinary_hfn_(GLsizei c, const GLuint* s, GLenum f, const void* b, GLsizei l)
{
  forward(g_entryPoints.glShaderBinary, c, s, f, b, l);
}
void glGetShaderPrecisionFormat_hfn_(GLenum s, GLenum p, GLint* r, GLint* v)
{
  forward(g_entryPoints.glGetShaderPrecisionFormat, s, p, r, v);
}
void glDepthRangef_hfn_(GLfloat n, GLfloat f) { forward(g_entryPoints.glDepthRangef, n, f); }
void glClearDepthf_hfn_(GLfloat d) { forward(g_entryPoints.glClearDepthf, d); }
