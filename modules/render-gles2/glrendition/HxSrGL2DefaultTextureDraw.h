#pragma once

#include <cstdint>

class HxSrRndNoGLPaintDefaultShader;

// While it lives, the paint shader's textured rectangles (`renderTextureRect`) sample
// `texture`, a texture of `width` x `height` texels, at their own pixel coordinates: the
// texture is bound on a unit of its own, clamped at its edges and sampled nearest or, with
// `linear`, between texels; `flip` 1 turns the image upside down, 0 keeps it. The options go
// off and the unit is given back when it ends (below 0: none was free and nothing is drawn).
class HxSrGL2DefaultTextureDraw
{
public:
  HxSrGL2DefaultTextureDraw(HxSrRndNoGLPaintDefaultShader& paint, std::uint32_t texture, std::uint32_t width,
                            std::uint32_t height, float flip, bool linear);
  ~HxSrGL2DefaultTextureDraw();
  HxSrGL2DefaultTextureDraw(const HxSrGL2DefaultTextureDraw&) = delete;
  HxSrGL2DefaultTextureDraw& operator=(const HxSrGL2DefaultTextureDraw&) = delete;

  int unit() const { return m_unit; }

private:
  HxSrRndNoGLPaintDefaultShader& m_paint;
  int m_unit = -1;
};
