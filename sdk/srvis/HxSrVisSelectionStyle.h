#pragma once

#include "gi/HxGiSelectionStyle.h"

// The selection style a render client hands its rendition: the graphics system's style, as
// the device fetches it through `getSelectionStyle`.
struct HxSrVisSelectionStyle : HxGiSelectionStyle
{};
