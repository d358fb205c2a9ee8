// Intersection lines between display metafiles: surfaces only, nested metafiles under
// their transforms, partners whose boxes meet, and the line metafile written per partner.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "geometry/HxSrVisMetafileBuilder.h"
#include "intersections/HxSrRndSgIntersectionsCalculator.h"

namespace {
using Container = HxSmartPtr<HxSrVisMetafileContainer>;

// Runs the drawing between begin and end and returns the container that endMetafileBuilding left
// in the definition. The returned smart pointer keeps the metafile alive once the builder and the
// definition are gone, so callers hold it for as long as they use the raw pointer.
Container build(const std::function<void(HxSrVisMetafileBuilder&)>& draw)
{
  HxSmartPtr<HxSrVisMetafileBuilder> b = HxSrVisMetafileBuilder::createObject();
  b->beginMetafileBuilding(nullptr, 0, 0, false);
  draw(*b);
  HxSrVisMetafileDef def;
  b->endMetafileBuilding(def, true);
  return def.metafile;
}

// The twelve triangles of a box under the geometry kind.
Container boxMetafile(const HxGePoint3d& lo, const HxGePoint3d& hi, HxSrVisGeomType kind)
{
  return build([&](HxSrVisMetafileBuilder& b) {
    b.setGeometryMarker(kind);
    // The corner number is read as bits: 1 picks the high x, 2 the high y and 4 the high z, so
    // corner 5 is (hi.x, lo.y, hi.z).
    auto c = [&](int i) { return HxGePoint3d(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z); };
    // Each row walks round the rim of one face. The split below into corners 0-1-2 and 0-2-3
    // relies on that order to cover the whole quad.
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& q : faces) {
      const HxGePoint3d t[6] = {c(q[0]), c(q[1]), c(q[2]), c(q[0]), c(q[2]), c(q[3])};
      b.wcsGeometry()->triangle(6, t, HxSrVisGeometryDraw::kTriangles);
    }
    b.setGeometryMarker(kGeomTypeUnspecified);
  });
}

Container nestedMetafile(const HxSrVisMetafileContainer* inner, const HxGeMatrix3d& m)
{
  return build([&](HxSrVisMetafileBuilder& b) {
    // The matrix is in force just for the nested metafile, which is recorded by id; the id here is
    // the container's own address.
    b.pushTransform(m);
    b.addMetafile(reinterpret_cast<uint64_t>(inner));
    b.popTransform();
  });
}

const HxGeExtents3d kUnit({0, 0, 0}, {1, 1, 1});

// Resolves only the ids of the metafiles it was told about.
struct KnownIds : HxSrVisMetafileDisplayIdConverter_direct
{
  std::set<uint64_t> known;
  HxSrVisMetafileContainer* displayIdToMetafilePtr(uint64_t id) override
  {
    // An id outside the set gives null, so an arbitrary number such as 0x1234 is never turned into
    // a pointer.
    return known.count(id) ? HxSrVisMetafileDisplayIdConverter_direct::displayIdToMetafilePtr(id) : nullptr;
  }
};

// The line metafile found between a and b, computed for a.
bool linesBetween(const HxSrVisMetafileContainer* a, const HxGeExtents3d& boxA, const HxSrVisMetafileContainer* b,
                  const HxGeExtents3d& boxB, HxSrVisMetafileDef& def, HxSrVisMetafileDisplayIdConverter* ids = nullptr)
{
  HxSrRndSgIntersectionsCalculator calc(ids);
  // addExt widens the box it is called on, so it works on a copy. The calculator is set up with
  // the union of both boxes before the pair is prepared.
  HxGeExtents3d all = boxA;
  calc.initializeCalculations(all.addExt(boxB), 2);
  calc.prepareComputeIntersections(a, boxA, 12, b, boxB, 12);
  // The lines are computed for a but fetched by partner, which is why b is the key in the calls
  // below.
  calc.computeIntersections(a, boxA);
  const bool found = calc.getIntersections(b, def);
  HxSrVisMetafileDef again;
  EXPECT_FALSE(calc.getIntersections(b, again)); // the partner's lines are used up
  calc.intermediatefinalizeCalculations();
  calc.finalizeCalculations();
  return found;
}
} // namespace

