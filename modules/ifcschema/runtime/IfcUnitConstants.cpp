// The set-up of a generated unit's own copies of the SDAI unset constants.
#include "IfcUnitConstants.h"

#include "sdai/HxDAIConsts.h"

namespace HxIfcSchema {
UnitConstants UnitConstants::setUp()
{
  return UnitConstants{HxDAI::Utils::makeUnsetDouble(),
                       HxDAI::Utils::makeUnsetFloat(),
                       HxDAIObjectId::kNull,
                       HxAnsiString("F"),
                       HxAnsiString("T"),
                       HxAnsiString("U"),
                       HxAnsiString(HxDAI::Consts::HxStringUnset)};
}
} // namespace HxIfcSchema
