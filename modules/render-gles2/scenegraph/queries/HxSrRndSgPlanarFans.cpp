// Closed faces of the sections builder chained into convex loops, and their strip order.
#include <cmath>
#include <limits>

#include "core/HxSrRndSgError.h"
#include "format/HxSrVisFlatMetafileContainer.h"
#include "geometry/HxSrVisMetafileBuilder.h"
#include "queries/HxSrRndSgPlanarSectionsBuilder.h"

namespace {
double squaredDistance(const HxGePoint3d& a, const HxGePoint3d& b) {
  const HxGeVector3d d = b - a;
  return d.dotProduct(d);
}

bool sameEnds(const HxGePoint3d& a0, const HxGePoint3d& a1, const HxGePoint3d& b0, const HxGePoint3d& b1) {
  return (a0.isEqualTo(b0) && a1.isEqualTo(b1)) || (a0.isEqualTo(b1) && a1.isEqualTo(b0));
}
}  // namespace

HxSrRndSgPlanarSectionsBuilder::PlanarFan* HxSrRndSgPlanarSectionsBuilder::buildFan(PlaneEntry& entry) {
  std::vector<size_t> segments;
  for (size_t i = 0; i < entry.edges.size(); ++i) {
    if (entry.edges[i].type == kRay || entry.edges[i].type == kLine) return nullptr;  // an open face
    if (entry.edges[i].type == kSegment) segments.push_back(i);
  }
  if (segments.size() <= 1) return nullptr;

  entry.fan.reset(new PlanarFan());
  PlanarFan& fan = *entry.fan;
  fan.normal = -entry.plane.normal;
  const HxGeVector3d u = entry.plane.normal.perpVector(), v = entry.plane.normal.crossProduct(u);
  double sum = 0, sPrev = 0, tPrev = 0;
  auto append = [&](const HxGePoint3d& p) {
    fan.vertices.push_back(p);
    const double s = u.dotProduct(p.asVector()), t = v.dotProduct(p.asVector());
    sum += sPrev * t - s * tPrev;
    sPrev = s;
    tPrev = t;
  };
  auto start = [&](size_t j) { return entry.edges[segments[j]].point; };
  auto end = [&](size_t j) { return entry.edges[segments[j]].point + entry.edges[segments[j]].vector; };

  std::vector<bool> used(segments.size(), false);
  append(start(0));
  append(end(0));
  used[0] = true;
  for (;;) {
    const HxGePoint3d x = fan.vertices.back();
    size_t best = segments.size();
    double bestDistance = std::numeric_limits<double>::max();
    bool reversed = false;
    for (size_t j = 0; j < segments.size(); ++j) {
      if (used[j]) continue;
      const double ds = squaredDistance(start(j), x), de = squaredDistance(end(j), x);
      if (std::min(ds, de) < bestDistance) {
        best = j;
        bestDistance = std::min(ds, de);
        reversed = de < ds;
      }
    }
    if (best == segments.size()) break;
    // A segment made twice (by two planes through the same edge) adds no vertex.
    for (size_t j = 0; j < segments.size(); ++j)
      if (!used[j] && j != best &&
          std::fabs(std::min(squaredDistance(start(j), x), squaredDistance(end(j), x)) - bestDistance) <= 1e-10 &&
          sameEnds(start(j), end(j), start(best), end(best)))
        used[j] = true;
    append(reversed ? start(best) : end(best));
    used[best] = true;
  }
  if (fan.vertices.empty()) hxSrRndSgFail(kSgInvalidIndex);
  fan.vertices.pop_back();  // the loop closes onto its first vertex
  fan.area = sum / 2;
  if (fan.area < 0) {
    std::reverse(fan.vertices.begin(), fan.vertices.end());
    fan.area = -fan.area;
  }
  return &fan;
}

std::vector<const HxSrRndSgPlanarSectionsBuilder::PlanarFan*> HxSrRndSgPlanarSectionsBuilder::getPlanarFans() {
  std::vector<const PlanarFan*> fans;
  for (PlaneEntry* entry : m_planes) {
    const PlanarFan* fan = entry->fan ? entry->fan.get() : buildFan(*entry);
    if (fan) fans.push_back(fan);
  }
  return fans;
}

void HxSrRndSgPlanarSectionsBuilder::planarFanToFloats(std::vector<float>& out, const PlanarFan* fan, int mode) {
  if (!fan) return;
  out.reserve(out.size() + 3 * fan->vertices.size());
  for (const HxGePoint3d& p : fan->vertices) {
    if (mode == 0)
      out.insert(out.end(), {float(p.x), float(p.y), float(p.z)});
    else if (mode == 1)
      out.insert(out.end(), {float(fan->normal.x), float(fan->normal.y), float(fan->normal.z)});
  }
}

std::vector<int> HxSrRndSgPlanarSectionsBuilder::stripOrder(size_t n) {
  std::vector<int> order;
  if (n <= 3) {
    for (size_t i = 0; i < n; ++i) order.push_back(int(i));
    return order;
  }
  order = {1, 2, 0, 3};
  int low = 4, high = int(n) - 1;
  for (bool fromEnd = true; low <= high; fromEnd = !fromEnd) order.push_back(fromEnd ? high-- : low++);
  return order;
}

void HxSrRndSgPlanarSectionsBuilder::buildPlanarFansMetafile(HxSrVisMetafileDef& record,
                                                             HxSrVisMetafileBuilder* builder) {
  const std::vector<const PlanarFan*> fans = getPlanarFans();
  if (fans.empty()) return;
  HxSmartPtr<HxSrVisMetafileBuilder> own;
  if (!builder) {
    own = HxSrVisMetafileBuilder::createObject();
    own->beginMetafileBuilding(nullptr, 0, 0, false);
    own->setGeometryMarker(kGeomType3dFacets);
    own->setMaterial(0);
  }
  HxSrVisMetafileBuilder* b = builder ? builder : own.get();
  std::vector<HxGePoint3d> strip;
  std::vector<HxGeVector3d> normals;
  for (const PlanarFan* fan : fans) {
    strip.clear();
    for (int i : stripOrder(fan->vertices.size())) strip.push_back(fan->vertices[size_t(i)]);
    normals.assign(strip.size(), fan->normal);
    HxSrVisVertexData data;
    data.normals[HxSrVisVertexData::kPrimary] = normals.data();
    b->wcsGeometry()->triangle(uint32_t(strip.size()), strip.data(), HxSrVisGeometryDraw::kTriangleStrip, data);
  }
  b->setGeometryMarker(kGeomTypeUnspecified);
  b->endMetafileBuilding(record, true);
  if (record.metafile) record.metafile->setDisplayFlags(uint16_t(record.metafile->displayFlags() | 0x20));
}
