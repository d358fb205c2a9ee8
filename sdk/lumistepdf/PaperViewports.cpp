#include "lumistepdf/PaperViewports.h"

#include "lumiste/HxSkGsView.h"

#include <algorithm>
#include <cmath>

namespace lumistepdf {

namespace {

// Page pixels (rows from the top) of the plane the paper camera looks at, and back.
class PagePlacement
{
public:
  PagePlacement(const ViewCamera& camera, unsigned width, unsigned height)
      : m_target(camera.target), m_width(width), m_height(height)
  {
    const HxGeVector3d toCamera = (camera.position - camera.target).normal();
    m_right = camera.upVector.crossProduct(toCamera).normal();
    m_up = toCamera.crossProduct(m_right);
    // The field widens to the page's aspect, as the drawing did.
    m_fieldWidth = camera.fieldWidth;
    m_fieldHeight = camera.fieldHeight;
    if (double(width) * m_fieldHeight > double(height) * m_fieldWidth)
      m_fieldWidth = m_fieldHeight * width / height;
    else
      m_fieldHeight = m_fieldWidth * height / width;
  }

  HxGePoint2d toPage(const HxGePoint2d& world) const
  {
    const HxGeVector3d d = HxGePoint3d(world.x, world.y, 0.0) - m_target;
    return HxGePoint2d((d.dotProduct(m_right) / m_fieldWidth + 0.5) * m_width,
                       (0.5 - d.dotProduct(m_up) / m_fieldHeight) * m_height);
  }

  HxGePoint2d toWorld(double column, double row) const
  {
    const HxGePoint3d p = m_target + m_right * ((column / m_width - 0.5) * m_fieldWidth) +
                          m_up * ((0.5 - row / m_height) * m_fieldHeight);
    return HxGePoint2d(p.x, p.y);
  }

private:
  HxGePoint3d m_target;
  HxGeVector3d m_right;
  HxGeVector3d m_up;
  double m_fieldWidth = 1.0;
  double m_fieldHeight = 1.0;
  double m_width;
  double m_height;
};

// Even-odd inside test over all contours; no contours means inside the rectangle.
bool insideOutline(const HxSkViewportDesc& viewport, const HxGePoint2d& p)
{
  if (viewport.contourCounts.empty())
    return true;
  bool inside = false;
  std::size_t first = 0;
  for (std::int32_t count : viewport.contourCounts) {
    for (std::size_t i = 0, j = std::size_t(count) - 1; i < std::size_t(count); j = i++) {
      const HxGePoint2d& a = viewport.contourPoints[first + i];
      const HxGePoint2d& b = viewport.contourPoints[first + j];
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
        inside = !inside;
    }
    first += std::size_t(count);
  }
  return inside;
}

} // namespace

namespace {

// A view the application keeps beside a view for its tools (a gizmo, snap markers): named
// with a leading "$", or showing nothing that is exported.
bool isToolView(const HxSkGsView& view)
{
  const HxString name = view.getName();
  if (!name.isEmpty() && name.c_str()[0] == L'$')
    return true;
  const std::vector<HxSkModelId> models = view.getModels();
  return std::none_of(models.begin(), models.end(), isExportedModel);
}

} // namespace

std::vector<std::pair<HxSkGsViewId, HxSkViewportDesc>> placedViews(const HxSkGsView& paper)
{
  std::vector<std::pair<HxSkGsViewId, HxSkViewportDesc>> placed = paper.getViewportViews();
  for (const HxSkGsViewId& siblingId : paper.getSiblingViews()) {
    auto sibling = siblingId.openObject();
    if (!sibling || isToolView(*sibling))
      continue;
    const HxSkDCRect rect = sibling->getDeviceRect();
    const HxGePoint3d a = paper.deviceToWorld(double(rect.m_xMin), double(rect.m_yMin));
    const HxGePoint3d b = paper.deviceToWorld(double(rect.m_xMax), double(rect.m_yMax));
    HxSkViewportDesc place;
    place.lowerLeft = HxGePoint2d(std::min(a.x, b.x), std::min(a.y, b.y));
    place.upperRight = HxGePoint2d(std::max(a.x, b.x), std::max(a.y, b.y));
    placed.emplace_back(siblingId, std::move(place));
  }
  return placed;
}

ViewCamera viewCamera(const HxSkGsView& view)
{
  return ViewCamera{view.position(), view.target(), view.upVector(), view.fieldWidth(), view.fieldHeight()};
}

HxSkResult drawPaperViewports(const HxSkGsView& paper, const ViewCamera& paperCamera, std::uint32_t background,
                              ViewImage& page)
{
  const PagePlacement placement(paperCamera, page.width, page.height);
  for (const auto& [viewId, viewport] : placedViews(paper)) {
    auto view = viewId.openObject();
    if (!view)
      return eHxSkInvalidObjectId;
    const HxGePoint2d a = placement.toPage(viewport.lowerLeft);
    const HxGePoint2d b = placement.toPage(viewport.upperRight);
    const long left = std::max(0L, std::lround(std::min(a.x, b.x)));
    const long top = std::max(0L, std::lround(std::min(a.y, b.y)));
    const long right = std::min(long(page.width), std::lround(std::max(a.x, b.x)));
    const long bottom = std::min(long(page.height), std::lround(std::max(a.y, b.y)));
    if (right <= left || bottom <= top)
      continue; // off the page
    // The viewport's own camera over the whole viewport, of which the page shows a part.
    const long fullWidth = std::max(1L, std::lround(std::fabs(b.x - a.x)));
    const long fullHeight = std::max(1L, std::lround(std::fabs(b.y - a.y)));
    ViewImage picture;
    const HxSkResult drawn =
        drawView(*view, unsigned(fullWidth), unsigned(fullHeight), background, viewCamera(*view), picture);
    if (drawn != eHxSkOk)
      return drawn;
    const long originX = std::lround(std::min(a.x, b.x));
    const long originY = std::lround(std::min(a.y, b.y));
    for (long row = top; row < bottom; ++row)
      for (long column = left; column < right; ++column) {
        const long px = column - originX, py = row - originY;
        if (px < 0 || py < 0 || px >= fullWidth || py >= fullHeight)
          continue;
        if (!insideOutline(viewport, placement.toWorld(column + 0.5, row + 0.5)))
          continue;
        const std::size_t to = (std::size_t(row) * page.width + std::size_t(column)) * 3;
        const std::size_t from = (std::size_t(py) * picture.width + std::size_t(px)) * 3;
        std::copy_n(picture.rgb.begin() + std::ptrdiff_t(from), 3, page.rgb.begin() + std::ptrdiff_t(to));
      }
  }
  return eHxSkOk;
}

} // namespace lumistepdf
