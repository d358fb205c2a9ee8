#pragma once

#include "io/IfcRecordTable.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ifcimport {

// A surface colour with its transparency (0 opaque, 1 clear).
struct SurfaceColor
{
  double red = 0.0, green = 0.0, blue = 0.0;
  double transparency = 0.0;

  // Packed as red | green << 8 | blue << 16.
  std::uint32_t packed() const;
};

// The surface colours of a model: of styled items, and of materials through their
// representations, found once so that any thread can ask.
class StyleTable
{
public:
  explicit StyleTable(const IfcRecordTable& table);

  std::optional<SurfaceColor> ofItem(std::uint64_t item) const;
  // The colour of the item, or else of the nearest styled item it is made of: the first
  // operands of booleans, the shells of surface models and B-reps, a CSG solid's tree.
  std::optional<SurfaceColor> ofTree(std::uint64_t item) const;
  // The colours of a tessellated face set's faces, one per face in the order of its faces,
  // from its indexed colour map; empty without one.
  const std::vector<SurfaceColor>& ofFaces(std::uint64_t faceSet) const;
  // The colour of the element's material (directly, or through layer and profile sets).
  std::optional<SurfaceColor> ofElement(std::uint64_t element) const;
  // The colour maps left out, each with why: by their number, for the import's warnings.
  const std::vector<std::pair<std::uint64_t, std::string>>& leftOut() const { return m_leftOut; }

private:
  void addColourMap(const IfcRecord& map);
  // The colour of the styles a list attribute of `owner` names.
  std::optional<SurfaceColor> colorOfStyles(const IfcRecord& owner, std::size_t index, int depth) const;
  // Which layer of a layer set colours the element: the first (a wall's outside, a slab's
  // top), or the lowest, which is what is seen of a ceiling.
  enum class LayerSeen
  {
    First,
    Lowest
  };
  std::optional<SurfaceColor> colorOfMaterial(const IfcRecord* material, int depth, LayerSeen seen) const;
  std::vector<const IfcRecord*> partsOf(const IfcRecord& item) const;

  // How deep and how widely ofTree looks below an item.
  static constexpr int kMaxStyleDepth = 64;
  static constexpr std::size_t kMaxStyleVisits = 4096;

  const IfcRecordTable& m_table;
  std::unordered_map<std::uint64_t, SurfaceColor> m_items;
  std::unordered_map<std::uint64_t, SurfaceColor> m_materials;
  std::unordered_map<std::uint64_t, SurfaceColor> m_elements;
  std::unordered_map<std::uint64_t, std::vector<SurfaceColor>> m_faces;
  std::vector<std::pair<std::uint64_t, std::string>> m_leftOut;
};

} // namespace ifcimport
