#include "app/Viewer.h"

#include "common/ErrorText.h"

#include <algorithm>

Viewer::Viewer() : m_factory(hxSkGetFactory())
{}

Viewer::~Viewer()
{
  // A destructor may not throw; a database the SDK already dropped needs no removal.
  for (HxSkDatabaseId& database : m_databases)
    ErrorText::runCatching([&] { m_factory.removeDatabase(database); });
}

void Viewer::setActiveDatabase(const HxSkDatabaseId& database)
{
  if (std::find(m_databases.begin(), m_databases.end(), database) == m_databases.end())
    m_databases.push_back(database);
  m_active = database;
}

void Viewer::closeDatabase(const HxSkDatabaseId& database)
{
  const auto it = std::find(m_databases.begin(), m_databases.end(), database);
  if (it == m_databases.end())
    return;
  HxSkDatabaseId removed = *it;
  m_databases.erase(it);
  // A drawing whose database goes is converted anew when it is shown again.
  forgetRevisionDatabase(removed);
  m_factory.removeDatabase(removed);
  if (m_active == database)
    m_active = m_databases.empty() ? HxSkDatabaseId() : m_databases.back();
}

void Viewer::changeDatabase(const HxSkDatabaseId& database)
{
  setActiveDatabase(database);
  const auto it = m_revisionDatabases.find(database);
  if (it != m_revisionDatabases.end())
    m_pDb = it->second;
}
