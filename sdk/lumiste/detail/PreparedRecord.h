#pragma once

#include "lumiste/store/RecordTable.h"

namespace lumiste {

// A prepared geometry's record, already in the node the store keeps it in.
struct PreparedRecord
{
  RecordTable<GeometryRecord>::Node node;
};

} // namespace lumiste
