// The POLYLINE variants: which of their vertices draw them, by the flags each vertex carries.
#include "DxfFixture.h"

#include "lumiste/HxSkCurveData.h"
#include "lumiste/HxSkMeshData.h"

using namespace dxfimport_test;

namespace {

struct Vertex
{
  double x, y, z;
  int flags;
};

// A grid of `rows` by `columns` vertices of the flags, at x = row + offset, y = column.
std::vector<Vertex> grid(int rows, int columns, int flags, double offset)
{
  std::vector<Vertex> vertices;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      vertices.push_back({r + offset, double(c), 0.0, flags});
  return vertices;
}

std::vector<Vertex> operator+(std::vector<Vertex> a, const std::vector<Vertex>& b)
{
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string polylineRecord(int flags, const std::string& counts, const std::vector<Vertex>& vertices)
{
  std::string out = "0\nPOLYLINE\n8\n0\n66\n1\n10\n0\n20\n0\n30\n0\n70\n" + std::to_string(flags) + "\n" + counts;
  for (const Vertex& v : vertices)
    out += "0\nVERTEX\n8\n0\n10\n" + std::to_string(v.x) + "\n20\n" + std::to_string(v.y) + "\n30\n" +
           std::to_string(v.z) + "\n70\n" + std::to_string(v.flags) + "\n";
  return out + "0\nSEQEND\n8\n0\n";
}

std::string meshCounts(int m, int n, int mDensity = 0, int nDensity = 0)
{
  return "71\n" + std::to_string(m) + "\n72\n" + std::to_string(n) + "\n73\n" + std::to_string(mDensity) + "\n74\n" +
         std::to_string(nDensity) + "\n";
}

// What a polyline draws: a mesh of rows by columns, or a polyline of `rows` points (no
// columns), from its first point to its last.
struct Drawn
{
  unsigned rows = 0, columns = 0;
  HxGePoint3d first, last;
};

Drawn mesh(unsigned rows, unsigned columns, const HxGePoint3d& first, const HxGePoint3d& last)
{
  return {rows, columns, first, last};
}

Drawn line(unsigned points, const HxGePoint3d& first, const HxGePoint3d& last)
{
  return {points, 0, first, last};
}

struct PolylineCase
{
  const char* what;
  std::string record;
  Drawn drawn;
};

void PrintTo(const PolylineCase& c, std::ostream* os)
{
  *os << c.what;
}

// The control frame of a 3 by 2 mesh at x 0..2 and its fitted surface of 4 by 3 at x 10..13.
const std::vector<Vertex> kFrame = grid(3, 2, 64 | 16, 0.0);
const std::vector<Vertex> kFitted = grid(4, 3, 64 | 8, 10.0);
const std::vector<Vertex> kPlain = grid(3, 2, 64, 0.0);

std::vector<Vertex> withFlags(std::vector<Vertex> v, int flags)
{
  for (Vertex& x : v)
    x.flags = flags;
  return v;
}

// A spline-fitted polyline's frame of four points at y 5 and its seven fitted ones at y 0.
const std::vector<Vertex> kFrameLine = {{0, 5, 0, 16}, {1, 5, 0, 16}, {2, 5, 0, 16}, {3, 5, 0, 16}};
const std::vector<Vertex> kFittedLine = {{0, 0, 0, 8}, {0.5, 0, 0, 8}, {1, 0, 0, 8}, {1.5, 0, 0, 8},
                                         {2, 0, 0, 8}, {2.5, 0, 0, 8}, {3, 0, 0, 8}};

const PolylineCase kCases[] = {
    // Meshes (70 & 16): the fitted surface where it is whole, else the control frame.
    {"spline-fitted mesh", polylineRecord(16 | 4, meshCounts(3, 2, 4, 3), kFrame + kFitted),
     mesh(4, 3, {10, 0, 0}, {13, 2, 0})},
    {"its fitted vertices first", polylineRecord(16 | 4, meshCounts(3, 2, 4, 3), kFitted + kFrame),
     mesh(4, 3, {10, 0, 0}, {13, 2, 0})},
    {"without its fitted vertices", polylineRecord(16 | 4, meshCounts(3, 2, 4, 3), kFrame),
     mesh(3, 2, {0, 0, 0}, {2, 1, 0})},
    {"fitted vertices short of the densities", polylineRecord(16 | 4, meshCounts(3, 2, 5, 3), kFrame + kFitted),
     mesh(3, 2, {0, 0, 0}, {2, 1, 0})},
    {"plain mesh", polylineRecord(16, meshCounts(3, 2), kPlain), mesh(3, 2, {0, 0, 0}, {2, 1, 0})},
    // Closed meshes wrap round: the first row (in M) or column (in N) again after the last,
    // which gives 2, 3, 4 and 6 cells, the 3DFACEs ezdxf 0.18 makes of the same four meshes.
    {"closed in M", polylineRecord(16 | 1, meshCounts(3, 2), kPlain), mesh(4, 2, {0, 0, 0}, {0, 1, 0})},
    {"closed in N", polylineRecord(16 | 32, meshCounts(3, 2), kPlain), mesh(3, 3, {0, 0, 0}, {2, 0, 0})},
    {"closed both ways", polylineRecord(16 | 32 | 1, meshCounts(3, 2), kPlain), mesh(4, 3, {0, 0, 0}, {0, 0, 0})},
    {"spline-fitted, closed in M", polylineRecord(16 | 4 | 1, meshCounts(3, 2, 4, 3), kFrame + kFitted),
     mesh(5, 3, {10, 0, 0}, {10, 2, 0})},
    // Polylines: of a spline-fitted one the fitted vertices, else its frame.
    {"spline-fitted 2D polyline", polylineRecord(4, "", kFrameLine + kFittedLine), line(7, {0, 0, 0}, {3, 0, 0})},
    {"2D polyline of its frame alone", polylineRecord(4, "", kFrameLine), line(4, {0, 5, 0}, {3, 5, 0})},
    {"spline-fitted 3D polyline",
     polylineRecord(8 | 4, "", withFlags(kFrameLine, 32 | 16) + withFlags(kFittedLine, 32 | 8)),
     line(7, {0, 0, 0}, {3, 0, 0})},
    {"3D polyline of its frame alone", polylineRecord(8 | 4, "", withFlags(kFrameLine, 32 | 16)),
     line(4, {0, 5, 0}, {3, 5, 0})},
    {"closed 3D polyline", polylineRecord(8 | 1, "", withFlags(kFrameLine, 32)), line(5, {0, 5, 0}, {0, 5, 0})},
};

class DxfPolyline : public DxfSession, public ::testing::WithParamInterface<PolylineCase>
{};

TEST_P(DxfPolyline, DrawsTheVerticesOfItsKind)
{
  const PolylineCase& c = GetParam();
  const std::string path = writeFile(drawing(c.record));
  HxSkResult result = eHxSkImportFailed;
  const HxSkDatabaseId db = import(path, result);
  std::filesystem::remove(path);
  ASSERT_EQ(result, eHxSkOk) << narrow(db.isNull() ? HxString() : db.openObject()->getImportWarnings());
  const std::vector<HxSkEntityId> entities = db.openObject()->findModel(L"Model").openObject()->getEntities();
  ASSERT_EQ(entities.size(), 1u);
  const std::vector<HxSkGeometryDataId> geometries = entities[0].openObject()->getGeometryDataList();
  ASSERT_EQ(geometries.size(), 1u);
  const Drawn& drawn = c.drawn;
  std::vector<HxGePoint3d> points;
  if (drawn.columns != 0) {
    ASSERT_EQ(geometries[0].getType(), HxSkGeometryData::kMesh);
    const auto meshData = geometries[0].openAsMesh();
    EXPECT_EQ(meshData->getRows(), drawn.rows);
    EXPECT_EQ(meshData->getColumns(), drawn.columns);
    points = meshData->getVertices();
  } else {
    ASSERT_EQ(geometries[0].getType(), HxSkGeometryData::kPolyline);
    points = geometries[0].openAsPolyline()->getPoints();
    EXPECT_EQ(points.size(), drawn.rows);
  }
  ASSERT_FALSE(points.empty());
  EXPECT_TRUE(points.front().isEqualTo(drawn.first)) << points.front().x << " " << points.front().y;
  EXPECT_TRUE(points.back().isEqualTo(drawn.last)) << points.back().x << " " << points.back().y;
}

INSTANTIATE_TEST_SUITE_P(Variants, DxfPolyline, ::testing::ValuesIn(kCases));

} // namespace
