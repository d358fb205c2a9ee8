#pragma once

// IGES files written for the tests: entities given by their parameter record and the
// directory fields a test sets, laid out in the fixed form of 80 columns.

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace dtkimport_test {

struct IgesTextEntity
{
  int type = 0;
  std::string parameters; // the record, "110,0.,0.,0.,1.,0.,0.;"
  int form = 0;
  std::map<int, int> fields; // first directory line's 8-column fields by index (3 line font, 6 transform)
  int color = 0;             // the colour number of the second directory line
};

inline std::string igesRecord(const std::string& text, char section, int number)
{
  char line[96];
  std::snprintf(line, sizeof line, "%-72.72s%c%7d\n", text.c_str(), section, number);
  return line;
}

// The file of the entities, in order: the first at D1, the next at D3, and so on. `unit` is the
// global section's unit flag and unit name.
inline std::string igesText(const std::vector<IgesTextEntity>& entities, const std::string& start = "Test entities",
                            const std::string& unit = "2,2HMM")
{
  std::string directory, parameters;
  int parameterLine = 1;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const IgesTextEntity& e = entities[i];
    const int sequence = int(2 * i + 1);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < e.parameters.size(); at += 64)
      lines.push_back(e.parameters.substr(at, 64));
    int first[9] = {e.type, parameterLine, 0, 0, 0, 0, 0, 0, 0};
    for (const auto& [index, value] : e.fields)
      first[index] = value;
    char entry[2][96];
    std::snprintf(entry[0], sizeof entry[0], "%8d%8d%8d%8d%8d%8d%8d%8d%08d", first[0], first[1], first[2], first[3],
                  first[4], first[5], first[6], first[7], first[8]);
    std::snprintf(entry[1], sizeof entry[1], "%8d%8d%8d%8d%8d%24s%8d", e.type, 0, e.color, int(lines.size()), e.form,
                  "", 0);
    directory += igesRecord(entry[0], 'D', sequence) + igesRecord(entry[1], 'D', sequence + 1);
    for (const std::string& line : lines) {
      char data[96];
      std::snprintf(data, sizeof data, "%-64s%8d", line.c_str(), sequence);
      parameters += igesRecord(data, 'P', parameterLine++);
    }
  }
  const std::string global = "1H,,1H;,4HTEST,8Htest.igs,4HTEST,4HTEST,32,308,15,308,15,4HTEST,1.," + unit +
                             ",1,0.01,15H20261231.020000,1E-07,1000.,4Hroot,,11,0,15H20261231.020000,;";
  std::string globalSection;
  int globalLines = 0;
  for (std::size_t at = 0; at < global.size(); at += 72)
    globalSection += igesRecord(global.substr(at, 72), 'G', ++globalLines);
  char terminate[40];
  std::snprintf(terminate, sizeof terminate, "S%7dG%7dD%7dP%7d", 1, globalLines, int(2 * entities.size()),
                parameterLine - 1);
  return igesRecord(start, 'S', 1) + globalSection + directory + parameters + igesRecord(terminate, 'T', 1);
}

// A line from (x, 0, 0) to (x, 10, 0).
inline IgesTextEntity igesLine(double x, std::map<int, int> fields = {})
{
  char record[96];
  std::snprintf(record, sizeof record, "110,%g,0.,0.,%g,10.,0.;", x, x);
  return {110, record, 0, std::move(fields)};
}

// An IGES file of `depth` groups, each holding the next (`copies` times), the last a line.
inline std::string nestedGroups(int depth, int copies = 1)
{
  std::vector<IgesTextEntity> entities;
  for (int i = 0; i < depth; ++i) {
    std::string record = "402," + std::to_string(copies);
    for (int k = 0; k < copies; ++k)
      record += "," + std::to_string(2 * i + 3);
    entities.push_back({402, record + ";", 7, {}});
  }
  entities.push_back(igesLine(0.0));
  return igesText(entities, "Groups nested " + std::to_string(depth) + " deep");
}

// An IGES file of a chain of `depth` subfigure definitions placed by one instance: each holds
// an instance of the next and a line, the last two lines. With innermostFirst the
// directory lists the chain from its deepest definition up (the root instance first either
// way). Each level of `alsoPlaced` (0-based) is placed once more by an instance of its own.
inline std::string subfigureChain(int depth, bool innermostFirst, const std::vector<int>& alsoPlaced = {})
{
  // Logical order: the root instance, then per level its definition, the instance of the next
  // level (none in the last) and its line, then the further instances.
  const auto definitionAt = [](int level) { return 1 + 3 * level; };
  const int count = 1 + 3 * depth + int(alsoPlaced.size());
  std::vector<int> order(static_cast<std::size_t>(count)); // logical index -> place in the file
  for (int k = 0; k < count; ++k)
    order[std::size_t(k)] = innermostFirst && k >= 1 && k <= 3 * depth ? 3 * depth + 1 - k : k;
  const auto pointer = [&order](int k) { return std::to_string(2 * order[std::size_t(k)] + 1); };
  std::vector<IgesTextEntity> entities(static_cast<std::size_t>(count));
  const auto put = [&](int k, IgesTextEntity e) { entities[std::size_t(order[std::size_t(k)])] = std::move(e); };
  put(0, {408, "408," + pointer(definitionAt(0)) + ",0.,0.,0.,1.;", 0, {}});
  for (int level = 0; level < depth; ++level) {
    const int definition = definitionAt(level);
    const bool last = level + 1 == depth;
    const std::string name =
        "4HL" + std::string(3 - std::to_string(level % 1000).size(), '0') + std::to_string(level % 1000);
    put(definition, {308,
                     "308," + std::to_string(depth - level - 1) + "," + name + ",2," + pointer(definition + 1) + "," +
                         pointer(definition + 2) + ";",
                     0,
                     {}});
    put(definition + 1, last ? igesLine(-1.0)
                             : IgesTextEntity{408, "408," + pointer(definitionAt(level + 1)) + ",0.,0.,1.,1.;", 0, {}});
    put(definition + 2, igesLine(level));
  }
  for (std::size_t i = 0; i < alsoPlaced.size(); ++i)
    put(1 + 3 * depth + int(i), {408, "408," + pointer(definitionAt(alsoPlaced[i])) + ",0.,0.,0.,1.;", 0, {}});
  return igesText(entities, "Subfigures nested " + std::to_string(depth) + " deep");
}

// An IGES file of `count` instances of one subfigure, each 20 further along x: a face ruled
// between two lines, 10 x 10.
inline std::string subfigureInstances(int count)
{
  std::vector<IgesTextEntity> entities = {
      igesLine(0.0), igesLine(10.0), {118, "118,1,3,0,0;", 0, {}}, {308, "308,0,5HPLATE,1,5;", 0, {}}};
  for (int i = 0; i < count; ++i)
    entities.push_back({408, "408,7," + std::to_string(20 * i) + ".,0.,0.,1.;", 0, {}});
  return igesText(entities, std::to_string(count) + " instances of a subfigure");
}

} // namespace dtkimport_test
