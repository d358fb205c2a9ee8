#pragma once

#include "kit/HxString.h"

#include <cstdint>

namespace ObjKit {

// Text conversions shared by the material readers.
namespace HxMtlText {
// The leading real number of the text, 0.0 when there is none.
double toDouble(const HxString& text);
// True when the whole text is one real number.
bool isNumber(const HxString& text);
// The leading base-10 integer (white space and a sign allowed), 0 when there is none.
std::int64_t toInteger(const HxString& text);
// True when the text begins with "on" in any case.
bool isOn(const HxString& text);
// The text with every backslash turned into a slash.
HxString withSlashes(const HxString& text);
// A file name as written: "\ " is an escaped space, any other backslash a folder separator.
HxString fileNameOf(const HxString& text);
} // namespace HxMtlText

} // namespace ObjKit
