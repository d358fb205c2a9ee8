// The collision options' controls, settings and SDK options.
#include "tools/HxSkUICollisionOptions.h"

#include "common/ViewerSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {
// Carries the collision choices between four controls, the viewer settings and the SDK's option
// object. loadValues and saveValues share the same four keys, and options() calls saveValues
// first, so asking for the options also persists them. Saving, checking and building the options
// parse the tolerance through toleranceOf, which keeps them in agreement about what is a number.
const QString kTypeKey = QStringLiteral("settings/collision_dlg/type");
const QString kLevelKey = QStringLiteral("settings/collision_dlg/level");
const QString kToleranceKey = QStringLiteral("settings/collision_dlg/tolerance");
const QString kDistanceKey = QStringLiteral("settings/collision_dlg/calcdist");

double toleranceOf(const QLineEdit* edit, bool* ok)
{
  // Empty or non-numeric text sets ok to false and yields 0.0, so the result alone cannot tell a
  // bad entry from a typed zero.
  return edit->text().toDouble(ok);
}
} // namespace

HxSkUICollisionOptions::~HxSkUICollisionOptions()
{
  // Deleting a child widget takes it out of its parent's child list, so the parent does not delete
  // it again.
  delete m_pType;
  delete m_pLevel;
  delete m_pTolerance;
  delete m_pCalculateDistance;
  m_pType = m_pLevel = nullptr;
  m_pTolerance = nullptr;
  m_pCalculateDistance = nullptr;
}

void HxSkUICollisionOptions::saveValues() const
{
  ViewerSettings settings;
  if (m_pType)
    settings.setValue(kTypeKey, m_pType->currentIndex());
  if (m_pLevel)
    settings.setValue(kLevelKey, m_pLevel->currentIndex());
  bool ok = false;
  if (m_pTolerance)
  {
    const double tolerance = toleranceOf(m_pTolerance, &ok);
    // A bad entry leaves the tolerance stored earlier in place.
    if (ok)
      settings.setValue(kToleranceKey, tolerance);
  }
  if (m_pCalculateDistance)
    settings.setValue(kDistanceKey, m_pCalculateDistance->isChecked());
}

void HxSkUICollisionOptions::loadValues()
{
  ViewerSettings settings;
  const int type = settings.value(kTypeKey, 0).toInt();
  const int level = settings.value(kLevelKey, 0).toInt();
  const double tolerance = settings.value(kToleranceKey, 0.0).toDouble();
  const bool distance = settings.value(kDistanceKey, false).toBool();
  if (m_pType)
    m_pType->setCurrentIndex(type);
  if (m_pLevel)
    m_pLevel->setCurrentIndex(level);
  if (m_pTolerance)
    m_pTolerance->setText(QStringLiteral("%1").arg(tolerance));
  if (m_pCalculateDistance)
    m_pCalculateDistance->setChecked(distance);
}

bool HxSkUICollisionOptions::isToleranceValid() const
{
  bool ok = true;
  if (m_pTolerance)
    toleranceOf(m_pTolerance, &ok);
  return ok;
}

HxSkCollisionOptions HxSkUICollisionOptions::options(bool* ok) const
{
  saveValues();
  HxSkCollisionOptions options;
  // Index 0 means intersection; any other index, including the -1 of an empty selection, becomes
  // clearance.
  if (m_pType)
    options.setType(m_pType->currentIndex() == 0 ? HxSkCollisionOptions::kIntersection
                                                 : HxSkCollisionOptions::kClearance);
  if (m_pLevel)
    options.setLevel(m_pLevel->currentIndex() == 0 ? HxSkSelectionOptions::kEntity : HxSkSelectionOptions::kGeometry);
  // Stays true without a tolerance edit, so a control not made is not reported as a bad entry.
  bool valid = true;
  if (m_pTolerance)
  {
    const double tolerance = toleranceOf(m_pTolerance, &valid);
    if (valid)
      options.setTolerance(tolerance);
  }
  if (m_pCalculateDistance)
    options.setCalculateDistance(m_pCalculateDistance->checkState() == Qt::Checked);
  if (ok)
    *ok = valid;
  return options;
}

bool HxSkUICollisionOptions::isIntersectionOnly() const
{
  if (!m_pType || !m_pTolerance)
    return true;
  if (m_pType->currentIndex() != 0)
    return false;
  // Text that does not parse counts as 0.0 here: with the first type selected, "0.5" gives true
  // while "0" and "abc" give false.
  return m_pTolerance->text().toDouble() > 0.0;
}

bool HxSkUICollisionOptions::isCalculateDistance() const
{
  return m_pCalculateDistance && m_pCalculateDistance->checkState() == Qt::Checked;
}
