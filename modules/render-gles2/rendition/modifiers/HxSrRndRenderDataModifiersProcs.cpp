// The software colour and material procedures of the render-data modifiers.
#include <algorithm>
#include <cmath>

#include "modifiers/HxSrRndRenderDataModifiers.h"

void hxSrRndRgbToHsl(const float rgb[3], float hsl[3]) {
  float r = rgb[0], g = rgb[1], b = rgb[2];
  float hi = std::max({r, g, b}), lo = std::min({r, g, b});
  float l = (hi + lo) / 2, h = 0, s = 0;
  if (hi != lo) {
    float d = hi - lo;
    s = l < 0.5f ? d / (hi + lo) : d / (2 - hi - lo);
    if (hi == r)
      h = (g - b) / d;
    else if (hi == g)
      h = 2 + (b - r) / d;
    else
      h = 4 + (r - g) / d;
    h /= 6;
    if (h < 0) h += 1;
  }
  hsl[0] = h, hsl[1] = s, hsl[2] = l;
}

namespace {
float hueToChannel(float p, float q, float h) {
  if (h < 0) h += 1;
  if (h > 1) h -= 1;
  if (h < 1.0f / 6) return p + (q - p) * 6 * h;
  if (h < 0.5f) return q;
  if (h < 2.0f / 3) return p + (q - p) * 6 * (0.66666f - h);
  return p;
}
}  // namespace

void hxSrRndHslToRgb(const float hsl[3], float rgb[3]) {
  float h = hsl[0], s = hsl[1], l = hsl[2];
  if (s == 0) {
    rgb[0] = rgb[1] = rgb[2] = l;
    return;
  }
  float q = l < 0.5f ? l * (1 + s) : l + s - l * s;
  float p = 2 * l - q;
  rgb[0] = hueToChannel(p, q, h + 0.33333f);
  rgb[1] = hueToChannel(p, q, h);
  rgb[2] = hueToChannel(p, q, h - 0.33333f);
}

namespace {
using M = HxSrRndRenderDataModifiers;

void channels(uint32_t color, float rgb[3]) {
  for (int i = 0; i < 3; ++i) rgb[i] = float((color >> (8 * i)) & 0xff) / 255;
}

uint32_t pack(const float rgba[4]) {
  uint32_t c = 0;
  for (int i = 0; i < 4; ++i) c |= (uint32_t(std::clamp(rgba[i], 0.0f, 1.0f) * 255) & 0xff) << (8 * i);
  return c;
}

// Hue and saturation of the tint colour, lightness of the colour tinted.
void tint(uint32_t tintColor, float rgb[3]) {
  float tintRgb[3], tintHsl[3], own[3];
  channels(tintColor, tintRgb);
  hxSrRndRgbToHsl(tintRgb, tintHsl);
  hxSrRndRgbToHsl(rgb, own);
  float hsl[3] = {tintHsl[0], tintHsl[1], own[2]};
  hxSrRndHslToRgb(hsl, rgb);
}

void desaturate(float factor, float rgb[3]) {
  float hsl[3];
  hxSrRndRgbToHsl(rgb, hsl);
  hsl[2] *= 1 - factor;
  hxSrRndHslToRgb(hsl, rgb);
}

float intensity(const float* rgb) {
  return 0.2126f * std::fabs(rgb[0]) + 0.7152f * std::fabs(rgb[1]) + 0.0722f * std::fabs(rgb[2]);
}

// A material row tied to the object colour has negative components: results keep the sign.
float rowSign(const float* row) { return (row[0] < 0 || row[1] < 0 || row[2] < 0) ? -1.0f : 1.0f; }
}  // namespace

