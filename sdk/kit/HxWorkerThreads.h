#pragma once

#include "kit/HxKitExport.h"

#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Threads that work beside the calling thread and are always joined, whichever way the caller
// leaves: a thread the system cannot start (out of threads or of address space for its stack)
// is one fewer, which start says, and the first exception a thread's work lets out is kept and
// rethrown on the calling thread by join. A std::thread left joinable ends the process.
class HXKIT_EXPORT HxWorkerThreads
{
public:
  HxWorkerThreads() = default;
  HxWorkerThreads(const HxWorkerThreads&) = delete;
  HxWorkerThreads& operator=(const HxWorkerThreads&) = delete;
  // Joins the threads still running; what their work let out is dropped. Work that waits for
  // the caller must be told to stop before the caller leaves.
  ~HxWorkerThreads();

  // Runs the work on a thread of its own; false, with nothing started, where no thread can be.
  bool start(std::function<void()> work);
  std::size_t size() const { return m_threads.size(); }
  std::vector<std::thread::native_handle_type> handles();
  // Waits for every thread, then rethrows the first exception a thread's work let out.
  void join();

  // Runs work(part) for each part of [0, parts): the parts from 1 each on a thread of its own
  // while the system starts them, the rest and part 0 on the calling thread. Returns once all
  // are done, rethrowing the first exception one let out.
  static void runParts(std::size_t parts, const std::function<void(std::size_t)>& work);

private:
  void joinAll();

  std::vector<std::thread> m_threads;
  std::mutex m_lock;
  std::exception_ptr m_failure;
};
