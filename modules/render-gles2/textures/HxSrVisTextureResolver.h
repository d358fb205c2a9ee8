#pragma once
// Where the GL rendition gets a texture's pixels when it uploads it: a simple preserver
// keeps the texture for good; a once-texture preserver hands it out once and then asks
// the device's own resolver.

#include "textures/HxSrVisTexture.h"

class HxSrVisTextureResolver : public HxRxObject {
public:
  // A new reference to the texture, or null.
  virtual HxSmartPtr<HxSrVisTexture> extractUnderlyingTexture() = 0;

  static HxSmartPtr<HxSrVisTextureResolver> createSimplePreserver(const HxSrVisTexture* texture);
  static HxSmartPtr<HxSrVisTextureResolver> createOnceTexturePreserver(const HxSrVisTexture* texture,
                                                                       const HxSrVisTextureResolver* resolver);
};

class HxSrVisTexturePreserver : public HxSrVisTextureResolver {
public:
  explicit HxSrVisTexturePreserver(const HxSrVisTexture* texture) : m_pTexture(texture) {}
  HxSmartPtr<HxSrVisTexture> extractUnderlyingTexture() override { return m_pTexture; }

protected:
  HxSmartPtr<HxSrVisTexture> m_pTexture;
};

class HxSrVisOnceTexturePreserver : public HxSrVisTexturePreserver {
public:
  HxSrVisOnceTexturePreserver(const HxSrVisTexture* texture, const HxSrVisTextureResolver* resolver)
      : HxSrVisTexturePreserver(texture), m_pResolver(resolver)
  {
  }
  // The held texture once (the preserver then lets it go), afterwards the fallback's answer.
  HxSmartPtr<HxSrVisTexture> extractUnderlyingTexture() override;

private:
  HxSmartPtr<HxSrVisTextureResolver> m_pResolver;
};
