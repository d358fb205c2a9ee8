#pragma once
// A render client's buffer for the frame, and how the surface is read into it: straight in
// the client's pixel layout where the context reads that layout, else into a temporary image
// that is converted into the client's layout.

#include <cstdint>

class HxSrRndLocalContext;

struct HxSrRndNoGLDirectRenderBuffer
{
  // The client's pixel layouts; any other value is 8-bit RGBA.
  enum Layout : unsigned
  {
    kRGB = 1,
    kBGRA = 2,
    kBGR = 3
  };
  // What the context reads straight into a layout: RGB (a desktop context), BGRA pixels, BGR
  // pixels ("GL_EXT_bgra" on a desktop context).
  struct Reads
  {
    bool desktop = false;
    bool bgra = false;
    bool bgr = false;
    static Reads of(HxSrRndLocalContext& context);
  };
  // How a layout is read: the GL format of the read and, when it is not the client's layout,
  // the texture format of the temporary image it is read into.
  struct Read
  {
    std::uint32_t glFormat = 0;
    bool converted = false;
    std::uint32_t temporaryFormat = 0;
  };
  static Read readFor(unsigned layout, const Reads& reads);
  // The texture format of the client's layout (8-bit RGB, BGRA, BGR, RGBA).
  static std::uint32_t textureFormat(unsigned layout);
  static unsigned pixelBytes(unsigned layout) { return layout == kRGB || layout == kBGR ? 3u : 4u; }
  // Bytes of one row padded to the alignment (an alignment of 0 counts as 1).
  static std::uint64_t rowBytes(unsigned width, unsigned layout, unsigned alignment);

  // The buffer holds every row of the frame, the last one unpadded.
  bool holdsFrame() const;
  // Reads the lower left width x height pixels of the current target into the buffer; false,
  // leaving it untouched, when it cannot hold them or the conversion fails.
  bool readFrom(HxSrRndLocalContext& context, const Reads& reads) const;

  std::uint8_t* data = nullptr;
  unsigned width = 0;
  unsigned height = 0;
  unsigned layout = 0;
  unsigned alignment = 4;
  std::uint64_t bytes = 0;
};
