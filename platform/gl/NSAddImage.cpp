/*
 * Opens libraries and finds their symbols through two replaceable functions, one for each step.
 * Image and symbol pointers are just the library handle and the symbol's address cast to another
 * type, so there is no record behind them to read or free.
 */
#include "gl/NSAddImage.h"

#include <EGL/egl.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace hfn::gl {
namespace {

void* openLibrary(const char* path)
{
  // dlopen answers the same handle for a library that is already open, which gives one image per
  // library.
  return dlopen(path, RTLD_NOW | RTLD_GLOBAL);
}

std::atomic<ImageOpener> g_opener{&openLibrary};
std::atomic<SymbolResolver> g_resolver{&resolveSymbol};

[[noreturn]] void fail(const char* what, const char* name)
{
  std::fprintf(stderr, "%s: %s\n", what, name ? name : "(null)");
  std::abort();
}

} // namespace

const NSImage* NSAddImage(const char* path, uint32_t options)
{
  // A null or empty path counts as a library that does not open; dlopen(nullptr) would answer the
  // main program's handle instead.
  void* library = path && *path ? g_opener.load()(path) : nullptr;
  if (!library && !(options & NSADDIMAGE_OPTION_RETURN_ON_ERROR))
    fail("library not loaded", path);
  return static_cast<const NSImage*>(library);
}

NSSymbol NSLookupSymbolInImage(const NSImage* image, const char* symbolName, uint32_t options)
{
  // A C function's linker name is its name after an underscore; ELF names it without one.
  void* address = nullptr;
  // "_glClear" is resolved as "glClear"; "glClear" and a lone "_" never reach the resolver and
  // count as not found.
  if (image && symbolName && symbolName[0] == '_' && symbolName[1])
    address = g_resolver.load()(const_cast<NSImage*>(image), symbolName + 1);
  if (!address && !(options & NSLOOKUPSYMBOLINIMAGE_OPTION_RETURN_ON_ERROR))
    fail("symbol not found", symbolName);
  return static_cast<NSSymbol>(address);
}

void* NSAddressOfSymbol(NSSymbol symbol)
{
  return const_cast<NSSymbolRecord*>(symbol);
}

void* resolveSymbol(void* library, const char* name)
{
  if (!library || !name || !*name)
    return nullptr;
  if (void* symbol = dlsym(library, name))
    return symbol;
  return reinterpret_cast<void*>(eglGetProcAddress(name));
}

void setImageOpener(ImageOpener opener)
{
  g_opener.store(opener ? opener : &openLibrary);
}

void setSymbolResolver(SymbolResolver resolver)
{
  g_resolver.store(resolver ? resolver : &resolveSymbol);
}

} // namespace hfn::gl
