#pragma once

#include <QString>

// The names of the scene SDK's geometry data types, indexed by the type (0 to 24), as the
// explorers, the model tree and the selection output name geometries.
extern const char* const geomTypes[25];

// The type's name from geomTypes; an empty text for a type outside the table.
QString geometryTypeName(int type);
