// Run-time class of the OLE item protocol extension.
#include "dbroot/HxOleItemHandler.h"

HX_NO_CONS_DEFINE_MEMBERS(HxOleItemHandler, HxRxObject)
