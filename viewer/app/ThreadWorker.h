#pragma once

#include <QString>
#include <QThread>
#include <atomic>

class ThreadTask;

// The program's single background thread. It runs one task at a time and reports back
// with queued signals; a cancelled task ends without a result and without an error.
class ThreadWorker : public QThread
{
  Q_OBJECT

public:
  explicit ThreadWorker(QObject* parent = nullptr);
  ~ThreadWorker() override;

  // The worker of the running program (the main window creates it once).
  static ThreadWorker* instance();

  // Hands over the next task (not owned) and clears the cancel mark.
  void setTask(ThreadTask* task);
  // Hands over the task and starts the thread on it. Where the system cannot start the thread,
  // the task does not run and errorSg says so, as for a task that failed.
  void startTask(ThreadTask* task);
  static const char* const kCannotStartText;
  ThreadTask* task() const { return m_task; }

  void cancel() { m_cancelled = true; }
  bool isCancelled() const { return m_cancelled; }

signals:
  void resultSg();
  void errorSg(const QString& text);
  void unexpectedErrorSg();

protected:
  void run() override;

private:
  static ThreadWorker* s_instance;
  ThreadTask* m_task = nullptr;
  std::atomic<bool> m_cancelled{false};
};
