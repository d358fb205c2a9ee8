#include "gl/GLES2Loader.h"

#include "gl/GLES2EntryPoints.h"
#include "gl/NSAddImage.h"
#include "kit/HxSrVisInfoString.h"
#include "srvis/HxSrVisMessageSink.h"

#include <GL/gl.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

enum Severity
{
  kRequired = 0,
  kOptional = 1,
  kSilent = 2
};

struct ExtensionRow
{
  const char* name;
  const char* alternative;
  Severity severity;
};

const ExtensionRow g_ExtensionMap[] = {
    {"GL_ARB_ES2_compatibility", nullptr, kSilent},
    {"GL_ARB_vertex_shader", nullptr, kRequired},
    {"GL_ARB_fragment_shader", nullptr, kRequired},
    {"GL_ARB_shader_objects", nullptr, kRequired},
    {"GL_ARB_vertex_buffer_object", nullptr, kRequired},
    {"GL_ARB_framebuffer_object", "GL_EXT_framebuffer_object", kOptional},
    {"GL_ARB_multisample", nullptr, kOptional},
    {"GL_ARB_multitexture", nullptr, kRequired},
    {"GL_ARB_texture_compression", nullptr, kOptional},
    {"GL_ARB_texture_cube_map", "GL_EXT_texture_cube_map", kOptional},
    {"GL_ARB_texture_env_add", "GL_EXT_texture_env_add", kSilent},
    {"GL_ARB_texture_mirrored_repeat", "GL_IBM_texture_mirrored_repeat", kOptional},
    {"GL_EXT_texture_edge_clamp", nullptr, kOptional},
    {"GL_EXT_blend_color", nullptr, kSilent},
    {"GL_EXT_blend_equation_separate", nullptr, kSilent},
    {"GL_EXT_blend_func_separate", nullptr, kOptional},
    {"GL_EXT_blend_subtract", nullptr, kSilent},
    {"GL_ATI_separate_stencil", nullptr, kSilent},
};

int g_majorVersion = 0;
int g_minorVersion = 0;
const hfn::gl::NSImage* g_openGLImage = nullptr;

void append(std::string& text, const char* name, const char* what)
{
  if (!text.empty())
    text += ";\n";
  text += name;
  text += what;
}

const char* currentExtensions()
{
  return reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
}

void parseCurrentVersion()
{
  hfn::gles2::parseVersion(reinterpret_cast<const char*>(glGetString(GL_VERSION)), g_majorVersion, g_minorVersion);
}

void* AppleGLGetProcAddress(const char* name)
{
  using namespace hfn::gl;
  // A library that did not open is tried again on the next lookup.
  if (!g_openGLImage)
    g_openGLImage = NSAddImage(kOpenGLImage, NSADDIMAGE_OPTION_RETURN_ON_ERROR);
  if (!g_openGLImage || !name)
    return nullptr;
  const std::string symbolName = std::string("_") + name;
  NSSymbol symbol =
      NSLookupSymbolInImage(g_openGLImage, symbolName.c_str(), NSLOOKUPSYMBOLINIMAGE_OPTION_RETURN_ON_ERROR);
  return symbol ? NSAddressOfSymbol(symbol) : nullptr;
}

template <typename Pointer>
bool lookUp(Pointer& pointer, const char* name)
{
  pointer = reinterpret_cast<Pointer>(GLES2_GetProcAddress(name));
  return pointer != nullptr;
}

void glDepthRangef_hfn_emul(GLfloat zNear, GLfloat zFar)
{
  glDepthRange(double(zNear), double(zFar));
}

void glClearDepthf_hfn_emul(GLfloat depth)
{
  glClearDepth(double(depth));
}

} // namespace

