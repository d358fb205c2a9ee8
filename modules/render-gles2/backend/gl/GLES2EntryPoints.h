#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

// The entry points looked up at run time, shared by every context of the process; null
// until a context creation found them.
struct GLES2EntryPoints
{
  PFNGLISRENDERBUFFERPROC glIsRenderbuffer = nullptr;
  PFNGLBINDRENDERBUFFERPROC glBindRenderbuffer = nullptr;
  PFNGLDELETERENDERBUFFERSPROC glDeleteRenderbuffers = nullptr;
  PFNGLGENRENDERBUFFERSPROC glGenRenderbuffers = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC glRenderbufferStorage = nullptr;
  PFNGLGETRENDERBUFFERPARAMETERIVPROC glGetRenderbufferParameteriv = nullptr;
  PFNGLISFRAMEBUFFERPROC glIsFramebuffer = nullptr;
  PFNGLBINDFRAMEBUFFERPROC glBindFramebuffer = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC glDeleteFramebuffers = nullptr;
  PFNGLGENFRAMEBUFFERSPROC glGenFramebuffers = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC glCheckFramebufferStatus = nullptr;
  PFNGLFRAMEBUFFERTEXTURE2DPROC glFramebufferTexture2D = nullptr;
  PFNGLFRAMEBUFFERTEXTUREPROC glFramebufferTexture = nullptr; // layered targets, where the context has them
  PFNGLFRAMEBUFFERRENDERBUFFERPROC glFramebufferRenderbuffer = nullptr;
  PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC glGetFramebufferAttachmentParameteriv = nullptr;
  PFNGLGENERATEMIPMAPPROC glGenerateMipmap = nullptr;
  PFNGLRELEASESHADERCOMPILERPROC glReleaseShaderCompiler = nullptr;
  PFNGLSHADERBINARYPROC glShaderBinary = nullptr;
  PFNGLGETSHADERPRECISIONFORMATPROC glGetShaderPrecisionFormat = nullptr;
  PFNGLDEPTHRANGEFPROC glDepthRangef = nullptr;
  PFNGLCLEARDEPTHFPROC glClearDepthf = nullptr;
  // Indexed draws that name the vertices they read (GL 1.2, GLES 3), where the context has them.
  PFNGLDRAWRANGEELEMENTSPROC glDrawRangeElements = nullptr;
  // Fences, where the context has them.
  PFNGLFENCESYNCPROC glFenceSync = nullptr;
  PFNGLCLIENTWAITSYNCPROC glClientWaitSync = nullptr;
  PFNGLDELETESYNCPROC glDeleteSync = nullptr;
  // Immutable buffer storage mapped for its life (GL 4.4 or ARB_buffer_storage): both or none.
  PFNGLBUFFERSTORAGEPROC glBufferStorage = nullptr;
  PFNGLMAPBUFFERRANGEPROC glMapBufferRange = nullptr;
};

extern GLES2EntryPoints g_entryPoints;

// The forwarders: each calls its entry point, and does nothing (answering 0) when the
// entry point was not found, rather than calling through null.
#define HFN_GLES2_EXPORT extern "C" __attribute__((visibility("default")))
HFN_GLES2_EXPORT GLboolean glIsRenderbuffer_hfn_(GLuint renderbuffer);
HFN_GLES2_EXPORT void glBindRenderbuffer_hfn_(GLenum target, GLuint renderbuffer);
HFN_GLES2_EXPORT void glDeleteRenderbuffers_hfn_(GLsizei n, const GLuint* renderbuffers);
HFN_GLES2_EXPORT void glGenRenderbuffers_hfn_(GLsizei n, GLuint* renderbuffers);
HFN_GLES2_EXPORT void glRenderbufferStorage_hfn_(GLenum target, GLenum internalformat, GLsizei width, GLsizei height);
HFN_GLES2_EXPORT void glGetRenderbufferParameteriv_hfn_(GLenum target, GLenum pname, GLint* params);
HFN_GLES2_EXPORT GLboolean glIsFramebuffer_hfn_(GLuint framebuffer);
HFN_GLES2_EXPORT void glBindFramebuffer_hfn_(GLenum target, GLuint framebuffer);
HFN_GLES2_EXPORT void glDeleteFramebuffers_hfn_(GLsizei n, const GLuint* framebuffers);
HFN_GLES2_EXPORT void glGenFramebuffers_hfn_(GLsizei n, GLuint* framebuffers);
HFN_GLES2_EXPORT GLenum glCheckFramebufferStatus_hfn_(GLenum target);
HFN_GLES2_EXPORT void glFramebufferTexture2D_hfn_(GLenum target, GLenum attachment, GLenum textarget, GLuint texture,
                                                  GLint level);
HFN_GLES2_EXPORT void glFramebufferTexture_hfn_(GLenum target, GLenum attachment, GLuint texture, GLint level);
HFN_GLES2_EXPORT void glFramebufferRenderbuffer_hfn_(GLenum target, GLenum attachment, GLenum renderbuffertarget,
                                                     GLuint renderbuffer);
HFN_GLES2_EXPORT void glGetFramebufferAttachmentParameteriv_hfn_(GLenum target, GLenum attachment, GLenum pname,
                                                                 GLint* params);
HFN_GLES2_EXPORT void glGenerateMipmap_hfn_(GLenum target);
HFN_GLES2_EXPORT void glReleaseShaderCompiler_hfn_();
HFN_GLES2_EXPORT void glShaderBinary_hfn_(GLsizei count, const GLuint* shaders, GLenum binaryformat, const void* binary,
                                          GLsizei length);
HFN_GLES2_EXPORT void glGetShaderPrecisionFormat_hfn_(GLenum shadertype, GLenum precisiontype, GLint* range,
                                                      GLint* precision);
HFN_GLES2_EXPORT void glDepthRangef_hfn_(GLfloat n, GLfloat f);
HFN_GLES2_EXPORT void glClearDepthf_hfn_(GLfloat d);
