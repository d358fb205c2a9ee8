#pragma once

class HxSrVisMessageSink;

// GL entry points that a context may lack are looked up at run time; the required and
// optional extensions are checked each time a context is created.
void* GLES2_GetProcAddress(const char* name);
bool GLES2_ParseExtension(const char* name, const char* extensions = nullptr);
int GLES2_GetMajorVersion();
int GLES2_GetMinorVersion();
// True when the context's version is at least major.minor.
bool GLES2_IsVersionGEQ(int major, int minor);
// Checks the extensions and looks the entry points up. Missing required extensions are
// reported to the client (as errors with `reportAsError`) and answer false.
bool GLES2_Extensions_Initialize(HxSrVisMessageSink* client, bool reportAsError);

namespace hfn::gles2 {

// The extension check over a given source of the extension string (read again while it is null).
using ExtensionsSource = const char* (*)();
bool initializeExtensions(HxSrVisMessageSink* client, bool reportAsError, ExtensionsSource extensions);
// Major and minor from a GL_VERSION text ("4.5 (Compatibility Profile) Mesa ..."); false
// (both 0) for a missing text or one without ".".
bool parseVersion(const char* text, int& major, int& minor);
// Forgets the parsed version, the looked-up entry points and the GL library's image.
void resetLoaderState();

} // namespace hfn::gles2
