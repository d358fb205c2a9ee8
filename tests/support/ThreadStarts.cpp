// The system's pthread_create behind one that refuses starts while the tests ask it to.
#include "ThreadStarts.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>

namespace {

std::atomic<int> g_allowed{-1}; // below zero: every start goes ahead
std::atomic<int> g_refused{0};

} // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*run)(void*), void* arg)
{
  using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static const Create system = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
  for (int allowed = g_allowed.load(); allowed >= 0;)
    if (allowed == 0) {
      ++g_refused;
      return EAGAIN;
    } else if (g_allowed.compare_exchange_weak(allowed, allowed - 1))
      break;
  return system(thread, attr, run, arg);
}

RefusedThreadStarts::RefusedThreadStarts(int allowed)
{
  g_refused = 0;
  g_allowed = allowed;
}

RefusedThreadStarts::~RefusedThreadStarts()
{
  g_allowed = -1;
}

int RefusedThreadStarts::refused() const
{
  return g_refused.load();
}
