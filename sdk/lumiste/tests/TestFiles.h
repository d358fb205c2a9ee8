#pragma once

#include "lumiste/store/FileBytes.h"

#include <string>
#include <vector>

// Paths and bytes of the fixtures in this folder's data/.
inline std::wstring fixturePath(const std::string& name)
{
  const std::string path = std::string(HFN_TEST_DATA_DIR) + "/" + name;
  return std::wstring(path.begin(), path.end());
}

inline std::vector<std::uint8_t> fixtureBytes(const std::string& name)
{
  return lumiste::readFileBytes(fixturePath(name));
}

inline std::vector<std::uint8_t> textBytes(const std::string& text)
{
  return std::vector<std::uint8_t>(text.begin(), text.end());
}
