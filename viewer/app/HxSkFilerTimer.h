/*
 * Keeps one running clock and five stored step times that do not depend on each other. Importers
 * write the figures through the setters of the base interface, while the owner of the load calls
 * start() and reads elapsed(); nothing here copies the clock into a stored figure.
 */
#pragma once

#include "lumiste/HxSkFilerTimeProfiling.h"

#include <QElapsedTimer>

// The load stopwatch: importers report the times of their steps through it, and it
// measures the whole load itself.
class HxSkFilerTimer : public HxSkFilerTimeProfiling
{
public:
  // Calling it again restarts the clock from zero but leaves the five stored times as they were.
  void start() { m_clock.start(); }
  // Milliseconds since start().
  std::int64_t elapsed() const { return m_clock.isValid() ? m_clock.elapsed() : 0; }

  std::int64_t getLoadingTime() const override { return m_loading; }
  std::int64_t getImportTime() const override { return m_import; }
  std::int64_t getTessellationTime() const override { return m_tessellation; }
  std::int64_t getPXMCreationTime() const override { return m_pxmCreation; }
  std::int64_t getComposingEntitiesTime() const override { return m_composing; }
  void setLoadingTime(std::int64_t ms) override { m_loading = ms; }
  void setImportTime(std::int64_t ms) override { m_import = ms; }
  void setTessellationTime(std::int64_t ms) override { m_tessellation = ms; }
  void setPXMCreationTime(std::int64_t ms) override { m_pxmCreation = ms; }
  void setComposingEntitiesTime(std::int64_t ms) override { m_composing = ms; }

private:
  QElapsedTimer m_clock;
  // Milliseconds; a step that was never reported reads as 0.
  std::int64_t m_loading = 0;
  std::int64_t m_import = 0;
  std::int64_t m_tessellation = 0;
  std::int64_t m_pxmCreation = 0;
  std::int64_t m_composing = 0;
};
