#pragma once

#include "lumiste/store/SceneRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumiste {

// A point cloud read from text, with the number of lines that held no usable point and
// what else did not fit (a block holding fewer or more points than its header gives).
struct PointCloudText
{
  GeometryRecord cloud;
  std::size_t skippedLines = 0;
  std::vector<std::string> notes;

  // The notes and the skipped lines, one sentence each; empty when all was read.
  std::string warnings(const char* format) const;
};

struct XyzOptions
{
  std::string separator;      // empty or blank: any run of spaces and tabs
  std::uint32_t skipLines = 0; // leading lines that are not data
  int xyz[3] = {0, 1, 2};      // column of each coordinate
  int rgb[3] = {-1, -1, -1};   // column of each colour byte, -1 for none
};

// XYZ: one point per line, columns chosen by the options; with a separator other than a
// comma, decimal commas are read too. Lines starting with '#' or "//"
// and empty lines are comments; a line whose chosen columns are missing or not numbers is
// skipped and counted. Throws Failure(eHxSkInvalidInput) for bad column choices and
// Failure(eHxSkEmptyImport) when no point was read.
PointCloudText readXyz(const std::vector<std::uint8_t>& bytes, const XyzOptions& options);

// PTS: blocks of a point count line followed by "x y z [intensity] [r g b]" lines. Lines
// that fit neither are skipped and counted; a block shorter or longer than its count is
// noted with both numbers.
PointCloudText readPts(const std::vector<std::uint8_t>& bytes);

} // namespace lumiste
