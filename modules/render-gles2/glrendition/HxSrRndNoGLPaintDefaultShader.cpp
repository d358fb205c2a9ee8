/*
 * Draws 2D geometry and textures in window pixels through the reader's shader programs, and builds
 * full-surface copies, blurs and panoramas on top of that. An instance snapshots the reader's
 * uniforms and shader options, works over them and puts them back when it ends, so its lifetime
 * must enclose its draws. Shapes and textured draws end in `drawArray`, mostly by way of
 * `drawFiltered`, which adds options for one draw. The static functions bind a target, take
 * texture units, make a short-lived instance and undo these steps afterwards. Blurs and panoramas
 * can also be computed on the processor and uploaded.
 */
#include "HxSrRndNoGLPaintDefaultShader.h"

#include "HxSrGL2DefaultTextureDraw.h"
#include "HxSrGL2ViewportCorrector.h"
#include "HxSrRndNoGLMetafileReader.h"
#include "HxSrRndNoGLOffscreenTarget.h"
#include "ge/HxGeMatrix3d.h"
#include "shadows/HxSrRndNoGLShadowMap.h"
#include "srvis/GLFunctions.h"
#include "textures/HxSrVisTextureManager.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <optional>
#include <cmath>

using G = HxSrGL2ScGeneratedShaders;

