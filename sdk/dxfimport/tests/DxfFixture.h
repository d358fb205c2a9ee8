#pragma once

// What the DXF tests share: drawings written for a test (ASCII, or the same groups in the
// binary form), the fixture drawing, and the import through the factory.

#include "io/DxfGroup.h"
#include "io/DxfGroupReader.h"

#include "lumiste/HxSkLumiste.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace dxfimport_test {

inline std::string dataFile(const std::string& name)
{
  return std::string(HFN_DXF_DATA) + "/" + name;
}

inline std::string readBytes(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string tempPath(const std::string& suffix = ".dxf")
{
  static int counter = 0;
  return (std::filesystem::temp_directory_path() /
          ("dxfimport_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + suffix))
      .string();
}

inline std::string writeFile(const std::string& bytes, const std::string& suffix = ".dxf")
{
  const std::string path = tempPath(suffix);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// A drawing of R2000 with the entity records given as DXF text, in an ENTITIES section of
// its own; `tables` goes into a TABLES section, `blocks` into BLOCKS.
inline std::string drawing(const std::string& entities, const std::string& tables = std::string(),
                           const std::string& blocks = std::string())
{
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n" + tables +
         "0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
         "0\nENDSEC\n0\nEOF\n";
}

// The same groups as a binary DXF file of R13 on (two-byte codes).
inline std::string toBinary(const std::string& ascii)
{
  std::string out("AutoCAD Binary DXF\r\n\x1a", 21);
  out.push_back('\0');
  dxfimport::DxfGroupReader reader(ascii);
  dxfimport::DxfGroup g;
  const auto put = [&out](const void* p, std::size_t n) { out.append(static_cast<const char*>(p), n); };
  while (reader.next(g)) {
    const auto code = static_cast<std::uint16_t>(g.code);
    put(&code, 2);
    switch (dxfimport::valueTypeOf(g.code)) {
    case dxfimport::DxfValueType::kReal: {
      const double v = std::stod(g.value);
      put(&v, 8);
      break;
    }
    case dxfimport::DxfValueType::kInt16: {
      const auto v = static_cast<std::int16_t>(std::stol(g.value));
      put(&v, 2);
      break;
    }
    case dxfimport::DxfValueType::kInt32: {
      const auto v = static_cast<std::int32_t>(std::stol(g.value));
      put(&v, 4);
      break;
    }
    case dxfimport::DxfValueType::kInt64: {
      const auto v = static_cast<std::int64_t>(std::stoll(g.value));
      put(&v, 8);
      break;
    }
    case dxfimport::DxfValueType::kBool: out.push_back(char(std::stoi(g.value))); break;
    default:
      out += g.value;
      out.push_back('\0');
      break;
    }
  }
  return out;
}

inline HxString hx(const std::string& ascii)
{
  const std::wstring wide(ascii.begin(), ascii.end());
  return HxString(wide.c_str());
}

inline std::string narrow(const HxString& s)
{
  std::string out;
  for (const wchar_t* p = s.c_str(); *p; ++p)
    out += static_cast<char>(*p);
  return out;
}

class DxfSession : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_EQ(hxSkInitialize(), eHxSkOk); }
  void TearDown() override { hxSkUninitialize(); }

  static HxSkDatabaseId import(const std::string& path, HxSkDwgImportParams& params, HxSkResult& result)
  {
    return hxSkGetFactory().importFile(hx(path), &params, nullptr, &result);
  }
  static HxSkDatabaseId import(const std::string& path, HxSkResult& result)
  {
    HxSkDwgImportParams params;
    return import(path, params, result);
  }
};

} // namespace dxfimport_test
