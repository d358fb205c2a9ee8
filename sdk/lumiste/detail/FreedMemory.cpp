#include "lumiste/detail/FreedMemory.h"

#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lumiste {

void returnFreedMemory()
{
  // Under the address sanitizer the allocator is the sanitizer's: glibc's arenas were never
  // made, and trimming them while other threads allocate reads through null pointers.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
  malloc_trim(0);
#endif
}

} // namespace lumiste
