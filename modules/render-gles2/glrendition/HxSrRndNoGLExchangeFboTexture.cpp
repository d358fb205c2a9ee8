/*
 * Swaps an anti-aliasing texture in as the overlay buffer's colour on construction and swaps it
 * back at most once.
 */
#include "HxSrRndNoGLExchangeFboTexture.h"

#include "HxSrRndNoGLOverlayBuffer.h"

HxSrRndNoGLExchangeFboTexture::HxSrRndNoGLExchangeFboTexture(HxSrRndNoGLOverlayBuffer& buffer,
                                                             HxSrRndNoGLAntiAliasingTexture& texture)
    : m_buffer(buffer), m_texture(texture)
{
  m_exchanged = buffer.exchangeColor(texture, &m_made);
}

HxSrRndNoGLExchangeFboTexture::~HxSrRndNoGLExchangeFboTexture()
{
  exchangeBack();
}

void HxSrRndNoGLExchangeFboTexture::exchangeBack()
{
  // Cleared afterwards, the flag keeps the destructor from swapping again after an early call.
  if (m_exchanged)
    m_buffer.exchangeBack();
  m_exchanged = false;
}

std::uint32_t HxSrRndNoGLExchangeFboTexture::texture() const
{
  return m_texture.name;
}
