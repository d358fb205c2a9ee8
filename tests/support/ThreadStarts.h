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
