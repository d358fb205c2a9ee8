#pragma once
// Thread starts refused past a count while a RefusedThreadStarts lives, as a system out of
// threads or of address space for their stacks refuses them: std::thread then throws
// std::system_error. For the tests of code that must end such a failure cleanly, never with a
// joinable thread left behind (which ends the process). Programs that use it link
// hfn_test_thread_starts, which stands in front of the system's pthread_create.

class RefusedThreadStarts
{
public:
  // The next `allowed` starts go ahead, those after fail.
  explicit RefusedThreadStarts(int allowed);
  ~RefusedThreadStarts();
  RefusedThreadStarts(const RefusedThreadStarts&) = delete;
  RefusedThreadStarts& operator=(const RefusedThreadStarts&) = delete;
  // The starts refused so far.
  int refused() const;
};

// Memory that runs out as work goes to threads, while a MemoryGoneWithThreadStarts lives: the
// kit allocator answers null (operator new throws std::bad_alloc) on every thread started
// meanwhile and, once it has started one, on the thread that made it, until it goes. What those
// threads allocate before, and every other thread, is served as usual. Programs that use it
// link hfn_test_thread_starts and the kit, whose allocator it stands in front of.
class MemoryGoneWithThreadStarts
{
public:
  MemoryGoneWithThreadStarts();
  ~MemoryGoneWithThreadStarts();
  MemoryGoneWithThreadStarts(const MemoryGoneWithThreadStarts&) = delete;
  MemoryGoneWithThreadStarts& operator=(const MemoryGoneWithThreadStarts&) = delete;
  // The allocations refused so far.
  int refused() const;
};
