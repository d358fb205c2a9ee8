/*
 * Turns a view's cutting planes, section fill and hatch into one definition for the rendition, and
 * compares two such definitions field by field to tell whether the sectioning changed.
 */
#include "renderer/DeviceSectioning.h"

#include "lumiste/HxSkGsView.h"

#include <algorithm>
#include <cstring>

namespace lumistedevice {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

// Narrows the plane to floats, so planes that differ only beyond float precision come out the
// same.
HxSrVisSectionPlane sectionPlane(const HxGePlane& plane)
{
  const HxGePoint3d& origin = plane.pointOnPlane();
  const HxGeVector3d normal = plane.normal();
  HxSrVisSectionPlane section;
  section.origin[0] = float(origin.x);
  section.origin[1] = float(origin.y);
  section.origin[2] = float(origin.z);
  section.normal[0] = float(normal.x);
  section.normal[1] = float(normal.y);
  section.normal[2] = float(normal.z);
  return section;
}

} // namespace

HxSrVisSectionDef sectioningOf(const HxSkGsView& view, const std::vector<HxGePlane>& planes)
{
  HxSrVisSectionDef def;
  if (planes.empty())
    return def;
  def.flags = HxSrVisSectionDef::kEnabled;
  for (const HxGePlane& plane : planes)
    def.planes.push_back(sectionPlane(plane));
  // The alpha byte carries the choice between closed and open cuts: a chosen fill 0x0000FF00
  // becomes 0xFF00FF00, while kObjectColoursFill, 0xFF0000FF, becomes 0x000000FF.
  std::uint32_t fill = 0;
  const bool filled = view.getSectionFilling(fill);
  // In the colours of the solids the device caps the cuts itself: the rendition leaves them open.
  def.fillColor = filled && fill != kObjectColoursFill ? fill | kOpaque : fill & ~kOpaque;
  HxSkGsView::CuttingPlaneFillStyle style = HxSkGsView::kCheckerboard;
  std::uint32_t hatch = 0;
  if (view.getSectionFillPattern(style, hatch))
  {
    def.flags |= HxSrVisSectionDef::kHatched;
    def.pattern = std::uint8_t(style);
    def.patternColor = hatch | kOpaque;
  }
  return def;
}

bool sameSectioning(const HxSrVisSectionDef& a, const HxSrVisSectionDef& b)
{
  // Compares bits, not values: 0.0 and -0.0 count as different planes.
  const auto samePlane = [](const HxSrVisSectionPlane& p, const HxSrVisSectionPlane& q) {
    return std::memcmp(&p, &q, sizeof p) == 0;
  };
  // The sizes must be compared before std::equal, which reads as many planes from b as a holds.
  // The same planes in another order count as a change.
  return a.flags == b.flags && a.fillColor == b.fillColor && a.patternColor == b.patternColor &&
         a.pattern == b.pattern && a.planes.size() == b.planes.size() &&
         std::equal(a.planes.begin(), a.planes.end(), b.planes.begin(), samePlane);
}

} // namespace lumistedevice
