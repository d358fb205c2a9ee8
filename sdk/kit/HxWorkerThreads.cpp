/*
 * Starts threads that run the given work, keeps the first exception any of them lets out, and
 * hands it to the caller once all are joined. m_lock guards only that exception; the list of
 * threads is not locked.
 */
#include "kit/HxWorkerThreads.h"

#include <new>
#include <system_error>
#include <utility>

HxWorkerThreads::~HxWorkerThreads()
{
  joinAll();
}

bool HxWorkerThreads::start(std::function<void()> work)
{
  try {
    // Room first, so that a thread once started is always held.
    m_threads.reserve(m_threads.size() + 1);
    m_threads.emplace_back([this, work = std::move(work)] {
      try {
        work();
      } catch (...) {
        const std::lock_guard<std::mutex> lock(m_lock);
        // An exception that left the thread's function would end the process; later ones are
        // dropped.
        if (!m_failure)
          m_failure = std::current_exception();
      }
    });
    return true;
  } catch (const std::system_error&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

std::vector<std::thread::native_handle_type> HxWorkerThreads::handles()
{
  std::vector<std::thread::native_handle_type> out;
  out.reserve(m_threads.size());
  for (std::thread& thread : m_threads)
    out.push_back(thread.native_handle());
  return out;
}

void HxWorkerThreads::joinAll()
{
  for (std::thread& thread : m_threads)
    if (thread.joinable())
      thread.join();
  m_threads.clear();
}

void HxWorkerThreads::join()
{
  joinAll();
  std::exception_ptr failure;
  {
    const std::lock_guard<std::mutex> lock(m_lock);
    // Taken out, so that a second join doesn't throw it again.
    failure = std::exchange(m_failure, nullptr);
  }
  if (failure)
    std::rethrow_exception(failure);
}

void HxWorkerThreads::runParts(std::size_t parts, const std::function<void(std::size_t)>& work)
{
  // Where the calling thread's parts fail, the threads are joined as the group goes.
  HxWorkerThreads helpers;
  std::size_t started = 1;
  while (started < parts && helpers.start([&work, part = started] { work(part); }))
    ++started;
  // With four parts and two threads started, `started` is 3: part 3 runs here, then part 0.
  for (std::size_t part = started; part < parts; ++part)
    work(part);
  if (parts > 0)
    work(0);
  helpers.join();
}
