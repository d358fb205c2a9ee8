#pragma once

#include "lumiste/HxSkObjectIds.h"

#include <QComboBox>
#include <QStringList>

// A chooser of one of a database's lists (materials, linetypes, text styles, layers),
// filled the first time it drops down. Each kind's list is read once and shared by all
// boxes of that kind until reset().
class HxSkUIDynamicComboBox : public QComboBox
{
  Q_OBJECT

public:
  enum Type { None = 0, Materials = 1, Linetypes = 2, TextStyles = 3, Layers = 4 };

  HxSkUIDynamicComboBox(const HxSkDatabaseId& database, Type type, QWidget* parent = nullptr);

  Type type() const { return m_type; }
  // Forgets the shared lists (another database became active, or its tables changed).
  static void reset();
  // The entries of a kind for the database, read once and then shared.
  static const QStringList& entries(const HxSkDatabaseId& database, Type type);

  // Fills the list on the first drop-down.
  void showPopup() override;

private:
  HxSkDatabaseId m_database;
  Type m_type;
  bool m_filled = false;
};
