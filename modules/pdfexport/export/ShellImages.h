#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ge/HxGePoint2d.h"

namespace SX_PDF_2D_EXPORT
{

// A box in device units.
struct DeviceBox
{
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  void add(const HxGePoint2d& p);
  void add(const DeviceBox& other);
  bool overlaps(const DeviceBox& other, double tolerance) const;
  double width() const { return maxX - minX; }
  double height() const { return maxY - minY; }
};

// The pixel size of a shell picture over a box of device units: the shorter side at the
// bitmap resolution, the longer one in proportion. False when the picture would be too
// large (more than 65,500 rows or 64,000,000 pixels).
bool shellImageSize(double width, double height, double geomDPI, double bitmapDPI, int64_t& pixelsX,
                    int64_t& pixelsY);

// Faces of a shell that overlap one another, with the box of their outer loops.
struct FaceGroup
{
  std::vector<int> faceList;
  DeviceBox box;
};
// The faces of a shell (each outer loop with the holes after it) gathered into groups of
// overlapping faces; a face that touches several groups merges them into the earliest.
std::vector<FaceGroup> groupShellFaces(const std::vector<HxGePoint2d>& points, int faceListSize, const int* faceList);

// Which pixels of a width x height grid over the box the faces cover (each face with its
// holes by the even-odd rule), rows from the top: 0xFF covered, 0 not.
std::string coverShellFaces(const std::vector<HxGePoint2d>& points, const std::vector<int>& faceList,
                            const DeviceBox& box, int64_t width, int64_t height);

} // namespace SX_PDF_2D_EXPORT
