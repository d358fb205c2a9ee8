/*
 * Defines the run-time class members of an extension that stays abstract.
 */
#include "gi/HxGiDrawableSelectPE.h"

#include "kit/HxString.h"

HX_NO_CONS_DEFINE_MEMBERS(HxGiDrawableSelectPE, HxRxObject)
