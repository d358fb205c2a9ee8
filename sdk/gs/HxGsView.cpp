// Run-time class of the view interface.
#include "gs/HxGsView.h"

HX_NO_CONS_DEFINE_MEMBERS(HxGsView, HxRxObject)
