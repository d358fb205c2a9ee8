// Pairs of colliding bodies: every pair of the two lists through their box hierarchies.
#include "lumiste/geom/Collision.h"

#include <algorithm>

namespace lumiste {

std::vector<CollisionHit> collideBodies(const std::vector<CollisionBody>& first,
                                        const std::vector<CollisionBody>& second, const CollisionRule& rule,
                                        bool same)
{
  std::vector<CollisionHit> hits;
  // A negative tolerance counts as zero.
  const double tolerance = std::max(0.0, rule.tolerance);
  // With one list, starting at i + 1 meets each pair once and skips i itself.
  for (std::size_t i = 0; i < first.size(); ++i)
    for (std::size_t j = same ? i + 1 : 0; j < second.size(); ++j)
    {
      const CollisionBody& a = first[i];
      const CollisionBody& b = second[j];
      if (!a.triangles || !b.triangles || a.entity == b.entity)
        continue;
      const auto d = a.triangles->distanceWithin(*b.triangles, tolerance, rule.wantDistance);
      // An empty result means no hit. At a tolerance of 0.5, a distance of exactly 0.5 is a hit
      // under the plain rule but not under clearance.
      if (d && (!rule.clearance || *d < tolerance))
        hits.push_back({i, j, *d});
    }
  return hits;
}

} // namespace lumiste
