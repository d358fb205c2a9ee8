/*
 * Defines the connector's run-time class members with the macro variant for constructible classes.
 */
#include "gi/HxGiConveyorConnector.h"

HX_CONS_DEFINE_MEMBERS(HxGiConveyorConnector, HxRxObject)
