#pragma once

#include "lumiste/geom/TriangleBvh.h"
#include "lumiste/store/SceneRecords.h"

#include <memory>
#include <vector>

namespace lumiste {

// One side of a collision test: an entity, or one geometry of it, with its triangles.
struct CollisionBody
{
  Handle entity = kNullHandle;
  Handle geometry = kNullHandle; // null: the whole entity
  std::shared_ptr<const TriangleBvh> triangles;
};

struct CollisionRule
{
  double tolerance = 0.0;
  bool clearance = false;   // strictly nearer than the tolerance, instead of within it
  bool wantDistance = false;
};

struct CollisionHit
{
  std::size_t first;  // index into the first list
  std::size_t second; // index into the second list
  double distance;
};

// The pairs of bodies that collide under the rule. With `same` the two lists are one: each
// unordered pair is tested once and a body never with itself, nor with another part of its
// own entity. Pairs come in the order of the first list, then of the second.
std::vector<CollisionHit> collideBodies(const std::vector<CollisionBody>& first,
                                        const std::vector<CollisionBody>& second, const CollisionRule& rule,
                                        bool same);

} // namespace lumiste
