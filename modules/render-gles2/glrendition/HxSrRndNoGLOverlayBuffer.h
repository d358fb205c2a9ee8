#pragma once

#include "HxSrRndNoGLAntiAliasingTexture.h"

#include <cstdint>

class GLFunctions;

// The frame buffer an overlay is drawn into and composed from: an 8-bit RGBA colour texture
// of the surface's size with depth and stencil storage (a texture when the overlay's depth is
// merged into the surface's). It keeps the overlay's picture from
// frame to frame, so that an overlay with nothing invalid is composed without being drawn.
// The effects the overlay resolves when it is composed draw into further colour textures of
// the same frame buffer (bundles), against the same depth and stencil, one bundle at a time.
class HxSrRndNoGLOverlayBuffer
{
public:
  enum Bundle : unsigned
  {
    kColorBundle,        // the overlay's colours, multiplied by alpha
    kAccumulationBundle, // transparency: blended draws as weighted colour
    kRevealageBundle,    // transparency: what the blended draws let through
    kNormalsBundle,      // ambient occlusion: eye-space normals and window depth
    kBundleCount
  };

  HxSrRndNoGLOverlayBuffer() = default;
  HxSrRndNoGLOverlayBuffer(const HxSrRndNoGLOverlayBuffer&) = delete;
  HxSrRndNoGLOverlayBuffer& operator=(const HxSrRndNoGLOverlayBuffer&) = delete;

  // Makes the GL objects, or makes them again at a new size or depth kind (the picture is then
  // lost); false when GL does not take them as a complete frame buffer. `depthTexture` asks for
  // the depth in a texture, which falls back to storage that cannot be read.
  bool configure(const GLFunctions& gl, std::uint32_t width, std::uint32_t height, bool depthTexture = false);
  bool complete() const { return m_complete; }
  bool hasStencil() const { return m_stencil; }
  std::uint32_t colorTexture() const { return m_bundles[kColorBundle]; }
  // The depth (window depth in the red channel) or 0 when it is not a texture.
  std::uint32_t depthTexture() const { return m_depthTexture; }

  // Binds the buffer for drawing, remembering the frame buffer that was bound; `detach` binds
  // that one again. The colour bundle is attached whenever the buffer is bound.
  void attach();
  void detach();
  bool attached() const { return m_attached; }

  // Draws into `bundle` from now on (its texture made at first use); false, with the colour
  // bundle attached, when the context cannot draw into that bundle's format. `made` tells
  // whether the texture was made now (its contents undefined).
  bool attachBundle(Bundle bundle, bool* made = nullptr);
  Bundle attachedBundle() const { return m_bundle; }
  // The texture of `bundle`, or 0 while it has none.
  std::uint32_t bundleTexture(Bundle bundle) const { return m_bundles[bundle]; }
  // Deletes the textures of the bundles not in `kept` (a bit per bundle); the colour stays.
  void releaseBundles(unsigned kept);
  // The bundles that hold a texture, a bit each.
  unsigned heldBundles() const;

  // Exchanges the colour texture with `texture` (made, or made again, at the buffer's size when it
  // is not of it: `made` tells, its contents then undefined), so that what is drawn next goes into
  // the one the anti-aliasing filter reads; `exchangeBack` puts the colour back. False when the
  // buffer cannot exchange, or is exchanged already.
  bool exchangeColor(HxSrRndNoGLAntiAliasingTexture& texture, bool* made = nullptr);
  void exchangeBack();
  bool antiAliasedExchanged() const { return m_exchangedWith != nullptr; }
  // The texture the overlay's viewports anti-alias in unless each has its own.
  HxSrRndNoGLAntiAliasingTexture& antiAliased() { return m_antiAliased; }
  std::uint32_t antiAliasedTexture() const
  {
    return m_exchangedWith == &m_antiAliased ? m_bundles[kColorBundle] : m_antiAliased.name;
  }
  void releaseAntiAliased();

  // Deletes the GL objects (none without a context: they went with it).
  void release(const GLFunctions* gl);

  // The colour texture holds the overlay as drawn in an earlier frame.
  bool hasPicture = false;

private:
  enum Depth
  {
    kDepthTexture,
    kPackedRenderbuffer,
    kDepthRenderbuffer
  };
  bool create(const GLFunctions& gl, Depth depth);
  // A texture of the buffer's size.
  std::uint32_t makeTexture(const GLFunctions& gl, int internalFormat, unsigned format, unsigned type) const;
  void attachColorTexture(std::uint32_t texture);
  void swapColor(HxSrRndNoGLAntiAliasingTexture& texture);

  const GLFunctions* m_gl = nullptr;
  std::uint32_t m_width = 0, m_height = 0;
  std::uint32_t m_frameBuffer = 0;
  // The colour bundle's texture is the overlay's colour texture.
  std::uint32_t m_bundles[kBundleCount] = {};
  HxSrRndNoGLAntiAliasingTexture m_antiAliased;
  // The texture that holds the colour texture's name while they are exchanged.
  HxSrRndNoGLAntiAliasingTexture* m_exchangedWith = nullptr;
  Bundle m_bundle = kColorBundle;
  // The bundles the frame buffer was found complete with, a bit each.
  unsigned m_completeBundles = 1;
  std::uint32_t m_depthStencil = 0;
  std::uint32_t m_depthTexture = 0;
  bool m_wantsDepthTexture = false;
  int m_previous = 0;
  bool m_complete = false;
  bool m_stencil = false;
  bool m_attached = false;
};
