// JPEG compression of image data through libjpeg.
#include "pdftoolkit/PDFJpegEncoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace SX_PDF
{
namespace
{
// Compresses packed 8-bit pixels to a JPEG held in memory. The caller's string is read one row at
// a time, libjpeg grows its own output buffer, and the result is copied into a string before that
// buffer is freed. A libjpeg error goes through the replaced error_exit handler, which jumps back
// into encodeJpeg, where the compressor is destroyed and an empty string returned.
struct ErrorManager
{
  // Has to stay the first member: libjpeg hands back a pointer to this base, and onError casts it
  // to the whole ErrorManager.
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

// libjpeg would exit the process on an error; return to the encoder instead.
void onError(j_common_ptr info)
{
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}
} // namespace

std::string encodeJpeg(const std::string& pixels, int width, int height, int components, int quality)
{
  // The byte count must match exactly: 2 x 2 RGB needs 12 bytes, and padded rows are refused.
  if (width <= 0 || height <= 0 || (components != 1 && components != 3) ||
      pixels.size() != size_t(width) * size_t(height) * size_t(components))
    return std::string();
  jpeg_compress_struct info{};
  ErrorManager errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = onError;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // setjmp answers 0 when first called and 1 after onError jumps. It must run before
  // jpeg_create_compress, because that call can already report an error.
  if (setjmp(errors.jump))
  {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return std::string();
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
  // The defaults depend on in_color_space, so it is set first; the quality follows because it
  // replaces the default tables.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
  jpeg_start_compress(&info, TRUE);
  const size_t stride = size_t(width) * size_t(components);
  while (info.next_scanline < info.image_height)
  {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<char*>(pixels.data() + info.next_scanline * stride));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  std::string jpeg(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return jpeg;
}

} // namespace SX_PDF
