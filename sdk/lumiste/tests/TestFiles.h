#pragma once

#include "lumiste/store/FileBytes.h"

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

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

// A fresh folder for one test process, so that parallel runs never share files.
inline std::filesystem::path freshTempDir(const std::string& name)
{
  const auto dir = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}
