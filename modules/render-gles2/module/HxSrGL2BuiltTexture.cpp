/*
 * Wraps a texture, either made from colour words or already held, in an object that announces it
 * to a rendition. Both entry points return null when there is no texture to wrap.
 */
#include "HxSrGL2BuiltTexture.h"

#include "kit/HxRxObjectImpl.h"
#include "srvis/HxSrVisRendition.h"
#include "textures/HxSrVisTextureDef.h"
#include "textures/HxSrVisTextureManager.h"

#include <vector>

namespace {

class BuiltTexture : public HxSrVisBuiltTexture
{
public:
  // The id comes from the caller and is not stored, so one object can be added under different
  // ids.
  void addTo(HxSrVisRendition& rendition, std::uint64_t id) const override
  {
    HxSrVisTextureDef def;
    def.options = m_flags;
    def.texture = m_texture;
    rendition.onTextureAdded(id, def);
  }
  HxSmartPtr<HxSrVisTexture> m_texture;
  std::uint16_t m_flags = 0;
};

} // namespace

HxSmartPtr<HxSrVisBuiltTexture> hxSrGL2BuildTexture(std::uint32_t width, std::uint32_t height,
                                                   const std::uint32_t* colors)
{
  if (!width || !height || !colors)
    return {};
  // The colour words are red, green, blue bytes in memory order; the fourth byte becomes opaque alpha.
  const std::size_t count = std::size_t(width) * height;
  std::vector<std::uint8_t> rgba(count * 4);
  for (std::size_t i = 0; i < count; ++i)
  {
    // The word 0x00332211 becomes the bytes 0x11, 0x22, 0x33, 255, whatever its top byte held.
    rgba[4 * i] = std::uint8_t(colors[i]);
    rgba[4 * i + 1] = std::uint8_t(colors[i] >> 8);
    rgba[4 * i + 2] = std::uint8_t(colors[i] >> 16);
    rgba[4 * i + 3] = 255;
  }
  // If the manager yields a null texture, the wrapper call passes that on as null.
  return hxSrGL2BuiltTextureOf(
      HxSrVisTextureManager::createTextureFrom(HxSrVisTexture::kRGBA8, width, height, 4, rgba.data(), nullptr, false));
}

HxSmartPtr<HxSrVisBuiltTexture> hxSrGL2BuiltTextureOf(const HxSmartPtr<HxSrVisTexture>& texture, std::uint16_t flags)
{
  if (!texture)
    return {};
  HxSmartPtr<BuiltTexture> built = HxRxObjectImpl<BuiltTexture>::createObject();
  // The fields are filled before the conversion to the base pointer, since the concrete class is
  // local here.
  built->m_texture = texture;
  built->m_flags = flags;
  return HxSmartPtr<HxSrVisBuiltTexture>(built.get());
}
