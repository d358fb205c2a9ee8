/*
 * Ties the views a caller hands in to the base device's numbered views and draws each by its
 * number. m_views runs parallel to those numbers, so a view's place in it must not shift. Drawing
 * a view makes a painter for that one call, which is handed the view's drawables in turn and looks
 * colour indices up in m_palette.
 */
#include "HxWinRasterDevice.h"

#include "HxWinRasterPainter.h"
#include "gi/HxCmEntityColor.h"
#include "kit/HxError.h"
#include "kit/HxRxObjectImpl.h"
#include "kit/HxRxVariantValue.h"

#include <algorithm>

HxWinRasterDevice::HxWinRasterDevice()
{
  setLogicalPalette(hxcmDoziPalette(0xFFFFFF), 256);
  properties().putAt(L"BitPerPixel", HxRxVariantValue(HxRxValue(std::uint32_t(32))).get());
}

HxGsViewPtr HxWinRasterDevice::createView()
{
  return HxGsViewPtr(HxRxObjectImpl<HxWinRasterView>::createObject().get());
}

void HxWinRasterDevice::addView(HxGsView* pView)
{
  auto* pRasterView = dynamic_cast<HxWinRasterView*>(pView);
  if (!pRasterView)
    throw HxError(kNotThatKindOfClass);
  const int view = addView(0.0, 0.0, 1.0, 1.0);
  m_views.resize(size_t(view) + 1);
  m_views[size_t(view)] = pRasterView;
}

bool HxWinRasterDevice::eraseView(HxGsView* pView)
{
  for (size_t i = 0; i < m_views.size(); ++i) {
    if (pView && m_views[i].get() == pView) {
      // The slot is emptied, not removed, so that the indices of later views stay the same.
      m_views[i] = nullptr;
      showView(int(i), false);
      return true;
    }
  }
  return false;
}

void HxWinRasterDevice::setLogicalPalette(const uint32_t* palette, int count)
{
  // A null palette or a count below one leaves the table empty; paletteColor then gives 0.
  m_palette.assign(palette, palette ? palette + std::max(0, count) : palette);
}

void HxWinRasterDevice::drawView(int view, const ViewArea& area, HxGiRasterImageRGB& image)
{
  // A negative index becomes a huge size_t and fails the first test.
  if (size_t(view) >= m_views.size() || !m_views[size_t(view)] || !m_views[size_t(view)]->looksDownZ())
    return;
  const HxWinRasterView& shown = *m_views[size_t(view)];
  HxWinRasterPainter painter(image, area, shown.target(), shown.fieldWidth(), shown.fieldHeight(), *this);
  for (const HxGiDrawable* pDrawable : shown.drawables())
    pDrawable->worldDraw(&painter);
}
