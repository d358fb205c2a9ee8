#pragma once
// The kit allocator running out of memory on demand, for the tests of code that must end a
// failed allocation cleanly: with std::bad_alloc or an error of its own, never with a block
// freed twice, freed while still in use or written past. While a RefusedAllocations lives, the
// thread that made it is served its next `allowed` kit allocations of at least `atLeast` bytes
// and refused the `refusals` after them, or all after them (the kit answers null, operator new
// throws std::bad_alloc); smaller blocks and other threads are served as usual. Swept over
// `allowed`, a test meets every allocation of the work it repeats as the one that fails. Programs that use it link
// hfn_test_refused_allocations and the kit, whose allocator it stands in front of (as
// hfn_test_thread_starts does: a program links one of the two).

#include <cstddef>

class RefusedAllocations
{
public:
  static constexpr long kAllAfter = -1;
  explicit RefusedAllocations(long allowed, std::size_t atLeast = 0, long refusals = kAllAfter);
  ~RefusedAllocations();
  RefusedAllocations(const RefusedAllocations&) = delete;
  RefusedAllocations& operator=(const RefusedAllocations&) = delete;
  // The allocations refused so far.
  long refused() const;
};
