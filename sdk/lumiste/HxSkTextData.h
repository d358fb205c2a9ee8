#pragma once

#include "lumiste/HxSkGeometryData.h"

#include "ge/HxGeVector3d.h"
#include "kit/HxString.h"

// A line of text placed at its position, or fitted to its alignment point as its alignment
// mode says.
class HxSkTextData : public HxSkGeometryData
{
public:
  enum AlignmentMode
  {
    kLeft = 0,
    kCenter,
    kRight,
    kAligned,
    kMiddle,
    kFit,
    kTopLeft,
    kTopCenter,
    kTopRight,
    kMiddleLeft,
    kMiddleCenter,
    kMiddleRight,
    kBottomLeft,
    kBottomCenter,
    kBottomRight
  };
  // How an underline, overline or strike-through is drawn.
  enum DecorationMode
  {
    kInherit = 0,
    kOn = 1,
    kOff = 2
  };

  using HxSkGeometryData::HxSkGeometryData;

  HxString getString() const;
  void setString(const HxString& string);
  HxGePoint3d getPosition() const;
  void setPosition(const HxGePoint3d& position);
  HxGePoint3d getAlignmentPoint() const;
  void setAlignmentPoint(const HxGePoint3d& point);
  HxGeVector3d getNormal() const;
  // A zero normal raises HxSkError(eHxSkInvalidInput).
  void setNormal(const HxGeVector3d& normal);
  AlignmentMode getAlignmentMode() const;
  // Modes outside the list raise HxSkError(eHxSkInvalidInput), as do the numbers below when
  // not finite, and a size or width factor that is not positive.
  void setAlignmentMode(int mode);
  double getRotation() const;
  void setRotation(double radians);
  double getTextSize() const;
  void setTextSize(double size);
  double getWidthFactor() const;
  void setWidthFactor(double factor);
  bool getNonRotatable() const;
  void setNonRotatable(bool nonRotatable);
  DecorationMode getUnderlined() const;
  void setUnderlined(int mode);
  DecorationMode getOverlined() const;
  void setOverlined(int mode);
  DecorationMode getStriked() const;
  void setStriked(int mode);
  // The text's style; a null id when it names none.
  HxSkTextStyleId getTextStyle() const;
  // A null id clears the style; another database's style raises an error.
  void setTextStyle(const HxSkTextStyleId& style);
};
