#pragma once
#include <cstdint>

namespace HxDAI {

// The character that \S\ gives in an exchange-structure string: the byte
// plus 128 in the ISO 8859 part that the last \P?\ chose ('A' for part 1,
// the default, to 'I' for part 9). U+FFFD where the part has no character.
std::uint32_t hxSpfUpperHalfCharacter(char page, unsigned char byte) noexcept;

}  // namespace HxDAI
