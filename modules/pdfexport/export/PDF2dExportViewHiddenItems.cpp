// Text and images of a hidden-line view: written at the end of the pass, when every face is
// known, without what nearer faces cover of them.
#include "export/PDF2dExportView.h"
#include "export/PdfExportClipStatus.h"

#include "export/Hx2dExportGeometry.h"
#include "export/NrcClipUnion.h"
#include "export/PdfExportParamsHolder.h"
#include "gi/HxFont.h"
#include "gs/HxGsBaseVectorizeDevice.h"

#include <algorithm>
#include <cmath>

namespace SX_PDF_2D_EXPORT {

// Each deferred piece of text or image becomes one item that carries its traits, its box on the
// page and an anchor point, so it can be drawn later as if in its own place. The two defer methods
// fill items and note their extents at once; writeVisibleLines later has writeHiddenLineItems go
// through them in the order they came, before the remover is flushed. There the triangles that
// hlrRemover returns for an item's box and anchor decide its fate: dropped, drawn through a clip
// that cuts the faces out, or drawn whole.
struct HiddenLineItem
{
  PdfExportTraits traits;
  bool hiddenText = false;
  // A text piece, or else an image.
  bool isText = true;
  TextPiece piece = TextPiece::kTrueTypeText;
  HxGePoint3d position;
  HxGeVector3d direction, up;
  HxString text;
  HxGiTextStyle style;
  HxGeVector2d u, v;
  SX_PDF::PDFImageData image;
  std::vector<HxGePoint2d> imageClip;
  // Starts inside out, so the first add() sets all four bounds.
  double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
  // The one point handed to coverOf with the box: the base point of text, the centre of an image.
  HxGePoint3d anchor;

