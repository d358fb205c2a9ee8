#include "HxSrRndNoGLExchangeFboTexture.h"

#include "HxSrRndNoGLOverlayBuffer.h"

HxSrRndNoGLExchangeFboTexture::HxSrRndNoGLExchangeFboTexture(HxSrRndNoGLOverlayBuffer& buffer)
    : m_buffer(buffer), m_exchanged(!buffer.antiAliasedExchanged() && buffer.exchangeAntiAliased())
{}

HxSrRndNoGLExchangeFboTexture::~HxSrRndNoGLExchangeFboTexture()
{
  exchangeBack();
}

void HxSrRndNoGLExchangeFboTexture::exchangeBack()
{
  if (m_exchanged && m_buffer.antiAliasedExchanged())
    m_buffer.exchangeAntiAliased();
  m_exchanged = false;
}
