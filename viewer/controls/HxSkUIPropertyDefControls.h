#pragma once

#include "controls/HxSkUINonCOMPropertyControl.h"
#include "ge/HxGePoint3d.h"
#include "lumiste/HxSkLineWeightDef.h"
#include "lumiste/HxSkObjectIds.h"
#include "lumiste/HxSkTransparencyDef.h"

#include <vector>

class QPushButton;

// A lineweight as a decimal integer ("Lineweight", "HxSkLineWeightDef").
class HxSkUIPropertyLineWeightControl : public HxSkUINonCOMPropertyControl
{
  Q_OBJECT
public:
  // The entity's own lineweight, edited: a typed whole number from 0 to 255 becomes it.
  HxSkUIPropertyLineWeightControl(const HxSkEntityId& entity, HxSkUINonCOMPropertyControl* parent);
  // A lineweight read-only.
  HxSkUIPropertyLineWeightControl(const HxSkLineWeightDef& lineweight, HxSkUINonCOMPropertyControl* parent);
};

// A transparency in general format, read-only.
class HxSkUINonCOMPropertyHxCmTransparencyControl : public HxSkUINonCOMPropertyControl
{
  Q_OBJECT
public:
  HxSkUINonCOMPropertyHxCmTransparencyControl(const HxSkEntityId& entity, const HxSkTransparencyDef& transparency,
                                              const HxString& name, const QString& typeText,
                                              HxSkUINonCOMPropertyControl* parent);
};

// An array of points ("HxGePoint3dArray"): its count, and a button that lists the points in
// a table on demand.
class HxSkUIPointsArrayControl : public HxSkUINonCOMPropertyControl
{
  Q_OBJECT
public:
  HxSkUIPointsArrayControl(const std::vector<HxGePoint3d>& points, const HxString& name,
                           HxSkUINonCOMPropertyControl* parent);

  const std::vector<HxGePoint3d>& points() const { return m_points; }
  // The modal point table: one row per point with its X, Y and Z.
  void showPoints();

private:
  std::vector<HxGePoint3d> m_points;
};
