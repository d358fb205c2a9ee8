#pragma once

#include "app/HxRevisionController.h"
#include "lumiste/HxSkFactory.h"

#include <vector>

// The active-database holder: the SDK's factory, the databases of the open files and
// which of them is active. Its base sets up the drawing-database kit and the modules
// loaded by name for as long as the program runs.
class Viewer : public HxRevisionController
{
public:
  Viewer();
  // Removes every database it still holds.
  ~Viewer() override;

  const HxSkFactoryId& factory() const { return m_factory; }

  // Takes a loaded database and makes it the active one.
  void setActiveDatabase(const HxSkDatabaseId& database);
  const HxSkDatabaseId& activeDatabase() const { return m_active; }
  // Forgets and removes a database (its file tab was closed).
  void closeDatabase(const HxSkDatabaseId& database);
  std::size_t databaseCount() const { return m_databases.size(); }

private:
  HxSkFactoryId m_factory;
  HxSkDatabaseId m_active;
  std::vector<HxSkDatabaseId> m_databases;
};
