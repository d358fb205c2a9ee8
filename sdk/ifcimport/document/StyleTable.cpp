#include "document/StyleTable.h"

#include "geometry/RepeatedFaces.h"

#include <algorithm>
#include <cmath>

namespace ifcimport {
namespace {

std::uint8_t channel(double c)
{
  return static_cast<std::uint8_t>(std::lround(std::clamp(std::isfinite(c) ? c : 0.0, 0.0, 1.0) * 255.0));
}

// Which triangles of a triangulated face set repeat an earlier one; empty for other items
// and for index lists the kernel refuses anyway.
std::vector<bool> repeatedFacesOf(const IfcRecord& faceSet)
{
  if (!faceSet.is("IFCTRIANGULATEDFACESET") && !faceSet.is("IFCTRIANGULATEDIRREGULARNETWORK"))
    return {};
  std::vector<std::array<std::uint32_t, 3>> triangles;
  for (const IfcValue& triangle : faceSet.arg(3).items()) {
    const std::vector<double> corners = realsOf(triangle);
    if (corners.size() != 3)
      return {};
    std::array<std::uint32_t, 3> t{};
    for (std::size_t k = 0; k < 3; ++k) {
      if (!(corners[k] >= 1.0 && corners[k] <= double(UINT32_MAX)) || corners[k] != std::floor(corners[k]))
        return {};
      t[k] = static_cast<std::uint32_t>(corners[k]);
    }
    triangles.push_back(t);
  }
  return repeatedTriangles(triangles);
}

} // namespace

std::uint32_t SurfaceColor::packed() const
{
  return channel(red) | channel(green) << 8 | channel(blue) << 16;
}

StyleTable::StyleTable(const IfcRecordTable& table) : m_table(table)
{
  for (const IfcRecord& r : table.records())
    if (r.is("IFCSTYLEDITEM")) {
      if (const IfcRecord* item = table.ref(r, 0))
        if (const auto color = colorOfStyles(r.arg(1), 0))
          m_items.emplace(item->label, *color);
    } else if (r.is("IFCINDEXEDCOLOURMAP"))
      addColourMap(r);
    else if (r.is("IFCMATERIALDEFINITIONREPRESENTATION")) {
      const IfcRecord* material = table.ref(r, 3);
      for (const IfcRecord* rep : table.refs(r.arg(2)))
        for (const IfcRecord* styled : table.refs(rep->arg(3)))
          if (const auto color =
                  material && styled->is("IFCSTYLEDITEM") ? colorOfStyles(styled->arg(1), 0) : std::nullopt)
            m_materials.emplace(material->label, *color);
    }
  for (const IfcRecord& r : table.records())
    if (r.is("IFCRELASSOCIATESMATERIAL")) {
      const IfcRecord* material = table.ref(r, 5);
      const auto color = colorOfMaterial(material, 0, LayerSeen::First);
      std::optional<std::optional<SurfaceColor>> fromBelow; // found for the first ceiling
      for (const IfcRecord* element : table.refs(r.arg(4))) {
        // A ceiling is seen from the room below it: its lowest layer (the tiles) colours it,
        // not the first, which is its top that no one sees.
        const bool ceiling = element->is("IFCCOVERING") && textOf(element->arg(8)) == "CEILING";
        if (ceiling && !fromBelow)
          fromBelow = colorOfMaterial(material, 0, LayerSeen::Lowest);
        if (const std::optional<SurfaceColor>& c = ceiling ? *fromBelow : color)
          m_elements.emplace(element->label, *c);
      }
    }
}

void StyleTable::addColourMap(const IfcRecord& map)
{
  const IfcRecord* faceSet = m_table.ref(map, 0);
  const IfcRecord* list = m_table.ref(map, 2);
  if (!faceSet || !list)
    return;
  std::vector<SurfaceColor> palette;
  const double transparency = 1.0 - std::clamp(realOf(map.arg(1), 1.0), 0.0, 1.0);
  for (const IfcValue& rgb : list->arg(0).items()) {
    const std::vector<double> c = realsOf(rgb);
    if (c.size() == 3)
      palette.push_back({c[0], c[1], c[2], transparency});
  }
  std::vector<SurfaceColor> faces;
  // The face set drops the repeats of its faces, and their colours go with them.
  const std::vector<bool> repeated = repeatedFacesOf(*faceSet);
  std::size_t face = 0;
  for (const double index : realsOf(map.arg(3))) {
    if (!(index >= 1.0 && index <= static_cast<double>(palette.size())))
      return; // an index beyond the colours: the map is not used
    if (face >= repeated.size() || !repeated[face])
      faces.push_back(palette[static_cast<std::size_t>(index) - 1]);
    ++face;
  }
  m_faces[faceSet->label] = std::move(faces);
}

const std::vector<SurfaceColor>& StyleTable::ofFaces(std::uint64_t faceSet) const
{
  static const std::vector<SurfaceColor> none;
  const auto it = m_faces.find(faceSet);
  return it == m_faces.end() ? none : it->second;
}

std::optional<SurfaceColor> StyleTable::colorOfStyles(const IfcValue& styles, int depth) const
{
  if (depth > 4)
    return std::nullopt;
  for (const IfcRecord* style : m_table.refs(styles)) {
    if (style->is("IFCPRESENTATIONSTYLEASSIGNMENT")) {
      if (auto c = colorOfStyles(style->arg(0), depth + 1))
        return c;
      continue;
    }
    if (!style->is("IFCSURFACESTYLE"))
      continue;
    for (const IfcRecord* element : m_table.refs(style->arg(2)))
      if (element->is("IFCSURFACESTYLESHADING") || element->is("IFCSURFACESTYLERENDERING"))
        if (const IfcRecord* rgb = m_table.ref(*element, 0)) {
          SurfaceColor c{realOf(rgb->arg(1), 0.0), realOf(rgb->arg(2), 0.0), realOf(rgb->arg(3), 0.0), 0.0};
          c.transparency = std::clamp(realOf(element->arg(1), 0.0), 0.0, 1.0);
          return c;
        }
  }
  return std::nullopt;
}

std::optional<SurfaceColor> StyleTable::colorOfMaterial(const IfcRecord* m, int depth, LayerSeen seen) const
{
  if (!m || depth > 4)
    return std::nullopt;
  // A set's own style stands before its parts'.
  const auto found = m_materials.find(m->label);
  if (found != m_materials.end())
    return found->second;
  // Usages point at their set; sets list their parts; the first coloured part decides.
  if (m->is("IFCMATERIALLAYERSETUSAGE") || m->is("IFCMATERIALPROFILESETUSAGE")) {
    // Layers stacked upwards from the reference list the lowest first; downwards (as
    // slabs and ceilings mostly are), last.
    const bool upwards = textOf(m->arg(1)) == "AXIS3" && textOf(m->arg(2)) == "POSITIVE";
    if (seen == LayerSeen::Lowest && upwards)
      seen = LayerSeen::First;
    return colorOfMaterial(m_table.ref(*m, 0), depth + 1, seen);
  }
  std::size_t parts = 0;
  if (m->is("IFCMATERIALPROFILESET") || m->is("IFCMATERIALCONSTITUENTSET"))
    parts = 2;
  else if (m->is("IFCMATERIALLAYER") || m->is("IFCMATERIALPROFILE") || m->is("IFCMATERIALCONSTITUENT"))
    return colorOfMaterial(m_table.ref(*m, m->is("IFCMATERIALLAYER") ? 0 : 2), depth + 1, LayerSeen::First);
  else if (!m->is("IFCMATERIALLAYERSET") && !m->is("IFCMATERIALLIST"))
    return std::nullopt;
  std::vector<const IfcRecord*> ordered = m_table.refs(m->arg(parts));
  if (seen == LayerSeen::Lowest && m->is("IFCMATERIALLAYERSET"))
    std::reverse(ordered.begin(), ordered.end());
  for (const IfcRecord* part : ordered)
    if (auto c = colorOfMaterial(part, depth + 1, LayerSeen::First))
      return c;
  return std::nullopt;
}

std::optional<SurfaceColor> StyleTable::ofItem(std::uint64_t item) const
{
  const auto it = m_items.find(item);
  return it == m_items.end() ? std::nullopt : std::optional<SurfaceColor>(it->second);
}

std::optional<SurfaceColor> StyleTable::ofTree(std::uint64_t item) const
{
  if (auto own = ofItem(item))
    return own;
  const IfcRecord* top = m_items.empty() ? nullptr : m_table.find(item);
  if (!top)
    return std::nullopt;
  // Breadth first, so that a style nearer the item wins; a bounded walk, however deep the
  // clippings go or whatever circle the file makes.
  std::vector<const IfcRecord*> level{top};
  std::size_t visited = 0;
  for (int depth = 0; depth < kMaxStyleDepth && !level.empty(); ++depth) {
    std::vector<const IfcRecord*> next;
    for (const IfcRecord* r : level) {
      if (depth > 0)
        if (auto c = ofItem(r->label))
          return c;
      if (++visited > kMaxStyleVisits)
        return std::nullopt;
      for (const IfcRecord* part : partsOf(*r))
        next.push_back(part);
    }
    level = std::move(next);
  }
  return std::nullopt;
}

std::vector<const IfcRecord*> StyleTable::partsOf(const IfcRecord& item) const
{
  // A boolean's result is its first operand, changed.
  if (item.is("IFCBOOLEANRESULT") || item.is("IFCBOOLEANCLIPPINGRESULT")) {
    const IfcRecord* first = m_table.ref(item, 1);
    return first ? std::vector<const IfcRecord*>{first} : std::vector<const IfcRecord*>{};
  }
  if (item.is("IFCSHELLBASEDSURFACEMODEL") || item.is("IFCFACEBASEDSURFACEMODEL"))
    return m_table.refs(item.arg(0));
  if (item.is("IFCCSGSOLID") || item.is("IFCFACETEDBREP") || item.is("IFCFACETEDBREPWITHVOIDS") ||
      item.is("IFCADVANCEDBREP") || item.is("IFCADVANCEDBREPWITHVOIDS")) {
    const IfcRecord* part = m_table.ref(item, 0);
    return part ? std::vector<const IfcRecord*>{part} : std::vector<const IfcRecord*>{};
  }
  return {};
}

std::optional<SurfaceColor> StyleTable::ofElement(std::uint64_t element) const
{
  const auto it = m_elements.find(element);
  return it == m_elements.end() ? std::nullopt : std::optional<SurfaceColor>(it->second);
}

} // namespace ifcimport
