#pragma once

#include "lumiste/HxSkFactory.h"
#include "revisions/HxRevision2LumisteController.h"

#include <vector>

// The active-database holder: the SDK's factory, the databases of the open files and
// which of them is active. Its bases set up the drawing-database kit and the modules
// loaded by name for as long as the program runs, and convert revisions into databases.
class Viewer : public HxRevision2LumisteController
{
public:
  Viewer();
  // Removes every database it still holds.
  ~Viewer() override;

  const HxSkFactoryId& factory() const override { return m_factory; }

  // Takes a loaded database and makes it the active one.
  void setActiveDatabase(const HxSkDatabaseId& database) override;
  const HxSkDatabaseId& activeDatabase() const { return m_active; }
  // Forgets and removes a database (its file tab was closed).
  void closeDatabase(const HxSkDatabaseId& database);
  std::size_t databaseCount() const { return m_databases.size(); }

  // Makes a database active and, for one made from a revision, its drawing the checked-out one.
  void changeDatabase(const HxSkDatabaseId& database);

private:
  HxSkFactoryId m_factory;
  HxSkDatabaseId m_active;
  std::vector<HxSkDatabaseId> m_databases;
};
