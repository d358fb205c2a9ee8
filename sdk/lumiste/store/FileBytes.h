#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumiste {

// The whole content of a file. Throws Failure(eHxSkCantOpenFile) when it cannot be opened
// (missing, a folder, no permission) and Failure(eHxSkFileReadError) when reading fails.
std::vector<std::uint8_t> readFileBytes(const std::wstring& path);

// The path as UTF-8 text for messages.
std::string pathText(const std::wstring& path);

} // namespace lumiste
