/*
 * Sets up textured drawing for the paint shader for the lifetime of one object. The constructor
 * binds the texture to a unit, sets its sampling, sends the matrix from pixels to texels and turns
 * the texture options on; the destructor turns the options off and gives the unit back. `m_unit`
 * ties the two together: it stays below 0 after an early return, and the destructor then touches
 * nothing.
 */
#include "HxSrGL2DefaultTextureDraw.h"

#include "HxSrRndNoGLMetafileReader.h"
#include "HxSrRndNoGLPaintDefaultShader.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace {

using G = HxSrGL2ScGeneratedShaders;
constexpr std::uint64_t kTextureOptions = (std::uint64_t(1) << G::texture) | (std::uint64_t(1) << G::textureTransform);

} // namespace

HxSrGL2DefaultTextureDraw::HxSrGL2DefaultTextureDraw(HxSrRndNoGLPaintDefaultShader& paint, std::uint32_t texture,
                                                     std::uint32_t width, std::uint32_t height, float flip, bool linear)
    : m_paint(paint)
{
  HxSrRndNoGLMetafileReader& reader = paint.reader();
  const GLFunctions* gl = reader.shaderBase()->gl();
  if (!gl || !width || !height)
    return;
  m_unit = reader.samplers().activateTextureUnitForDraw(texture, 1, GL_TEXTURE_2D);
  if (m_unit < 0)
    return;
  // The unit just activated holds the texture.
  const int filter = linear ? GL_LINEAR : GL_NEAREST;
  // Neither filter uses mipmaps, so a texture with a single level can be sampled. These parameters
  // belong to the texture object and stay with it afterwards.
  gl->noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  gl->noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  gl->noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl->noglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  reader.uniforms()->setInts(G::u_TextureUnit, &m_unit, 1);
  // Pixels to texels, column after column: s = x / width, t = (1 - 2 flip) y / height + flip.
  const float toTexture[16] = {
      1.0f / float(width), 0, 0, 0, 0, (1 - 2 * flip) / float(height), 0, 0, 0, 0, 1, 0, 0, flip, 0, 1};
  // With height 100 and `flip` 1, y 0 gives t = 1 and y 100 gives t = 0.
  reader.uniforms()->setFloats(G::u_TextureXformMatrix, toTexture, 16);
  HxSrGL2ScShadersRuntime& runtime = reader.shaderBase()->runtime();
  runtime.setCurrentOptions(runtime.currentOptions() | kTextureOptions);
  reader.shaderBase()->flags |= HxSrRndNoGLBaseShaderState::kPendingExchange;
}

HxSrGL2DefaultTextureDraw::~HxSrGL2DefaultTextureDraw()
{
  if (m_unit < 0)
    return;
  HxSrRndNoGLMetafileReader& reader = m_paint.reader();
  HxSrGL2ScShadersRuntime& runtime = reader.shaderBase()->runtime();
  runtime.setCurrentOptions(runtime.currentOptions() & ~kTextureOptions);
  reader.shaderBase()->flags |= HxSrRndNoGLBaseShaderState::kPendingExchange;
  reader.samplers().deactivateTextureUnit(m_unit);
}
