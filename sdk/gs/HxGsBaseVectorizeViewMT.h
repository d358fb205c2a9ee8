#pragma once

#include "gs/HxGsBaseVectorizer.h"
#include "gs/HxGsViewImpl.h"

// A view that is also its one vectorizer.
class HxGsBaseVectorizeView : public HxGsViewImpl, public HxGsBaseVectorizer
{
public:
  int numVectorizers() const override { return 1; }
  HxGsBaseVectorizer* getVectorizer(int index) override { return index == 0 ? this : nullptr; }
  // The model of the view's own vectorizer, when it has one.
  std::vector<HxGsBaseModel*> getModelList() const override;
  // Draws the viewport frame while the border is visible, then ends the vectorization.
  void endViewVectorization() override;
  // The view's part of the device as a closed polyline handed to the output's destination,
  // in output coordinates (device units when the output is the device).
  void drawViewportFrame();
  // The view's own deviation.
  double deviation(HxGiDeviationType type, const HxGePoint3d& at) const override
  {
    return getDeviation(type, at, true);
  }
  // Where the drawable in hand lies in the camera's frame: its placement in the world, then
  // the view's viewing matrix.
  HxGeMatrix3d getModelToEyeTransform() const { return viewingMatrix() * modelToWorldTransform(); }
  // Runs the drawables through the vectorizer in an extents-only pass, in world coordinates.
  bool viewExtents(HxGeBoundBlock3d& extents) const override;

  // A lineweight's device width under the lineweight override in force: the view's width of
  // it times the override's scale (the view's width without an override), whole device units
  // when asked, never negative.
  double lineweightToPixelsOverride(double lineweight, bool wholeUnits) const;
  // The same in whole device units, halves rounded up.
  long lineweightToPixelsOverrideInt(double lineweight) const;
};

// A view that is its own first vectorizer and may hand out more: further ones are clones
// made by `cloneVectorizer`; the view counts what it handed out until each is given back.
class HxGsBaseVectorizeViewMT : public HxGsBaseVectorizeView
{
public:
  // How a view regenerates its drawables; 2 vectorizes them afresh for the output.
  enum RegenType
  {
    kNoRegen = 0,
    kForDisplay = 1,
    kForOutput = 2,
    kForExtents = 3
  };

  int numVectorizers() const override { return 1; }
  HxGsBaseVectorizer* getVectorizer(int index) override;
  void releaseVectorizer(HxGsBaseVectorizer* pVectorizer) override;
  int numVectorizersInUse() const { return m_inUse; }

  void setRegenType(RegenType type) { m_regenType = type; }
  RegenType getRegenType() const { return m_regenType; }

protected:
  // A vectorizer of its own for index > 0; none here.
  virtual HxGsBaseVectorizer* cloneVectorizer(int) { return nullptr; }

private:
  int m_inUse = 0;
  RegenType m_regenType = kForDisplay;
};
