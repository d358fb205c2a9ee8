/*
 * Looks up GL functions by name through a replaceable function pointer, which is atomic so that it
 * can be swapped while other threads look names up.
 */
#include "gl/HxGlProcAddress.h"

#include <EGL/egl.h>
#include <dlfcn.h>

#include <atomic>

namespace hfn::gl {
namespace {

void* openGlLibrary()
{
  // The vendor-neutral libGL exports every core entry point of the compatibility profile.
  static void* handle = [] {
    // Opened once, on first use, and kept from then on; a failed opening is remembered as null
    // too, leaving only EGL's lookup.
    void* h = dlopen("libGL.so.1", RTLD_NOW | RTLD_GLOBAL);
    return h ? h : dlopen("libOpenGL.so.0", RTLD_NOW | RTLD_GLOBAL);
  }();
  return handle;
}

void* realLookup(const char* name)
{
  if (!name || !*name)
    return nullptr;
  if (void* library = openGlLibrary())
    if (void* symbol = dlsym(library, name))
      return symbol;
  return reinterpret_cast<void*>(eglGetProcAddress(name));
}

std::atomic<ProcLookup> g_lookup{&realLookup};

} // namespace

void* getProcAddress(const char* name)
{
  return g_lookup.load()(name);
}

void setProcLookup(ProcLookup lookup)
{
  g_lookup.store(lookup ? lookup : &realLookup);
}

} // namespace hfn::gl
