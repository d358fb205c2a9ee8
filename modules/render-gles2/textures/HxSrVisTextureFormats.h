#pragma once
// The per-format texture classes, one alias per pixel format, and creation by format value.

#include "textures/HxSrVisTextureTemplate.h"

namespace HxSrVisTextureFormats {

using namespace HxSrVisPixels;
using UIntView = TextureColorTemplate<unsigned int>;
using FloatView = TextureColorTemplate<float>;
using F = HxSrVisTexture::Format;

using R8 = HxSrVisTextureTemplate<PixelR<unsigned char, UIntView, 0u, 0u, 255u>, TextureInfoInt<255u>, F::kR8>;
using Alpha8 = HxSrVisTextureTemplate<PixelAlpha<unsigned char, UIntView, 255u, 255u, 255u>, TextureInfoInt<255u>, F::kAlpha8>;
using RG8 = HxSrVisTextureTemplate<PixelRG<unsigned char, UIntView, 0u, 255u>, TextureInfoInt<255u>, F::kRG8>;
using RGB8 = HxSrVisTextureTemplate<PixelRGB<unsigned char, UIntView, 255u>, TextureInfoInt<255u>, F::kRGB8>;
using RGBA8 = HxSrVisTextureTemplate<PixelRGBA<unsigned char, UIntView>, TextureInfoInt<255u>, F::kRGBA8>;
using BGR8 = HxSrVisTextureTemplate<PixelBGR<unsigned char, UIntView, 255u>, TextureInfoInt<255u>, F::kBGR8>;
using BGRA8 = HxSrVisTextureTemplate<PixelBGRA<unsigned char, UIntView>, TextureInfoInt<255u>, F::kBGRA8>;
using Stencil8 = HxSrVisTextureTemplate<PixelDepth<unsigned char, UIntView, 255u>, TextureInfoInt<255u>, F::kStencil8>;
using Depth16 = HxSrVisTextureTemplate<PixelDepth<unsigned short, UIntView, 65535u>, TextureInfoInt<65535u>, F::kDepth16>;
using Depth24Stencil8 = HxSrVisTextureTemplate<PixelDepth24Stencil8<16777215u>, TextureInfoInt<16777215u>, F::kDepth24Stencil8>;
using Depth32 = HxSrVisTextureTemplate<PixelDepth<unsigned int, UIntView, 4294967295u>, TextureInfoInt<4294967295u>, F::kDepth32>;
using R16 = HxSrVisTextureTemplate<PixelR<unsigned short, UIntView, 0u, 0u, 65535u>, TextureInfoInt<65535u>, F::kR16>;
using RG16 = HxSrVisTextureTemplate<PixelRG<unsigned short, UIntView, 0u, 65535u>, TextureInfoInt<65535u>, F::kRG16>;
using RGBA16 = HxSrVisTextureTemplate<PixelRGBA<unsigned short, UIntView>, TextureInfoInt<65535u>, F::kRGBA16>;
using Alpha16 = HxSrVisTextureTemplate<PixelAlpha<unsigned short, UIntView, 65535u, 65535u, 65535u>, TextureInfoInt<65535u>, F::kAlpha16>;
using R32F = HxSrVisTextureTemplate<PixelR<float, FloatView, 0u, 0u, 1u>, TextureInfoFloat, F::kR32F>;
using RG32F = HxSrVisTextureTemplate<PixelRG<float, FloatView, 0u, 1u>, TextureInfoFloat, F::kRG32F>;
using RGBA32F = HxSrVisTextureTemplate<PixelRGBA<float, FloatView>, TextureInfoFloat, F::kRGBA32F>;
using R16F = HxSrVisTextureTemplate<PixelR<HxHalfFloat, FloatView, 0u, 0u, 1u>, TextureInfoFloat, F::kR16F>;
using RG16F = HxSrVisTextureTemplate<PixelRG<HxHalfFloat, FloatView, 0u, 1u>, TextureInfoFloat, F::kRG16F>;
using RGBA16F = HxSrVisTextureTemplate<PixelRGBA<HxHalfFloat, FloatView>, TextureInfoFloat, F::kRGBA16F>;
using R8SNorm = HxSrVisTextureTemplate<PixelR<HxSNorm8, FloatView, 0u, 0u, 1u>, TextureInfoSigned, F::kR8SNorm>;
using Alpha8SNorm = HxSrVisTextureTemplate<PixelAlpha<HxSNorm8, FloatView, 1u, 1u, 1u>, TextureInfoSigned, F::kAlpha8SNorm>;
using RG8SNorm = HxSrVisTextureTemplate<PixelRG<HxSNorm8, FloatView, 0u, 1u>, TextureInfoSigned, F::kRG8SNorm>;
using RGBA8SNorm = HxSrVisTextureTemplate<PixelRGBA<HxSNorm8, FloatView>, TextureInfoSigned, F::kRGBA8SNorm>;
using R16SNorm = HxSrVisTextureTemplate<PixelR<HxSNorm16, FloatView, 0u, 0u, 1u>, TextureInfoSigned, F::kR16SNorm>;
using Alpha16SNorm = HxSrVisTextureTemplate<PixelAlpha<HxSNorm16, FloatView, 1u, 1u, 1u>, TextureInfoSigned, F::kAlpha16SNorm>;
using RG16SNorm = HxSrVisTextureTemplate<PixelRG<HxSNorm16, FloatView, 0u, 1u>, TextureInfoSigned, F::kRG16SNorm>;
using RGBA16SNorm = HxSrVisTextureTemplate<PixelRGBA<HxSNorm16, FloatView>, TextureInfoSigned, F::kRGBA16SNorm>;

} // namespace HxSrVisTextureFormats

// A texture of the format over data (borrowed) or with its own rows; null for a value
// outside the formats or alignment 0.
HxSmartPtr<HxSrVisTexture> hxSrVisCreateTexture(std::uint32_t format, std::uint32_t width, std::uint32_t height,
                                                const void* data, std::uint32_t alignment);
