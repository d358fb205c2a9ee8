/*
 * Keeps a list of views and paints them into one picture in memory. A view is addressed by the
 * index it got when it was added, and the per-view calls look it up through one checked accessor.
 * An update fills the picture with the background, works out which pixels a visible view covers,
 * and hands that area to the subclass's drawing method. The finished picture replaces the stored
 * one at the end.
 */
#include "gs/HxGsDevice.h"

#include "kit/HxError.h"
#include "kit/HxRxVariantValue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

HxGsDevice::~HxGsDevice() = default;

int HxGsDevice::addView(double minX, double minY, double maxX, double maxY)
{
  // A new view starts visible and without a layout, so it covers its share of the whole output
  // until setViewport is called.
  View view;
  view.viewport[0] = minX, view.viewport[1] = minY, view.viewport[2] = maxX, view.viewport[3] = maxY;
  m_views.push_back(view);
  return numViews() - 1;
}

const HxGsDevice::View& HxGsDevice::viewRecord(int view) const
{
  // Checked before the cast to size_t, which would turn -1 into a huge index.
  if (view < 0 || view >= numViews())
    throw HxError_InvalidIndex();
  return m_views[std::size_t(view)];
}

void HxGsDevice::setViewport(int view, const HxGsDCRect& rect)
{
  // The cast is sound because this method is not const, so the record belongs to a modifiable
  // device.
  View& record = const_cast<View&>(viewRecord(view));
  record.layout = rect;
  record.hasLayout = true;
}

bool HxGsDevice::isViewVisible(int view) const
{
  return viewRecord(view).visible;
}

void HxGsDevice::showView(int view, bool visible)
{
  const_cast<View&>(viewRecord(view)).visible = visible;
}

void HxGsDevice::setLineweightToDcScale(int view, double scale)
{
  // NaN, infinity, zero and negative scales are stored as 0, the value for thinnest lines.
  const_cast<View&>(viewRecord(view)).lineweightToDcScale = std::isfinite(scale) && scale > 0.0 ? scale : 0.0;
}

double HxGsDevice::lineweightToDcScale(int view) const
{
  return viewRecord(view).lineweightToDcScale;
}

// With output (0,600)-(800,0), no layout and viewport 0, 0, 0.5, 0.5, the view covers columns 0 to
// 400 and rows 300 to 600, the lower left quarter.
HxGsDevice::ViewArea HxGsDevice::viewArea(int view) const
{
  const View& record = viewRecord(view);
  const HxGsDCRect& out = m_outputRect;
  const HxGsDCRect& layout = record.hasLayout ? record.layout : out;
  // The output's corners in picture pixels: columns from the left, rows from the top.
  const double outLeft = double(std::min(out.m_min.x, out.m_max.x));
  const double outTop = double(std::min(out.m_min.y, out.m_max.y));
  const bool rowsDown = out.m_min.y > out.m_max.y;
  auto column = [&](double x) { return x - outLeft; };
  auto row = [&](double y) {
    return rowsDown ? y - outTop : double(std::abs(out.m_max.y - out.m_min.y)) - (y - outTop);
  };
  // The viewport's fractions run from the layout's minimum corner (its lower left).
  const double dx = double(layout.m_max.x - layout.m_min.x), dy = double(layout.m_max.y - layout.m_min.y);
  const double x0 = column(double(layout.m_min.x) + dx * record.viewport[0]);
  const double x1 = column(double(layout.m_min.x) + dx * record.viewport[2]);
  const double y0 = row(double(layout.m_min.y) + dy * record.viewport[1]);
  const double y1 = row(double(layout.m_min.y) + dy * record.viewport[3]);
  ViewArea area;
  area.left = std::min(x0, x1);
  area.top = std::min(y0, y1);
  area.width = std::abs(x1 - x0);
  area.height = std::abs(y1 - y0);
  const double pictureWidth = double(std::abs(out.m_max.x - out.m_min.x));
  const double pictureHeight = double(std::abs(out.m_max.y - out.m_min.y));
  // Edges are clamped and rounded rather than the size, so two views sharing an edge meet at the
  // same pixel. A view wholly outside the picture gets a part of zero width or height.
  const int left = int(std::lround(std::clamp(area.left, 0.0, pictureWidth)));
  const int right = int(std::lround(std::clamp(area.left + area.width, 0.0, pictureWidth)));
  const int top = int(std::lround(std::clamp(area.top, 0.0, pictureHeight)));
  const int bottom = int(std::lround(std::clamp(area.top + area.height, 0.0, pictureHeight)));
  area.partLeft = left;
  area.partTop = top;
  area.partWidth = std::max(0, right - left);
  area.partHeight = std::max(0, bottom - top);
  return area;
}

void HxGsDevice::update()
{
  // The absolute value makes the size independent of which way the rows run.
  const unsigned width = unsigned(std::abs(m_outputRect.m_max.x - m_outputRect.m_min.x));
  const unsigned height = unsigned(std::abs(m_outputRect.m_max.y - m_outputRect.m_min.y));
  auto image = std::make_shared<HxGiRasterImageRGB>(width, height);
  const std::uint8_t r = std::uint8_t(m_background >> 16), g = std::uint8_t(m_background >> 8),
                     b = std::uint8_t(m_background);
  for (unsigned y = 0; y < height; ++y)
    for (unsigned x = 0; x < width; ++x)
      image->setPixel(x, y, r, g, b);
  // Later views draw over earlier ones, so index order is stacking order.
  for (int i = 0; i < numViews(); ++i) {
    if (!m_views[std::size_t(i)].visible)
      continue;
    const ViewArea area = viewArea(i);
    if (area.partWidth > 0 && area.partHeight > 0)
      drawView(i, area, *image);
  }
  if (pictureDepth() == 32)
    m_image = image->convert(HxGiRasterImageDesc{width, height, 32});
  else
    m_image = image;
}

unsigned HxGsDevice::pictureDepth() const
{
  const HxRxVariantValue setting(m_properties->getAt(L"BitPerPixel").get());
  unsigned depth = 24;
  return !setting.isNull() && (setting->value() >> depth) && depth == 32 ? 32 : 24;
}
