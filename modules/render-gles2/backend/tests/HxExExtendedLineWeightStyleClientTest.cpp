#include "lineweights/HxExExtendedLineWeightStyleClient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Records what the client hands out: "P<n>" for a polygon of n points, "C" for a circle.
class RecordingClient : public HxExExtendedLineWeightStyleClient
{
public:
  bool elsPolygonOut(const HxGePoint3d* points, unsigned count) override
  {
    calls.push_back("P" + std::to_string(count));
    polygons.emplace_back(points, points + count);
    indices.emplace_back(outputIndices, outputIndices + count);
    return --budget != 0;
  }
  bool elsCircleOut(const HxGePoint3d&, const HxGeVector3d&, double radius) override
  {
    calls.push_back("C");
    radii.push_back(radius);
    return --budget != 0;
  }
  std::vector<std::string> calls;
  std::vector<std::vector<HxGePoint3d>> polygons;
  std::vector<std::vector<std::uint32_t>> indices;
  std::vector<double> radii;
  int budget = -1; // calls allowed before one answers false; negative: all
};

using Calls = std::vector<std::string>;

TEST(ExtendedLineWeightStyleClient, CapsJoinsAndBodiesByStyle)
{
  const std::vector<HxGePoint3d> segment = {{0, 0, 0}, {10, 0, 0}};
  const std::vector<HxGePoint3d> square = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
  const std::vector<HxGePoint3d> straight = {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}};
  const std::vector<HxGePoint3d> backAndForth = {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}};
  const std::vector<HxGePoint3d> degenerate = {{1, 1, 0}, {1, 1, 0}};
  struct Case
  {
    const char* what;
    const std::vector<HxGePoint3d>& points;
    std::int32_t end, join;
    Calls calls;
  };
  const Case cases[] = {
      {"square ends", segment, 1, 0, {"P4", "P4", "P4"}},
      {"butt ends: the body alone", segment, 0, 0, {"P4"}},
      {"round ends", segment, 2, 0, {"C", "P4", "C"}},
      {"diamond ends", segment, 3, 0, {"P3", "P4", "P3"}},
      {"closed square, miter joins", square, 0, 0, {"P4", "P4", "P4", "P4", "P4", "P4", "P4", "P4"}},
      {"closed square, bevel joins", square, 1, 1, {"P3", "P4", "P3", "P4", "P3", "P4", "P3", "P4"}},
      {"collinear segments: no join", straight, 0, 0, {"P4", "P4"}},
      {"join style 4: no joins", square, 0, 4, {"P4", "P4", "P4", "P4"}},
      {"three points with equal ends stay open", backAndForth, 1, 2, {"P4", "P4", "C", "P4", "P4"}},
      {"all degenerate: caps only", degenerate, 1, 0, {"P4", "P4"}},
  };
  for (const Case& c : cases) {
    RecordingClient client;
    client.halfWidth = 1;
    client.endStyle = c.end;
    client.joinStyle = c.join;
    EXPECT_TRUE(client.process(c.points.data(), unsigned(c.points.size()))) << c.what;
    EXPECT_EQ(client.calls, c.calls) << c.what;
  }
  RecordingClient client;
  EXPECT_FALSE(client.process(segment.data(), 1)) << "one point";
}

TEST(ExtendedLineWeightStyleClient, GeometryOfBodiesCapsAndMiters)
{
  RecordingClient client;
  client.halfWidth = 2;
  client.endStyle = HxExExtendedLineWeightStyleClient::kEndSquare;
  client.joinStyle = HxExExtendedLineWeightStyleClient::kJoinMiter;
  const HxGePoint3d turn[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
  ASSERT_TRUE(client.process(turn, 3));
  ASSERT_EQ(client.calls, (Calls{"P4", "P4", "P4", "P4", "P4"}));
  // Start cap reaches h past the first point, the body is 2h wide.
  EXPECT_TRUE(client.polygons[0][0].isEqualTo({-2, -2, 0})) << "start cap";
  const auto& body = client.polygons[1];
  EXPECT_DOUBLE_EQ(body[0].distanceTo(body[3]), 4.0);
  EXPECT_EQ(client.indices[1], (std::vector<std::uint32_t>{0, 1, 1, 0}));
  // The miter of a right angle lies h times root 2 from the corner, on the outer side.
  const auto& miter = client.polygons[2];
  EXPECT_NEAR(miter[2].distanceTo(turn[1]), 2 * std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(miter[2].x, 12, 1e-9);
  EXPECT_NEAR(miter[2].y, -2, 1e-9);
  EXPECT_EQ(client.indices[2], (std::vector<std::uint32_t>{1, 1, 1, 1}));
  EXPECT_TRUE(client.polygons[4][0].isEqualTo({8, 12, 0})) << "end cap, h past the last point";
  EXPECT_EQ(client.indices[4][0], 2u);
}

TEST(ExtendedLineWeightStyleClient, AFailedOutputStopsTheRest)
{
  RecordingClient client;
  client.halfWidth = 1;
  client.endStyle = HxExExtendedLineWeightStyleClient::kEndSquare;
  client.budget = 2;
  const HxGePoint3d segment[] = {{0, 0, 0}, {10, 0, 0}};
  EXPECT_FALSE(client.process(segment, 2));
  EXPECT_EQ(client.calls.size(), 2u);
}

} // namespace
