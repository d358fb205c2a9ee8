#include "gs/HxGsBaseVectorizeViewMT.h"
#include "gs/HxGsBaseVectorizeDevice.h"

HxGsBaseVectorizer* HxGsBaseVectorizeViewMT::getVectorizer(int index)
{
  if (index < 0 || index >= numVectorizers())
    return nullptr;
  HxGsBaseVectorizer* pVectorizer = index == 0 ? this : cloneVectorizer(index);
  if (pVectorizer)
    ++m_inUse;
  return pVectorizer;
}

void HxGsBaseVectorizeViewMT::releaseVectorizer(HxGsBaseVectorizer* pVectorizer)
{
  if (pVectorizer && m_inUse > 0)
    --m_inUse;
}

bool HxGsBaseVectorizeView::viewExtents(HxGeBoundBlock3d& extents) const
{
  // The pass leaves the view as it found it: same output transform, drawing again.
  auto& self = const_cast<HxGsBaseVectorizeView&>(*this);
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
  self.setEyeToOutputTransform(HxGeMatrix3d());
  self.setUpdateExtentsOnly(true);
  self.setDrawContext(device() ? device()->userGiContext() : nullptr);
  for (const HxGiDrawable* pDrawable : drawables())
    self.draw(pDrawable);
  const HxGeExtents3d box = HxGsBaseVectorizer::extents();
  if (!box.isValidExtents())
    return false;
  extents.set(box.minPoint(), box.maxPoint());
  return true;
}
