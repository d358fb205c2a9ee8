// One generated source unit's own copies of the SDAI unset constants.
#pragma once

#include "kit/HxAnsiString.h"
#include "sdai/HxDAIObjectId.h"

namespace HxIfcSchema {
// The unset values as one unit of a schema module holds them. Every unit builds
// its copy from its own static initialiser when the module is loaded, so that
// no unit's start-up waits on another's; the strings are built F, T, U, unset
// and destroyed the other way round when the module is unloaded.
struct UnitConstants
{
  double nan;
  float nanf;
  HxDAIObjectId handleUnset;
  HxAnsiString stringF;
  HxAnsiString stringT;
  HxAnsiString stringU;
  HxAnsiString ansiStringUnset;

  // The copies of the SDAI library's constants, in their order.
  static UnitConstants setUp();
};
} // namespace HxIfcSchema
