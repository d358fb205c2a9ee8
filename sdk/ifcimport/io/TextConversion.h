#pragma once

#include "kit/HxString.h"

#include <string>

namespace ifcimport {

// Between the UTF-8 text of the IFC core and the SDK's wide strings.
HxString toHxString(const std::string& utf8);
std::string toUtf8(const HxString& text);

} // namespace ifcimport