TEST(MetafileIntersections, CrossingBoxesGiveLinesInTheirOverlap)
{
  const Container a = boxMetafile({0, 0, 0}, {1, 1, 1}, kGeomType3dFacets);
  const HxGeExtents3d boxB({0.5, 0.5, -0.5}, {1.5, 1.5, 0.5});
  const Container b = boxMetafile(boxB.minPoint(), boxB.maxPoint(), kGeomType3dFacetsUnordered);
  HxSrVisMetafileDef def;
  ASSERT_TRUE(linesBetween(a.get(), kUnit, b.get(), boxB, def));
  ASSERT_TRUE(def.metafile);
  EXPECT_TRUE(def.metafile->displayFlags() & 0x20);
  EXPECT_FALSE(def.metafile->displayFlags() & 0x04);
  // The surfaces meet on the faces x = 1, y = 1 of the unit box and the face z = 0.5 of
  // the other one, all inside the overlap of the two boxes.
  const double t = 1e-9;
  // The lines form one closed loop: (0.5, 0.5, 0), (1, 0.5, 0), (1, 0.5, 0.5), (1, 1, 0.5), (0.5,
  // 1, 0.5), (0.5, 1, 0) and back. Its extents therefore equal the overlap of the two boxes.
  EXPECT_NEAR(def.extents.minPoint().x, 0.5, t);
  EXPECT_NEAR(def.extents.minPoint().y, 0.5, t);
  EXPECT_NEAR(def.extents.minPoint().z, 0.0, t);
  EXPECT_NEAR(def.extents.maxPoint().x, 1.0, t);
  EXPECT_NEAR(def.extents.maxPoint().y, 1.0, t);
  EXPECT_NEAR(def.extents.maxPoint().z, 0.5, t);
}

TEST(MetafileIntersections, OnlySurfacesOfMeetingPartnersCount)
{
  const Container a = boxMetafile({0, 0, 0}, {1, 1, 1}, kGeomType3dFacets);
  const HxGeExtents3d boxB({0.5, 0.5, -0.5}, {1.5, 1.5, 0.5});
  const HxGeExtents3d far({5, 5, 5}, {6, 6, 6});
  struct Case
  {
    const char* name;
    Container b;
    HxGeExtents3d box;
  };
  // Each case breaks one condition. The second keeps the box that gives lines in the crossing test
  // and changes just the geometry kind; the third has a meeting box but no geometry that can be
  // reached.
  const Case cases[] = {
      {"boxes apart", boxMetafile(far.minPoint(), far.maxPoint(), kGeomType3dFacets), far},
      {"not a surface", boxMetafile(boxB.minPoint(), boxB.maxPoint(), kGeomType2dFacets), boxB},
      {"unresolved nested id", build([](HxSrVisMetafileBuilder& m) { m.addMetafile(0x1234); }), boxB},
  };
  KnownIds ids;
  ids.known.insert(reinterpret_cast<uint64_t>(a.get()));
  for (const Case& c : cases) {
    HxSrVisMetafileDef def;
    EXPECT_FALSE(linesBetween(a.get(), kUnit, c.b.get(), c.box, def, &ids)) << c.name;
    EXPECT_FALSE(def.metafile) << c.name;
  }
}

TEST(MetafileIntersections, NestedMetafilesCountUnderTheirTransforms)
{
  const Container a = boxMetafile({0, 0, 0}, {1, 1, 1}, kGeomType3dFacets);
  const HxGeExtents3d boxB({0.5, 0.5, -0.5}, {1.5, 1.5, 0.5});
  const Container direct = boxMetafile(boxB.minPoint(), boxB.maxPoint(), kGeomType3dFacets);
  // The translation carries the unit box exactly onto boxB: (0, 0, 0) goes to (0.5, 0.5, -0.5) and
  // (1, 1, 1) to (1.5, 1.5, 0.5). The nested and the direct partner must therefore give lines with
  // the same extents.
  const Container moved = nestedMetafile(a.get(), HxGeMatrix3d::translation(HxGeVector3d(0.5, 0.5, -0.5)));
  HxSrVisMetafileDef viaDirect, viaNested;
  ASSERT_TRUE(linesBetween(a.get(), kUnit, direct.get(), boxB, viaDirect));
  ASSERT_TRUE(linesBetween(a.get(), kUnit, moved.get(), boxB, viaNested));
  EXPECT_TRUE(viaNested.extents.minPoint().isEqualTo(viaDirect.extents.minPoint()));
  EXPECT_TRUE(viaNested.extents.maxPoint().isEqualTo(viaDirect.extents.maxPoint()));
}
