#pragma once
// The dynamic loader's images and symbols, through which the render module looks up the GL
// entry points a context may lack, replaced by dlopen, dlsym and eglGetProcAddress.

#include <cstdint>

namespace hfn::gl {

// An opened library (its dlopen handle).
struct NSImage;
// A symbol found in an image; NSAddressOfSymbol gives its address.
struct NSSymbolRecord;
using NSSymbol = const NSSymbolRecord*;

// Without it, a library that does not open ends the process.
constexpr uint32_t NSADDIMAGE_OPTION_RETURN_ON_ERROR = 0x1;
// Without it, a symbol that is not found ends the process.
constexpr uint32_t NSLOOKUPSYMBOLINIMAGE_OPTION_RETURN_ON_ERROR = 0x4;

// The library that holds the GL entry points.
constexpr const char* kOpenGLImage = "libGL.so.1";

// Opens the library at `path` (once; later calls answer the same image). Null on failure
// with NSADDIMAGE_OPTION_RETURN_ON_ERROR.
const NSImage* NSAddImage(const char* path, uint32_t options);

// The symbol of a linker name ("_" and the C name, "_glClear") in the image, or the entry
// point EGL hands out for that name when the library does not export it itself. Null for a
// missing image, a name that is no C name, or an unknown one with the return-on-error option.
NSSymbol NSLookupSymbolInImage(const NSImage* image, const char* symbolName, uint32_t options);

void* NSAddressOfSymbol(NSSymbol symbol);

// Replaceable opening and resolving, so that code above the platform layer can be tested
// with the library not opening or entry points missing. Null restores the real one.
using ImageOpener = void* (*)(const char* path);
using SymbolResolver = void* (*)(void* library, const char* name);
void setImageOpener(ImageOpener opener);
void setSymbolResolver(SymbolResolver resolver);

// The real resolution of a C name: the library's own symbol, else EGL's entry point.
void* resolveSymbol(void* library, const char* name);

} // namespace hfn::gl
