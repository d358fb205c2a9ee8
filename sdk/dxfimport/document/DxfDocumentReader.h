#pragma once

#include "document/DxfDrawing.h"

#include <functional>
#include <string>

namespace dxfimport {

// Reads a DXF file's sections into a DxfDrawing. A file that cannot be opened, or holds no
// section at all, raises DxfReadError; one that stops early or goes wrong on the way keeps
// what was read before and tells where in cutAt.
class DxfDocumentReader
{
public:
  // Called now and then with how far the reading is, from 0 to 1.
  using Progress = std::function<void(double)>;

  static DxfDrawing readFile(const std::string& path, const Progress& progress = Progress());
  static DxfDrawing readBytes(std::string bytes, const Progress& progress = Progress());
};

// A name as the drawing's tables compare them: case-blind.
std::string tableKey(const std::string& name);

} // namespace dxfimport
