#pragma once

#include "ge/HxGePoint2d.h"
#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector2d.h"
#include "ge/HxGeVector3d.h"
#include "lumiste/HxSkDCRect.h"

#include <QPushButton>
#include <QStringList>

#include <array>
#include <limits>

class QLineEdit;

// The apply button of a properties row: it remembers the line edits of its row so that the
// edit slot wired to clicked() can read the typed values back.
//
// Before an edit slot reads a value it calls acceptNumbers(): a field whose text is not a
// number is refused there, shows why in its tool tip and gets back the text it held when the
// row was made or last accepted, so that nothing is written as 0.
class HxSkQPushButton : public QPushButton
{
  Q_OBJECT

public:
  HxSkQPushButton(const QString& text, QLineEdit* first, QLineEdit* second = nullptr, QLineEdit* third = nullptr,
                  QLineEdit* fourth = nullptr, QWidget* parent = nullptr);

  // Checks every bound field; true when all read as numbers (integers when asked) within the
  // range. Refused fields are restored as said above and keep the error in their tool tip
  // until the next accepted value.
  bool acceptNumbers(bool integers = false, double minimum = -std::numeric_limits<double>::infinity(),
                     double maximum = std::numeric_limits<double>::infinity());

  // The fields read as numbers: 0 for a missing field or a text that is not a number.
  double getX() const { return numberAt(0); }
  double getY() const { return numberAt(1); }
  double getZ() const { return numberAt(2); }
  double getW() const { return numberAt(3); }
  double getValue() const { return getX(); }
  HxGePoint3d getPoint() const { return {getX(), getY(), getZ()}; }
  HxGeVector3d getVector() const { return {getX(), getY(), getZ()}; }
  HxGePoint2d getPoint2d() const { return {getX(), getY()}; }
  HxGeVector2d getVector2d() const { return {getX(), getY()}; }
  QString getText() const;
  long long getInt() const { return integerAt(0); }
  // Minimum X, maximum X, minimum Y and maximum Y from the four fields.
  HxSkDCRect getDcRect() const;

  bool getLockStatus() const { return m_locked; }
  // Inverts the lock status; the first field is read-only exactly while locked.
  void setLockStatus();

private:
  double numberAt(int field) const;
  long long integerAt(int field) const;

  std::array<QLineEdit*, 4> m_fields;
  std::array<QString, 4> m_accepted;
  bool m_locked = true;
};
