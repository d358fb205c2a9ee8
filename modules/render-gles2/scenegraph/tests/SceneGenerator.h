#pragma once
// A generated scene of boxes and a perspective camera over it, with a frustum test that
// works in eye space, apart from the plane-based shapes it checks.

#include <cmath>
#include <random>
#include <vector>

#include "ge/HxGeExtents3d.h"
#include "queries/HxSrRndSgCameraQueryBuilder.h"

struct GeneratedCamera {
  HxGePoint3d eye{-20, -10, 5};
  HxGeVector3d x, y, z;  // right, up, back (the view looks along -z)
  double fieldX = 60 * M_PI / 180, fieldY = 45 * M_PI / 180;
  double focal = 10, frontDist = 9, backDist = -110;  // near at 1, far at 120 from the eye

  GeneratedCamera() {
    HxGeVector3d dir = HxGePoint3d(30, 20, -10) - eye;
    dir.normalizeGetLength();
    z = -dir;
    x = HxGeVector3d::kZAxis.crossProduct(z);
    x.normalizeGetLength();
    y = z.crossProduct(x);
  }
  HxGePoint3d origin() const { return eye - z * focal; }

  HxSrRndSgQuery* buildQuery() const {
    HxSrRndSgCameraQueryBuilder builder;
    builder.setForPerspective(origin(), x, y, z, fieldX, fieldY, focal, true, frontDist, true, backDist);
    HxSrRndSgQuery* q = builder.query();
    q->addRef();
    return q;
  }

  // False when all eight corners lie beyond one face of the frustum.
  bool sees(const HxGeExtents3d& box) const {
    const double tx = std::tan(fieldX / 2), ty = std::tan(fieldY / 2);
    const double nearZ = focal - frontDist, farZ = focal - backDist;
    int outside[6] = {};
    for (int i = 0; i < 8; ++i) {
      const HxGePoint3d p((i & 1) ? box.maxPoint().x : box.minPoint().x, (i & 2) ? box.maxPoint().y : box.minPoint().y,
                          (i & 4) ? box.maxPoint().z : box.minPoint().z);
      const HxGeVector3d v = p - eye;
      const double ex = v.dotProduct(x), ey = v.dotProduct(y), ez = -v.dotProduct(z);
      outside[0] += ex > ez * tx;
      outside[1] += -ex > ez * tx;
      outside[2] += ey > ez * ty;
      outside[3] += -ey > ez * ty;
      outside[4] += ez < nearZ;
      outside[5] += ez > farZ;
    }
    for (int n : outside)
      if (n == 8) return false;
    return true;
  }
};

inline std::vector<HxGeExtents3d> generateBoxes(size_t count, double spread, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> pos(-spread, spread), size(0.5, 4.0);
  std::vector<HxGeExtents3d> boxes;
  boxes.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const HxGePoint3d p(pos(rng), pos(rng), pos(rng));
    boxes.emplace_back(p, p + HxGeVector3d(size(rng), size(rng), size(rng)));
  }
  return boxes;
}
