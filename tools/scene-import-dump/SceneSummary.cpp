/*
 * Gathers unit, entity counts, extents, layers, triangles and warnings from a database into a
 * plain struct and formats that as JSON. summarize walks the models once and shares one
 * TriangleCount among them, so a block's total is worked out once even if several models place it.
 * summaryJson needs only the struct, not the database. jsonNumber and jsonString also serve the
 * tool's other JSON writers.
 */
#include "SceneSummary.h"

#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkGeometryStatistic.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkModel.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>

namespace {

std::string utf8(const HxString& text)
{
  return text.toStdString(CP_UTF_8);
}

const char* className(HxSkEntityType type)
{
  switch (type) {
  case kHxSkInsert: return "HxSkInsert";
  case kHxSkLight: return "HxSkLightEntity";
  case kHxSkCamera: return "HxSkCameraEntity";
  // With no default label, a compiler can warn when the switch lacks an enumerator; such a value
  // ends up with the plain entity's name.
  case kHxSkEntity: break;
  }
  return "HxSkEntity";
}

SceneSummary::ClassCounts classCounts(const HxSkEntityContainer& container)
{
  // A class without entities is absent from the map, not listed as 0.
  SceneSummary::ClassCounts counts;
  for (const HxSkEntityId& entity : container.getEntities())
    ++counts[className(entity.getType())];
  return counts;
}

// Triangles drawn by a container: its own faces, and each insert's block once per insert.
class TriangleCount
{
public:
  // Calls ofBlock, which calls back here for the block's content, down through nested inserts. A
  // container with 5 faces of its own and three inserts of a 10-face block gives 35, though the
  // block is walked once.
  std::size_t of(const HxSkEntityContainer& container)
  {
    std::size_t count = container.getGeometryStatistic().getCount(HxSkGeometryStatistic::kFaces);
    for (const HxSkEntityId& entity : container.getEntities())
      if (entity.getType() == kHxSkInsert)
        count += ofBlock(entity.openObjectAsInsert()->getBlock());
    return count;
  }

private:
  std::size_t ofBlock(const HxSkBlockId& block)
  {
    if (block.isNull())
      return 0;
    // By handle: blocks of one name are not one block.
    const auto key = block.getHandle();
    const auto found = m_blocks.find(key);
    if (found != m_blocks.end())
      return found->second;
    // Blocks cannot place themselves, so the walk ends.
    const std::size_t count = of(*block.openObject());
    // Stored after the recursion, which may have added nested blocks to the map by then.
    m_blocks.emplace(key, count);
    return count;
  }

  // Faces per block, nested inserts included. The totals hold only while the geometry stays
  // unchanged, so a counter should not outlive one pass over the database.
  std::map<decltype(HxSkBlockId().getHandle()), std::size_t> m_blocks;
};

std::vector<std::string> lines(const std::string& text)
{
  std::vector<std::string> out;
  std::istringstream in(text);
  // Blank lines are dropped: "a", an empty line and "b" give two entries.
  for (std::string line; std::getline(in, line);)
    if (!line.empty())
      out.push_back(line);
  return out;
}

std::string countsJson(const SceneSummary::ClassCounts& counts)
{
  std::string out = "{";
  for (const auto& [name, count] : counts)
    out += (out.size() > 1 ? ", " : "") + jsonString(name) + ": " + std::to_string(count);
  return out + "}";
}

} // namespace

double metresPerUnitSymbol(const std::string& symbol)
{
  // Symbols match byte for byte, case included, so "MM" is unknown and gives 0.
  static const std::map<std::string, double> units = {
      {"m", 1.0},       {"mm", 1e-3},     {"cm", 1e-2},     {"dm", 1e-1},   {"km", 1e3},    {"µm", 1e-6},
      {"um", 1e-6},     {"nm", 1e-9},     {"in", 0.0254},   {"ft", 0.3048}, {"yd", 0.9144}, {"mi", 1609.344},
      {"mil", 25.4e-6}, {"µin", 25.4e-9}, {"uin", 25.4e-9}, {"Å", 1e-10},   {"dam", 10.0},  {"hm", 100.0},
  };
  const auto found = units.find(symbol);
  return found == units.end() ? 0.0 : found->second;
}

SceneSummary summarize(const HxSkDatabase& database)
{
  SceneSummary summary;
  summary.unitSymbol = utf8(database.getLengthUnit());
  summary.metresPerUnit = metresPerUnitSymbol(summary.unitSymbol);
  TriangleCount triangles;
  const std::vector<HxSkModelId> models = database.getModels();
  for (std::size_t i = 0; i < models.size(); ++i) {
    const auto model = models[i].openObject();
    SceneSummary::ClassCounts counts = classCounts(*model);
    // Copied here because the move below gives counts away. layouts keeps one entry per name, the
    // last model read.
    if (i == 0)
      summary.entities = counts;
    summary.layouts[utf8(model->getName())] = std::move(counts);
    summary.triangles += triangles.of(*model);
  }
  const HxGeExtents3d box = database.getExtents();
  // Without valid extents the array keeps its zeros.
  if (box.isValidExtents()) {
    const HxGePoint3d lo = box.minPoint(), hi = box.maxPoint();
    const double values[6] = {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
    std::copy(values, values + 6, summary.extents);
  }
  for (const HxSkLayerId& id : database.getLayers()) {
    const auto layer = id.openObject();
    summary.layers.push_back({utf8(layer->getName()), layer->isVisible(), layer->isTotallyInvisible()});
  }
  summary.warnings = lines(utf8(database.getImportWarnings()));
  return summary;
}

std::string summaryJson(const SceneSummary& s)
{
  std::string out = "{\"opened\": true, \"lengthUnit\": ";
  // A factor of 0 marks an unknown unit and is written as null, while the symbol is still printed
  // as the database gives it.
  out += s.metresPerUnit > 0.0 ? jsonNumber(s.metresPerUnit) : "null";
  out += ", \"lengthUnitSymbol\": " + jsonString(s.unitSymbol);
  out += ", \"entities\": " + countsJson(s.entities) + ", \"layouts\": {";
  bool first = true;
  for (const auto& [name, counts] : s.layouts) {
    out += (first ? "" : ", ") + jsonString(name) + ": " + countsJson(counts);
    first = false;
  }
  out += "}, \"extents\": [";
  for (int i = 0; i < 6; ++i)
    out += (i ? ", " : "") + jsonNumber(s.extents[i]);
  out += "], \"layers\": [";
  first = true;
  for (const SceneSummary::Layer& layer : s.layers) {
    out += std::string(first ? "" : ", ") + "{\"name\": " + jsonString(layer.name) +
           ", \"visible\": " + (layer.visible ? "true" : "false") +
           ", \"frozen\": " + (layer.frozen ? "true" : "false") + "}";
    first = false;
  }
  out += "], \"triangles\": " + std::to_string(s.triangles) + ", \"warnings\": [";
  first = true;
  for (const std::string& warning : s.warnings) {
    out += (first ? "" : ", ") + jsonString(warning);
    first = false;
  }
  return out + "]}";
}

std::string jsonNumber(double value)
{
  // JSON has no literal for infinity or NaN.
  if (!std::isfinite(value))
    return "null";
  char text[32];
  // Twelve significant digits hide rounding noise, so 0.1 + 0.2 prints as 0.3. The longest result,
  // with sign and exponent, fits the buffer.
  std::snprintf(text, sizeof text, "%.12g", value);
  return text;
}

std::string jsonString(const std::string& text)
{
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}
