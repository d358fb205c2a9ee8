/*
 * Holds the default behaviour of drawables and the registration of their run-time class. One
 * file-level pointer is the shared state: rxInit fills it, rxUninit clears it, and desc and isA
 * only read it, so both answer null outside that span.
 */
#include "gi/HxGiDrawable.h"

#include "kit/HxError.h"
#include "kit/HxRxClass.h"
#include "kit/HxString.h"

namespace {
HxRxClass* g_pDrawableDesc = nullptr;
}

HxGiWorldDraw::~HxGiWorldDraw() = default;

void HxGiWorldDraw::draw(const HxGiDrawable* pDrawable)
{
  if (pDrawable)
    pDrawable->worldDraw(this);
}

HxGiDrawable::~HxGiDrawable() = default;

HxResult HxGiDrawable::getGeomExtents(HxGeExtents3d& /*extents*/) const
{
  // The extents are not touched, so a caller must look at the result before reading them.
  return kNotImplementedYet;
}

HxRxClass* HxGiDrawable::desc()
{
  return g_pDrawableDesc;
}

HxRxClass* HxGiDrawable::isA() const
{
  return g_pDrawableDesc;
}

void HxGiDrawable::rxInit()
{
  if (g_pDrawableDesc)
    throw HxError(HxString(L"Class HxGiDrawable is already registered"));
  // Drawables are not kit objects themselves: the class creates none.
  g_pDrawableDesc = newHxRxClass(L"HxGiDrawable", HxRxObject::desc(), nullptr, 0, 0, 0, HxString::kEmpty,
                                 HxString::kEmpty, nullptr, 0, nullptr, nullptr);
}

void HxGiDrawable::rxUninit()
{
  if (!g_pDrawableDesc)
    throw HxError(kNotInitializedYet);
  deleteHxRxClass(g_pDrawableDesc);
  // Clearing the pointer makes desc answer null again and lets a later rxInit pass its check.
  g_pDrawableDesc = nullptr;
}
