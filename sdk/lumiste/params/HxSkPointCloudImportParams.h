#pragma once

#include "lumiste/params/HxSkRcsImportParams.h"

// Import parameters of text point clouds (PTS, XYZ). For XYZ: the field separator (blank for
// any run of spaces and tabs), the leading lines to skip, and the column of each coordinate
// and colour byte (-1 for no colour).
class HxSkPointCloudImportParams : public HxSkRcsImportParams
{
public:
  HxSkPointCloudImportParams() { setImportAsRcsPointCloud(false); }

  HXSK_IMPORT_PARAM(HxString, Separator, HxString())
  HXSK_IMPORT_PARAM(unsigned int, SkipLinesCount, 0u)

public:
  void setXYZIndexes(int x, int y, int z) { m_xyz[0] = x; m_xyz[1] = y; m_xyz[2] = z; }
  void getXYZIndexes(int& x, int& y, int& z) const { x = m_xyz[0]; y = m_xyz[1]; z = m_xyz[2]; }
  void setRGBIndexes(int r, int g, int b) { m_rgb[0] = r; m_rgb[1] = g; m_rgb[2] = b; }
  void getRGBIndexes(int& r, int& g, int& b) const { r = m_rgb[0]; g = m_rgb[1]; b = m_rgb[2]; }

private:
  int m_xyz[3] = {0, 1, 2};
  int m_rgb[3] = {-1, -1, -1};
};
