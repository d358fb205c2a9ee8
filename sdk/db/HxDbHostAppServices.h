#pragma once

#include "db/HxDbBaseHostAppServices.h"

#include <atomic>

// Host-application services of a drawing-database application: the base services plus the
// multithreading modes the application allows (a set of MtMode bits, none at first).
class HXDB_EXPORT HxDbHostAppServices : public HxDbBaseHostAppServices
{
public:
  HxDbHostAppServices();
  ~HxDbHostAppServices() override;

  int getMtMode() const { return m_mtMode.load(); }
  void setMtMode(int mode) { m_mtMode.store(mode); }

  // Threads for a mode the application allows; 1 for a mode it does not.
  std::uint16_t numThreads(int mtMode) const override;

private:
  std::atomic<int> m_mtMode{0};
};
