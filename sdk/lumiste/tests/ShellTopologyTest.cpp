#include "SdkSession.h"
#include "lumiste/geom/ShellTopology.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <tuple>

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

using Faces = std::vector<std::vector<std::int32_t>>;
using Edges = std::vector<std::pair<std::int32_t, std::int32_t>>;

// The faces as one count-prefixed list.
std::vector<std::int32_t> flat(const Faces& faces)
{
  std::vector<std::int32_t> list;
  for (const std::vector<std::int32_t>& face : faces) {
    list.push_back(std::int32_t(face.size()));
    list.insert(list.end(), face.begin(), face.end());
  }
  return list;
}

Edges featureEdges(const std::vector<HxGePoint3d>& vertices, const Faces& faces, double degrees = 30.0)
{
  const std::vector<std::int32_t> list = flat(faces);
  return lumiste::shellFeatureEdges(lumiste::CoordinateView(vertices), lumiste::FaceListView(list), degrees);
}

// The feature edges as the definition reads, through a map from each edge to its faces: the
// yardstick for the compact search.
Edges plainFeatureEdges(const std::vector<HxGePoint3d>& v, const Faces& faces, double degrees)
{
  std::map<std::tuple<double, double, double>, std::int32_t> places;
  std::vector<std::int32_t> id;
  for (std::size_t i = 0; i < v.size(); ++i)
    id.push_back(places.emplace(std::make_tuple(v[i].x, v[i].y, v[i].z), std::int32_t(i)).first->second);
  std::map<std::pair<std::int32_t, std::int32_t>, std::vector<std::pair<std::size_t, bool>>> uses;
  std::vector<HxGeVector3d> normals;
  for (std::size_t f = 0; f < faces.size(); ++f) {
    HxGeVector3d n;
    for (std::size_t i = 0; i < faces[f].size(); ++i) {
      const HxGePoint3d a = v[std::size_t(faces[f][i])], b = v[std::size_t(faces[f][(i + 1) % faces[f].size()])];
      n += HxGeVector3d((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
      const std::int32_t p = id[std::size_t(faces[f][i])], q = id[std::size_t(faces[f][(i + 1) % faces[f].size()])];
      if (p != q)
        uses[{std::min(p, q), std::max(p, q)}].push_back({f, p < q});
    }
    normals.push_back(n.length() > 0 ? n / n.length() : n);
  }
  Edges edges;
  for (const auto& [edge, by] : uses) {
    if (by.size() == 2) {
      const HxGeVector3d &a = normals[by[0].first], &b = normals[by[1].first];
      if (a.isZeroLength() || b.isZeroLength())
        continue;
      if ((by[0].second != by[1].second ? 1.0 : -1.0) * a.dotProduct(b) >= std::cos(degrees * M_PI / 180))
        continue;
    }
    edges.push_back(edge);
  }
  return edges;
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
    EXPECT_EQ(featureEdges(c.vertices, c.faces).size(), c.edges) << c.name;
  // An edge of three faces (a fin) is outline even where two of them lie flat; the edges come
  // in the order of their corners.
  const std::vector<HxGePoint3d> fin = {{0, 0, 0}, {1, 0, 0}, {0.5, 1, 0}, {0.5, -1, 0}, {0.5, 0, 1}};
  const Edges finEdges = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}, {1, 3}, {1, 4}};
  EXPECT_EQ(featureEdges(fin, Faces{{0, 1, 2}, {1, 0, 3}, {0, 1, 4}}), finEdges);
  // Every edge found runs between two distinct corners of the cube along one axis.
  for (const auto& [a, b] : featureEdges(cube, triangles))
    EXPECT_DOUBLE_EQ(cube[std::size_t(a)].distanceTo(cube[std::size_t(b)]), 1.0);
}

// Random shells on a small lattice, so that faces share edges by one, two or many, corners
// repeat, faces fold onto themselves and windings disagree: the edges are those of the plain
// map, in its order.
TEST(ShellFeatureEdges, MatchTheEdgesOfAPlainEdgeMap)
{
  std::mt19937 random(43);
  for (int round = 0; round < 200; ++round) {
    std::vector<HxGePoint3d> v;
    const int side = 2 + round % 4;
    for (int k = 0; k < side * side * 2; ++k)
      v.emplace_back(k % side, (k / side) % side, (k / (side * side)) * (round % 3 == 0 ? 0.2 : 1.0));
    // Vertices at places taken already, one of them at -0 for 0.
    for (int k = 0; k < side; ++k)
      v.push_back(v[random() % v.size()]);
    v.emplace_back(-0.0, 0.0, 0.0);
    Faces faces;
    const int faceCount = 1 + int(random() % 40);
    for (int f = 0; f < faceCount; ++f) {
      std::vector<std::int32_t> face(1 + random() % 5);
      for (std::int32_t& corner : face)
        corner = std::int32_t(random() % v.size());
      faces.push_back(face);
      if (random() % 4 == 0) // the same face again, maybe walked the other way
        faces.push_back(random() % 2 ? face : std::vector<std::int32_t>(face.rbegin(), face.rend()));
    }
    const double degrees = round % 2 ? 30.0 : 60.0;
    ASSERT_EQ(featureEdges(v, faces, degrees), plainFeatureEdges(v, faces, degrees)) << "round " << round;
  }
}

TEST(ShellFeatureEdges, NegativeCountsAndATruncatedLastFace)
{
  const std::vector<HxGePoint3d> v = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}};
  // A triangle with its count negated, then a face that promises more corners than follow.
  const std::vector<std::int32_t> list = {-3, 0, 1, 2, 4, 1, 3};
  const Edges edges = lumiste::shellFeatureEdges(lumiste::CoordinateView(v), lumiste::FaceListView(list));
  EXPECT_EQ(edges, (Edges{{0, 1}, {0, 2}, {1, 2}}));
}
