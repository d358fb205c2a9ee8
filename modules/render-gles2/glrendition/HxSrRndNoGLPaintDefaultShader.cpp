#include "HxSrRndNoGLPaintDefaultShader.h"

#include "HxSrRndNoGLMetafileReader.h"
#include "srvis/GLFunctions.h"

#include <GL/gl.h>

#include <cmath>

using G = HxSrGL2ScGeneratedShaders;

HxSrRndNoGLPaintDefaultShader::HxSrRndNoGLPaintDefaultShader(HxSrRndNoGLMetafileReader& reader, int width,
                                                             int height, std::uint32_t color, bool keepAlpha)
  : m_reader(reader), m_savedOptions(reader.shaderBase()->runtime().currentOptions()),
    m_savedXform(reader.uniforms()->floats(G::u_XformMatrix)), m_savedColor(reader.uniforms()->floats(G::u_ColorVec))
{
  HxSrGL2ScShadersRuntime& runtime = reader.shaderBase()->runtime();
  if (runtime.currentOptions() != runtime.getOptionsDefault()) {
    runtime.setOptionsDefault();
    reader.shaderBase()->flags |= HxSrRndNoGLBaseShaderState::kPendingExchange;
  }
  const float sx = width > 0 ? 2.0f / float(width) : 0, sy = height > 0 ? 2.0f / float(height) : 0;
  const float pixels[16] = {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
  reader.uniforms()->setFloats(G::u_XformMatrix, pixels, 16);
  const std::uint8_t rgba[4] = {std::uint8_t(color), std::uint8_t(color >> 8), std::uint8_t(color >> 16),
                                keepAlpha ? std::uint8_t(color >> 24) : std::uint8_t(255)};
  reader.setColor(rgba);
}

HxSrRndNoGLPaintDefaultShader::~HxSrRndNoGLPaintDefaultShader()
{
  HxSrRndNoGLUniformStates* uniforms = m_reader.uniforms();
  if (!m_savedXform.empty())
    uniforms->setFloats(G::u_XformMatrix, m_savedXform.data(), unsigned(m_savedXform.size()));
  if (!m_savedColor.empty())
    uniforms->setFloats(G::u_ColorVec, m_savedColor.data(), unsigned(m_savedColor.size()));
  HxSrGL2ScShadersRuntime& runtime = m_reader.shaderBase()->runtime();
  if (runtime.currentOptions() != m_savedOptions) {
    runtime.setCurrentOptions(m_savedOptions);
    m_reader.shaderBase()->flags |= HxSrRndNoGLBaseShaderState::kPendingExchange;
  }
}

void HxSrRndNoGLPaintDefaultShader::drawArray(unsigned mode, const std::vector<float>& xy)
{
  HxSrRndNoGLBaseShaderState& base = *m_reader.shaderBase();
  if (base.flags & HxSrRndNoGLBaseShaderState::kPendingExchange)
    base.shaderState()->exchangeProgram();
  const auto saved = base.array(G::a_VertPosition);
  HxSrRndNoGLBaseShaderState::VertexArray points;
  points.data = xy.data();
  points.components = 2;
  points.dataSize = xy.size();
  base.bindArray(G::a_VertPosition, points);
  base.setAttribute(G::a_VertPosition);
  base.gl()->noglDrawArrays(mode, 0, int(xy.size() / 2));
  base.bindArray(G::a_VertPosition, saved);
  if (saved.data)
    base.setAttribute(G::a_VertPosition);
  else if (const int location = base.attribLocation(G::a_VertPosition); location >= 0)
    base.gl()->noglDisableVertexAttribArray(std::uint32_t(location));
}

void HxSrRndNoGLPaintDefaultShader::drawPolylines(const std::vector<float>& points, const std::vector<std::uint32_t>& counts,
                                                  float weight)
{
  std::size_t first = 0;
  for (unsigned count : counts) {
    if ((first + count) * 2 > points.size())
      return;
    const float* p = points.data() + first * 2;
    if (weight <= 1) {
      drawArray(GL_LINE_STRIP, std::vector<float>(p, p + count * 2));
    } else {
      const float h = weight * 0.5f;
      std::vector<float> quads;
      for (unsigned i = 0; i + 1 < count; ++i) {
        float dx = p[2 * i + 2] - p[2 * i], dy = p[2 * i + 3] - p[2 * i + 1];
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length < 1e-6f)
          continue;
        dx = dx / length * h;
        dy = dy / length * h;
        // Extended by half the weight at both ends, so that corners close.
        const float ax = p[2 * i] - dx, ay = p[2 * i + 1] - dy, bx = p[2 * i + 2] + dx, by = p[2 * i + 3] + dy;
        quads.insert(quads.end(), {ax + dy, ay - dx, bx + dy, by - dx, bx - dy, by + dx,
                                   ax + dy, ay - dx, bx - dy, by + dx, ax - dy, ay + dx});
      }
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
