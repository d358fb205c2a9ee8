#pragma once

#include "gs/HxGsBaseVectorizer.h"
#include "gs/HxGsViewImpl.h"

#include <vector>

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

// A view that is its own first vectorizer and may hand out more: each further one is a
// clone of the view (made once by `newVectorizerView`, kept by the view) that is given the
// view's camera, viewport and settings every time it is handed out, its client information
// marked dependent (viewport flag 0x08). The view counts what it handed out until each is
// given back.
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
  // The viewport flag a clone's client information carries.
  static constexpr uint32_t kDependentViewportFlag = 0x08;

  int numVectorizers() const override { return 1; }
  HxGsBaseVectorizer* getVectorizer(int index) override;
  void releaseVectorizer(HxGsBaseVectorizer* pVectorizer) override;
  int numVectorizersInUse() const { return m_inUse; }
  // 0 for the view itself, k for its k-th clone.
  int vectorizerIndex() const { return m_vectorizerIndex; }
  bool isVectorizerClone() const { return m_vectorizerIndex != 0; }
  // The view whose clone this vectorizer is; the view itself for the view.
  const HxGsBaseVectorizeViewMT& vectorizerParent() const { return m_pParent ? *m_pParent : *this; }
  // The clones made so far; their number only grows.
  int numVectorizerClones() const { return int(m_clones.size()); }

  void setRegenType(RegenType type) { m_regenType = type; }
  RegenType getRegenType() const { return m_regenType; }

protected:
  // A new, empty view of the same kind on the same device, to become a clone; none here,
  // so that a view of a kind that cannot clone itself keeps one vectorizer.
  virtual HxGsViewImplPtr newVectorizerView() { return HxGsViewImplPtr(); }
  // Gives a clone, each time it is handed out, what it needs of this view beyond the camera,
  // viewport and settings of every view.
  virtual void initVectorizerClone(HxGsBaseVectorizeViewMT& clone) const;

private:
  // The clone of that index, made on first use; null when the view cannot clone itself.
  HxGsBaseVectorizeViewMT* cloneAt(int index);

  int m_inUse = 0;
  RegenType m_regenType = kForDisplay;
  int m_vectorizerIndex = 0;
  const HxGsBaseVectorizeViewMT* m_pParent = nullptr;
  std::vector<HxGsViewImplPtr> m_clones;
};
