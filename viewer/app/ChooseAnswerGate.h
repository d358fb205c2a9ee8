#pragma once

#include <QMutex>
#include <QWaitCondition>

// Hands the answer of a choose request from the main thread back to the worker that asked.
// The worker waits until the answer is given: a wake-up without an answer (spurious, or
// left over from an earlier request) does not end the wait, and an answer given before
// the wait began is not lost.
class ChooseAnswerGate
{
public:
  // Starts a new request: the answer of the previous one no longer counts.
  void ask();
  // Blocks until answer() has been called since the last ask().
  void waitForAnswer();
  void answer();

private:
  QMutex m_mutex;
  QWaitCondition m_answered;
  bool m_hasAnswer = false;
};
