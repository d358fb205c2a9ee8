#pragma once

#include "io/IfcRecordTable.h"

#include <map>
#include <string>
#include <string_view>

namespace ifcimport {

// The symbols of a model's units as a reader writes them after a value ("mm", "m²", "°",
// "W·m⁻²·K⁻¹"): the project's unit assignment gives one unit per unit type, and a value may
// name a unit of its own.
class UnitSymbols
{
public:
  explicit UnitSymbols(const IfcRecordTable& table);

  // The symbol of the project's unit of that type ("LENGTHUNIT"); a derived type the project
  // gives no unit for counts in SI units; empty for a named type it gives none for.
  std::string ofType(std::string_view unitType) const;
  // The symbol of a unit record (an SI, conversion-based or derived unit); empty for none.
  std::string ofUnit(const IfcRecord* unit, int depth = 0) const;
  // The symbol for a measure value: its own unit when given, else the project's unit of the
  // type its measure names (IFCLENGTHMEASURE: "LENGTHUNIT"); empty for a count, a label or
  // a measure without a unit.
  std::string forMeasure(std::string_view measureType, const IfcRecord* ownUnit) const;

  // The unit type a measure type counts in: IFCPOSITIVELENGTHMEASURE gives "LENGTHUNIT";
  // empty for types that are no measure.
  static std::string unitTypeOfMeasure(std::string_view measureType);

private:
  const IfcRecordTable& m_table;
  std::map<std::string, const IfcRecord*, std::less<>> m_projectUnits;
};

} // namespace ifcimport
