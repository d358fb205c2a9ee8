#pragma once

#include "lumiste/HxSkColorDef.h"
#include "lumiste/HxSkObject.h"

namespace lumiste { struct BackgroundRecord; }

// A background that views draw behind the scene: a solid colour, a gradient or an image.
class HxSkGsViewBackground : public HxSkObject
{
public:
  enum BackgroundType { kSolid = 0, kGradient = 1, kImage = 2 };

  HxSkGsViewBackground(std::shared_ptr<lumiste::DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode);

  HxString getName() const;
  // A name that is empty or taken raises HxSkError(eHxSkDuplicateName).
  void setName(const HxString& name);
  BackgroundType getType() const;

protected:
  lumiste::BackgroundRecord& record() const;
};

class HxSkSolidBackground : public HxSkGsViewBackground
{
public:
  using HxSkGsViewBackground::HxSkGsViewBackground;

  HxSkColorDef getColor() const;
  void setColor(const HxSkColorDef& color);
};

// A gradient from the top colour through the middle one, at the horizon, to the bottom
// colour; the height is the share of the view the middle band takes.
class HxSkGradientBackground : public HxSkGsViewBackground
{
public:
  using HxSkGsViewBackground::HxSkGsViewBackground;

  HxSkColorDef getColorTop() const;
  void setColorTop(const HxSkColorDef& color);
  HxSkColorDef getColorMiddle() const;
  void setColorMiddle(const HxSkColorDef& color);
  HxSkColorDef getColorBottom() const;
  void setColorBottom(const HxSkColorDef& color);
  double getHeight() const;
  void setHeight(double height);
  double getHorizon() const;
  void setHorizon(double horizon);
  double getRotation() const;
  void setRotation(double rotation);
};

class HxSkImageBackground : public HxSkGsViewBackground
{
public:
  using HxSkGsViewBackground::HxSkGsViewBackground;

  HxString getSourceFileName() const;
  bool getFitToScreen() const;
  void setFitToScreen(bool fit);
  bool getMaintainAspectRatio() const;
  void setMaintainAspectRatio(bool maintain);
  bool getUseTiling() const;
  void setUseTiling(bool tiling);
  double getXOffset() const;
  void setXOffset(double offset);
  double getYOffset() const;
  void setYOffset(double offset);
  double getXScale() const;
  void setXScale(double scale);
  double getYScale() const;
  void setYScale(double scale);
};
