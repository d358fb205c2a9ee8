#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class HxSrRndNoGLMetafileReader;
class HxSrRndNoGLOffscreenTarget;
class HxSrRndNoGLShadowMap;
class GLFunctions;
class HxGeMatrix3d;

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

  // Draws from now on through `m` (applied to the points first) as well; `popXform` goes back
  // to the transform before. One level only: a second push replaces the saved transform.
  void pushXform(const HxGeMatrix3d& m);
  void popXform();

  // The rectangle (x0, y0, x1, y1 in pixels) covered by the same rectangle of a texture of the
  // surface's size on texture unit `unit`, with the shader options `filters` added (FXAA and
  // the like, which sample neighbours one texel apart).
  void drawTexture(int unit, const float rect[4], std::uint64_t filters);

  // The rectangle `area` (x0, y0, x1, y1 in pixels; the whole surface when null) as one strip
  // whose pixel coordinates are also its texture coordinates, for the texture an
  // `HxSrGL2DefaultTextureDraw` binds, with the shader options `filters` added.
  void renderTextureRect(const float area[4], std::uint64_t filters);

  HxSrRndNoGLMetafileReader& reader() const { return m_reader; }

  // The rectangle (x0, y0, x1, y1 in pixels) in the paint colour, with the shader options
  // `filters` added.
  void drawRect(const float rect[4], std::uint64_t filters);

  // Points at pixel positions (x, y pairs, rows counted upward; read from GL buffer `buffer`
  // when it is not 0), each drawn with the texel of unit `unit` under it; only the runs (first
  // point, count) are drawn, with `filters` added.
  void drawTexturedPoints(int unit, const std::vector<float>& xy, std::uint32_t buffer,
                          const std::vector<std::pair<std::uint64_t, std::uint64_t>>& runs, std::uint64_t filters);

  // The whole surface covered with the panorama of six cube faces (texture units in the order
  // +x, -x, +y, -y, +z, -z of the panorama's axes): longitude across, latitude up.
  void drawPanorama(const int units[6], std::uint64_t filters);

  // A separable blur of the colour of `map` with the given radius and power (`filters` added to
  // the blur's options): across into `work`, then up back into `map`. It runs on the processor
  // when `onGpu` is false or `work` cannot be drawn into; radius 0 leaves the map as it is. The
  // reader's viewport is put back afterwards.
  static void blurFbo(HxSrRndNoGLMetafileReader& reader, unsigned radius, float power, HxSrRndNoGLShadowMap& map,
                      HxSrRndNoGLShadowMap& work, bool onGpu, std::uint64_t filters);

  // Copies the rectangle `area` (pixels, rows upward) of colour texture `texture`, the size of
  // a surface of `width` x `height`, onto the same rectangle of the current target, texel for
  // texel, also under a viewport covering only part of the target (which clips the copy);
  // `filters` are added to the copy's options. Nothing is drawn when no texture unit is free.
  static void cloneFbo(HxSrRndNoGLMetafileReader& reader, std::uint32_t texture, int width, int height,
                       const float area[4], std::uint64_t filters);
  // The same copy through the FXAA filter at its quality preset `quality`, sampling between
  // texels.
  static void fxaaFboClone(HxSrRndNoGLMetafileReader& reader, std::uint32_t texture, int width, int height,
                           const float area[4], unsigned quality, std::uint64_t filters);

  // The depth-aware blur of the ambient occlusion in `buffer` over `area` (pixels of targets of
  // `width` x `height`): up into `work`, then across back into `buffer`, without crossing the
  // depth edges of the normals and depths on `depthUnit`, `radius` texels to each side. False
  // when a target cannot be drawn into or no texture unit is free; `buffer` then holds no
  // usable occlusion.
  static bool ssaoBlurFbo(HxSrRndNoGLMetafileReader& reader, int depthUnit, HxSrRndNoGLOffscreenTarget& buffer,
                          HxSrRndNoGLOffscreenTarget& work, int width, int height, const float area[4], unsigned radius,
                          std::uint64_t filters);

  // The panorama of six cube faces drawn into `map`, `width` x `height` (see `drawPanorama`):
  // `faces` are the face textures (`side` pixels square) in the panorama's order, or with
  // `fromCube` the first is a cube map holding all six. Without `onGpu`, or when the texture
  // units are missing, the faces are read back and the panorama is cast on the processor.
  // False, drawing nothing, when the map cannot be drawn into. The reader's viewport is put
  // back afterwards.
  static bool sphereMapFbo(HxSrRndNoGLMetafileReader& reader, HxSrRndNoGLShadowMap& map, std::uint32_t width,
                           std::uint32_t height, const std::uint32_t faces[6], std::uint32_t side, bool fromCube,
                           bool onGpu, std::uint64_t filters);

private:
  // Draws `area` of `texture` with the filters of `copy`; `linear` samples between texels;
  // `correctViewport` keeps the pixels in place under a viewport covering part of the target.
  static void copyTexture(HxSrRndNoGLMetafileReader& reader, std::uint32_t texture, int width, int height,
                          const float area[4], bool linear, bool correctViewport, std::uint64_t filters);
  // The pass of `blurFbo` along (dx, dy) from `from` into `to`; false when `to` cannot be drawn into.
  static bool blurPass(HxSrRndNoGLMetafileReader& reader, const HxSrRndNoGLShadowMap& from, HxSrRndNoGLShadowMap& to,
                       float dx, float dy, std::uint64_t filters);
  // `blurFbo` on the processor, through the texture manager.
  static void blurOnProcessor(const GLFunctions& gl, unsigned radius, float power, HxSrRndNoGLShadowMap& map);
  // `sphereMapFbo` on the processor, through the texture manager.
  static bool sphereMapOnProcessor(const GLFunctions& gl, HxSrRndNoGLShadowMap& map, std::uint32_t width,
                                   std::uint32_t height, const std::uint32_t faces[6], std::uint32_t side,
                                   bool fromCube);

  // The 2D drawing's level over the uniforms and options in force: opened with the default
  // options on, closed by putting back every uniform that changed meanwhile and the options.
  void initializeNestingLevel();
  void decreaseNestingLevel();
  // Runs `draw` with the options `added` on and u_ViewportDims at one pixel of the surface.
  void drawFiltered(std::uint64_t added, const std::function<void()>& draw);
  // Draws `runs` of the arrays (all of them when null).
  void drawArray(unsigned mode, const std::vector<float>& xy, const std::vector<float>* uv = nullptr,
                 const std::vector<std::pair<std::uint64_t, std::uint64_t>>* runs = nullptr, std::uint32_t buffer = 0);

  // A uniform's value as it was before the paint shader, put back when it ends if its version
  // moved meanwhile.
  struct SavedUniform
  {
    unsigned uniform;
    std::uint32_t version;
    std::vector<float> floats;
    std::vector<int> ints;
  };

  HxSrRndNoGLMetafileReader& m_reader;
  std::uint64_t m_savedOptions;
  std::vector<SavedUniform> m_saved;
  float m_size[2];
  std::vector<float> m_savedXform;
};
