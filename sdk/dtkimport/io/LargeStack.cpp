#include "io/LargeStack.h"

#include <pthread.h>

#include <exception>

namespace dtkimport {
namespace {

// Whether the calling thread is one runWithStack started: work nested inside work (a part
// file read within its assembly's read) runs on the stack it is on.
thread_local bool t_onLargeStack = false;

struct Job
{
  const std::function<void()>* work = nullptr;
  std::exception_ptr thrown;
};

void* runJob(void* argument)
{
  Job& job = *static_cast<Job*>(argument);
  t_onLargeStack = true;
  try {
    (*job.work)();
  } catch (...) {
    job.thrown = std::current_exception();
  }
  return nullptr;
}

} // namespace

void runWithStack(std::size_t bytes, const std::function<void()>& work)
{
  if (t_onLargeStack) {
    work();
    return;
  }
  Job job;
  job.work = &work;
  pthread_attr_t attributes;
  bool started = false;
  pthread_t thread{};
  if (pthread_attr_init(&attributes) == 0) {
    started =
        pthread_attr_setstacksize(&attributes, bytes) == 0 && pthread_create(&thread, &attributes, runJob, &job) == 0;
    pthread_attr_destroy(&attributes);
  }
  if (!started) {
    work();
    return;
  }
  pthread_join(thread, nullptr);
  if (job.thrown)
    std::rethrow_exception(job.thrown);
}

} // namespace dtkimport
