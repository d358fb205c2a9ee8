#include "document/StyleTable.h"

#include <algorithm>
#include <cmath>

namespace ifcimport {
namespace {

std::uint8_t channel(double c)
{
  return static_cast<std::uint8_t>(std::lround(std::clamp(std::isfinite(c) ? c : 0.0, 0.0, 1.0) * 255.0));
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
    if (r.is("IFCRELASSOCIATESMATERIAL"))
      if (const auto color = colorOfMaterial(table.ref(r, 5), 0))
        for (const IfcRecord* element : table.refs(r.arg(4)))
          m_elements.emplace(element->label, *color);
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
  for (const double index : realsOf(map.arg(3))) {
    if (!(index >= 1.0 && index <= static_cast<double>(palette.size())))
      return; // an index beyond the colours: the map is not used
    faces.push_back(palette[static_cast<std::size_t>(index) - 1]);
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

std::optional<SurfaceColor> StyleTable::colorOfMaterial(const IfcRecord* m, int depth) const
{
  if (!m || depth > 4)
    return std::nullopt;
  const auto found = m_materials.find(m->label);
  if (found != m_materials.end())
    return found->second;
  // Usages point at their set; sets list their parts; the first coloured part decides.
  if (m->is("IFCMATERIALLAYERSETUSAGE") || m->is("IFCMATERIALPROFILESETUSAGE"))
    return colorOfMaterial(m_table.ref(*m, 0), depth + 1);
  std::size_t parts = 0;
  if (m->is("IFCMATERIALPROFILESET") || m->is("IFCMATERIALCONSTITUENTSET"))
    parts = 2;
  else if (m->is("IFCMATERIALLAYER") || m->is("IFCMATERIALPROFILE") || m->is("IFCMATERIALCONSTITUENT"))
    return colorOfMaterial(m_table.ref(*m, m->is("IFCMATERIALLAYER") ? 0 : 2), depth + 1);
  else if (!m->is("IFCMATERIALLAYERSET") && !m->is("IFCMATERIALLIST"))
    return std::nullopt;
  for (const IfcRecord* part : m_table.refs(m->arg(parts)))
    if (auto c = colorOfMaterial(part, depth + 1))
      return c;
  return std::nullopt;
}

std::optional<SurfaceColor> StyleTable::ofItem(std::uint64_t item) const
{
  const auto it = m_items.find(item);
  return it == m_items.end() ? std::nullopt : std::optional<SurfaceColor>(it->second);
}

std::optional<SurfaceColor> StyleTable::ofElement(std::uint64_t element) const
{
  const auto it = m_elements.find(element);
  return it == m_elements.end() ? std::nullopt : std::optional<SurfaceColor>(it->second);
}

} // namespace ifcimport
