#include "lumiste/store/BlockPlacement.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace lumiste {
namespace {

// Calls `visit` with every block the entity places: its own insert's, and those of the
// sub-inserts among its geometries at any depth.
template <class Visit>
void blocksPlacedBy(const SceneStore& store, const EntityRecord& entity, Visit&& visit)
{
  if (entity.kind == 1 && entity.insert->block != kNullHandle)
    visit(entity.insert->block);
  std::vector<Handle> pending(entity.geometries.rbegin(), entity.geometries.rend());
  std::unordered_set<Handle> seen;
  while (!pending.empty()) {
    const Handle g = pending.back();
    pending.pop_back();
    const GeometryRecord* geometry = store.geometries.find(g);
    if (!geometry || !seen.insert(g).second)
      continue;
    if (geometry->type == GeometryType::SubInsert && geometry->shape->block != kNullHandle)
      visit(geometry->shape->block);
    pending.insert(pending.end(), geometry->shape->subGeometries.rbegin(), geometry->shape->subGeometries.rend());
  }
}

template <class Visit>
void blocksPlacedBy(const SceneStore& store, const ContainerRecord& block, Visit&& visit)
{
  for (Handle e : block.entities)
    if (const EntityRecord* entity = store.entities.find(e))
      blocksPlacedBy(store, *entity, visit);
}

// Whether the walk from the block through what it places meets the owner.
bool walkReaches(const SceneStore& store, Handle block, Handle owner)
{
  std::unordered_set<Handle> visited;
  std::vector<Handle> pending{block};
  while (!pending.empty()) {
    const Handle b = pending.back();
    pending.pop_back();
    if (b == owner)
      return true;
    const ContainerRecord* record = store.blocks.find(b);
    if (!record || !visited.insert(b).second)
      continue;
    blocksPlacedBy(store, *record, [&](Handle placed) { pending.push_back(placed); });
  }
  return false;
}

} // namespace

// A walk with its own stack: a chain of a hundred thousand nested blocks is a valid file.
// Links between containers and blocks are made only once this answers false, and a free
// answer for (block, owner) stays right while they are: a removal only takes paths away, and a
// path from block back to owner over a new link from owner to block would have met owner
// before it. Any other pair asked replaces the remembered one.
bool placesContainer(const SceneStore& store, Handle block, Handle owner)
{
  if (block != owner && !store.blocks.find(owner))
    return false;
  if (store.lastFreePlacement == std::make_pair(block, owner))
    return false;
  if (walkReaches(store, block, owner))
    return true;
  store.lastFreePlacement = {block, owner};
  return false;
}

bool anyBlockPlacesItself(const SceneStore& store)
{
  // Depth-first over the blocks, each once; a block met again while it is still on the path
  // closes a circle.
  enum class State
  {
    OnPath,
    Done
  };
  std::unordered_map<Handle, State> state;
  std::unordered_map<Handle, std::vector<Handle>> placed;
  for (const auto& [h, block] : store.blocks.all()) {
    std::vector<Handle>& targets = placed[h];
    blocksPlacedBy(store, block, [&](Handle target) {
      if (store.blocks.find(target))
        targets.push_back(target);
    });
  }
  for (const auto& [root, block] : store.blocks.all()) {
    if (state.count(root))
      continue;
    std::vector<std::pair<Handle, std::size_t>> path{{root, 0}};
    state[root] = State::OnPath;
    while (!path.empty()) {
      auto& [b, next] = path.back();
      const std::vector<Handle>& targets = placed[b];
      if (next == targets.size()) {
        state[b] = State::Done;
        path.pop_back();
        continue;
      }
      const Handle target = targets[next++];
      const auto found = state.find(target);
      if (found == state.end()) {
        state[target] = State::OnPath;
        path.emplace_back(target, 0);
      } else if (found->second == State::OnPath)
        return true;
    }
  }
  return false;
}

} // namespace lumiste
