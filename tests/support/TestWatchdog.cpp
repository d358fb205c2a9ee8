// A test process that is still running shortly before ctest would stop it has the stack of every
// thread written to stderr by gdb, and then ends: ctest's own timeout kills the process without a
// word about where it waited, and a hang that comes once in hundreds of runs cannot be seen again.
// ctest gives each test process its time in HFN_TEST_TIMEOUT (seconds); a run by hand has none and
// is never watched.

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

// gdb attaches and walks some fifty threads in a few seconds even on a loaded machine; the watch
// ends that much before ctest's time (a fifteenth of it, five seconds at least), so that a test
// loses little of the time it is given.
int watchedSeconds(int timeout)
{
  const int spare = std::max(5, timeout / 15);
  return timeout > 2 * spare ? timeout - spare : (timeout + 1) / 2;
}

// The watch over the test's process, from its start to its end: ctest gives the time to the
// process, which runs one test, and a hang in its set-up, its teardown or at exit counts as well.
// It is never deleted: its thread may still be waiting while the process exits.
class Watch
{
public:
  explicit Watch(int seconds)
      : m_seconds(seconds), m_deadline(std::chrono::steady_clock::now() + std::chrono::seconds(seconds))
  {
    std::thread([this] { watch(); }).detach();
  }

  void enter(const ::testing::TestInfo& test)
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_test = std::string(test.test_suite_name()) + "." + test.name();
  }

  void leave()
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_test = "after " + m_test;
  }

private:
  void watch()
  {
    std::this_thread::sleep_until(m_deadline);
    std::string test;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      test = m_test.empty() ? std::string("the test program") : m_test;
    }
    std::fprintf(stderr, "\n*** %s: still running after %d s; the stacks of its threads follow ***\n", test.c_str(),
                 m_seconds);
    std::fflush(stderr);
    dumpStacks();
    std::fprintf(stderr, "*** %s: stopped by the test watchdog ***\n", test.c_str());
    std::fflush(stderr);
    std::_Exit(124);
  }

  static void dumpStacks()
  {
    const std::string pid = std::to_string(getpid());
    // Where the kernel lets only a process's ancestors trace it, the child is let in as well.
    prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    const pid_t child = fork();
    if (child == 0) {
      dup2(STDERR_FILENO, STDOUT_FILENO);
      execlp("gdb", "gdb", "-p", pid.c_str(), "-batch", "-nx", "-ex", "set pagination off", "-ex",
             "thread apply all bt", static_cast<char*>(nullptr));
      // Only what is safe in the child of a process with threads: no stdio.
      const char message[] = "(gdb could not be started: no stacks)\n";
      [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
      _exit(127);
    }
    if (child > 0) {
      int status = 0;
      waitpid(child, &status, 0);
    }
  }

  const int m_seconds;
  const std::chrono::steady_clock::time_point m_deadline;
  std::mutex m_mutex;
  std::string m_test; // the test running or the last one, as the report names it
};

// gtest deletes its listeners at exit; the watch they report to stays.
class Listener : public ::testing::EmptyTestEventListener
{
public:
  explicit Listener(Watch* watch) : m_watch(watch) {}
  void OnTestStart(const ::testing::TestInfo& test) override { m_watch->enter(test); }
  void OnTestEnd(const ::testing::TestInfo&) override { m_watch->leave(); }

private:
  Watch* m_watch;
};

// Held here as well, so that the leak checker sees the watch is kept on purpose.
Watch* g_watch = nullptr;

const bool g_installed = [] {
  const char* timeout = std::getenv("HFN_TEST_TIMEOUT");
  const int seconds = timeout ? std::atoi(timeout) : 0;
  if (seconds <= 0)
    return false;
  g_watch = new Watch(watchedSeconds(seconds));
  ::testing::UnitTest::GetInstance()->listeners().Append(new Listener(g_watch));
  return true;
}();

} // namespace
