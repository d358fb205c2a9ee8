#pragma once

#include <cstdint>

class HxSrRndLocalContext;

// The sections frame buffer: one colour texture at window size, without depth or stencil,
// into which the cut geometry's front and back faces are counted. Its format is the first of
// the section scheme the context completes (16-bit signed red, 16-bit red-green, 8-bit signed
// red, 8-bit red-green, 8-bit RGBA); the buffer is kept from frame to frame and made again
// only for another window size.
class HxSrRndNoGLSectionsBuffer
{
public:
  explicit HxSrRndNoGLSectionsBuffer(const HxSrRndLocalContext& gl) : m_gl(gl) {}
  ~HxSrRndNoGLSectionsBuffer();
  HxSrRndNoGLSectionsBuffer(const HxSrRndNoGLSectionsBuffer&) = delete;
  HxSrRndNoGLSectionsBuffer& operator=(const HxSrRndNoGLSectionsBuffer&) = delete;

  // Binds the buffer at the size, made first where needed; false (nothing bound) where the
  // context completes none of the scheme's formats.
  bool bind(std::uint32_t width, std::uint32_t height);
  // Binds the frame buffer that was bound before `bind`.
  void restorePrevious() const;
  // The context went with the GL names: nothing is deleted.
  void abandon();

  std::uint32_t colorTexture() const { return m_texture; }
  // The texture format in use (26, 13, 22, 2 or 4), or -1 before the buffer is made.
  std::int32_t format() const { return m_format; }
  // How the accumulation folds a face's colour into the format's channels, and the least
  // difference of back over front faces that shows a cap (half a count).
  void accumulationRange(float range[4]) const;
  float applyThreshold() const;

private:
  bool make(std::uint32_t width, std::uint32_t height);
  void unclamp();
  bool tryFormat(std::int32_t format, std::uint32_t width, std::uint32_t height);
  void release();

  const HxSrRndLocalContext& m_gl;
  std::uint32_t m_width = 0, m_height = 0;
  std::int32_t m_format = -1;
  std::uint32_t m_frameBuffer = 0, m_texture = 0;
  int m_previous = 0;
  int m_savedClamping = 0;
  mutable bool m_clampingSaved = false;
};