void HxSrRndRenderDataModifiers::preprocessColor(float c[4]) const {
  const uint32_t set = softwareColorSet();
  bool colorDecided = false, alphaDecided = false;
  for (uint32_t type = 0; type <= kColorUserFunc; ++type) {
    if (!(set & (1u << type))) continue;
    const DataVar& v = m_grabbed->args[type];
    switch (type) {
      case kColorReset:
      case kColorTint:
      case kColorDesaturate:
        if (colorDecided) break;
        colorDecided = true;
        if (type == kColorReset)
          channels(v.color, c);
        else if (type == kColorTint)
          tint(v.color, c);
        else
          desaturate(v.value, c);
        break;
      case kResetAlpha:
      case kMergeAlpha:
        if (alphaDecided) break;
        alphaDecided = true;
        c[3] = type == kResetAlpha ? v.value : c[3] * v.value;
        break;
      case kColorUserFunc:
        if (const auto* function = static_cast<const HxSrRndColorUserFunction*>(v.pointer)) {
          uint32_t result = function->apply(pack(c));
          for (int i = 0; i < 4; ++i) c[i] = float((result >> (8 * i)) & 0xff) / 255;
        }
        break;
      default:
        break;
    }
  }
}

void HxSrRndRenderDataModifiers::preprocessMaterial(float m[16]) const {
  if (!m_grabbed) return;
  const uint32_t set = m_grabbed->combinedMask & m_grabbed->materialMask;
  bool colorDecided = false, alphaDecided = false;
  for (uint32_t type = 0; type < kNumTypes; ++type) {
    if (!(set & (1u << type))) continue;
    const DataVar& v = m_grabbed->args[type];
    auto eachRow = [&](auto&& change) {
      for (int row = 0; row < 4; ++row) {
        float* r = m + 4 * row;
        float sign = rowSign(r);
        float rgb[3] = {std::fabs(r[0]), std::fabs(r[1]), std::fabs(r[2])};
        change(row, r, rgb);
        for (int i = 0; i < 3; ++i) r[i] = rgb[i] * sign;
      }
    };
    switch (type) {
      case kColorReset:
        if (colorDecided) break;
        colorDecided = true;
        eachRow([&](int row, const float* r, float* rgb) {
          float scale = row == 1 ? 1.0f : intensity(r);
          channels(v.color, rgb);
          for (int i = 0; i < 3; ++i) rgb[i] *= scale;
        });
        break;
      case kColorTint:
        if (colorDecided) break;
        colorDecided = true;
        eachRow([&](int, const float*, float* rgb) { tint(v.color, rgb); });
        break;
      case kColorDesaturate:
        if (colorDecided) break;
        colorDecided = true;
        eachRow([&](int, const float*, float* rgb) { desaturate(v.value, rgb); });
        break;
      case kResetAlpha:
      case kMergeAlpha:
        if (alphaDecided) break;
        alphaDecided = true;
        m[7] = type == kResetAlpha ? v.value : m[7] * v.value;
        break;
      case kColorUserFunc:
        if (const auto* function = static_cast<const HxSrRndColorUserFunction*>(v.pointer))
          eachRow([&](int, const float* r, float* rgb) {
            float rgba[4] = {rgb[0], rgb[1], rgb[2], rowSign(r) > 0 ? 1.0f : 1.0f / 255};
            uint32_t result = function->apply(pack(rgba));
            float scale = intensity(r);
            for (int i = 0; i < 3; ++i) rgb[i] = float((result >> (8 * i)) & 0xff) / 255 * scale;
          });
        break;
      case kDisableSpecular:
        if (m[11] > 0 && (m[8] < 0 || m[9] < 0 || m[10] < 0)) m[8] = m[9] = m[10] = 0, m[11] = 50;
        break;
      case kSpecularPower:
        if (m[11] < 0) {
          if (std::fabs(v.value) >= 1e-8f)
            m[11] = (-1 - m[11]) * (v.value - 1) + 1;
          else
            m[8] = m[9] = m[10] = 0, m[11] = 50;
        }
        break;
      case kResetTexture:
        m[15] = v.value;
        break;
      case kResetMaterial:
        if (v.pointer) std::copy_n(static_cast<const float*>(v.pointer), 16, m);
        break;
      default:
        break;
    }
  }
}
