#pragma once
// Pixel classes (stored elements <-> colour) and range classes (channel type and limits)
// of the per-format textures. Every get fills all four channels; every set writes only
// the stored elements. Fill constants of float views are the float of the number.

#include <cstdint>
#include <cstring>

#include "textures/HxHalfFloat.h"
#include "textures/HxSNorm.h"
#include "textures/HxSrVisTexture.h"

namespace HxSrVisPixels {

using Color = HxSrVisTexture::TextureColor;

// Rows may be aligned to 1 byte, so multi-byte elements are moved with memcpy.
template <class E>
inline E load(const std::uint8_t* p, int index)
{
  E e;
  std::memcpy(&e, p + index * sizeof(E), sizeof(E));
  return e;
}

template <class E>
inline void store(std::uint8_t* p, int index, E e)
{
  std::memcpy(p + index * sizeof(E), &e, sizeof(E));
}

// One element to one channel and back: integers zero-extend and keep their low bits,
// floats copy, half floats and signed normalised values convert.
template <class E, class T>
inline T toChannel(E e) { return static_cast<T>(e); }
template <class E, class T>
inline E fromChannel(T value) { return static_cast<E>(value); }

template <class T>
constexpr T fill(std::uint32_t value) { return static_cast<T>(value); }

template <class E, class View>
struct PixelBase {
  using Channel = typename View::Channel;
  static Channel read(const std::uint8_t* p, int i) { return toChannel<E, Channel>(load<E>(p, i)); }
  static void write(std::uint8_t* p, int i, const Color& c, int channel)
  {
    store<E>(p, i, fromChannel<E, Channel>(c.get<Channel>(channel)));
  }
  static void setAll(Color& c, Channel r, Channel g, Channel b, Channel a)
  {
    c.set<Channel>(0, r), c.set<Channel>(1, g), c.set<Channel>(2, b), c.set<Channel>(3, a);
  }
};

template <class E, class View, std::uint32_t G, std::uint32_t B, std::uint32_t A>
struct PixelR : PixelBase<E, View> {
  using Base = PixelBase<E, View>;
  static constexpr std::uint32_t kSize = sizeof(E);
  static void get(const std::uint8_t* p, Color& c)
  {
    const auto v = Base::read(p, 0);
    Base::setAll(c, v, v, v, fill<typename Base::Channel>(A));
  }
  static void set(std::uint8_t* p, const Color& c) { Base::write(p, 0, c, 0); }
};

template <class E, class View, std::uint32_t R, std::uint32_t G, std::uint32_t B>
struct PixelAlpha : PixelBase<E, View> {
  using Base = PixelBase<E, View>;
  using Channel = typename Base::Channel;
  static constexpr std::uint32_t kSize = sizeof(E);
  static void get(const std::uint8_t* p, Color& c)
  {
    Base::setAll(c, fill<Channel>(R), fill<Channel>(G), fill<Channel>(B), Base::read(p, 0));
  }
  static void set(std::uint8_t* p, const Color& c) { Base::write(p, 0, c, 3); }
};

template <class E, class View, std::uint32_t B, std::uint32_t A>
struct PixelRG : PixelBase<E, View> {
  using Base = PixelBase<E, View>;
  using Channel = typename Base::Channel;
  static constexpr std::uint32_t kSize = 2 * sizeof(E);
  static void get(const std::uint8_t* p, Color& c)
  {
    Base::setAll(c, Base::read(p, 0), Base::read(p, 1), fill<Channel>(B), fill<Channel>(A));
  }
  static void set(std::uint8_t* p, const Color& c) { Base::write(p, 0, c, 0), Base::write(p, 1, c, 1); }
};

// Three or four stored channels in the order given by the element positions of red,
// green and blue (RGB: 0, 1, 2; BGR: 2, 1, 0).
template <class E, class View, int kRed, int kBlue, bool kHasAlpha, std::uint32_t A>
struct PixelColor : PixelBase<E, View> {
  using Base = PixelBase<E, View>;
  using Channel = typename Base::Channel;
  static constexpr std::uint32_t kSize = (kHasAlpha ? 4 : 3) * sizeof(E);
  static void get(const std::uint8_t* p, Color& c)
  {
    Base::setAll(c, Base::read(p, kRed), Base::read(p, 1), Base::read(p, kBlue),
                 kHasAlpha ? Base::read(p, 3) : fill<Channel>(A));
  }
  static void set(std::uint8_t* p, const Color& c)
  {
    Base::write(p, kRed, c, 0), Base::write(p, 1, c, 1), Base::write(p, kBlue, c, 2);
    if (kHasAlpha)
      Base::write(p, 3, c, 3);
  }
};

template <class E, class View, std::uint32_t A>
using PixelRGB = PixelColor<E, View, 0, 2, false, A>;
template <class E, class View>
using PixelRGBA = PixelColor<E, View, 0, 2, true, 0>;
template <class E, class View, std::uint32_t A>
using PixelBGR = PixelColor<E, View, 2, 0, false, A>;
template <class E, class View>
using PixelBGRA = PixelColor<E, View, 2, 0, true, 0>;

// Grey value of a colour: (30 r + 59 g + 11 b) / 100 in 64-bit arithmetic.
inline std::uint64_t luminance(const Color& c)
{
  return (30u * std::uint64_t(c.uint(0)) + 59u * std::uint64_t(c.uint(1)) + 11u * std::uint64_t(c.uint(2))) / 100u;
}

template <class E, class View, std::uint32_t Max>
struct PixelDepth {
  static constexpr std::uint32_t kSize = sizeof(E);
  static void get(const std::uint8_t* p, Color& c)
  {
    const std::uint32_t v = load<E>(p, 0);
    c = Color::fromUInt(v, v, v, Max);
  }
  static void set(std::uint8_t* p, const Color& c) { store<E>(p, 0, static_cast<E>(luminance(c))); }
};

// Depth in bits 8 to 31 of one word, stencil in bits 0 to 7 (written as 0).
template <std::uint32_t Max>
struct PixelDepth24Stencil8 {
  static constexpr std::uint32_t kSize = 4;
  static void get(const std::uint8_t* p, Color& c)
  {
    const std::uint32_t d = load<std::uint32_t>(p, 0) >> 8;
    c = Color::fromUInt(d, d, d, Max);
  }
  static void set(std::uint8_t* p, const Color& c) { store<std::uint32_t>(p, 0, c.uint(0) << 8); }
};

template <std::uint32_t Max>
struct TextureInfoInt {
  static constexpr bool kIsFP = false;
  static Color maxValues() { return Color::fromUInt(Max, Max, Max, Max); }
  static Color minValues() { return Color(); }
};

struct TextureInfoFloat {
  static constexpr bool kIsFP = true;
  static Color maxValues() { return Color::fromFloat(1.0f, 1.0f, 1.0f, 1.0f); }
  static Color minValues() { return Color::fromFloat(0.0f, 0.0f, 0.0f, 0.0f); }
};

struct TextureInfoSigned {
  static constexpr bool kIsFP = true;
  static Color maxValues() { return Color::fromFloat(1.0f, 1.0f, 1.0f, 1.0f); }
  static Color minValues() { return Color::fromFloat(-1.0f, -1.0f, -1.0f, -1.0f); }
};

} // namespace HxSrVisPixels
