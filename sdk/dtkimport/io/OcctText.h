#pragma once

#include "kit/HxString.h"

#include <string>
#include <string_view>

class TCollection_ExtendedString;

namespace dtkimport {

// Between Open CASCADE's UTF-16 strings, UTF-8 and the SDK's wide strings.
HxString toHxString(std::string_view utf8);
HxString hxStringOf(const TCollection_ExtendedString& text);
std::string toUtf8(const HxString& text);
std::string utf8Of(const TCollection_ExtendedString& text);
// The start of a piece of a file's text, quoted for a message ("..." where it goes on).
std::string quotedStart(std::string_view text);

} // namespace dtkimport
