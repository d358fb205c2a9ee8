// Creation of a texture by format value.
#include "textures/HxSrVisTextureFormats.h"

#include "textures/HxSrVisPaletteTexture.h"

namespace {

using Create = HxSmartPtr<HxSrVisTexture> (*)(std::uint32_t, std::uint32_t, const void*, std::uint32_t);

using namespace HxSrVisTextureFormats;

// Turns a format value into a texture object by calling the creator stored at that position. The
// table must follow the order of HxSrVisTexture::Format: value 7, kPalette8, has to meet the
// palette class. An entry left out would still compile, but it would shift the later formats and
// leave a null pointer at the end.
constexpr Create kCreators[HxSrVisTexture::kNumFormats] = {
    &R8::createObjectFrom,          &Alpha8::createObjectFrom,       &RG8::createObjectFrom,
    &RGB8::createObjectFrom,        &RGBA8::createObjectFrom,        &BGR8::createObjectFrom,
    &BGRA8::createObjectFrom,       &HxSrVisPaletteTexture::createObjectFrom,
    &Stencil8::createObjectFrom,    &Depth16::createObjectFrom,      &Depth24Stencil8::createObjectFrom,
    &Depth32::createObjectFrom,     &R16::createObjectFrom,          &RG16::createObjectFrom,
    &RGBA16::createObjectFrom,      &Alpha16::createObjectFrom,      &R32F::createObjectFrom,
    &RG32F::createObjectFrom,       &RGBA32F::createObjectFrom,      &R16F::createObjectFrom,
    &RG16F::createObjectFrom,       &RGBA16F::createObjectFrom,      &R8SNorm::createObjectFrom,
    &Alpha8SNorm::createObjectFrom, &RG8SNorm::createObjectFrom,     &RGBA8SNorm::createObjectFrom,
    &R16SNorm::createObjectFrom,    &Alpha16SNorm::createObjectFrom, &RG16SNorm::createObjectFrom,
    &RGBA16SNorm::createObjectFrom};

} // namespace

HxSmartPtr<HxSrVisTexture> hxSrVisCreateTexture(std::uint32_t format, std::uint32_t width, std::uint32_t height,
                                                const void* data, std::uint32_t alignment)
{
  // The range check must precede the table access, since 30 would already index past the end.
  // Alignment 0 is answered with null here because the row length calculation throws for it.
  if (format >= HxSrVisTexture::kNumFormats || alignment == 0)
    return HxSmartPtr<HxSrVisTexture>();
  return kCreators[format](width, height, data, alignment);
}
