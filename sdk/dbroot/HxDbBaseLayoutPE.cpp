// Run-time classes of the layout and layer protocol extensions.
#include "dbroot/HxDbBaseLayoutPE.h"

HX_NO_CONS_DEFINE_MEMBERS(HxDbBaseLayoutPE, HxRxObject)
HX_NO_CONS_DEFINE_MEMBERS(HxDbBaseLayerPE, HxRxObject)
