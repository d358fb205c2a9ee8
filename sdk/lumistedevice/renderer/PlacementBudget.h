#pragma once

#include "vectorizer/DisplayList.h"

#include <cstdint>
#include <map>
#include <string>

// How much of the blocks its entities place a device draws in one update. Each placed block
// costs one placement, and where the placements are copied into their entity's geometry, its
// vertices as well; once either allowance is spent, further placements are left out of the
// picture and the entity that reached the limit is named in a note. A drawing whose blocks
// place two of the next 40 levels deep holds 2^40 placements in a few kilobytes: drawn whole
// it would never end. Each placement is one metafile played in every frame, so the allowance
// keeps a frame of a software renderer within a second or two.
namespace lumistedevice {

class PlacementBudget
{
public:
  static constexpr std::uint64_t kPlacements = 100000;
  static constexpr std::uint64_t kCopiedVertices = 8000000;

  explicit PlacementBudget(std::uint64_t placements = kPlacements, std::uint64_t copiedVertices = kCopiedVertices)
      : m_allowance(placements), m_placements(placements), m_vertices(copiedVertices)
  {}

  // Takes one placement of the block, with its vertices where they are copied; false, with
  // nothing taken, once the allowance is spent.
  bool take(const DisplayEntity& block, bool copied);
  // Called for a placement that take refused: the note names the top-level entity.
  void noteLeftOut(const DisplayEntity& entity);
  // The notes of what was left out, one line per entity that reached the limit.
  const std::map<std::uint64_t, std::wstring>& notes() const { return m_notes; }

private:
  // The placements at and below the entity's, saturated; counted once per display.
  std::uint64_t placementsUnder(const DisplayEntity& entity);

  std::uint64_t m_allowance;
  std::uint64_t m_placements;
  std::uint64_t m_vertices;
  std::map<const DisplayEntity*, std::uint64_t> m_counted;
  std::map<std::uint64_t, std::wstring> m_notes;
};

} // namespace lumistedevice
