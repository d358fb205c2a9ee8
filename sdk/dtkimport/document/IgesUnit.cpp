/*
 * Settles one length unit for the file by making the global section's flag name a unit. A flag
 * that already does leaves the section untouched; otherwise the upper-cased unit name is looked
 * up, and millimetres are the last resort. The mending writes to the section, so it has to come
 * before anything that scales by the flag.
 */
#include "document/IgesUnit.h"

#include <IGESData_BasicEditor.hxx>
#include <TCollection_HAsciiString.hxx>

#include <algorithm>
#include <cctype>
#include <iterator>

namespace dtkimport {
namespace {

constexpr int kByName = 3;
constexpr int kMillimetres = 2;

// A flag that gives a unit of its own.
bool namesUnit(int flag)
{
  return flag != kByName && IGESData_BasicEditor::UnitFlagValue(flag) > 0.0;
}

std::string unitNameOf(const IGESData_GlobalSection& global)
{
  const Handle(TCollection_HAsciiString) name = global.UnitName();
  std::string text = name.IsNull() ? std::string() : std::string(name->ToCString());
  const std::size_t first = text.find_first_not_of(" \t");
  text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t") - first + 1);
  return text;
}

// The unit a flag gives, in words.
std::string unitWords(int flag)
{
  // Indexed by the flag itself, so 0 and 3, which give no unit of their own, hold empty words to
  // keep the rest in place: 6 finds "metres".
  static const char* const words[] = {"",     "inches",      "millimetres", "",
                                      "feet", "miles",       "metres",      "kilometres",
                                      "mils", "micrometres", "centimetres", "microinches"};
  return flag > 0 && flag < int(std::size(words)) ? words[flag] : std::string();
}

std::string upperCase(std::string text)
{
  // toupper is undefined for negative values, which a plain char outside ASCII can have, hence the
  // unsigned char.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return text;
}

} // namespace

std::vector<std::string> mendIgesUnit(IGESData_GlobalSection& global)
{
  const int flag = global.UnitFlag();
  if (namesUnit(flag))
    return {};
  const std::string name = unitNameOf(global);
  const std::string upper = upperCase(name);
  const int byName = upper.empty() ? 0 : IGESData_BasicEditor::UnitNameFlag(upper.c_str());
  // Flags 3 and 0 leave the unit to the name: read by it, as Open CASCADE reads names it knows.
  const bool leftToName = flag == kByName || flag == 0;
  const std::string flagText = "IGES: the global section's unit flag " + std::to_string(flag) + " names no unit";
  if (byName > 0) {
    // Only the flag changes here; the name stays as the file wrote it. Flag 3 with "in" becomes
    // flag 1 without a warning, flag 99 with "in" becomes 1 with one.
    global.SetUnitFlag(byName);
    if (leftToName)
      return {};
    return {flagText + "; the file is read in " + unitWords(byName) + ", the unit its unit name \"" + name +
            "\" gives"};
  }
  // Flag and name are replaced together so that they agree. The warning below still quotes the
  // file's name, from the copy taken earlier.
  global.SetUnitFlag(kMillimetres);
  global.SetUnitName(new TCollection_HAsciiString(IGESData_BasicEditor::UnitFlagName(kMillimetres)));
  const std::string nameText = name.empty() ? std::string("no unit name") : "the unit name \"" + name + "\"";
  if (leftToName)
    return {"IGES: the global section gives its length unit by " + nameText +
            ", which names no unit; the file is read in millimetres"};
  return {flagText + (name.empty() ? std::string() : ", nor does " + nameText) + "; the file is read in millimetres"};
}

std::string igesUnitName(const IGESData_GlobalSection& global)
{
  // The file's own name where it gives the flag's unit ("IN" for inches), else the flag's.
  const std::string name = unitNameOf(global);
  const char* flagName = IGESData_BasicEditor::UnitFlagName(global.UnitFlag());
  // With flag 2 the name "mm" is returned as written, while "IN" gives way to the flag's name.
  if (!flagName || !*flagName || IGESData_BasicEditor::UnitNameFlag(upperCase(name).c_str()) == global.UnitFlag())
    return name;
  return flagName;
}

} // namespace dtkimport
