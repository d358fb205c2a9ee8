/*
 * Lends out vectorizers for one view: the view itself as number 0 and clones of it for the rest,
 * counting those in use. The base view's part draws the optional border at the end of a pass,
 * measures the view's drawables and turns lineweights into pixel widths.
 */
#include "gs/HxGsBaseVectorizeViewMT.h"
#include "gs/HxGsBaseVectorizeDevice.h"

#include <algorithm>
#include <climits>
#include <cmath>

HxGsBaseVectorizer* HxGsBaseVectorizeViewMT::getVectorizer(int index)
{
  if (index < 0 || index >= numVectorizers())
    return nullptr;
  HxGsBaseVectorizer* pVectorizer = index == 0 ? this : cloneAt(index);
  // Counts successful requests only; releaseVectorizer takes one off again.
  if (pVectorizer)
    ++m_inUse;
  return pVectorizer;
}

HxGsBaseVectorizeViewMT* HxGsBaseVectorizeViewMT::cloneAt(int index)
{
  // Clone n sits at position n - 1, and missing ones before it are made too: index 3 on an empty
  // list creates three.
  while (int(m_clones.size()) < index) {
    HxGsViewImplPtr pView = newVectorizerView();
    // This check is what makes the static_cast below valid.
    if (!dynamic_cast<HxGsBaseVectorizeViewMT*>(pView.get()))
      return nullptr;
    m_clones.push_back(pView);
  }
  auto* pClone = static_cast<HxGsBaseVectorizeViewMT*>(m_clones[size_t(index - 1)].get());
  // Runs on every request, not just at creation, so a reused clone takes on the view's present
  // settings.
  HxGsClientViewInfo info = clientViewInfo();
  info.viewportFlags |= kDependentViewportFlag;
  pClone->init(device(), &info);
  pClone->copyViewOf(*this);
  pClone->m_regenType = m_regenType;
  pClone->m_vectorizerIndex = index;
  pClone->m_pParent = this;
  // Comes last, so an override finds the clone fully set up.
  initVectorizerClone(*pClone);
  return pClone;
}

void HxGsBaseVectorizeViewMT::initVectorizerClone(HxGsBaseVectorizeViewMT&) const
{}

void HxGsBaseVectorizeViewMT::releaseVectorizer(HxGsBaseVectorizer* pVectorizer)
{
  // Keeps the count from going below 0. The clone itself stays in the list for reuse.
  if (pVectorizer && m_inUse > 0)
    --m_inUse;
}

std::vector<HxGsBaseModel*> HxGsBaseVectorizeView::getModelList() const
{
  if (!gsModel())
    return {};
  return {gsModel()};
}

void HxGsBaseVectorizeView::endViewVectorization()
{
  // Skipped while measuring, so that the border does not enlarge the extents.
  if (isViewportBorderVisible() && !updateExtentsOnly())
    drawViewportFrame();
  HxGsBaseVectorizer::endViewVectorization();
}

void HxGsBaseVectorizeView::drawViewportFrame()
{
  HxGiGeometrySimplifier* pSink = output().destGeometry();
  if (!pSink)
    return;
  const HxGsDCRect rect = screenRect();
  const double minX = double(rect.m_min.x), minY = double(rect.m_min.y);
  const double maxX = double(rect.m_max.x), maxY = double(rect.m_max.y);
  // The first corner is repeated to close the outline.
  const HxGePoint3d frame[] = {
      {minX, minY, 0.0}, {maxX, minY, 0.0}, {maxX, maxY, 0.0}, {minX, maxY, 0.0}, {minX, minY, 0.0}};
  pSink->polylineOut(5, frame);
}

bool HxGsBaseVectorizeView::viewExtents(HxGeBoundBlock3d& extents) const
{
  // The pass leaves the view as it found it: same output transform, drawing again.
  auto& self = const_cast<HxGsBaseVectorizeView&>(*this);
  // A destructor does the restoring, so it also happens when a drawable throws.
  struct Restore
  {
    HxGsBaseVectorizeView& view;
    HxGeMatrix3d eyeToOutput;
    ~Restore()
    {
      view.setUpdateExtentsOnly(false);
      view.setEyeToOutputTransform(eyeToOutput);
    }
  } restore{self, eyeToOutputTransform()};
  // With identity here the box is measured in eye coordinates, not in those of the output.
  self.setEyeToOutputTransform(HxGeMatrix3d());
  self.setUpdateExtentsOnly(true);
  self.setDrawContext(device() ? device()->userGiContext() : nullptr);
  for (const HxGiDrawable* pDrawable : drawables())
    self.draw(pDrawable);
  const HxGeExtents3d box = HxGsBaseVectorizer::extents();
  // Without valid extents the caller's block stays unchanged.
  if (!box.isValidExtents())
    return false;
  extents.set(box.minPoint(), box.maxPoint());
  return true;
}

double HxGsBaseVectorizeView::lineweightToPixelsOverride(double lineweight, bool wholeUnits) const
{
  // No override means a factor of 1, and a negative factor counts as 0.
  const HxGiLineweightOverride* pOverride = currentLineweightOverride();
  // A factor that is no number leaves the widths as they are.
  const double scale = pOverride && !std::isnan(pOverride->m_scale) ? std::max(pOverride->m_scale, 0.0) : 1.0;
  const double width = lineweightToPixels(lineweight) * scale;
  // Written as a negation so that a width that is no number also gives 0.
  if (!(width > 0.0))
    return 0.0;
  // Rounds halves up: 2.5 gives 3, while 0.4 gives 0.
  return wholeUnits ? std::floor(width + 0.5) : width;
}

long HxGsBaseVectorizeView::lineweightToPixelsOverrideInt(double lineweight) const
{
  const double width = lineweightToPixelsOverride(lineweight, true);
  // Converting a double too large for long is undefined, hence the limit. Where long has 64 bits,
  // double(LONG_MAX) rounds up to 2^63, so the comparison must be strict.
  return width < double(LONG_MAX) ? long(width) : LONG_MAX;
}
