#pragma once

#include "lumiste/HxSkCollisionOptions.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// The four controls of the collision panel's "General" group, their stored values and the
// options a collision run hands to the view. Each operation leaves out a control not made.
class HxSkUICollisionOptions
{
public:
  HxSkUICollisionOptions() = default;
  HxSkUICollisionOptions(const HxSkUICollisionOptions&) = delete;
  HxSkUICollisionOptions& operator=(const HxSkUICollisionOptions&) = delete;
  // Deletes the controls it holds.
  ~HxSkUICollisionOptions();

  // Stores the controls' values; a tolerance that is not a number is not stored.
  void saveValues() const;
  void loadValues();
  // Whether the tolerance edit holds a number (true without the edit).
  bool isToleranceValid() const;
  // Stores the values, then fills the SDK's options from them; a tolerance that is not a
  // number is refused: ok turns false and the options keep the default tolerance.
  HxSkCollisionOptions options(bool* ok = nullptr) const;
  bool isIntersectionOnly() const;
  bool isCalculateDistance() const;

  QComboBox* m_pType = nullptr;
  QComboBox* m_pLevel = nullptr;
  QLineEdit* m_pTolerance = nullptr;
  QCheckBox* m_pCalculateDistance = nullptr;
};
