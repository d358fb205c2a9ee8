#pragma once

class HxSrRndNoGLOverlayBuffer;

// While it lives, what is drawn into the overlay's buffer goes into the buffer's anti-aliasing
// texture, exchanged with its colour; the colour comes back when it ends, also when an
// exception passes, or earlier through `exchangeBack`.
class HxSrRndNoGLExchangeFboTexture
{
public:
  explicit HxSrRndNoGLExchangeFboTexture(HxSrRndNoGLOverlayBuffer& buffer);
  ~HxSrRndNoGLExchangeFboTexture();
  HxSrRndNoGLExchangeFboTexture(const HxSrRndNoGLExchangeFboTexture&) = delete;
  HxSrRndNoGLExchangeFboTexture& operator=(const HxSrRndNoGLExchangeFboTexture&) = delete;

  // The textures were exchanged (the buffer could make its anti-aliasing texture).
  bool exchanged() const { return m_exchanged; }
  void exchangeBack();

private:
  HxSrRndNoGLOverlayBuffer& m_buffer;
  bool m_exchanged = false;
};
