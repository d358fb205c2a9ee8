#pragma once

#include "vectorizer/DisplayList.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// How much of the blocks its entities place a device draws in one update. Each placed block
// costs one placement, and where the placements are copied into their entity's geometry, its
// vertices as well; once either allowance is spent, further placements are left out of the
// picture. A drawing whose blocks place two of the next 40 levels deep holds 2^40 placements
// in a few kilobytes: drawn whole it would never end. Such a tree is drawn level by level as
// far as the allowance goes, the blocks of its deepest drawn level standing for what they
// place by its box (BlockStandIns), and the entity is named in a note. Each placement is one
// metafile played in every frame, so the allowance keeps a frame of a software renderer within
// a second or two.
namespace lumistedevice {

class PlacementBudget
{
public:
  static constexpr std::uint64_t kPlacements = 100000;
  static constexpr std::uint64_t kCopiedVertices = 8000000;

  explicit PlacementBudget(std::uint64_t placements = kPlacements, std::uint64_t copiedVertices = kCopiedVertices)
      : m_allowance(placements), m_placements(placements), m_vertices(copiedVertices)
  {}

  static constexpr std::size_t kAllLevels = ~std::size_t(0);

  // Takes one placement of the block, with its vertices where they are copied; false, with
  // nothing taken, once the allowance is spent.
  bool take(const DisplayEntity& block, bool copied);
  // How many levels of the entity's placements fit in what is left of the allowance, each
  // placement of the deepest with a stand-in beside it; kAllLevels when the whole tree fits,
  // and at least one.
  std::size_t drawnLevels(const DisplayEntity& entity);
  // Called for an entity whose placements are drawn down to `levels` only, or past which take
  // refused: the note names the top-level entity.
  void noteLeftOut(const DisplayEntity& entity, std::size_t levels = kAllLevels);
  // The notes of what was left out: a line for each of the first entities that reached the
  // limit, and one that counts the others.
  std::vector<std::wstring> notes() const;

private:
  // The placements at and below the entity's, saturated; counted once per display.
  std::uint64_t placementsUnder(const DisplayEntity& entity);
  // The placements at each level below the entity (its own first), saturated, as deep as
  // inserts are drawn; counted once per display.
  const std::vector<std::uint64_t>& placementsPerLevel(const DisplayEntity& entity);

  std::uint64_t m_allowance;
  std::uint64_t m_placements;
  std::uint64_t m_vertices;
  std::map<const DisplayEntity*, std::uint64_t> m_counted;
  std::map<const DisplayEntity*, std::vector<std::uint64_t>> m_perLevel;
  std::map<std::uint64_t, std::wstring> m_notes;
  std::uint64_t m_othersLeftOut = 0;
};

} // namespace lumistedevice