  void add(double x, double y)
  {
    minX = std::min(minX, x), minY = std::min(minY, y);
    maxX = std::max(maxX, x), maxY = std::max(maxY, y);
  }
};

namespace {
// An item behind 256 triangles can still be clipped; behind 257 it is drawn whole or not at all.
constexpr size_t kMaxUnitedFaces = 256;

// Accepts either winding, and a point on an edge counts as inside.
bool inTriangle(const std::array<HxGePoint3d, 3>& t, double x, double y)
{
  const auto side = [&](const HxGePoint3d& a, const HxGePoint3d& b) {
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
  };
  const double d0 = side(t[0], t[1]), d1 = side(t[1], t[2]), d2 = side(t[2], t[0]);
  return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
}

// Whether a point lies inside contours that do not overlap (even-odd).
bool inside(const std::vector<int>& counts, const std::vector<HxGsDCPoint>& points, double x, double y)
{
  bool in = false;
  size_t start = 0;
  for (int n : counts) {
    for (int i = 0, j = n - 1; i < n; j = i++) {
      const HxGsDCPoint& a = points[start + size_t(i)];
      const HxGsDCPoint& b = points[start + size_t(j)];
      // Counts the edges crossed to the right of the point. In a square from 0 to 10, the point
      // (5, 5) crosses only the edge at x = 10, so it is inside. A horizontal edge fails the first
      // test, which keeps the division from a zero divisor.
      if ((a.y > y) != (b.y > y) && x < double(b.x - a.x) * (y - double(a.y)) / double(b.y - a.y) + double(a.x))
        in = !in;
    }
    start += size_t(n);
  }
  return in;
}
} // namespace

void PDF2dExportView::deferHiddenText(TextPiece piece, const HxGePoint3d& position, const HxGeVector3d& direction,
                                      const HxGeVector3d& up, const HxString& text, const HxGiTextStyle& style)
{
  auto pItem = std::make_shared<HiddenLineItem>();
  HiddenLineItem& item = *pItem;
  // Traits and the hidden-text state are copied now, because later drawing changes them before the
  // item is written.
  item.traits = currentTraits();
  item.hiddenText = pdfGeometry().hiddenText();
  item.piece = piece;
  item.position = position;
  item.direction = direction;
  item.up = up;
  item.text = text;
  item.style = style;
  item.anchor = position;
  // The box of the base line and the height above it, a quarter height below for descents.
  HxGeVector3d u, v;
  Hx2dExportGeometry::textBasis(direction, up, style, u, v);
  std::shared_ptr<const HxFont> font = paramsHolder() ? paramsHolder()->textFont(style) : nullptr;
  HxGePoint3d end = position;
  // Without a font, or for a character with no advance, the end point does not move, so the box
  // may shrink to the height at the start.
  for (wchar_t c : text.str()) {
    HxGePoint2d advance;
    if (font && font->advance(uint32_t(c), advance))
      end = end + u * advance.x + v * advance.y;
  }
  // With v = (0, 10), a base line from (100, 50) to (140, 50) gives a box from (100, 47.5) to
  // (140, 60).
  for (const HxGePoint3d& p : {position, end})
    for (double across : {-0.25, 1.0})
      item.add(p.x + v.x * across, p.y + v.y * across);
  // Noted now because the drawable's link and note go out when its drawing ends, before the items
  // are written.
  noteExtents(item.minX, item.minY, item.maxX, item.maxY);
  m_hiddenLineItems.push_back(pItem);
}

void PDF2dExportView::deferHiddenImage(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                                       SX_PDF::PDFImageData image, std::vector<HxGePoint2d> clip)
{
  auto pItem = std::make_shared<HiddenLineItem>();
  HiddenLineItem& item = *pItem;
  item.traits = currentTraits();
  item.isText = false;
  item.position = origin;
  item.u = HxGeVector2d(u.x, u.y);
  item.v = HxGeVector2d(v.x, v.y);
  const double w = image.width, h = image.height;
  item.image = std::move(image);
  item.imageClip = std::move(clip);
  // u and v are the steps for one pixel. For 200 by 100 pixels at (10, 20) with steps of 0.5 along
  // x and y, the box runs to (110, 70) and the anchor is (60, 45).
  for (double a : {0.0, w})
    for (double b : {0.0, h})
      item.add(origin.x + u.x * a + v.x * b, origin.y + u.y * a + v.y * b);
  item.anchor = origin + u * (w / 2.0) + v * (h / 2.0);
  noteExtents(item.minX, item.minY, item.maxX, item.maxY);
  m_hiddenLineItems.push_back(pItem);
}

void PDF2dExportView::writeHiddenLineItems()
{
  std::vector<std::shared_ptr<HiddenLineItem>> items;
  // The member list is empty from here on, even if writing an item throws.
  items.swap(m_hiddenLineItems);
  for (const std::shared_ptr<HiddenLineItem>& pItem : items) {
    const HiddenLineItem& item = *pItem;
    std::vector<int> counts;
    std::vector<HxGsDCPoint> points;
    const auto cover = hlrRemover().coverOf(item.minX, item.minY, item.maxX, item.maxY, item.anchor);
    // Uniting costs more with every face: behind a dense mesh the item is only tested whole.
    // Faces that cross too often to be united in good time are tested whole, too.
    if (cover.size() <= kMaxUnitedFaces)
      for (const auto& triangle : cover) {
        std::vector<HxGsDCPoint> corners;
        for (const HxGePoint3d& p : triangle)
          corners.push_back({HxSafeRoundToLong(p.x), HxSafeRoundToLong(p.y)});
        // The union grows in place, one triangle at a time. On failure it is emptied, and empty
        // counts are what send the code below to the separate triangles.
        if (!unionNrcClips(counts, points, {3}, corners, counts, points)) {
          counts.clear();
          points.clear();
          break;
        }
      }
    // Wholly behind nearer faces: left out, its words with it.
    const double midX = (item.minX + item.maxX) / 2.0, midY = (item.minY + item.maxY) / 2.0;
    // Four corners and the centre stand for the whole item; each may be covered by a different
    // face.
    const std::pair<double, double> samples[] = {
        {item.minX, item.minY}, {item.maxX, item.minY}, {item.maxX, item.maxY}, {item.minX, item.maxY}, {midX, midY}};
    const auto covered = [&](const std::pair<double, double>& at) {
      if (!counts.empty())
        return inside(counts, points, at.first, at.second);
      return std::any_of(cover.begin(), cover.end(), [&](const auto& t) { return inTriangle(t, at.first, at.second); });
    };
    if (!cover.empty() && std::all_of(std::begin(samples), std::end(samples), covered))
      continue;
    const bool clipped = !counts.empty();
    if (clipped) {
      // The page without the faces: the page's outline, then each face's turned back.
      const HxGsDCRect page = device() ? device()->outputRect() : screenRect();
      std::vector<int> clipCounts{4};
      std::vector<HxGsDCPoint> clipPoints{{page.m_min.x - 1, page.m_min.y - 1},
                                          {page.m_max.x + 1, page.m_min.y - 1},
                                          {page.m_max.x + 1, page.m_max.y + 1},
                                          {page.m_min.x - 1, page.m_max.y + 1}};
      // Keeps the outline running the same way round when the page's y axis is turned over, since
      // the face contours must run against it.
      if (page.m_max.y < page.m_min.y)
        std::reverse(clipPoints.begin(), clipPoints.end());
      size_t start = 0;
      for (int n : counts) {
        clipCounts.push_back(n);
        // Copies one contour backwards. With 7 points, start 0 and n 3, the range rbegin + 4 to
        // rbegin + 7 yields points 2, 1, 0.
        clipPoints.insert(clipPoints.end(), points.rbegin() + long(points.size() - start - size_t(n)),
                          points.rbegin() + long(points.size() - start));
        start += size_t(n);
      }
      pdfGeometry().dc_pushClip(int(clipCounts.size()), clipCounts.data(), clipPoints);
    }
    // Traits come back before either branch draws, as the pass has moved on to those of other
    // drawables.
    restoreTraits(item.traits);
    if (item.isText) {
      setHiddenText(item.hiddenText);
      textPiece(item.piece, item.position, item.direction, item.up, item.text, item.style);
      setHiddenText(false);
    } else if (applyTraits())
      pdfGeometry().rasterImage({item.position.x, item.position.y}, item.u, item.v, item.image, item.imageClip);
    if (clipped)
      pdfGeometry().dc_popClip();
  }
}

} // namespace SX_PDF_2D_EXPORT
