/*
 * Turns unit records into the text written after a value. The constructor indexes the project's
 * assigned units by type, and the symbols themselves are worked out anew at each request. A
 * measure type is first reduced to a unit type, which is looked up among the project's units and,
 * failing that, in a fixed list of SI symbols for derived quantities. Unit records are spelled by
 * kind, and derived ones recurse into their elements. An empty string means throughout that there
 * is no symbol to write. The index holds pointers to the table's records, so the table must
 * outlive this object.
 */
#include "document/UnitSymbols.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace ifcimport {
namespace {

// Units defined on units, at most this deep: a circle of them has no symbol.
constexpr int kMaxUnitChain = 8;
// Inclusive, for either sign: at most two digits are written, and the value fits a long when it is
// cast.
constexpr double kMaxExponent = 99.0;

// An empty prefix matches no entry and gives no letters, so a plain METRE stays "m" while KILO
// GRAM becomes "kg".
const char* prefixSymbol(std::string_view prefix)
{
  static const std::pair<const char*, const char*> prefixes[] = {
      {"EXA", "E"},   {"PETA", "P"},  {"TERA", "T"},  {"GIGA", "G"},  {"MEGA", "M"},  {"KILO", "k"},
      {"HECTO", "h"}, {"DECA", "da"}, {"DECI", "d"},  {"CENTI", "c"}, {"MILLI", "m"}, {"MICRO", "µ"},
      {"NANO", "n"},  {"PICO", "p"},  {"FEMTO", "f"}, {"ATTO", "a"}};
  for (const auto& [name, symbol] : prefixes)
    if (prefix == name)
      return symbol;
  return "";
}

// An SI unit's symbol with its prefix: MILLI SQUARE_METRE is "mm²".
std::string siSymbol(std::string_view prefix, std::string_view name)
{
  static const std::pair<const char*, const char*> names[] = {
      {"METRE", "m"},           {"SQUARE_METRE", "m²"}, {"CUBIC_METRE", "m³"}, {"GRAM", "g"},
      {"SECOND", "s"},          {"RADIAN", "rad"},      {"STERADIAN", "sr"},   {"KELVIN", "K"},
      {"DEGREE_CELSIUS", "°C"}, {"AMPERE", "A"},        {"VOLT", "V"},         {"WATT", "W"},
      {"JOULE", "J"},           {"NEWTON", "N"},        {"PASCAL", "Pa"},      {"HERTZ", "Hz"},
      {"LUMEN", "lm"},          {"LUX", "lx"},          {"CANDELA", "cd"},     {"MOLE", "mol"},
      {"COULOMB", "C"},         {"OHM", "Ω"},           {"FARAD", "F"},        {"HENRY", "H"},
      {"SIEMENS", "S"},         {"TESLA", "T"},         {"WEBER", "Wb"},       {"BECQUEREL", "Bq"},
      {"GRAY", "Gy"},           {"SIEVERT", "Sv"}};
  // The name decides whether there is a symbol at all: an unknown one gives an empty string even
  // when its prefix is known, so a prefix never stands alone.
  for (const auto& [unit, symbol] : names)
    if (name == unit)
      return prefixSymbol(prefix) + std::string(symbol);
  return std::string();
}

// The names of conversion-based units as files spell them, in any case, with their symbols.
std::string conversionSymbol(std::string name)
{
  // Brings the name to the spelling of the list below, so SQUARE_FOOT is found as "square foot";
  // new entries there must be lower case with spaces. The character is taken as unsigned because
  // tolower is undefined for negative values, which bytes beyond ASCII may be.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return c == '_' ? ' ' : static_cast<char>(std::tolower(c)); });
  static const std::pair<const char*, const char*> names[] = {{"degree", "°"},
                                                              {"inch", "in"},
                                                              {"foot", "ft"},
                                                              {"yard", "yd"},
                                                              {"mile", "mi"},
                                                              {"square inch", "in²"},
                                                              {"square foot", "ft²"},
                                                              {"square yard", "yd²"},
                                                              {"acre", "ac"},
                                                              {"cubic inch", "in³"},
                                                              {"cubic foot", "ft³"},
                                                              {"cubic yard", "yd³"},
                                                              {"litre", "l"},
                                                              {"pound", "lb"},
                                                              {"ton uk", "t (UK)"},
                                                              {"ton us", "t (US)"},
                                                              {"minute", "min"},
                                                              {"hour", "h"},
                                                              {"day", "d"},
                                                              {"gallon uk", "gal (UK)"},
                                                              {"gallon us", "gal (US)"},
                                                              {"fluid ounce uk", "fl oz (UK)"},
                                                              {"fluid ounce us", "fl oz (US)"},
                                                              {"ounce", "oz"},
                                                              {"grad", "gon"},
                                                              {"lbf", "lbf"},
                                                              {"kip", "kip"}};
  for (const auto& [unit, symbol] : names)
    if (name == unit)
      return symbol;
  // A name not in the list serves as its own symbol, in its lower-case form: MY_UNIT is written
  // "my unit".
  return name;
}

// Writes the power as superscripts: -12 gives "⁻¹²", and 1 gives nothing, as a bare symbol already
// means the first power.
std::string exponentText(long exponent)
{
  // Strings rather than characters, since each superscript takes several bytes in UTF-8.
  static const char* const digits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
  if (exponent == 1)
    return std::string();
  std::string text = exponent < 0 ? "⁻" : "";
  for (const char c : std::to_string(exponent < 0 ? -exponent : exponent))
    text += digits[c - '0'];
  return text;
}

// A derived quantity whose unit the project does not assign counts in SI units: these are
// their symbols, written as the file's own derived units are.
std::string siDerivedSymbol(std::string_view unitType)
{
  static const std::pair<const char*, const char*> units[] = {
      {"THERMALTRANSMITTANCEUNIT", "W·m⁻²·K⁻¹"},
      {"THERMALCONDUCTANCEUNIT", "W·m⁻¹·K⁻¹"},
      {"THERMALRESISTANCEUNIT", "m²·K·W⁻¹"},
      {"THERMALADMITTANCEUNIT", "W·m⁻²·K⁻¹"},
      {"HEATFLUXDENSITYUNIT", "W·m⁻²"},
      {"HEATINGVALUEUNIT", "J·kg⁻¹"},
      {"SPECIFICHEATCAPACITYUNIT", "J·kg⁻¹·K⁻¹"},
      {"MASSDENSITYUNIT", "kg·m⁻³"},
      {"MASSFLOWRATEUNIT", "kg·s⁻¹"},
      {"MASSPERLENGTHUNIT", "kg·m⁻¹"},
      {"VOLUMETRICFLOWRATEUNIT", "m³·s⁻¹"},
      {"LINEARVELOCITYUNIT", "m·s⁻¹"},
      {"ACCELERATIONUNIT", "m·s⁻²"},
      {"LINEARFORCEUNIT", "N·m⁻¹"},
      {"PLANARFORCEUNIT", "N·m⁻²"},
      {"LINEARMOMENTUNIT", "N·m·m⁻¹"},
      {"TORQUEUNIT", "N·m"},
      {"MOMENTOFINERTIAUNIT", "m⁴"},
      {"MODULUSOFELASTICITYUNIT", "N·m⁻²"},
      {"SOUNDPOWERUNIT", "W"},
      {"SOUNDPRESSUREUNIT", "Pa"},
      {"ANGULARVELOCITYUNIT", "rad·s⁻¹"},
      {"DYNAMICVISCOSITYUNIT", "Pa·s"},
      {"KINEMATICVISCOSITYUNIT", "m²·s⁻¹"},
      {"VAPORPERMEABILITYUNIT", "kg·s⁻¹·m⁻¹·Pa⁻¹"},
      {"MOISTUREDIFFUSIVITYUNIT", "m²·s⁻¹"},
      {"ISOTHERMALMOISTURECAPACITYUNIT", "m³·kg⁻¹"},
      {"THERMALEXPANSIONCOEFFICIENTUNIT", "K⁻¹"},
      {"LUMINOUSINTENSITYDISTRIBUTIONUNIT", "cd·lm⁻¹"},
  };
  for (const auto& [type, symbol] : units)
    if (unitType == type)
      return symbol;
  // Named types such as LENGTHUNIT are not listed, so they end here without a symbol; no SI unit
  // is assumed for them.
  return std::string();
}

} // namespace

