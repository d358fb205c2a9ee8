#pragma once

#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkObject.h"

#include "ge/HxGePoint2d.h"
#include "ge/HxGeVector3d.h"

#include <vector>

namespace lumiste {
struct RasterImageRecord;
}

// What a new raster image holds. Pixel rows start at multiples of 4 bytes: a row takes its
// pixel bits rounded up to whole bytes, then to a multiple of 4.
struct HxSkRasterImageDesc
{
  int type = 0;   // HxSkRasterImage::ImageType
  int format = 0; // HxSkRasterImage::Format: of the pixels, or of the palette of a palette image
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  HxString filePath;             // a file image's source
  bool inverted = false;         // a monochrome image
  bool eightBitsPerIndex = true; // a palette image: 8 or 4 bits per index
  std::vector<std::uint8_t> palette;
  std::vector<std::uint8_t> pixels;
};

// A raster image kept in the database for raster geometry and materials to refer to.
class HxSkRasterImage : public HxSkObject
{
public:
  enum ImageType
  {
    kFile = 0,
    kBinary = 1,
    kPaletteBased = 2,
    kMonochrome = 3
  };
  enum Format
  {
    kRGB = 0,
    kRGBA = 1,
    kBGR = 2,
    kBGRA = 3,
    kBGR_16 = 4
  };

  HxSkRasterImage(std::shared_ptr<lumiste::DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode);

  HxString getName() const;
  ImageType getType() const;
  HxString getFilePath() const;
  // Whether the pixels of a file image have been read into the database.
  bool isLoaded() const;
  Format getFormat() const;
  void getSize(double& width, double& height) const;
  bool isInverted() const;
  bool isEightBitsPerIndex() const;
  std::uint32_t getPaletteDataSize() const;
  // Copies the palette into a buffer of getPaletteDataSize() bytes.
  void getPaletteData(std::uint8_t* buffer) const;
  const std::vector<std::uint8_t>& getPixelData() const;
  // Bytes from one pixel row to the next (a multiple of 4).
  std::uint32_t getScanLineSize() const;
  // Rows keep the database's 4-byte alignment: false, with 4 as the alignment.
  bool hasOwnRowAlignment(int& alignment) const;

private:
  lumiste::RasterImageRecord& record() const;
  lumiste::UserDataList* userDataList() const override;
};

// A raster image placed in the scene: its origin and the directions of one pixel's width and
// height, with display adjustments and an optional clip boundary.
class HxSkRasterImageData : public HxSkGeometryData
{
public:
  using HxSkGeometryData::HxSkGeometryData;

  void getOrientation(HxGePoint3d& origin, HxGeVector3d& width, HxGeVector3d& height) const;
  // Zero directions raise HxSkError(eHxSkInvalidInput).
  void setOrientation(const HxGePoint3d& origin, const HxGeVector3d& width, const HxGeVector3d& height);
  HxSkRasterImageId getImage() const;
  // The image's size in pixels.
  void getImageSize(double& width, double& height) const;
  // Adjustments from 0 to 100; other values raise HxSkError(eHxSkInvalidInput).
  std::int8_t getBrightness() const;
  void setBrightness(std::int8_t brightness);
  std::int8_t getContrast() const;
  void setContrast(std::int8_t contrast);
  std::int8_t getFade() const;
  void setFade(std::int8_t fade);
  bool isClipInverted() const;
  void setClipInverted(bool inverted);
  // Clipped while it has a clip boundary.
  bool isClipped() const;
  std::vector<HxGePoint2d> getClipBoundary() const;
  void setClipBoundary(const std::vector<HxGePoint2d>& boundary);
};
