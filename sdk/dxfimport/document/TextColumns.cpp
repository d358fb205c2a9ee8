// Multiline texts in columns: the column MTEXTs that continue a first one.
#include "document/TextColumns.h"

#include "document/DxfDocumentReader.h"

#include <map>
#include <set>

namespace dxfimport {
namespace {

// The handles of the further columns the MTEXT names, in order.
std::vector<std::string> columnHandles(const DxfRecord& text)
{
  std::vector<std::string> handles;
  bool inAcad = false, inColumns = false;
  for (const DxfGroup& g : text.groups) {
    if (g.code == 1001) {
      inAcad = g.value == "ACAD";
      inColumns = false;
    } else if (inAcad && g.code == 1000) {
      inColumns = g.value == "ACAD_MTEXT_COLUMNS_BEGIN";
    } else if (inColumns && g.code == 1005) {
      handles.push_back(tableKey(g.value));
    }
  }
  return handles;
}

} // namespace

void linkTextColumns(std::vector<DxfRecord>& entities)
{
  std::map<std::string, std::size_t> textAt;
  for (std::size_t i = 0; i < entities.size(); ++i)
    if (entities[i].type == "MTEXT" && entities[i].has(5))
      textAt.emplace(tableKey(entities[i].text(5)), i);
  // A column is taken once, by the first text that names it, and never one that continues
  // others itself: a file whose texts name each other in a ring keeps them all.
  std::map<std::size_t, std::vector<std::size_t>> columnsOf;
  std::set<std::size_t> taken;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    if (entities[i].type != "MTEXT" || taken.count(i))
      continue;
    for (const std::string& handle : columnHandles(entities[i])) {
      const auto found = textAt.find(handle);
      if (found == textAt.end() || found->second == i || taken.count(found->second) || columnsOf.count(found->second))
        continue;
      columnsOf[i].push_back(found->second);
      taken.insert(found->second);
    }
  }
  if (taken.empty())
    return;
  for (const auto& [first, columns] : columnsOf)
    for (std::size_t column : columns)
      entities[first].children.push_back(std::move(entities[column]));
  std::vector<DxfRecord> kept;
  kept.reserve(entities.size() - taken.size());
  for (std::size_t i = 0; i < entities.size(); ++i)
    if (!taken.count(i))
      kept.push_back(std::move(entities[i]));
  entities = std::move(kept);
}

} // namespace dxfimport
