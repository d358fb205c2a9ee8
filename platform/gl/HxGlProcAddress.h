#pragma once

namespace hfn::gl {

// Resolves a GL or GL extension entry point by name. Core entry points come from the
// GL library itself; the rest through eglGetProcAddress. Answers null when the name is
// unknown, so callers can report the function as missing instead of calling through null.
void* getProcAddress(const char* name);

// A replaceable lookup, so that code above the platform layer can be tested with
// entry points missing. Passing null restores the real lookup.
using ProcLookup = void* (*)(const char* name);
void setProcLookup(ProcLookup lookup);

} // namespace hfn::gl