// Takes the units of the first project that has an assignment; a project without one is passed
// over. When two units share a type, the first stays, because emplace does not overwrite.
UnitSymbols::UnitSymbols(const IfcRecordTable& table) : m_table(table)
{
  for (const IfcRecord& r : table.records())
    if (r.is("IFCPROJECT"))
      if (const IfcRecord* assignment = table.ref(r, 8)) {
        // Named and derived units give their type second; a monetary unit has none.
        for (const IfcRecord* unit : table.refs(*assignment, 0))
          if (const std::string type = textOf(unit->arg(1)); !type.empty())
            m_projectUnits.emplace(type, unit);
        return;
      }
}

std::string UnitSymbols::ofType(std::string_view unitType) const
{
  const auto found = m_projectUnits.find(unitType);
  // The SI list is asked only when the project assigns no unit of this type. An assigned unit that
  // has no symbol gives an empty string, not the SI one, which could misstate the value.
  return found == m_projectUnits.end() ? siDerivedSymbol(unitType) : ofUnit(found->second);
}

std::string UnitSymbols::ofUnit(const IfcRecord* unit, int depth) const
{
  // Callers start at depth 0 and only derived units go deeper. Past the limit the empty result
  // passes up through each level, so a circle of units gives no symbol rather than a cut-off one.
  if (!unit || depth > kMaxUnitChain)
    return std::string();
  if (unit->is("IFCSIUNIT"))
    return siSymbol(textOf(unit->arg(2)), textOf(unit->arg(3)));
  if (unit->is("IFCCONVERSIONBASEDUNIT") || unit->is("IFCCONVERSIONBASEDUNITWITHOFFSET"))
    return conversionSymbol(textOf(unit->arg(2)));
  if (unit->is("IFCCONTEXTDEPENDENTUNIT"))
    return textOf(unit->arg(2));
  if (unit->is("IFCDERIVEDUNIT")) {
    // Its elements, each a unit raised to a power, joined as a product.
    std::string symbol;
    for (const IfcRecord* element : m_table.refs(*unit, 0)) {
      // One element without a symbol voids the whole product, as leaving it out would name a
      // different unit.
      const std::string part = ofUnit(m_table.ref(*element, 0), depth + 1);
      if (part.empty())
        return std::string();
      // An exponent is a small integer; anything else names no unit that can be written.
      const double exponent = realOf(element->arg(1), 1.0);
      // Written as a negated comparison so that NaN fails too. The test must come before the cast
      // to long, which is undefined for values out of range.
      if (!(std::fabs(exponent) <= kMaxExponent) || exponent != std::trunc(exponent))
        return std::string();
      // The dot goes before every factor but the first: W to the power 1, then m to -2, grows from
      // "W" to "W·m⁻²".
      symbol += (symbol.empty() ? "" : "·") + part + exponentText(static_cast<long>(exponent));
    }
    return symbol;
  }
  return std::string();
}

