// Texture preservers.
#include "textures/HxSrVisTextureResolver.h"

#include "kit/HxRxObjectImpl.h"

// Creates the two kinds of preserver behind the resolver interface and implements the one that
// gives its texture away once.
HxSmartPtr<HxSrVisTextureResolver> HxSrVisTextureResolver::createSimplePreserver(const HxSrVisTexture* texture)
{
  return HxRxObjectImpl<HxSrVisTexturePreserver, HxSrVisTextureResolver>::createObject(texture);
}

HxSmartPtr<HxSrVisTextureResolver> HxSrVisTextureResolver::createOnceTexturePreserver(
    const HxSrVisTexture* texture, const HxSrVisTextureResolver* resolver)
{
  return HxRxObjectImpl<HxSrVisOnceTexturePreserver, HxSrVisTextureResolver>::createObject(texture, resolver);
}

HxSmartPtr<HxSrVisTexture> HxSrVisOnceTexturePreserver::extractUnderlyingTexture()
{
  if (m_pTexture) {
    // The emptied member doubles as the mark that the texture has been handed out, so the next
    // call goes to the fallback resolver.
    HxSmartPtr<HxSrVisTexture> texture = std::move(m_pTexture);
    return texture;
  }
  if (m_pResolver)
    return m_pResolver->extractUnderlyingTexture();
  return HxSmartPtr<HxSrVisTexture>();
}
