// Run-time class of the entity hyperlink protocol extension.
#include "dbroot/HxDbEntityHyperlinkPE.h"

HX_NO_CONS_DEFINE_MEMBERS(HxDbEntityHyperlinkPE, HxRxObject)
