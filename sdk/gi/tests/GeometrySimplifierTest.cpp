#include "gi/HxGiGeometrySimplifier.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace
{
// Keeps every polyline it is handed.
class RecordingSimplifier : public HxGiGeometrySimplifier
{
public:
  void polylineOut(int count, const HxGePoint3d* points) override { polylines.emplace_back(points, points + count); }
  std::vector<std::vector<HxGePoint3d>> polylines;
};

// The exact quarter of the unit circle in the xy plane.
HxGeNurbCurve3d quarterCircle()
{
  const std::vector<HxGePoint3d> points = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const std::vector<double> weights = {1.0, std::sqrt(0.5), 1.0};
  const std::vector<double> knots = {0, 0, 0, 1, 1, 1};
  return HxGeNurbCurve3d(2, HxGeKnotVector(knots), points, weights);
}

// How far the middle of each chord lies inside the unit circle.
double largestSagitta(const std::vector<HxGePoint3d>& points)
{
  double largest = 0.0;
  for (std::size_t i = 1; i < points.size(); ++i)
  {
    const HxGePoint3d middle = points[i - 1] + (points[i] - points[i - 1]) * 0.5;
    largest = std::max(largest, 1.0 - (middle - HxGePoint3d(0, 0, 0)).length());
  }
  return largest;
}

TEST(HxGiGeometrySimplifier, NurbsCurvesKeepWithinTheDeviation)
{
  std::size_t previousCount = 0;
  for (double deviation : {0.1, 0.01, 1e-4, 1e-6})
  {
    SCOPED_TRACE(deviation);
    RecordingSimplifier sink;
    sink.setDeviation(deviation);
    sink.nurbsProc(quarterCircle());
    ASSERT_EQ(sink.polylines.size(), 1u);
    const std::vector<HxGePoint3d>& points = sink.polylines[0];
    EXPECT_LE(largestSagitta(points), deviation);
    EXPECT_TRUE(points.front().isEqualTo(HxGePoint3d(1, 0, 0)));
    EXPECT_TRUE(points.back().isEqualTo(HxGePoint3d(0, 1, 0)));
    EXPECT_GE(points.size(), previousCount) << "a finer deviation never gives fewer points";
    previousCount = points.size();
  }
  EXPECT_GT(previousCount, 100u);
}

TEST(HxGiGeometrySimplifier, ShellFacesBecomeClosedOutlinesAndBadListsStopCleanly)
{
  const HxGePoint3d vertices[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const struct
  {
    const char* name;
    std::vector<int> faceList;
    std::vector<std::size_t> outlineSizes;
  } cases[] = {
    {"two faces", {3, 0, 1, 2, 4, 0, 1, 2, 3}, {4, 5}},
    {"a hole counts negative", {3, 0, 1, 2, -3, 1, 2, 3}, {4, 4}},
    {"unknown vertex dropped", {3, 0, 1, 9}, {3}},
    {"count past the end", {3, 0, 1, 2, 7, 0, 1}, {4}},
    {"negative count past the end", {-5, 0}, {}},
    {"lowest integer", {INT_MIN, 0}, {}},
    {"empty face", {0, 3, 0, 1, 2}, {4}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    RecordingSimplifier sink;
    sink.shellProc(4, vertices, static_cast<int>(c.faceList.size()), c.faceList.data(), nullptr, nullptr, nullptr);
    std::vector<std::size_t> sizes;
    for (const auto& outline : sink.polylines)
    {
      sizes.push_back(outline.size());
      EXPECT_TRUE(outline.front().isEqualTo(outline.back())) << "closed";
    }
    EXPECT_EQ(sizes, c.outlineSizes);
  }
  RecordingSimplifier sink;
  sink.shellProc(4, vertices, 4, nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(sink.polylines.empty());
}
} // namespace
