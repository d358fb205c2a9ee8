#pragma once

#include "io/IfcRecordTable.h"

namespace ifcimport {

// Where the plane angle unit of a model came from.
enum class AngleUnitSource
{
  Declared,   // the project's unit assignment
  TrimPoints, // no unit: the trimming points of arcs fit their parameters in it
  FullTurns,  // no unit: angles beyond a full turn of radians, so degrees
  Default     // no unit and nothing to tell: radians
};

struct AngleUnit
{
  double toRadians = 1.0; // the factor from the model's angles to radians
  AngleUnitSource source = AngleUnitSource::Default;
};

// The unit of a model whose project declares none, decided from its angles as older
// exports write them: an arc of a circle or ellipse trimmed both by a parameter and by a
// point tells which unit the parameter is in; failing that, angles beyond a full turn
// of radians mean degrees.
AngleUnit undeclaredAngleUnit(const IfcRecordTable& table);

// What the import reports of the unit: "radian", "degree", or the factor to radians.
std::string angleUnitName(double toRadians);
// How the unit was found, for the import's report.
const char* angleUnitSourceName(AngleUnitSource source);

} // namespace ifcimport
