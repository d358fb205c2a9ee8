// Shells drawn as pictures: their size, the grouping of a large shell's faces and the
// pixels the faces cover.
#include "export/ShellImages.h"

#include <algorithm>
#include <cmath>

namespace SX_PDF_2D_EXPORT
{
namespace
{
constexpr int64_t kMostRows = 65500;
constexpr double kMostPixels = 64000000.0;
constexpr double kOverlapTolerance = 1e-10;

// Calls back with the start and end (one past its last hole) of each face in the list.
template <class Visit>
void forEachFace(int faceListSize, const int* faceList, Visit visit)
{
  for (int pos = 0; pos < faceListSize;)
  {
    // The entry at first is taken whatever its sign, then each negative count after it is added as
    // a hole. The list 4,a,b,c,d,-3,e,f,g gives first 0 and end 9: 5 entries for the outer loop
    // and 4 for the hole.
    const int first = pos;
    int end = pos;
    while (end < faceListSize && (end == first || faceList[end] < 0))
      end += std::abs(faceList[end]) + 1;
    // A count that runs past the list, or a face with a count of zero, ends the whole walk; faces
    // visited before it keep their effect.
    if (end > faceListSize || faceList[first] == 0)
      return;
    visit(first, end);
    pos = end;
  }
}

void mergeInto(FaceGroup& group, const FaceGroup& other)
{
  group.faceList.insert(group.faceList.end(), other.faceList.begin(), other.faceList.end());
  group.box.add(other.box);
}
} // namespace

void DeviceBox::add(const HxGePoint2d& p)
{
  minX = std::min(minX, p.x), minY = std::min(minY, p.y), maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
}

void DeviceBox::add(const DeviceBox& other)
{
  minX = std::min(minX, other.minX), minY = std::min(minY, other.minY);
  maxX = std::max(maxX, other.maxX), maxY = std::max(maxY, other.maxY);
}

bool DeviceBox::overlaps(const DeviceBox& other, double tolerance) const
{
  // A box that never got a point still has its minimum above its maximum, so it overlaps nothing
  // and its face stays in a group of its own.
  return !(minX - tolerance > other.maxX || minY - tolerance > other.maxY || other.minX > maxX + tolerance ||
           other.minY > maxY + tolerance);
}

bool shellImageSize(double width, double height, double geomDPI, double bitmapDPI, int64_t& pixelsX,
                    int64_t& pixelsY)
{
  const double perPoint = geomDPI / 72.0, pixelsPerPoint = bitmapDPI / 72.0;
  // std::max keeps 1 when the other value is not a number.
  if (width > height)
  {
    // With both resolutions in proportion 1 and 2 per point (geomDPI 72, bitmapDPI 144), a 200 x
    // 100 box gives (100 + 0.5) * 2 = 201 rows and 201 / 100 * 200 + 0.5, cut to 402 columns.
    pixelsY = int64_t(std::max(1.0, (height / perPoint + 0.5) * pixelsPerPoint));
    pixelsX = int64_t(std::max(1.0, double(pixelsY) / height * width + 0.5));
  }
  else
  {
    pixelsX = int64_t(std::max(1.0, (width / perPoint + 0.5) * pixelsPerPoint));
    pixelsY = int64_t(std::max(1.0, double(pixelsX) / width * height + 0.5));
  }
  // The sizes are set even when the answer is false. The product is formed in double, so large
  // sides cannot overflow an integer.
  return pixelsY <= kMostRows && double(pixelsX) * double(pixelsY) <= kMostPixels;
}

std::vector<FaceGroup> groupShellFaces(const std::vector<HxGePoint2d>& points, int faceListSize, const int* faceList)
{
  std::vector<FaceGroup> groups;
  forEachFace(faceListSize, faceList, [&](int first, int end) {
    FaceGroup face;
    face.faceList.assign(faceList + first, faceList + end);
    for (int k = 1; k <= faceList[first]; ++k)
    {
      const int index = faceList[first + k];
      if (index >= 0 && size_t(index) < points.size())
        face.box.add(points[size_t(index)]);
    }
    // The face joins the latest group it overlaps; every earlier group it overlaps joins in.
    int into = -1;
    // Walking from the back keeps the erase simple: the group removed lies behind j, so the
    // indices still to be visited do not move. With groups A, B, C and a face that overlaps A and
    // C, the face joins C, C is merged into A and erased, and A, B remain.
    for (int j = int(groups.size()) - 1; j >= 0; --j)
    {
      if (!groups[size_t(j)].box.overlaps(face.box, kOverlapTolerance))
        continue;
      if (into < 0)
        mergeInto(groups[size_t(j)], face);
      else
      {
        mergeInto(groups[size_t(j)], groups[size_t(into)]);
        groups.erase(groups.begin() + into);
      }
      into = j;
    }
    if (into < 0)
      groups.push_back(std::move(face));
  });
  return groups;
}

std::string coverShellFaces(const std::vector<HxGePoint2d>& points, const std::vector<int>& faceList,
                            const DeviceBox& box, int64_t width, int64_t height)
{
  std::string alpha(size_t(width) * size_t(height), '\0');
  const double pixelX = box.width() / double(width), pixelY = box.height() / double(height);
  std::vector<double> crossings;
  forEachFace(int(faceList.size()), faceList.data(), [&](int first, int end) {
    for (int64_t row = 0; row < height; ++row)
    {
      // Rows are sampled at their pixel centres, from the top down: for y from 0 to 10 in 5 rows,
      // row 0 is tested at y = 9.
      const double y = box.maxY - (double(row) + 0.5) * pixelY;
      crossings.clear();
      for (int loop = first; loop < end; loop += std::abs(faceList[size_t(loop)]) + 1)
      {
        const int n = std::abs(faceList[size_t(loop)]);
        for (int k = 0; k < n; ++k)
        {
          const int ia = faceList[size_t(loop + 1 + k)], ib = faceList[size_t(loop + 1 + (k + 1) % n)];
          if (ia < 0 || ib < 0 || size_t(ia) >= points.size() || size_t(ib) >= points.size())
            continue;
          const HxGePoint2d& a = points[size_t(ia)];
          const HxGePoint2d& b = points[size_t(ib)];
          // The half-open test counts a corner lying exactly on the row once where the outline
          // passes through it. It also skips horizontal edges, so the division below never has a
          // zero divisor.
          if ((a.y > y) != (b.y > y))
            crossings.push_back(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y));
        }
      }
      // Crossings of the outer loop and its holes are sorted together, so each pair bounds a
      // filled span: 1, 3, 5, 9 fills 1 to 3 and 5 to 9.
      std::sort(crossings.begin(), crossings.end());
      for (size_t c = 0; c + 1 < crossings.size(); c += 2)
      {
        // A column counts when its centre lies in the span. With minX 0 and pixels 1 wide,
        // crossings 1.2 and 3.6 give columns 1 to 3; a span that holds no centre gives c0 > c1 and
        // paints nothing.
        const int64_t c0 = std::max<int64_t>(0, int64_t(std::ceil((crossings[c] - box.minX) / pixelX - 0.5)));
        const int64_t c1 =
          std::min<int64_t>(width - 1, int64_t(std::floor((crossings[c + 1] - box.minX) / pixelX - 0.5)));
        // Pixels are only ever set, so a hole in one face does not erase what another face has
        // covered.
        for (int64_t col = c0; col <= c1; ++col)
          alpha[size_t(row * width + col)] = char(0xFF);
      }
    }
  });
  return alpha;
}

} // namespace SX_PDF_2D_EXPORT
