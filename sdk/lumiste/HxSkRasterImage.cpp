/*
 * Reads raster images from the store and edits the geometries that show them. An image object
 * looks up its own record by handle, while a geometry refers to an image by handle and adds
 * placement, adjustments and a clip boundary. Most of the geometry's setters copy its record,
 * change the copy and hand it to replace, so the record in place is not touched while the new one
 * is put together.
 */
#include "lumiste/HxSkRasterImage.h"

#include "lumiste/detail/HxSkText.h"
#include "lumiste/detail/ObjectTables.h"
#include "lumiste/store/RasterLayout.h"

#include <algorithm>

using namespace lumiste;

HxSkRasterImage::HxSkRasterImage(std::shared_ptr<DatabaseData> db, std::uint64_t handle, HxSk::OpenMode mode)
    : HxSkObject(std::move(db), handle, mode)
{}

RasterImageRecord& HxSkRasterImage::record() const
{
  // Looked up anew at each call, so no reference is held between calls. It is writable even from a
  // const method, which userDataList relies on.
  return requireRecord(data().store.rasterImages, handle());
}

HxString HxSkRasterImage::getName() const
{
  return toHx(record().name);
}
HxSkRasterImage::ImageType HxSkRasterImage::getType() const
{
  return ImageType(record().kind);
}
HxString HxSkRasterImage::getFilePath() const
{
  return toHx(record().filePath);
}
bool HxSkRasterImage::isLoaded() const
{
  // Loaded means that pixels are present; a file path alone does not count.
  return !record().pixels.empty();
}
HxSkRasterImage::Format HxSkRasterImage::getFormat() const
{
  return Format(record().format);
}
bool HxSkRasterImage::isInverted() const
{
  return record().inverted;
}
bool HxSkRasterImage::isEightBitsPerIndex() const
{
  return record().eightBitsPerIndex;
}
std::uint32_t HxSkRasterImage::getPaletteDataSize() const
{
  return std::uint32_t(record().palette.size());
}
const std::vector<std::uint8_t>& HxSkRasterImage::getPixelData() const
{
  // This is the record's own buffer, not a copy, so the reference lasts only as long as the record
  // and its pixels stay in place.
  return record().pixels;
}

std::uint32_t HxSkRasterImage::getScanLineSize() const
{
  return std::uint32_t(rasterRowBytes(record()));
}

void HxSkRasterImage::getSize(double& width, double& height) const
{
  width = record().width;
  height = record().height;
}

void HxSkRasterImage::getPaletteData(std::uint8_t* buffer) const
{
  // No length is passed, so the buffer must have room for getPaletteDataSize() bytes; an empty
  // palette writes nothing.
  std::copy(record().palette.begin(), record().palette.end(), buffer);
}

bool HxSkRasterImage::hasOwnRowAlignment(int& alignment) const
{
  // Called only for its lookup, so that a missing record is met here as in the other getters; the
  // answer itself is the same for every image.
  record();
  alignment = 4;
  return false;
}

void HxSkRasterImageData::getOrientation(HxGePoint3d& origin, HxGeVector3d& width, HxGeVector3d& height) const
{
  const GeometryRecord& g = record();
  origin = toGe(g.points.at(0));
  // The normals list of a raster holds its width vector and then its height vector, in the order
  // setOrientation writes them.
  width = toGeVector(g.normals.at(0));
  height = toGeVector(g.normals.at(1));
}

void HxSkRasterImageData::setOrientation(const HxGePoint3d& origin, const HxGeVector3d& width,
                                         const HxGeVector3d& height)
{
  // Starting from a full copy keeps the image, the adjustments and the clip; only the placement is
  // overwritten.
  GeometryRecord g = record();
  g.points = {toVec3(origin)};
  g.normals = {toVec3(width), toVec3(height)};
  replace(std::move(g));
}

HxSkRasterImageId HxSkRasterImageData::getImage() const
{
  return makeId<HxSkRasterImageId>(record().raster->image);
}

void HxSkRasterImageData::getImageSize(double& width, double& height) const
{
  // The size belongs to the image, so geometries that show the same image report the same size,
  // whatever their width and height vectors.
  const RasterImageRecord& image = requireRecord(data().store.rasterImages, record().raster->image);
  width = image.width;
  height = image.height;
}

std::int8_t HxSkRasterImageData::getBrightness() const
{
  return std::int8_t(record().raster->brightness);
}
std::int8_t HxSkRasterImageData::getContrast() const
{
  return std::int8_t(record().raster->contrast);
}
std::int8_t HxSkRasterImageData::getFade() const
{
  return std::int8_t(record().raster->fade);
}
bool HxSkRasterImageData::isClipInverted() const
{
  return record().raster->clipInverted;
}
bool HxSkRasterImageData::isClipped() const
{
  return !record().raster->clipBoundary.empty();
}

namespace {

// Adjustments outside 0 to 100 are refused by the geometry check.
std::uint8_t adjustment(std::int8_t value)
{
  // Any negative value becomes 255, which lies above 100 and so is refused: -5 gives 255, while 40
  // stays 40.
  return value < 0 ? std::uint8_t(255) : std::uint8_t(value);
}

} // namespace

void HxSkRasterImageData::setBrightness(std::int8_t brightness)
{
  GeometryRecord g = record();
  g.raster.edit().brightness = adjustment(brightness);
  replace(std::move(g));
}

void HxSkRasterImageData::setContrast(std::int8_t contrast)
{
  GeometryRecord g = record();
  g.raster.edit().contrast = adjustment(contrast);
  replace(std::move(g));
}

void HxSkRasterImageData::setFade(std::int8_t fade)
{
  GeometryRecord g = record();
  g.raster.edit().fade = adjustment(fade);
  replace(std::move(g));
}

void HxSkRasterImageData::setClipInverted(bool inverted)
{
  assertWriteEnabled();
  // Both values are valid, so the flag is set in place without a new record.
  record().raster.edit().clipInverted = inverted;
}

std::vector<HxGePoint2d> HxSkRasterImageData::getClipBoundary() const
{
  const std::vector<double>& xy = record().raster->clipBoundary;
  std::vector<HxGePoint2d> points;
  // The boundary is a flat list of x and y in turn: 0, 0, 4, 3 gives (0, 0) and (4, 3). Testing i
  // + 1 keeps the read of y inside the list, and an empty list gives no points.
  for (std::size_t i = 0; i + 1 < xy.size(); i += 2)
    points.emplace_back(xy[i], xy[i + 1]);
  return points;
}

void HxSkRasterImageData::setClipBoundary(const std::vector<HxGePoint2d>& boundary)
{
  GeometryRecord g = record();
  // An empty boundary leaves the list cleared, after which isClipped answers false.
  g.raster.edit().clipBoundary.clear();
  for (const HxGePoint2d& p : boundary)
    g.raster.edit().clipBoundary.insert(g.raster->clipBoundary.end(), {p.x, p.y});
  replace(std::move(g));
}

lumiste::UserDataList* HxSkRasterImage::userDataList() const
{
  // Points into the stored record, so changes made through it reach the store directly.
  return &record().userData;
}
