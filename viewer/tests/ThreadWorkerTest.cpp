/*
 * Runs tasks on a ThreadWorker and checks how each ending is reported: a result, an error with its
 * text, an unexpected error, or silence after a cancel. The tests wait for the thread and then
 * process events, so that queued signals reach the spies before they are counted. Tasks live on
 * the test's stack and must outlast the run. File loading and the error wording are checked
 * without a worker.
 */
#include "ViewerTestSupport.h"

#include "common/ErrorText.h"
#include "app/FileLoadTaskImpl.h"
#include "common/StringConversion.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkFactory.h"
#include "app/ThreadTask.h"
#include "app/ThreadWorker.h"
#include "ThreadStarts.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <unistd.h>
#include <QSemaphore>
#include <functional>
#include <stdexcept>

namespace {

// Lets a test choose what happens on the worker's thread: return, throw or block. Bodies may
// capture the test's locals by reference, so those must outlive run().
class LambdaTask : public ThreadTask
{
public:
  explicit LambdaTask(std::function<void()> body) : m_body(std::move(body)) {}
  Kind kind() const override { return Kind::FileLoad; }
  void run() override { m_body(); }

private:
  std::function<void()> m_body;
};

using ThreadWorkerTest = ViewerTest;

TEST_F(ThreadWorkerTest, SceneStreamLoadsGetTheWaysOfOpening)
{
  hxSkInitialize();
  HxSkDatabaseId written = hxSkGetFactory().createDatabase();
  // The process id keeps test processes that run side by side from sharing the file.
  const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("hfn_load_task_%1.lsf").arg(getpid()));
  written.openObject()->writeFile(toHxString(path));
  struct Way
  {
    bool multithreaded, partial;
  };
  // Neither flag, then each alone, so a mix-up of the two would show.
  for (const Way& w : {Way{false, false}, Way{true, false}, Way{false, true}}) {
    FileLoadTaskImpl task(hxSkGetFactory(), path, nullptr, true, w.multithreaded, w.partial);
    // Called directly, so the load is over when run() returns and the database can be taken at
    // once.
    task.run();
    HxSkDatabaseId loaded = task.takeDatabase();
    const auto db = loaded.openObject();
    EXPECT_EQ(db->isMultithreadedOpened(), w.multithreaded);
    EXPECT_EQ(db->isPartiallyOpened(), w.partial);
    hxSkGetFactory().removeDatabase(loaded);
  }
  QFile::remove(path);
  hxSkGetFactory().removeDatabase(written);
  hxSkUninitialize();
}

TEST_F(ThreadWorkerTest, ReportsEachOutcomeOnItsOwnSignal)
{
  struct Case
  {
    const char* name;
    std::function<void()> body;
    int results, errors, unexpected;
    const char* text;
  };
  // Exactly one count is 1 in each row. 42 is not a std::exception and carries no message, so it
  // belongs to the unexpected signal.
  const Case cases[] = {
      {"success", [] {}, 1, 0, 0, ""},
      {"error", [] { throw std::runtime_error("disk on fire"); }, 0, 1, 0, "disk on fire"},
      {"unknown", [] { throw 42; }, 0, 0, 1, ""},
  };
  ThreadWorker worker;
  EXPECT_EQ(ThreadWorker::instance(), &worker);
  for (const Case& c : cases) {
    // New spies for each case start at zero, though the worker is reused.
    QSignalSpy results(&worker, &ThreadWorker::resultSg);
    QSignalSpy errors(&worker, &ThreadWorker::errorSg);
    QSignalSpy unexpected(&worker, &ThreadWorker::unexpectedErrorSg);
    LambdaTask task(c.body);
    worker.setTask(&task);
    worker.start();
    ASSERT_TRUE(worker.wait(5000)) << c.name;
    QCoreApplication::processEvents();
    EXPECT_EQ(results.count(), c.results) << c.name;
    EXPECT_EQ(errors.count(), c.errors) << c.name;
    EXPECT_EQ(unexpected.count(), c.unexpected) << c.name;
    if (c.errors) {
      EXPECT_EQ(errors.at(0).at(0).toString(), c.text);
    }
  }
}

TEST_F(ThreadWorkerTest, CancelledTaskEmitsNothingAndNextTaskClearsTheMark)
{
  ThreadWorker worker;
  QSignalSpy results(&worker, &ThreadWorker::resultSg);
  QSignalSpy errors(&worker, &ThreadWorker::errorSg);
  // Two semaphores fix the order: the task reports that it runs, then stays blocked until the
  // cancel is in place.
  QSemaphore started, release;
  LambdaTask blocked([&] {
    started.release();
    release.acquire();
    // Thrown after the cancel, this would otherwise arrive as an error signal.
    throw std::runtime_error("late failure");
  });
  worker.setTask(&blocked);
  worker.start();
  // Without this wait the cancel could come before the task has begun.
  started.acquire();
  worker.cancel();
  release.release();
  ASSERT_TRUE(worker.wait(5000));
  QCoreApplication::processEvents();
  EXPECT_EQ(results.count() + errors.count(), 0);

  LambdaTask next([] {});
  worker.setTask(&next);
  // Checked before start(), which shows that setTask() itself clears the mark.
  EXPECT_FALSE(worker.isCancelled());
  worker.start();
  ASSERT_TRUE(worker.wait(5000));
  QCoreApplication::processEvents();
  // The spy has watched both runs, so the one result comes from the second task.
  EXPECT_EQ(results.count(), 1);
}

// A task whose thread the system cannot start does not run, and the worker says so as it
// says a task failed; the next start goes ahead.
TEST_F(ThreadWorkerTest, ATaskWithoutAThreadEndsWithItsError)
{
  ThreadWorker worker;
  QSignalSpy results(&worker, &ThreadWorker::resultSg);
  QSignalSpy errors(&worker, &ThreadWorker::errorSg);
  int runs = 0;
  LambdaTask task([&] { ++runs; });
  {
    // The refusal lasts for this block only, so the later startTask() gets its thread.
    const RefusedThreadStarts refusal(0);
    worker.startTask(&task);
  }
  ASSERT_TRUE(worker.wait(5000));
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(results.count(), 0);
  ASSERT_EQ(errors.count(), 1);
  EXPECT_EQ(errors.at(0).at(0).toString(), QString::fromLatin1(ThreadWorker::kCannotStartText));

  worker.startTask(&task);
  ASSERT_TRUE(worker.wait(5000));
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(results.count(), 1);
  // Still the one error of the refused start, as the spies count over both attempts.
  EXPECT_EQ(errors.count(), 1);
}

TEST_F(ThreadWorkerTest, MessagesFollowTheViewerConvention)
{
  // runCatching turns an exception into a value that message() words afterwards: a std::exception
  // keeps its text behind a prefix, anything else gets a fixed phrase.
  EXPECT_EQ(ErrorText::message(ErrorText::runCatching([] { throw std::runtime_error("bad"); })), "Error: bad");
  EXPECT_EQ(ErrorText::message(ErrorText::runCatching([] { throw 1; })), "Unexpected error");
  EXPECT_TRUE(ErrorText::runCatching([] {}).ok);
}

} // namespace
