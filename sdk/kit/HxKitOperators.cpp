// Global allocation operators of the program and of every module: all memory goes
// through the kit allocator, so blocks may cross library boundaries freely.
// Built into each executable and module, never into the kit library itself.
#include <cstdlib>
#include <new>

// Weak references: a target that does not link the kit library still links, and
// then uses the C library's allocator, which is what the kit allocator rests on.
extern "C" void* hxrxAlloc(std::size_t size) __attribute__((weak));
extern "C" void hxrxFree(void* block) __attribute__((weak));

namespace {

void* allocate(std::size_t size) noexcept
{
  if (hxrxAlloc)
    return hxrxAlloc(size);
  return std::malloc(size ? size : 1);
}

void release(void* block) noexcept
{
  if (hxrxFree)
    hxrxFree(block);
  else
    std::free(block);
}

void* allocateOrThrow(std::size_t size)
{
  if (void* block = allocate(size))
    return block;
  throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
  // The kit allocator frees with the C library's free, which takes aligned blocks too.
  void* block = nullptr;
  std::size_t align = static_cast<std::size_t>(alignment);
  if (align < sizeof(void*))
    align = sizeof(void*);
  if (posix_memalign(&block, align, size ? size : 1) != 0)
    return nullptr;
  return block;
}

} // namespace

void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }

void* operator new(std::size_t size, std::align_val_t alignment)
{
  if (void* block = allocateAligned(size, alignment))
    return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
  return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
  return allocateAligned(size, alignment);
}

void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete(void* block, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { release(block); }
