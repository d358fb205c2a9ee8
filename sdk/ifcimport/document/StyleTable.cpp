#include "document/StyleTable.h"

#include "geometry/FaceSetTriangles.h"

#include <algorithm>
#include <cmath>

namespace ifcimport {
namespace {

std::uint8_t channel(double c)
{
  return static_cast<std::uint8_t>(std::lround(std::clamp(std::isfinite(c) ? c : 0.0, 0.0, 1.0) * 255.0));
}

// Which faces of a triangulated face set the kernels draw (they leave out repeats and
// triangles that name no three of its points); empty for other items.
std::vector<bool> drawnFacesOf(const IfcRecordTable& table, const IfcRecord& faceSet)
{
  if (!faceSet.is("IFCTRIANGULATEDFACESET") && !faceSet.is("IFCTRIANGULATEDIRREGULARNETWORK"))
    return {};
  const IfcRecord* points = table.deref(faceSet.arg(0)); // the face set names what it misses itself
  return faceSetTriangles(faceSet.arg(3), points ? points->arg(0).items().size() : 0).kept;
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
        if (const auto color = colorOfStyles(r, 1, 0))
          m_items.emplace(item->label, *color);
    } else if (r.is("IFCINDEXEDCOLOURMAP"))
      addColourMap(r);
    else if (r.is("IFCMATERIALDEFINITIONREPRESENTATION")) {
      const IfcRecord* material = table.ref(r, 3);
      for (const IfcRecord* rep : table.refs(r, 2))
        for (const IfcRecord* styled : table.refs(*rep, 3))
          if (const auto color = material && styled->is("IFCSTYLEDITEM") ? colorOfStyles(*styled, 1, 0) : std::nullopt)
            m_materials.emplace(material->label, *color);
    }
  for (const IfcRecord& r : table.records())
    if (r.is("IFCRELASSOCIATESMATERIAL")) {
      const IfcRecord* material = table.ref(r, 5);
      const auto color = colorOfMaterial(material, 0, LayerSeen::First);
      std::optional<std::optional<SurfaceColor>> fromBelow; // found for the first ceiling
      for (const IfcRecord* element : table.refs(r, 4)) {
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
  const auto leaveOut = [&](const std::string& why) {
    m_leftOut.emplace_back(map.label, why + ": the face set #" + std::to_string(faceSet->label) +
                                          " is drawn without the map's colours");
  };
  std::vector<SurfaceColor> palette;
  const double transparency = 1.0 - std::clamp(realOf(map.arg(1), 1.0), 0.0, 1.0);
  for (const IfcValue& rgb : list->arg(0).items()) {
    const std::vector<double> c = realsOf(rgb);
    if (c.size() == 3)
      palette.push_back({c[0], c[1], c[2], transparency});
  }
  std::vector<SurfaceColor> faces;
  // The colours of the faces the face set leaves out go with them.
  const std::vector<bool> drawn = drawnFacesOf(m_table, *faceSet);
  const IfcValueList indexes = map.arg(3).items();
  if (!drawn.empty() && indexes.size() != drawn.size())
    return leaveOut("it gives " + std::to_string(indexes.size()) + " colours for the " + std::to_string(drawn.size()) +
                    " faces of its face set");
  for (std::size_t face = 0; face < indexes.size(); ++face) {
    const std::optional<std::size_t> index = listIndex(indexes[face], palette.size());
    if (!index)
      return leaveOut("a colour index of the map names no colour of its list");
    if (drawn.empty() || drawn[face])
      faces.push_back(palette[*index]);
  }
  m_faces[faceSet->label] = std::move(faces);
}

const std::vector<SurfaceColor>& StyleTable::ofFaces(std::uint64_t faceSet) const
{
  static const std::vector<SurfaceColor> none;
  const auto it = m_faces.find(faceSet);
  return it == m_faces.end() ? none : it->second;
}

std::optional<SurfaceColor> StyleTable::colorOfStyles(const IfcRecord& owner, std::size_t index, int depth) const
{
  if (depth > 4)
    return std::nullopt;
  for (const IfcRecord* style : m_table.refs(owner, index)) {
    if (style->is("IFCPRESENTATIONSTYLEASSIGNMENT")) {
      if (auto c = colorOfStyles(*style, 0, depth + 1))
        return c;
      continue;
    }
    if (!style->is("IFCSURFACESTYLE"))
      continue;
    for (const IfcRecord* element : m_table.refs(*style, 2))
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
  std::vector<const IfcRecord*> ordered = m_table.refs(*m, parts);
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
  // A look over what was made: the kernels name what it misses.
  if (item.is("IFCBOOLEANRESULT") || item.is("IFCBOOLEANCLIPPINGRESULT")) {
    const IfcRecord* first = m_table.deref(item.arg(1));
    return first ? std::vector<const IfcRecord*>{first} : std::vector<const IfcRecord*>{};
  }
  if (item.is("IFCSHELLBASEDSURFACEMODEL") || item.is("IFCFACEBASEDSURFACEMODEL"))
    return m_table.derefAll(item.arg(0));
  if (item.is("IFCCSGSOLID") || item.is("IFCFACETEDBREP") || item.is("IFCFACETEDBREPWITHVOIDS") ||
      item.is("IFCADVANCEDBREP") || item.is("IFCADVANCEDBREPWITHVOIDS")) {
    const IfcRecord* part = m_table.deref(item.arg(0));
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