std::string UnitSymbols::unitTypeOfMeasure(std::string_view measureType)
{
  constexpr std::string_view kHead = "IFC", kTail = "MEASURE";
  // The length test comes first so that the subtractions here and below cannot wrap, and it asks
  // for at least one character between head and tail. The comparison is case-sensitive.
  if (measureType.size() <= kHead.size() + kTail.size() || measureType.substr(0, kHead.size()) != kHead ||
      measureType.substr(measureType.size() - kTail.size()) != kTail)
    return std::string();
  // Qualifiers are taken off before the plain names are compared, so IFCPOSITIVERATIOMEASURE
  // becomes RATIO and has no unit, while IFCPOSITIVELENGTHMEASURE becomes LENGTH.
  std::string_view quantity = measureType.substr(kHead.size(), measureType.size() - kHead.size() - kTail.size());
  for (const std::string_view qualifier : {"POSITIVE", "NONNEGATIVE"})
    if (quantity.substr(0, qualifier.size()) == qualifier)
      quantity.remove_prefix(qualifier.size());
  // Measures that count or compare carry no unit.
  for (const std::string_view plain : {"COUNT", "NUMERIC", "RATIO", "NORMALISEDRATIO", "PARAMETERVALUE", "DESCRIPTIVE",
                                       "CONTEXTDEPENDENT", "COMPLEXNUMBER", "COMPOUNDPLANEANGLE"})
    if (quantity == plain)
      return std::string();
  // The result is built, not checked against known types: IFCMASSDENSITYMEASURE gives
  // "MASSDENSITYUNIT", and a type no one assigns or lists simply finds no symbol later.
  return std::string(quantity) + "UNIT";
}

std::string UnitSymbols::forMeasure(std::string_view measureType, const IfcRecord* ownUnit) const
{
  // The value counts in its own unit, so when that has no symbol the result is empty; the
  // project's symbol would be wrong for it.
  if (ownUnit)
    return ofUnit(ownUnit);
  const std::string type = unitTypeOfMeasure(measureType);
  return type.empty() ? std::string() : ofType(type);
}

} // namespace ifcimport
