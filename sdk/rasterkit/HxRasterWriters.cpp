/*
 * Encodes RGB rasters into a byte vector, JPEG through libjpeg and BMP field by field. Both
 * encoders refuse an image with no width or height before touching the output, and otherwise
 * replace what it held.
 */
#include "rasterkit/HxRasterWriters.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace HxRasterWriters
{
namespace
{
// libjpeg reports fatal errors through this handler; jumping out keeps them inside the module.
struct JpegErrorManager
{
  // Must stay the first member: onJpegError casts libjpeg's pointer to it back to the whole
  // structure.
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

// libjpeg requires that this handler not return, and its default one ends the process.
void onJpegError(j_common_ptr info)
{
  std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

void putLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
} // namespace

bool writeJpeg(const HxGiRasterImage& image, int quality, std::vector<std::uint8_t>& out)
{
  const unsigned width = image.pixelWidth();
  const unsigned height = image.pixelHeight();
  if (width == 0 || height == 0)
    return false;
  jpeg_compress_struct info;
  JpegErrorManager error;
  info.err = jpeg_std_error(&error.base);
  error.base.error_exit = onJpegError;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Set before the first call that can fail; a jump lands here with a nonzero result, and `out`
  // keeps its old contents.
  if (setjmp(error.jump))
  {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return false;
  }
  jpeg_create_compress(&info);
  // libjpeg allocates the buffer and may replace it as it grows; it is ours to free.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  // jpeg_write_scanlines advances next_scanline, which ends the loop.
  while (info.next_scanline < height)
  {
    JSAMPROW row = const_cast<JSAMPROW>(image.scanLine(info.next_scanline));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // Buffer and size are final only once jpeg_finish_compress has flushed the data.
  out.assign(buffer, buffer + size);
  std::free(buffer);
  return true;
}

bool writeBmp(const HxGiRasterImage& image, std::vector<std::uint8_t>& out)
{
  const unsigned width = image.pixelWidth();
  const unsigned height = image.pixelHeight();
  if (width == 0 || height == 0)
    return false;
  // Rounds up to a multiple of four: a width of 5 gives 15 bytes, so rows take 16 with one byte of
  // padding.
  const std::uint32_t rowSize = (width * 3 + 3) & ~3u;
  const std::uint32_t dataSize = rowSize * height;
  out.clear();
  out.push_back('B');
  out.push_back('M');
  // The pixels start after 54 bytes of headers, 14 for the file and 40 for the image.
  putLittleEndian(out, 54 + dataSize, 4);
  putLittleEndian(out, 0, 4);
  putLittleEndian(out, 54, 4);
  putLittleEndian(out, 40, 4);
  putLittleEndian(out, width, 4);
  putLittleEndian(out, height, 4);
  putLittleEndian(out, 1, 2);
  putLittleEndian(out, 24, 2);
  putLittleEndian(out, 0, 4);
  putLittleEndian(out, dataSize, 4);
  putLittleEndian(out, 2835, 4);
  putLittleEndian(out, 2835, 4);
  putLittleEndian(out, 0, 4);
  putLittleEndian(out, 0, 4);
  // Testing before decreasing lets the unsigned counter reach row 0 and stop without wrapping.
  for (unsigned y = height; y-- > 0;)
  {
    const std::uint8_t* row = image.scanLine(y);
    for (unsigned x = 0; x < width; ++x)
    {
      // BMP stores blue, green, red, so each RGB triple is written backwards.
      out.push_back(row[x * 3 + 2]);
      out.push_back(row[x * 3 + 1]);
      out.push_back(row[x * 3]);
    }
    for (std::uint32_t pad = width * 3; pad < rowSize; ++pad)
      out.push_back(0);
  }
  return true;
}

} // namespace HxRasterWriters
