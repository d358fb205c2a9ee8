#pragma once

#include "lumiste/HxSkDatabase.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// What an imported database holds, as scene-import-dump prints it.
struct SceneSummary
{
  struct Layer
  {
    std::string name;
    bool visible = true;
    bool frozen = false;
  };
  using ClassCounts = std::map<std::string, std::size_t>;

  double metresPerUnit = 0.0; // 0 when the database names no length unit it knows
  std::string unitSymbol;
  ClassCounts entities;                       // the first model's own top-level entities
  std::map<std::string, ClassCounts> layouts; // every model by name
  double extents[6] = {};                     // min x y z, max x y z; zeros when empty
  std::vector<Layer> layers;
  std::size_t triangles = 0; // drawn: a block's triangles once per placement
  std::vector<std::string> warnings;
};

// Metres per unit of a length-unit symbol ("mm", "in", "ft", ...); 0 for an unknown one.
double metresPerUnitSymbol(const std::string& symbol);

SceneSummary summarize(const HxSkDatabase& database);

// The summary as one JSON object with opened true.
std::string summaryJson(const SceneSummary& summary);

// The number as JSON, null for one that is not finite.
std::string jsonNumber(double value);
// The text as a JSON string literal.
std::string jsonString(const std::string& text);
