#pragma once

#include <cstdint>

class HxSrRndNoGLOverlayBuffer;
struct HxSrRndNoGLAntiAliasingTexture;

// While it lives, what is drawn into the overlay's buffer goes into an anti-aliasing texture (the
// buffer's own, or a viewport's), exchanged with the buffer's colour; the colour comes back when
// it ends, also when an exception passes, or earlier through `exchangeBack`.
class HxSrRndNoGLExchangeFboTexture
{
public:
  HxSrRndNoGLExchangeFboTexture(HxSrRndNoGLOverlayBuffer& buffer, HxSrRndNoGLAntiAliasingTexture& texture);
  ~HxSrRndNoGLExchangeFboTexture();
  HxSrRndNoGLExchangeFboTexture(const HxSrRndNoGLExchangeFboTexture&) = delete;
  HxSrRndNoGLExchangeFboTexture& operator=(const HxSrRndNoGLExchangeFboTexture&) = delete;

  // The textures were exchanged (the buffer could make the anti-aliasing texture).
  bool exchanged() const { return m_exchanged; }
  // The anti-aliasing texture was made for this exchange: it holds nothing drawn before.
  bool made() const { return m_made; }
  void exchangeBack();
  // The texture the filter reads once the colour is back.
  std::uint32_t texture() const;

private:
  HxSrRndNoGLOverlayBuffer& m_buffer;
  HxSrRndNoGLAntiAliasingTexture& m_texture;
  bool m_made = false;
  bool m_exchanged = false;
};
