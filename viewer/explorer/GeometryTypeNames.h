#pragma once

#include <QString>

// The scene SDK's geometry data types by name, as the explorers and the selection output
// show them; an empty text for a type outside the table.
QString geometryTypeName(int type);
