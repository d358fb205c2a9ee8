/*
 * One mutex guards the flag both threads share; wait() releases it while blocking, so answer() can
 * set the flag.
 */
#include "app/ChooseAnswerGate.h"

#include <QMutexLocker>

void ChooseAnswerGate::ask()
{
  QMutexLocker lock(&m_mutex);
  m_hasAnswer = false;
}

void ChooseAnswerGate::waitForAnswer()
{
  QMutexLocker lock(&m_mutex);
  while (!m_hasAnswer)
    m_answered.wait(&m_mutex);
}

void ChooseAnswerGate::answer()
{
  QMutexLocker lock(&m_mutex);
  m_hasAnswer = true;
  m_answered.wakeAll();
}