namespace {

// A texture bound on a unit of its own for the fragment stage while it lives, sampled with
// `filter` and clamped at its edges; the unit is given back when it ends (below 0: none was free).
class WrapForDrawFPApplicable
{
public:
  // The filter and clamping are set on the texture object itself, so they stay with it after the
  // unit is given back.
  WrapForDrawFPApplicable(HxSrRndNoGLSamplersManager& samplers, const GLFunctions& gl, std::uint32_t texture,
                          std::uint32_t target, int filter)
      : m_samplers(samplers), m_unit(samplers.activateTextureUnitForDraw(texture, 1, target))
  {
    // Without a unit the texture was not bound here, and the calls below would change whatever
    // texture the active unit holds.
    if (m_unit < 0)
      return;
    // The unit just activated holds the texture.
    gl.noglTexParameteri(target, GL_TEXTURE_MIN_FILTER, filter);
    gl.noglTexParameteri(target, GL_TEXTURE_MAG_FILTER, filter);
    gl.noglTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.noglTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  ~WrapForDrawFPApplicable()
  {
    if (m_unit >= 0)
      m_samplers.deactivateTextureUnit(m_unit);
  }
  // A copy would give the same unit back twice; `sphereMapFbo` therefore builds its wrappers in
  // place inside `std::optional`.
  WrapForDrawFPApplicable(const WrapForDrawFPApplicable&) = delete;
  WrapForDrawFPApplicable& operator=(const WrapForDrawFPApplicable&) = delete;
  int unit() const { return m_unit; }

private:
  HxSrRndNoGLSamplersManager& m_samplers;
  const int m_unit;
};

} // namespace

// The options are copied in the initializer list, before `initializeNestingLevel` switches to the
// defaults; read any later, the caller's options would be lost.
HxSrRndNoGLPaintDefaultShader::HxSrRndNoGLPaintDefaultShader(HxSrRndNoGLMetafileReader& reader, int width, int height,
                                                             std::uint32_t color, bool keepAlpha)
    : m_reader(reader), m_savedOptions(reader.shaderBase()->runtime().currentOptions())
{
  // The snapshot has to come before the transform is set below, or the destructor would put back
  // this shader's own matrix instead of the caller's.
  initializeNestingLevel();
  m_size[0] = float(width);
  m_size[1] = float(height);
  // An empty surface gets a scale of 0 instead of a division by zero; all points then fall on one
  // corner.
  const float sx = width > 0 ? 2.0f / float(width) : 0, sy = height > 0 ? 2.0f / float(height) : 0;
  // Column after column, with the translation in the last four values. For a width of 800, sx is
  // 0.0025, so x = 0 maps to -1, 400 to 0 and 800 to 1.
  const float pixels[16] = {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
  reader.uniforms()->setFloats(G::u_XformMatrix, pixels, 16);
  // For 0x80FF0000 this gives red 0, green 0, blue 255 and alpha 128, or alpha 255 without
  // `keepAlpha`.
  const std::uint8_t rgba[4] = {std::uint8_t(color), std::uint8_t(color >> 8), std::uint8_t(color >> 16),
                                keepAlpha ? std::uint8_t(color >> 24) : std::uint8_t(255)};
  reader.setColor(rgba);
}

HxSrRndNoGLPaintDefaultShader::~HxSrRndNoGLPaintDefaultShader()
{
  // Paint shaders may nest: the inner one ends first and hands back the state the outer one had
  // set.
  decreaseNestingLevel();
}

void HxSrRndNoGLPaintDefaultShader::initializeNestingLevel()
{
  // Every uniform that holds a value now, with its version: whatever the paint shader, its
  // passes or its users change is put back when it ends.
  const HxSrRndNoGLUniformStates* uniforms = m_reader.uniforms();
  // Floats and integers are both copied, since a uniform is put back from whichever of the two
  // held a value.
  for (unsigned u = 0; u < HxSrRndNoGLUniformStates::kNumUniforms; ++u) {
    const auto uniform = G::Uniform(u);
    if (!uniforms->floats(uniform).empty() || !uniforms->ints(uniform).empty())
      m_saved.push_back({u, uniforms->version(uniform), uniforms->floats(uniform), uniforms->ints(uniform)});
  }
  HxSrGL2ScShadersRuntime& runtime = m_reader.shaderBase()->runtime();
  // Also outside a playing pass, where no program is in use.
  runtime.setOptionsDefault();
  m_reader.shaderBase()->flags |= HxSrRndNoGLBaseShaderState::kPendingExchange;
}

void HxSrRndNoGLPaintDefaultShader::decreaseNestingLevel()
{
  // A uniform no one had set before keeps what was sent.
  HxSrRndNoGLUniformStates* uniforms = m_reader.uniforms();
  // Goes through the setters again, so a value put back counts as a change like any other and
  // replaces what the paint shader sent.
  for (const SavedUniform& saved : m_saved) {
    const auto uniform = G::Uniform(saved.uniform);
    // An equal version means nobody set the uniform since the snapshot, so its value need not be
    // sent again.
    if (uniforms->version(uniform) == saved.version)
      continue;
    if (!saved.floats.empty())
      uniforms->setFloats(uniform, saved.floats.data(), unsigned(saved.floats.size()));
    if (!saved.ints.empty())
      uniforms->setInts(uniform, saved.ints.data(), unsigned(saved.ints.size()));
  }
  HxSrGL2ScShadersRuntime& runtime = m_reader.shaderBase()->runtime();
  // The program needs another exchange only when the options differ from the caller's; the flag
  // makes the next draw pick the program that fits them.
  if (runtime.currentOptions() != m_savedOptions) {
    runtime.setCurrentOptions(m_savedOptions);
    m_reader.shaderBase()->flags |= HxSrRndNoGLBaseShaderState::kPendingExchange;
  }
}

// The arrays are often temporaries of the caller, bound by pointer. Both bindings must therefore
// be replaced before this returns, or the shared state would keep pointers into freed memory.
void HxSrRndNoGLPaintDefaultShader::drawArray(unsigned mode, const std::vector<float>& xy, const std::vector<float>* uv,
                                              const std::vector<std::pair<std::uint64_t, std::uint64_t>>* runs,
                                              std::uint32_t buffer)
{
  HxSrRndNoGLBaseShaderState& base = *m_reader.shaderBase();
  // Comes before the attributes are bound, because attribute locations belong to a program and may
  // differ in the next one.
  if (base.flags & HxSrRndNoGLBaseShaderState::kPendingExchange)
    base.shaderState()->exchangeProgram();
  // Each attribute drawn from 2D client data, given back afterwards.
  // Arrays of the points are read from `buffer` when there is one.
  auto bind = [&base, &xy, buffer](G::Attrib attrib, const std::vector<float>& values) {
    // `dataSize` counts floats, not points: six vertices give 12.
    HxSrRndNoGLBaseShaderState::VertexArray array;
    array.data = values.data();
    array.components = 2;
    array.dataSize = values.size();
    // Compares addresses, not contents. When the same vector is passed as points and texture
    // coordinates, as `drawTexturedPoints` does, both attributes read from `buffer`; a separate
    // `uv` vector stays client data.
    if (&values == &xy)
      array.buffer = buffer;
    base.bindArray(attrib, array);
    base.setAttribute(attrib);
  };
  // Where no client array was bound before, the attribute is switched off instead, provided the
  // current program has it; a negative location means it does not.
  auto restore = [&base](G::Attrib attrib, const HxSrRndNoGLBaseShaderState::VertexArray& saved) {
    base.bindArray(attrib, saved);
    if (saved.data)
      base.setAttribute(attrib);
    else if (const int location = base.attribLocation(attrib); location >= 0)
      base.gl()->noglDisableVertexAttribArray(std::uint32_t(location));
  };
  // `auto` without a reference takes copies, so the binding below cannot alter what is put back.
  const auto savedPoints = base.binding(G::a_VertPosition);
  const auto savedUV = base.binding(G::a_TexCoord);
  bind(G::a_VertPosition, xy);
  if (uv)
    bind(G::a_TexCoord, *uv);
  // Two floats make a point: 12 floats draw 6 vertices. With runs, each pair becomes a draw call
  // of its own over the same bound arrays.
  if (!runs)
    base.gl()->noglDrawArrays(mode, 0, int(xy.size() / 2));
  else
    for (const auto& [first, count] : *runs)
      base.gl()->noglDrawArrays(mode, int(first), int(count));
  restore(G::a_VertPosition, savedPoints);
  if (uv)
    restore(G::a_TexCoord, savedUV);
}

// Each polyline is a draw of its own. `first` counts points, so float offsets into `points` are
// twice as large.
void HxSrRndNoGLPaintDefaultShader::drawPolylines(const std::vector<float>& points,
                                                  const std::vector<std::uint32_t>& counts, float weight)
{
  std::size_t first = 0;
  for (unsigned count : counts) {
    // A count reaching past the end of `points` stops the whole call; polylines before it are
    // already drawn, it and those after it are not.
    if ((first + count) * 2 > points.size())
      return;
    const float* p = points.data() + first * 2;
    if (weight <= 1) {
      drawArray(GL_LINE_STRIP, std::vector<float>(p, p + count * 2));
    } else {
      // Half the weight goes to each side of the segment. For (0,0) to (10,0) with weight 4, h is
      // 2 and (dx, dy) becomes (2,0); the ends move to (-2,0) and (12,0), and the two triangles
      // cover x from -2 to 12 and y from -2 to 2.
      const float h = weight * 0.5f;
      std::vector<float> quads;
      for (unsigned i = 0; i + 1 < count; ++i) {
        float dx = p[2 * i + 2] - p[2 * i], dy = p[2 * i + 3] - p[2 * i + 1];
        const float length = std::sqrt(dx * dx + dy * dy);
        // Repeated points give no direction, and dividing by their length would produce infinities
        // or NaN.
        if (length < 1e-6f)
          continue;
        dx = dx / length * h;
        dy = dy / length * h;
        // Extended by half the weight at both ends, so that corners close.
        const float ax = p[2 * i] - dx, ay = p[2 * i + 1] - dy, bx = p[2 * i + 2] + dx, by = p[2 * i + 3] + dy;
        // (dy, -dx) and (-dy, dx) are the segment's direction turned by a right angle to either
        // side; the quad's diagonal runs from the first corner to the third.
        quads.insert(quads.end(), {ax + dy, ay - dx, bx + dy, by - dx, bx - dy, by + dx, ax + dy, ay - dx, bx - dy,
                                   by + dx, ax - dy, ay + dx});
      }
      // Empty for a single point, or when all points of the polyline coincide.
      if (!quads.empty())
        drawArray(GL_TRIANGLES, quads);
    }
    first += count;
  }
}

void HxSrRndNoGLPaintDefaultShader::drawTriangles(const std::vector<float>& xy)
{
  drawArray(GL_TRIANGLES, xy);
}

// The matrix is replaced in the uniform itself, so every later draw of this instance uses it until
// `popXform`. Should it be left pushed, the destructor still puts back the transform from before
// the paint shader.
void HxSrRndNoGLPaintDefaultShader::pushXform(const HxGeMatrix3d& m)
{
  HxSrRndNoGLUniformStates* uniforms = m_reader.uniforms();
  m_savedXform = uniforms->floats(G::u_XformMatrix);
  // Anything but a 4 x 4 matrix is left alone, and `popXform` then does nothing because it makes
  // the same check.
  if (m_savedXform.size() != 16)
    return;
  // Column after column: the current transform times m.
  float product[16];
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      // Summed in double and rounded once at the end. With an 800 pixel wide surface and a shift
      // of 10 in x, product[12] is 0.0025 * 10 - 1 = -0.975.
      double sum = 0;
      for (int k = 0; k < 4; ++k)
        sum += double(m_savedXform[std::size_t(4 * k + r)]) * m(k, c);
      product[4 * c + r] = float(sum);
    }
  uniforms->setFloats(G::u_XformMatrix, product, 16);
}

// The saved matrix is kept, so a second pop sets the same transform again; without a push before,
// it is empty and nothing happens.
void HxSrRndNoGLPaintDefaultShader::popXform()
{
  if (m_savedXform.size() == 16)
    m_reader.uniforms()->setFloats(G::u_XformMatrix, m_savedXform.data(), 16);
}

// `draw` runs before this returns, which is why callers can pass lambdas that capture their locals
// by reference. Options and dimensions hold only during that call.
void HxSrRndNoGLPaintDefaultShader::drawFiltered(std::uint64_t added, const std::function<void()>& draw)
{
  // Guards the divisions by the size here and in the lambdas passed in, so on an empty surface the
  // draw is skipped altogether.
  if (m_size[0] <= 0 || m_size[1] <= 0)
    return;
  HxSrGL2ScShadersRuntime& runtime = m_reader.shaderBase()->runtime();
  const std::uint64_t options = runtime.currentOptions();
  runtime.setCurrentOptions(options | added);
  // `drawArray` looks at this flag before it draws; without it the draw would run with the program
  // of the old options.
  m_reader.shaderBase()->flags |= HxSrRndNoGLBaseShaderState::kPendingExchange;
  HxSrRndNoGLUniformStates* uniforms = m_reader.uniforms();
  const std::vector<float> savedDims = uniforms->floats(G::u_ViewportDims);
  // Filters step one pixel of the surface at a time.
  const float pixel[2] = {1.0f / m_size[0], 1.0f / m_size[1]};
  // A surface of 800 x 500 gives (0.00125, 0.002).
  uniforms->setFloats(G::u_ViewportDims, pixel, 2);
  draw();
  if (!savedDims.empty())
    uniforms->setFloats(G::u_ViewportDims, savedDims.data(), unsigned(savedDims.size()));
  // Raised together with the flag below so that the next plain draw does not keep using the
  // filter's program.
  runtime.setCurrentOptions(options);
  m_reader.shaderBase()->flags |= HxSrRndNoGLBaseShaderState::kPendingExchange;
}

// Pixels are divided by the surface's size to get texture coordinates: on a surface 800 wide, x
// from 200 to 400 samples u from 0.25 to 0.5. This holds only when the texture is as large as the
// surface.
void HxSrRndNoGLPaintDefaultShader::drawTexture(int unit, const float rect[4], std::uint64_t filters)
{
  drawFiltered((std::uint64_t(1) << G::texture) | filters, [&] {
    m_reader.uniforms()->setInts(G::u_TextureUnit, &unit, 1);
    const float sx = 1.0f / m_size[0], sy = 1.0f / m_size[1];
    const float x0 = rect[0], y0 = rect[1], x1 = rect[2], y1 = rect[3];
    const float u0 = x0 * sx, v0 = y0 * sy, u1 = x1 * sx, v1 = y1 * sy;
    const std::vector<float> xy = {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1};
    const std::vector<float> uv = {u0, v0, u1, v0, u1, v1, u0, v0, u1, v1, u0, v1};
    drawArray(GL_TRIANGLES, xy, &uv);
  });
}

// Unlike `drawTexture`, this neither picks a unit, nor turns on the texture option, nor scales the
// coordinates. The caller must have a `HxSrGL2DefaultTextureDraw` alive on this paint shader, as
// `copyTexture` has.
void HxSrRndNoGLPaintDefaultShader::renderTextureRect(const float area[4], std::uint64_t filters)
{
  drawFiltered(filters, [&] {
    const float x0 = area ? area[0] : 0, y0 = area ? area[1] : 0;
    const float x1 = area ? area[2] : m_size[0], y1 = area ? area[3] : m_size[1];
    // Ordered as a strip: left bottom, left top, right bottom, right top, so the two triangles
    // share the diagonal.
    const std::vector<float> strip = {x0, y0, x0, y1, x1, y0, x1, y1};
    drawArray(GL_TRIANGLE_STRIP, strip, &strip);
  });
}

void HxSrRndNoGLPaintDefaultShader::drawRect(const float rect[4], std::uint64_t filters)
{
  drawFiltered(filters, [&] {
    const float x0 = rect[0], y0 = rect[1], x1 = rect[2], y1 = rect[3];
    drawArray(GL_TRIANGLES, {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
  });
}

void HxSrRndNoGLPaintDefaultShader::drawTexturedPoints(int unit, const std::vector<float>& xy, std::uint32_t buffer,
                                                       const std::vector<std::pair<std::uint64_t, std::uint64_t>>& runs,
                                                       std::uint64_t filters)
{
  // The texture transform option is what lets pixel positions serve as texture coordinates without
  // a second array.
  const std::uint64_t options = (std::uint64_t(1) << G::texture) | (std::uint64_t(1) << G::textureTransform) | filters;
  drawFiltered(options, [&] {
    m_reader.uniforms()->setInts(G::u_TextureUnit, &unit, 1);
    // The points' pixel positions are their texture coordinates, scaled to the texture.
    const float toTexture[16] = {1.0f / m_size[0], 0, 0, 0, 0, 1.0f / m_size[1], 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // On a surface of 800 x 500 the point (400, 125) reads the texel at (0.5, 0.25).
    m_reader.uniforms()->setFloats(G::u_TextureXformMatrix, toTexture, 16);
    // `xy` is passed for both attributes so that one GL buffer can feed them both.
    drawArray(GL_POINTS, xy, &xy, &runs, buffer);
  });
}

// Sends positions only, without texture coordinates. All six entries of `units` are sent, so they
// must all be valid, even when a single cube map fills them.
void HxSrRndNoGLPaintDefaultShader::drawPanorama(const int units[6], std::uint64_t filters)
{
  drawFiltered((std::uint64_t(1) << G::sphereMap) | filters, [&] {
    m_reader.uniforms()->setInts(G::u_SphereMapUnits, units, 6);
    const float w = m_size[0], h = m_size[1];
    drawArray(GL_TRIANGLES, {0, 0, w, 0, w, h, 0, 0, w, h, 0, h});
  });
}

void HxSrRndNoGLPaintDefaultShader::cloneFbo(HxSrRndNoGLMetafileReader& reader, std::uint32_t texture, int width,
                                             int height, const float area[4], std::uint64_t filters)
{
  copyTexture(reader, texture, width, height, area, false, true, filters);
}

// Needs linear sampling, because the filter reads between texels; `cloneFbo` samples without it to
// keep texels exact.
void HxSrRndNoGLPaintDefaultShader::fxaaFboClone(HxSrRndNoGLMetafileReader& reader, std::uint32_t texture, int width,
                                                 int height, const float area[4], unsigned quality,
                                                 std::uint64_t filters)
{
  reader.setShaderValue(G::fxaaPreset, std::int32_t(quality));
  copyTexture(reader, texture, width, height, area, true, false, (std::uint64_t(1) << G::fxaaEffect) | filters);
}

// Two passes are needed because a texture cannot be sampled while it is being drawn into. The
// result lands in `buffer` again only after the second, so a failure in either pass returns false.
bool HxSrRndNoGLPaintDefaultShader::ssaoBlurFbo(HxSrRndNoGLMetafileReader& reader, int depthUnit,
                                                HxSrRndNoGLOffscreenTarget& buffer, HxSrRndNoGLOffscreenTarget& work,
                                                int width, int height, const float area[4], unsigned radius,
                                                std::uint64_t filters)
{
  reader.uniforms()->setInts(G::u_DepthTextureUnit, &depthUnit, 1);
  reader.setShaderValue(G::blurRadius, std::int32_t(radius));
  reader.setShaderValue(G::blurPower, 1.0f);
  HxSrRndNoGLSamplersManager& samplers = reader.samplers();
  struct Pass
  {
    HxSrRndNoGLOffscreenTarget& from;
    HxSrRndNoGLOffscreenTarget& to;
    float direction[2];
  };
  // First along y from `buffer` into `work`, then along x back.
  const Pass passes[2] = {{buffer, work, {0, 1}}, {work, buffer, {1, 0}}};
  for (const Pass& pass : passes) {
    const int unit = samplers.activateTextureUnitForDraw(pass.from.colorTexture(0), 1, GL_TEXTURE_2D);
    pass.to.bind();
    const bool drawn = unit >= 0 && pass.to.complete();
    if (drawn) {
      // The direction stays with the caller's uniforms: only a change is sent again.
      reader.uniforms()->setTextureBlur(pass.direction[0], pass.direction[1]);
      // Made after the direction is set, so its snapshot already contains the new direction and
      // its end does not undo it. The enclosing block ends it before the target is switched back.
      HxSrRndNoGLPaintDefaultShader paint(reader, width, height, 0xFFFFFFFF, true);
      paint.drawTexture(unit, area, (std::uint64_t(1) << G::ssaoBlur) | filters);
    }
    // The target was bound even if the pass could not be drawn, so it is put back in both cases,
    // as is the unit if one was taken.
    pass.to.restorePrevious();
    if (unit >= 0)
      samplers.deactivateTextureUnit(unit);
    if (!drawn)
      return false;
  }
  return true;
}

// Tries the GPU first when asked to. Missing texture units lead on to the processor, while a map
// that cannot be bound ends the call, since both ways need it.
bool HxSrRndNoGLPaintDefaultShader::sphereMapFbo(HxSrRndNoGLMetafileReader& reader, HxSrRndNoGLShadowMap& map,
                                                 std::uint32_t width, std::uint32_t height,
                                                 const std::uint32_t faces[6], std::uint32_t side, bool fromCube,
                                                 bool onGpu, std::uint64_t filters)
{
  const GLFunctions* gl = reader.shaderBase()->gl();
  if (!gl)
    return false;
  if (onGpu) {
    HxSrRndNoGLSamplersManager& samplers = reader.samplers();
    int units[6] = {-1, -1, -1, -1, -1, -1};
    // A cube map needs one unit for all its faces; separate faces need six.
    const int taken = fromCube ? 1 : 6;
    const std::uint32_t target = fromCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    // Texel for texel, as the processor reads the faces.
    std::optional<WrapForDrawFPApplicable> wraps[6];
    // The wrappers live until the end of this block, longer than the paint shader and the state
    // guard declared after them, so the textures stay bound throughout the draw.
    for (int i = 0; i < taken; ++i)
      units[i] = wraps[i].emplace(samplers, *gl, faces[i], target, GL_NEAREST).unit();
    // Every sampler of the array reads the one cube; the shader reads only the first.
    if (fromCube)
      std::fill(units + 1, units + 6, units[0]);
    // Without a unit for every face the processor casts the panorama.
    if (std::all_of(units, units + 6, [](int unit) { return unit >= 0; })) {
      if (!map.bind(*gl, width, height))
        return false;
      HxSrRndNoGLMultiBufOperation& states = reader.glStates();
      states.push();
      struct PopStates
      {
        // Its destructor switches back to the previous target and pops the states on leaving the
        // block, after the paint shader, declared later, has put back its uniforms.
        HxSrRndNoGLMultiBufOperation& states;
        const HxSrRndNoGLShadowMap& map;
        ~PopStates()
        {
          map.restorePrevious();
          states.pop(false);
        }
      } popStates{states, map};
      // A locked viewport is left as it is; otherwise it is set to cover the whole map.
      if (!states.viewport.locked())
        states.viewport.setRect(HxGsDCRect{{0, 0}, {std::int64_t(width), std::int64_t(height)}});
      gl->noglClearColor(1.0f, 1.0f, 1.0f, 1.0f);
      gl->noglClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      // Two by two samples a pixel, across the faces' borders too.
      reader.shaderBase()->runtime().setValueInt(G::aaLevels, 2);
      HxSrRndNoGLPaintDefaultShader paint(reader, int(width), int(height), 0xFFFFFFFF, true);
      paint.drawPanorama(units, filters | (fromCube ? std::uint64_t(1) << G::cubeMap : 0));
      return true;
    }
  }
  // Any units taken above have been given back by now, since their wrappers ended with the block.
  return sphereMapOnProcessor(*gl, map, width, height, faces, side, fromCube);
}

namespace {

// The colour of a face (`target` is GL_TEXTURE_2D or one face of a cube) read back through a
// frame buffer of its own, rows bottom-up; null when the face cannot be read.
HxSmartPtr<HxSrVisTexture> readFace(const GLFunctions& gl, std::uint32_t target, std::uint32_t texture,
                                    std::uint32_t side)
{
  // Four floats take 16 bytes a pixel, so a face with a side of 256 needs 1 MiB.
  HxSmartPtr<HxSrVisTexture> pixels = HxSrVisTextureManager::createTexture(HxSrVisTexture::kRGBA32F, side, side, 4);
  if (!pixels || !texture)
    return {};
  // Remembered because attaching the face means binding another frame buffer; the caller's is
  // bound again on success and failure alike.
  int previous = 0;
  gl.noglGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  std::uint32_t frameBuffer = 0;
  gl.noglGenFramebuffers(1, &frameBuffer);
  gl.noglBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
  gl.noglFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, texture, 0);
  const bool complete = gl.noglCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    // Rows of four-float pixels are multiples of 16 bytes, so an alignment of 4 adds no padding
    // between them.
    gl.noglPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.noglReadPixels(0, 0, int(side), int(side), GL_RGBA, GL_FLOAT, pixels->data());
  }
  gl.noglBindFramebuffer(GL_FRAMEBUFFER, std::uint32_t(previous));
  // Deleted only after the previous one is bound again; deleting a bound frame buffer would leave
  // the default one bound. The texture itself is not deleted with it.
  gl.noglDeleteFramebuffers(1, &frameBuffer);
  return complete ? pixels : HxSmartPtr<HxSrVisTexture>();
}

} // namespace

// Reads all faces and casts the panorama before touching the map, so a failure up to that point
// leaves the map as it was.
bool HxSrRndNoGLPaintDefaultShader::sphereMapOnProcessor(const GLFunctions& gl, HxSrRndNoGLShadowMap& map,
                                                         std::uint32_t width, std::uint32_t height,
                                                         const std::uint32_t faces[6], std::uint32_t side,
                                                         bool fromCube)
{
  // The texture manager takes the panorama's -x face first, then +x, +y, -y, +z, -z.
  static const unsigned kPanoramaFace[6] = {1, 0, 2, 3, 4, 5};
  // The panorama shader looks into a cube along (-x, -y, z): its faces +x, -x, +y, -y, +z, -z
  // are the cube's -x, +x, -y, +y, +z, -z.
  static const unsigned kCubeFace[6] = {1, 0, 3, 2, 4, 5};
  HxSmartPtr<HxSrVisTexture> read[6];
  for (unsigned i = 0; i < 6; ++i) {
    // With `fromCube`, i = 0 takes panorama face 1 (-x), which is cube face 0 (+x); i = 2 takes
    // panorama face 2 (+y), which is cube face 3 (-y).
    const unsigned face = kPanoramaFace[i];
    // The six cube face targets are consecutive constants starting at +x, which makes the addition
    // valid.
    const std::uint32_t target = fromCube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + kCubeFace[face] : GL_TEXTURE_2D;
    read[i] = readFace(gl, target, fromCube ? faces[0] : faces[face], side);
    if (!read[i])
      return false;
  }
  const HxSmartPtr<HxSrVisTexture> panorama =
      HxSrVisTextureManager::createTexture(HxSrVisTexture::kRGBA32F, width, height, 4);
  // Two by two samples a pixel, as the shader takes them.
  if (!panorama || !HxSrVisTextureManager::sphereMapTexture(panorama.get(), read[0].get(), read[1].get(), read[2].get(),
                                                            read[3].get(), read[4].get(), read[5].get(), 2, false))
    return false;
  if (!map.bind(gl, width, height))
    return false;
  // Nothing is drawn into the map here, as the pixels go straight into its texture, so the
  // previous target returns at once.
  map.restorePrevious();
  // The map's texture is specified again on the active unit, whose own texture is put back.
  int bound = 0;
  gl.noglGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  gl.noglBindTexture(GL_TEXTURE_2D, map.texture());
  gl.noglPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl.noglTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, int(width), int(height), 0, GL_RGBA, GL_FLOAT, panorama->data());
  gl.noglBindTexture(GL_TEXTURE_2D, std::uint32_t(bound));
  return true;
}

// The corrector and the source are declared after the paint shader and so end before it; whatever
// uniforms they touch are still covered by its snapshot.
void HxSrRndNoGLPaintDefaultShader::copyTexture(HxSrRndNoGLMetafileReader& reader, std::uint32_t texture, int width,
                                                int height, const float area[4], bool linear, bool correctViewport,
                                                std::uint64_t filters)
{
  HxSrRndNoGLPaintDefaultShader paint(reader, width, height, 0xFFFFFFFF, true);
  // The viewport's rows count upward, as the copy's do.
  std::optional<HxSrGL2ViewportCorrector> corrector;
  if (correctViewport)
    corrector.emplace(*reader.uniforms(), reader.glStates().viewport, std::uint32_t(std::max(width, 0)),
                      std::uint32_t(std::max(height, 0)), false);
  // Negative sizes are raised to 0 first, since converted to unsigned they would become huge.
  const HxSrGL2DefaultTextureDraw source(paint, texture, std::uint32_t(std::max(width, 0)),
                                         std::uint32_t(std::max(height, 0)), 0.0f, linear);
  if (source.unit() >= 0)
    paint.renderTextureRect(area, filters);
}

// The first pass writes only to `work`, so `map` still holds its original colour if that pass
// fails and the processor takes over. Radius 0 returns before any state is touched.
void HxSrRndNoGLPaintDefaultShader::blurFbo(HxSrRndNoGLMetafileReader& reader, unsigned radius, float power,
                                            HxSrRndNoGLShadowMap& map, HxSrRndNoGLShadowMap& work, bool onGpu,
                                            std::uint64_t filters)
{
  const GLFunctions* gl = reader.shaderBase()->gl();
  if (!gl || radius == 0)
    return;
  // Every pass replaces the whole map, whatever lies in the targets' depth and stencil.
  HxSrRndNoGLMultiBufOperation& states = reader.glStates();
  states.push();
  struct PopStates
  {
    // Pops when the function returns, whichever way the blur was done.
    HxSrRndNoGLMultiBufOperation& states;
    ~PopStates() { states.pop(false); }
  } popStates{states};
  states.depth.disable(false);
  states.stencil.disable(false);
  // Blending would mix the blurred colour with what the target held, and a scissor would cut the
  // pass short.
  states.blending.disable();
  states.scissor.disable();
  if (!states.viewport.locked())
    states.viewport.setRect(HxGsDCRect{{0, 0}, {std::int64_t(map.width()), std::int64_t(map.height())}});
  HxSrGL2ScShadersRuntime& runtime = reader.shaderBase()->runtime();
  // Radius and power are set once for both passes; `blurPass` itself sets only the direction. The
  // processor's blur gets them as arguments instead.
  runtime.setValueInt(G::blurRadius, std::int32_t(radius));
  runtime.setValueFloat(G::blurMinVal, 0.1f);
  runtime.setValueFloat(G::blurPower, power);
  // A work target the GPU cannot draw into leaves the blur to the processor.
  if (!onGpu || !blurPass(reader, map, work, 1, 0, filters))
    blurOnProcessor(*gl, radius, power, map);
  else
    blurPass(reader, work, map, 0, 1, filters);
}

// Expects the states and blur values that `blurFbo` has set. `to` takes the size of `from`, so one
// texel of the source matches one pixel of the target.
bool HxSrRndNoGLPaintDefaultShader::blurPass(HxSrRndNoGLMetafileReader& reader, const HxSrRndNoGLShadowMap& from,
                                             HxSrRndNoGLShadowMap& to, float dx, float dy, std::uint64_t filters)
{
  const GLFunctions& gl = *reader.shaderBase()->gl();
  const std::uint32_t width = from.width(), height = from.height();
  if (!to.bind(gl, width, height))
    return false;
  HxSrRndNoGLSamplersManager& samplers = reader.samplers();
  const int unit = samplers.activateTextureUnitForDraw(from.texture(), 1, GL_TEXTURE_2D);
  if (unit >= 0) {
    HxSrRndNoGLPaintDefaultShader paint(reader, int(width), int(height), 0xFFFFFFFF, true);
    // Set while the paint shader lives, so a direction that had a value before is put back when it
    // ends, unlike in `ssaoBlurFbo`.
    reader.uniforms()->setTextureBlur(dx, dy);
    const float area[4] = {0, 0, float(width), float(height)};
    paint.drawTexture(unit, area, (std::uint64_t(1) << G::textureBlur) | filters);
    samplers.deactivateTextureUnit(unit);
  }
  // Reached with or without a free unit, because the target is already bound; only a failed bind
  // returns before it.
  to.restorePrevious();
  return unit >= 0;
}

// Reads the map back through its own frame buffer, blurs the copy and uploads it. If the memory or
// the bind fails, the map stays unblurred and the caller is not told.
void HxSrRndNoGLPaintDefaultShader::blurOnProcessor(const GLFunctions& gl, unsigned radius, float power,
                                                    HxSrRndNoGLShadowMap& map)
{
  const std::uint32_t width = map.width(), height = map.height();
  const HxSmartPtr<HxSrVisTexture> pixels =
      HxSrVisTextureManager::createTexture(HxSrVisTexture::kRGBA32F, width, height, 4);
  if (!pixels || !map.bind(gl, width, height))
    return;
  gl.noglPixelStorei(GL_PACK_ALIGNMENT, 4);
  gl.noglReadPixels(0, 0, int(width), int(height), GL_RGBA, GL_FLOAT, pixels->data());
  // The previous target can return as soon as the pixels are read, since the upload goes to the
  // texture, not through the frame buffer.
  map.restorePrevious();
  HxSrVisTextureManager::blurTexture(pixels.get(), radius, power);
  // The map's texture is specified again on the active unit, whose own texture is put back.
  int bound = 0;
  gl.noglGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  gl.noglBindTexture(GL_TEXTURE_2D, map.texture());
  gl.noglPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Specifies the texture's storage anew at the same size, as 32-bit float RGBA to match the
  // pixels read.
  gl.noglTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, int(width), int(height), 0, GL_RGBA, GL_FLOAT, pixels->data());
  gl.noglBindTexture(GL_TEXTURE_2D, std::uint32_t(bound));
}
