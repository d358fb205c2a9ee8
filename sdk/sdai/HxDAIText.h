#pragma once

#include <string>

namespace HxDAI {

// ASCII case helpers: EXPRESS and STEP names compare without regard to case, the
// dictionary keys them in lower case and files carry them in upper case.
std::string lowerCopy(const std::string& text);
std::string upperCopy(const std::string& text);
bool equalsNoCase(const char* a, const char* b);

}  // namespace HxDAI
