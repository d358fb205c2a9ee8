#pragma once

#include <cstdint>
#include <vector>

class HxSrRndNoGLMetafileReader;

// Draws flat-coloured geometry in window pixels (origin at the lower left) with the
// reader's programs: while it lives the transform maps pixels of a surface of the given
// size, the colour is fixed and only the default shader options are on. Everything is put
// back when it ends.
class HxSrRndNoGLPaintDefaultShader
{
public:
  // `color` has red in the low byte; without `keepAlpha` the colour is drawn opaque.
  HxSrRndNoGLPaintDefaultShader(HxSrRndNoGLMetafileReader& reader, int width, int height, std::uint32_t color,
                                bool keepAlpha);
  ~HxSrRndNoGLPaintDefaultShader();
  HxSrRndNoGLPaintDefaultShader(const HxSrRndNoGLPaintDefaultShader&) = delete;
  HxSrRndNoGLPaintDefaultShader& operator=(const HxSrRndNoGLPaintDefaultShader&) = delete;

  // Polylines of 2D points (x, y pairs), `counts` points each: plain strips for a weight of
  // at most one pixel, else a quad of that width around every segment.
  void drawPolylines(const std::vector<float>& points, const std::vector<std::uint32_t>& counts, float weight);

  // Triangles of 2D points (x, y pairs).
  void drawTriangles(const std::vector<float>& xy);

private:
  void drawArray(unsigned mode, const std::vector<float>& xy);

  HxSrRndNoGLMetafileReader& m_reader;
  std::uint64_t m_savedOptions;
  std::vector<float> m_savedXform;
  std::vector<float> m_savedColor;
};
