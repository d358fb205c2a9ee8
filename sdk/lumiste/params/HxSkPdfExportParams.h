#pragma once

#include "lumiste/params/HxSkBaseExportParams.h"

#include "kit/HxVector.h"

#include <cstdint>

// PDF export parameters: publish as embedded 3D or draw the chosen devices, each on a page of
// its own paper size (width then height in millimetres, one pair per device name).
class HxSkPdfExportParams : public HxSkBaseExportParams
{
public:
  // How shaded views are drawn into the page.
  enum DeviceKind
  {
    kOpenGL = 0,
    kOpenGLES2 = 1,
    kBitmap = 2
  };
  // The paper a device gets when none is given: A4 upright, in millimetres.
  static constexpr double kDefaultPaperWidth = 210.0;
  static constexpr double kDefaultPaperHeight = 297.0;

  HXSK_IMPORT_PARAM(bool, Publish3D, false)
  HXSK_IMPORT_PARAM(std::uint32_t, BackgroundColor, 0x00FFFFFF)
  HXSK_IMPORT_PARAM(bool, ZoomToExtents, true)
  HXSK_IMPORT_PARAM(int, DeviceKind, kOpenGLES2)

public:
  HxVector<HxString>& deviceNames() { return m_deviceNames; }
  const HxVector<HxString>& deviceNames() const { return m_deviceNames; }
  HxVector<double>& paperSizes() { return m_paperSizes; }
  const HxVector<double>& paperSizes() const { return m_paperSizes; }

private:
  HxVector<HxString> m_deviceNames;
  HxVector<double> m_paperSizes;
};
