#pragma once

#include "lumiste/HxSkFilerFeedbackForChooseObject.h"

#include <chrono>
#include <cstdint>

class HxSkBaseImportParams;

namespace lumiste {

// For the life of one import, routes the choose requests it puts to the application through
// a stopwatch: the time the user takes to answer (a layout choice left open for a minute) is
// no part of the time the import took. The params get their own callback back at the end.
// Requests are timed on the thread that runs the import; one asked on another thread is
// still answered, untimed.
class AnswerWait
{
public:
  explicit AnswerWait(HxSkBaseImportParams* params);
  ~AnswerWait();
  AnswerWait(const AnswerWait&) = delete;
  AnswerWait& operator=(const AnswerWait&) = delete;

  // Milliseconds spent waiting for answers so far.
  std::int64_t waitedMs() const;

private:
  static void ask(HxSkFilerFeedbackForChooseObject& request);

  HxSkBaseImportParams* m_params = nullptr;
  HxSkFeedbackForChooseCallback m_ask = nullptr;
  std::chrono::steady_clock::duration m_waited{};
  AnswerWait* m_outer = nullptr;
};

} // namespace lumiste
