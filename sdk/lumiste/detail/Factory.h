#pragma once

#include "lumiste/detail/DatabaseData.h"

#include <memory>
#include <mutex>
#include <vector>

namespace lumiste {

// The SDK's single factory: the databases it made, guarded for use from the worker thread
// that loads files while the main thread works with other databases.
class Factory
{
public:
  // The factory while the SDK is initialised; callers hold it for the length of a call, so
  // an uninitialise on another thread never pulls it from under them.
  static std::shared_ptr<Factory> instance();
  static void initialize();
  static void uninitialize();

  std::shared_ptr<DatabaseData> add(std::shared_ptr<DatabaseData> db);
  void remove(const std::shared_ptr<DatabaseData>& db);
  std::vector<std::shared_ptr<DatabaseData>> databases() const;

private:
  mutable std::mutex m_mutex;
  std::vector<std::shared_ptr<DatabaseData>> m_databases;
};

} // namespace lumiste
