#include "SdkSession.h"
#include "lumiste/geom/ShellTopology.h"

#include <algorithm>

using ShellTopology = SdkSession;

namespace {

// The unit cube, its six quads facing outwards.
std::vector<HxGePoint3d> cubeVertices()
{
  std::vector<HxGePoint3d> v;
  for (int k = 0; k < 8; ++k)
    v.emplace_back(k & 1, (k >> 1) & 1, (k >> 2) & 1);
  return v;
}

const std::vector<std::int32_t> kCube = {4, 0, 2, 3, 1, 4, 4, 5, 7, 6, 4, 0, 1, 5, 4,
                                         4, 2, 6, 7, 3, 4, 0, 4, 6, 2, 4, 1, 3, 7, 5};

std::vector<std::int32_t> reversedFaces(std::vector<std::int32_t> faces, int count)
{
  for (std::size_t i = 0; i < faces.size() && count > 0; i += std::size_t(faces[i]) + 1, --count)
    std::reverse(faces.begin() + std::ptrdiff_t(i) + 1, faces.begin() + std::ptrdiff_t(i) + 1 + faces[i]);
  return faces;
}

// The signed volume the faces enclose (positive when they face outwards).
double volumeOf(const std::vector<HxGePoint3d>& v, const std::vector<std::int32_t>& faces)
{
  double volume = 0;
  for (std::size_t i = 0; i < faces.size(); i += std::size_t(faces[i]) + 1)
    for (std::int32_t k = 2; k < faces[i]; ++k) {
      const HxGeVector3d a = v[std::size_t(faces[i + 1])].asVector(),
                         b = v[std::size_t(faces[i + std::size_t(k)])].asVector(),
                         c = v[std::size_t(faces[i + std::size_t(k) + 1])].asVector();
      volume += a.dotProduct(b.crossProduct(c)) / 6;
    }
  return volume;
}

} // namespace

TEST_F(ShellTopology, RepairsWhatCanBeRepairedAndReportsOpenShells)
{
  std::vector<HxGePoint3d> split = cubeVertices();
  split.push_back(split[5]); // a second vertex at the place of the 5th, used by the last face
  std::vector<std::int32_t> splitFaces = kCube;
  splitFaces.back() = 8;
  std::vector<std::int32_t> withExtras = kCube;
  withExtras.insert(withExtras.end(), {3, 0, 0, 1});    // no area
  withExtras.insert(withExtras.end(), {4, 1, 3, 7, 5}); // repeated
  withExtras.insert(withExtras.end(), {4, 5, 7, 3, 1}); // repeated, turned
  struct Case
  {
    const char* name;
    std::vector<HxGePoint3d> vertices;
    std::vector<std::int32_t> faces;
    bool closed, repaired;
  };
  const Case cases[] = {
      {"closed cube", cubeVertices(), kCube, true, false},
      {"two faces turned", cubeVertices(), reversedFaces(kCube, 2), true, true},
      {"inside out", cubeVertices(), reversedFaces(kCube, 6), true, true},
      {"corner split in two vertices", split, splitFaces, true, false},
      {"degenerate and repeated faces", cubeVertices(), withExtras, true, true},
      {"a face missing", cubeVertices(), std::vector<std::int32_t>(kCube.begin(), kCube.end() - 5), false, false},
  };
  const HxSkDatabaseId db = newDatabase();
  const HxSkEntityId entity =
      db.openObject(HxSk::kForWrite)->createModel(hx("Model")).openObject(HxSk::kForWrite)->appendEntity();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HxSkGeometryDataId id = entity.openObject(HxSk::kForWrite)->appendShell(c.vertices, c.faces);
    bool repaired = !c.repaired;
    EXPECT_EQ(id.openAsShell(HxSk::kForWrite)->checkAndFixTopology(&repaired), c.closed);
    EXPECT_EQ(repaired, c.repaired);
    const auto shell = id.openAsShell();
    EXPECT_EQ(shell->getVertices().size(), c.vertices.size()) << "the vertices stay";
    if (c.closed) {
      EXPECT_EQ(shell->getFacesCount(), 6u);
      EXPECT_NEAR(volumeOf(c.vertices, shell->getFaces()), 1.0, 1e-12);
      bool again = true;
      EXPECT_TRUE(id.openAsShell(HxSk::kForWrite)->checkAndFixTopology(&again));
      EXPECT_FALSE(again) << "a repaired shell needs no second repair";
    }
  }
  // A check that needs no repair can be made on a shell opened for reading.
  const HxSkGeometryDataId cube = entity.openObject(HxSk::kForWrite)->appendShell(cubeVertices(), kCube);
  EXPECT_TRUE(cube.openAsShell()->checkAndFixTopology());
}

TEST(ShellFeatureEdges, KeepOutlinesAndCreasesAndDropTheTriangulation)
{
  using Faces = std::vector<std::vector<std::int32_t>>;
  const std::vector<HxGePoint3d> cube = cubeVertices();
  Faces quads, triangles, mixed;
  for (std::size_t i = 0; i < kCube.size(); i += 5) {
    const std::int32_t a = kCube[i + 1], b = kCube[i + 2], c = kCube[i + 3], d = kCube[i + 4];
    quads.push_back({a, b, c, d});
    triangles.push_back({a, b, c});
    triangles.push_back({a, c, d});
    // One triangle of each face turned the other way: the planes still decide.
    mixed.push_back({c, b, a});
    mixed.push_back({a, c, d});
  }
  // A square of two triangles folded along its diagonal by a little or by a right angle.
  const std::vector<HxGePoint3d> gentle = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0.1}, {0, 1, 0}};
  const std::vector<HxGePoint3d> sharp = {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}};
  const Faces fold = {{0, 1, 2}, {0, 2, 3}};
  // Corners repeated at one place still join their faces.
  const std::vector<HxGePoint3d> split = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const Faces apart = {{0, 1, 2}, {3, 4, 5}};
  const struct
  {
    const char* name;
    const std::vector<HxGePoint3d>& vertices;
    const Faces& faces;
    std::size_t edges;
  } cases[] = {{"quad cube", cube, quads, 12},      {"triangulated cube", cube, triangles, 12},
               {"mixed windings", cube, mixed, 12}, {"gentle fold", gentle, fold, 4},
               {"sharp fold", sharp, fold, 5},      {"repeated corners", split, apart, 4}};
  for (const auto& c : cases)
    EXPECT_EQ(lumiste::shellFeatureEdges(c.vertices, c.faces).size(), c.edges) << c.name;
  // An edge of three faces (a fin) is outline even where two of them lie flat; the edges come
  // in the order of their corners.
  const std::vector<HxGePoint3d> fin = {{0, 0, 0}, {1, 0, 0}, {0.5, 1, 0}, {0.5, -1, 0}, {0.5, 0, 1}};
  const std::vector<std::pair<std::int32_t, std::int32_t>> finEdges = {{0, 1}, {0, 2}, {0, 3}, {0, 4},
                                                                       {1, 2}, {1, 3}, {1, 4}};
  EXPECT_EQ(lumiste::shellFeatureEdges(fin, Faces{{0, 1, 2}, {1, 0, 3}, {0, 1, 4}}), finEdges);
  // Every edge found runs between two distinct corners of the cube along one axis.
  for (const auto& [a, b] : lumiste::shellFeatureEdges(cube, triangles))
    EXPECT_DOUBLE_EQ(cube[std::size_t(a)].distanceTo(cube[std::size_t(b)]), 1.0);
}
