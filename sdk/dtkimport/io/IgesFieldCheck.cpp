#include "io/IgesFieldCheck.h"

#include <cstdlib>
#include <initializer_list>

namespace dtkimport {
namespace {

struct FieldRule
{
  IgesField field;
  const char* name; // as messages give it
  bool negative;    // a pointer is written negated
  const char* asks; // what it may name, as messages give it
  bool (*takes)(const IgesEntity&);
};

bool isDefinitionLevels(const IgesEntity& e)
{
  return e.type == 406 && e.form == 1;
}

bool isView(const IgesEntity& e)
{
  return e.type == 410 || (e.type == 402 && (e.form == 3 || e.form == 4 || e.form == 19));
}

bool isDefinition(const IgesEntity& e)
{
  // Associativity, macro and attribute table definitions.
  return e.type == 302 || e.type == 306 || e.type == 322;
}

constexpr FieldRule kRules[] = {
    {IgesField::Structure, "structure", true, "a definition", isDefinition},
    {IgesField::LineFont, "line font", true, "a line font definition",
     [](const IgesEntity& e) { return e.type == 304; }},
    {IgesField::Level, "level", true, "a definition levels property", isDefinitionLevels},
    {IgesField::View, "view", false, "a view", isView},
    {IgesField::Transform, "transformation", false, "a transformation matrix",
     [](const IgesEntity& e) { return e.type == 124; }},
    {IgesField::LabelDisplay, "label display", false, "a label display associativity",
     [](const IgesEntity& e) { return e.type == 402 && e.form == 5; }},
};

} // namespace

void checkIgesFields(IgesDirectory& d, const std::set<std::size_t>& nulled, std::vector<IgesBlankedField>& blanked,
                     std::vector<std::string>& warnings)
{
  for (IgesEntity& e : d.entities) {
    if (e.type == 0 || nulled.count(e.sequence))
      continue;
    for (const FieldRule& rule : kRules) {
      const long value = e.field(rule.field);
      // A value of the other sign is a number (a line font pattern, a level), not a pointer.
      if (value == 0 || (value < 0) != rule.negative)
        continue;
      // An even pointer names the second line of an entry, which Open CASCADE reads as the
      // entry: it is never one an entity means.
      const long pointer = std::labs(value);
      const bool secondLine = pointer % 2 == 0;
      const IgesEntity* named = d.at(secondLine ? pointer - 1 : pointer);
      // A pointer to no entry is passed over by Open CASCADE as by any reader.
      if (!named || (!secondLine && named != &e && rule.takes(*named)))
        continue;
      const std::string line = "D" + std::to_string(pointer);
      const std::string what =
          named == &e  ? (secondLine ? "its own second line, " + line + "," : "itself")
          : secondLine ? line + ", the second line of " + igesEntityText(*named) + ", not " + rule.asks + ","
                       : igesEntityText(*named) + ", not " + rule.asks + ",";
      warnings.push_back("IGES: " + igesEntityText(e) + " names " + what + " for its " + rule.name +
                         "; the field is read as blank");
      e.fields[std::size_t(rule.field)] = 0;
      blanked.emplace_back(e.sequence, rule.field);
    }
  }
}

} // namespace dtkimport
