/*
 * Keeps one shared factory alive while initialise calls outnumber uninitialise calls. One mutex
 * guards the count and the pointer, another the factory's list of databases; instance() and
 * databases() return copies, so callers work on them with no lock held.
 */
#include "lumiste/detail/Factory.h"

#include <algorithm>

namespace lumiste {
namespace {

std::mutex g_initMutex;
int g_initCount = 0;
std::shared_ptr<Factory> g_factory;

} // namespace

std::shared_ptr<Factory> Factory::instance()
{
  std::lock_guard<std::mutex> lock(g_initMutex);
  return g_factory;
}

void Factory::initialize()
{
  std::lock_guard<std::mutex> lock(g_initMutex);
  if (g_initCount++ == 0)
    g_factory = std::make_shared<Factory>();
}

void Factory::uninitialize()
{
  std::lock_guard<std::mutex> lock(g_initMutex);
  // The test for above 0 keeps a surplus call from making the count negative, which would stop the
  // next initialize() from making a factory.
  if (g_initCount > 0 && --g_initCount == 0)
    g_factory.reset(); // ids into its databases turn stale
}

std::shared_ptr<DatabaseData> Factory::add(std::shared_ptr<DatabaseData> db)
{
  std::lock_guard<std::mutex> lock(m_mutex);
  m_databases.push_back(db);
  return db;
}

void Factory::remove(const std::shared_ptr<DatabaseData>& db)
{
  std::lock_guard<std::mutex> lock(m_mutex);
  m_databases.erase(std::remove(m_databases.begin(), m_databases.end(), db), m_databases.end());
}

std::vector<std::shared_ptr<DatabaseData>> Factory::databases() const
{
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_databases;
}

} // namespace lumiste