namespace hfn::gles2 {

bool parseVersion(const char* text, int& major, int& minor)
{
  major = minor = 0;
  if (!text)
    return false;
  const std::string version(text);
  const std::size_t dot = version.find('.');
  if (dot == std::string::npos)
    return false;
  const std::size_t end = version.find(' ', dot + 1);
  major = std::atoi(version.substr(0, dot).c_str());
  minor = std::atoi(version.substr(dot + 1, end == std::string::npos ? std::string::npos : end - dot - 1).c_str());
  return true;
}

void resetLoaderState()
{
  g_majorVersion = g_minorVersion = 0;
  g_entryPoints = GLES2EntryPoints{};
  g_openGLImage = nullptr;
}

bool initializeExtensions(HxSrVisMessageSink* client, bool reportAsError, ExtensionsSource extensions)
{
  std::string errors, warnings;
  std::vector<const char*> found;
  found.reserve(50);
  const char* first = extensions();
  for (const ExtensionRow& row : g_ExtensionMap) {
    const char* list = first ? first : extensions();
    const bool present = HxSrVisInfoString::checkExtensionExternal(list, row.name) ||
                         (row.alternative && HxSrVisInfoString::checkExtensionExternal(list, row.alternative));
    if (present)
      found.push_back(row.name);
    else if (row.severity == kRequired)
      append(errors, row.name, " extension not found");
    else if (row.severity == kOptional)
      append(warnings, row.name, " extension not found");
  }
  if (!errors.empty()) {
    if (client)
      reportAsError ? client->emitError(errors.c_str()) : client->emitWarning(errors.c_str());
    return false;
  }

  GLES2EntryPoints& e = g_entryPoints;
  // A context that offers frame-buffer objects only as GL_EXT_framebuffer_object has the
  // EXT entry points alone; they take the same arguments as the core ones.
  struct FramebufferFunction
  {
    void** pointer;
    const char* name;
    const char* extName;
  };
  const FramebufferFunction framebufferFunctions[] = {
      {reinterpret_cast<void**>(&e.glIsRenderbuffer), "glIsRenderbuffer", "glIsRenderbufferEXT"},
      {reinterpret_cast<void**>(&e.glBindRenderbuffer), "glBindRenderbuffer", "glBindRenderbufferEXT"},
      {reinterpret_cast<void**>(&e.glDeleteRenderbuffers), "glDeleteRenderbuffers", "glDeleteRenderbuffersEXT"},
      {reinterpret_cast<void**>(&e.glGenRenderbuffers), "glGenRenderbuffers", "glGenRenderbuffersEXT"},
      {reinterpret_cast<void**>(&e.glRenderbufferStorage), "glRenderbufferStorage", "glRenderbufferStorageEXT"},
      {reinterpret_cast<void**>(&e.glGetRenderbufferParameteriv), "glGetRenderbufferParameteriv",
       "glGetRenderbufferParameterivEXT"},
      {reinterpret_cast<void**>(&e.glIsFramebuffer), "glIsFramebuffer", "glIsFramebufferEXT"},
      {reinterpret_cast<void**>(&e.glBindFramebuffer), "glBindFramebuffer", "glBindFramebufferEXT"},
      {reinterpret_cast<void**>(&e.glDeleteFramebuffers), "glDeleteFramebuffers", "glDeleteFramebuffersEXT"},
      {reinterpret_cast<void**>(&e.glGenFramebuffers), "glGenFramebuffers", "glGenFramebuffersEXT"},
      {reinterpret_cast<void**>(&e.glCheckFramebufferStatus), "glCheckFramebufferStatus",
       "glCheckFramebufferStatusEXT"},
      {reinterpret_cast<void**>(&e.glFramebufferTexture2D), "glFramebufferTexture2D", "glFramebufferTexture2DEXT"},
      {reinterpret_cast<void**>(&e.glFramebufferRenderbuffer), "glFramebufferRenderbuffer",
       "glFramebufferRenderbufferEXT"},
      {reinterpret_cast<void**>(&e.glGetFramebufferAttachmentParameteriv), "glGetFramebufferAttachmentParameteriv",
       "glGetFramebufferAttachmentParameterivEXT"},
  };
  for (const FramebufferFunction& f : framebufferFunctions)
    if (!lookUp(*f.pointer, f.name) && !lookUp(*f.pointer, f.extName))
      append(warnings, f.name, " function not found");
  lookUp(e.glGenerateMipmap, "glGenerateMipmap");
  lookUp(e.glFramebufferTexture, "glFramebufferTexture");
  lookUp(e.glReleaseShaderCompiler, "glReleaseShaderCompiler");
  lookUp(e.glShaderBinary, "glShaderBinary");
  lookUp(e.glGetShaderPrecisionFormat, "glGetShaderPrecisionFormat");
  // Fences where the context has them (GL 3.2 or ARB_sync): all three entry points or none.
  int major = 0, minor = 0;
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  parseVersion(version, major, minor);
  // Range draws: desktop GL 1.2, or GLES 3.
  const bool es = version && std::string(version).rfind("OpenGL ES", 0) == 0;
  if (!(es ? major >= 3 : major > 1 || (major == 1 && minor >= 2)) ||
      !lookUp(e.glDrawRangeElements, "glDrawRangeElements"))
    e.glDrawRangeElements = nullptr;
  const bool fences = major > 3 || (major == 3 && minor >= 2) || GLES2_ParseExtension("GL_ARB_sync", first);
  if (!fences || !lookUp(e.glFenceSync, "glFenceSync") || !lookUp(e.glClientWaitSync, "glClientWaitSync") ||
      !lookUp(e.glDeleteSync, "glDeleteSync"))
    e.glFenceSync = nullptr;
  const bool storage = major > 4 || (major == 4 && minor >= 4) || GLES2_ParseExtension("GL_ARB_buffer_storage", first);
  if (!storage || !lookUp(e.glBufferStorage, "glBufferStorage") || !lookUp(e.glMapBufferRange, "glMapBufferRange"))
    e.glBufferStorage = nullptr;

  bool es2Compatibility = false;
  for (const char* name : found)
    es2Compatibility = es2Compatibility || std::string(name) == "GL_ARB_ES2_compatibility";
  if (es2Compatibility) {
    lookUp(e.glDepthRangef, "glDepthRangef");
    lookUp(e.glClearDepthf, "glClearDepthf");
  }
  if (!e.glDepthRangef)
    e.glDepthRangef = glDepthRangef_hfn_emul;
  if (!e.glClearDepthf)
    e.glClearDepthf = glClearDepthf_hfn_emul;

  if (!warnings.empty() && reportAsError && client)
    client->emitWarning(warnings.c_str());
  return true;
}

} // namespace hfn::gles2

void* GLES2_GetProcAddress(const char* name)
{
  return AppleGLGetProcAddress(name);
}

bool GLES2_ParseExtension(const char* name, const char* extensions)
{
  if (!name)
    return false;
  if (!extensions)
    extensions = currentExtensions();
  return extensions && HxSrVisInfoString::checkExtensionExternal(extensions, name);
}

int GLES2_GetMajorVersion()
{
  if (g_majorVersion == 0)
    parseCurrentVersion();
  return g_majorVersion;
}

int GLES2_GetMinorVersion()
{
  if (g_majorVersion == 0)
    parseCurrentVersion();
  return g_minorVersion;
}

bool GLES2_IsVersionGEQ(int major, int minor)
{
  const int current = GLES2_GetMajorVersion();
  return current > major || (current == major && GLES2_GetMinorVersion() >= minor);
}

bool GLES2_Extensions_Initialize(HxSrVisMessageSink* client, bool reportAsError)
{
  return hfn::gles2::initializeExtensions(client, reportAsError, currentExtensions);
}
