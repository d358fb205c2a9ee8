// The stopwatch around an import's choose requests.
#include "lumiste/detail/AnswerWait.h"

#include "lumiste/params/HxSkBaseImportParams.h"

#include <atomic>

namespace lumiste {
namespace {

// The innermost import running on this thread that routes its requests here.
thread_local AnswerWait* t_current = nullptr;
// The application's callback of the latest such import, for a request asked off its thread.
std::atomic<HxSkFeedbackForChooseCallback> s_latestAsk{nullptr};

} // namespace

AnswerWait::AnswerWait(HxSkBaseImportParams* params)
{
  if (!params || !params->getFeedbackForChooseCallback() || params->getFeedbackForChooseCallback() == &ask)
    return;
  m_params = params;
  m_ask = params->getFeedbackForChooseCallback();
  m_outer = t_current;
  t_current = this;
  s_latestAsk.store(m_ask);
  params->setFeedbackForChooseCallback(&ask);
}

AnswerWait::~AnswerWait()
{
  if (!m_params)
    return;
  m_params->setFeedbackForChooseCallback(m_ask);
  t_current = m_outer;
}

std::int64_t AnswerWait::waitedMs() const
{
  return std::chrono::duration_cast<std::chrono::milliseconds>(m_waited).count();
}

void AnswerWait::ask(HxSkFilerFeedbackForChooseObject& request)
{
  AnswerWait* wait = t_current;
  if (!wait) {
    if (const HxSkFeedbackForChooseCallback latest = s_latestAsk.load())
      latest(request);
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  struct Lap
  {
    AnswerWait& wait;
    std::chrono::steady_clock::time_point start;
    ~Lap() { wait.m_waited += std::chrono::steady_clock::now() - start; }
  } lap{*wait, start};
  wait->m_ask(request);
}

} // namespace lumiste
