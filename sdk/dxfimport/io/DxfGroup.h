#pragma once

#include <cstddef>
#include <string>

namespace dxfimport {

// One group of a DXF file: its code and its value as text (binary files' numbers are
// written out), with the place it was read from: a line number in an ASCII file, a byte
// offset in a binary one.
struct DxfGroup
{
  int code = 0;
  std::string value;
  std::size_t place = 0;
};

// How a group code's value is stored in a binary file.
enum class DxfValueType
{
  kText,
  kReal,
  kInt16,
  kInt32,
  kInt64,
  kBool,
  kBinary
};

DxfValueType valueTypeOf(int code);

} // namespace dxfimport
