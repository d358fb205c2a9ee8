#include "app/ThreadWorker.h"

#include "common/ErrorText.h"
#include "app/ThreadTask.h"

ThreadWorker* ThreadWorker::s_instance = nullptr;

ThreadWorker::ThreadWorker(QObject* parent) : QThread(parent)
{
  s_instance = this;
}

ThreadWorker::~ThreadWorker()
{
  wait();
  if (s_instance == this)
    s_instance = nullptr;
}

ThreadWorker* ThreadWorker::instance()
{
  return s_instance;
}

void ThreadWorker::setTask(ThreadTask* task)
{
  m_task = task;
  m_cancelled = false;
}

const char* const ThreadWorker::kCannotStartText =
    "The system could not start a thread for the work: too many threads are running, or too little memory is left";

void ThreadWorker::startTask(ThreadTask* task)
{
  setTask(task);
  start();
  // QThread only warns where the system refuses the thread: it is neither running nor
  // finished, and no signal would ever come.
  if (!isRunning() && !isFinished())
    emit errorSg(QString::fromLatin1(kCannotStartText));
}

void ThreadWorker::run()
{
  if (!m_task)
    return;
  // Nothing may escape the thread: every failure becomes a signal.
  ErrorText::Outcome outcome = ErrorText::runCatching([this] { m_task->run(); });
  if (m_cancelled)
    return;
  if (outcome.ok)
    emit resultSg();
  else if (outcome.unexpected)
    emit unexpectedErrorSg();
  else
    emit errorSg(outcome.text);
}
