#include "dbroot/HxDbBaseDatabasePE.h"

HX_NO_CONS_DEFINE_MEMBERS(HxDbBaseDatabasePE, HxRxObject)
