#pragma once

#include "kit/HxRxValue.h"
#include "pxm/HxRxPropertyVariant.h"

namespace ifcimport {

// A reflection property's value as a node property holds it: flags, numbers and texts as
// they are, GlobalIds, enumeration items and select values as their text, references as
// instance numbers ("#46"), lists as their items' text in parentheses. Unset values and
// values of other types give the empty variant.
HxRxPropertyVariant propertyVariantOf(const HxRxValue& value);

} // namespace ifcimport
