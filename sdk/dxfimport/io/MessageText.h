#pragma once

#include <string>

namespace dxfimport {

// A name or value from a file as it may stand in a message: valid UTF-8 is kept, and any
// other byte, or a control character, is written as \xNN. A misread file hands over bytes of
// numbers where a name belongs, and a message must stay readable text.
std::string printable(const std::string& raw);

} // namespace dxfimport
