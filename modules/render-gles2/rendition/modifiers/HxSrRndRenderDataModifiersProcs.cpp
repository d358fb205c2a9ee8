// The procedures of the render-data modifiers, one row of the table per modifier type: the
// software colour and material procedures, the comparison of arguments and the shader state.
#include <algorithm>
#include <cmath>

#include "modifiers/HxSrRndRenderDataModifiers.h"

using M = HxSrRndRenderDataModifiers;

void M::ColorProc::fromCref(uint32_t color, bool withAlpha)
{
  // Dividing by 255 maps 0xff to exactly 1: 0x000080ff gives red 1, green about 0.502 and blue 0.
  for (int i = 0; i < (withAlpha ? 4 : 3); ++i)
    c[i] = float((color >> (8 * i)) & 0xff) / 255;
}

uint32_t M::ColorProc::toCref() const
{
  uint32_t color = 0;
  // The clamp keeps each channel within its own byte, and the conversion truncates: 0.5 * 255 =
  // 127.5 becomes 127.
  for (int i = 0; i < 4; ++i)
    color |= (uint32_t(std::clamp(c[i], 0.0f, 1.0f) * 255) & 0xff) << (8 * i);
  return color;
}

namespace {
float luminance(const float* rgb)
{
  return 0.2126f * rgb[0] + 0.7152f * rgb[1] + 0.0722f * rgb[2];
}
} // namespace

void M::ColorProc::resetColorKeepIntensity(const ColorProc& reference)
{
  // Taken before the loop, which overwrites the channels it is computed from. A grey of 0.5 with a
  // pure red reference gives (0.5, 0, 0).
  const float i = luminance(c);
  for (int k = 0; k < 3; ++k)
    c[k] = reference.c[k] * i;
}

void M::ColorProc::resetColorKeepIntensityRef(const ColorProc& reference)
{
  const float own = luminance(c), ref = luminance(reference.c);
  // The limit avoids dividing by a luminance near zero. With an own luminance of 0.1 and a pure
  // red reference (0.2126), f is about 0.47 and the result is red 0.47, whose luminance is again
  // 0.1.
  const float f = ref > 0.01f ? own / ref : 1.0f;
  for (int k = 0; k < 3; ++k)
    c[k] = std::min(1.0f, reference.c[k] * f);
}

void M::ColorProc::toHSL()
{
  const float r = c[0], g = c[1], b = c[2];
  const float hi = std::max({r, g, b}), lo = std::min({r, g, b});
  float l = (hi + lo) / 2, h = 0, s = 0;
  // Greys keep hue and saturation 0, which also avoids dividing by a zero d. The saturation
  // divisors stay above zero as long as the channels lie in 0..1.
  if (hi != lo) {
    const float d = hi - lo;
    s = l < 0.5f ? d / (hi + lo) : d / (2 - hi - lo);
    if (hi == r)
      h = (g - b) / d;
    else if (hi == g)
      h = 2 + (b - r) / d;
    else
      h = 4 + (r - g) / d;
    // The hue is stored as a fraction of a full turn. For (1, 0, 0.5) the sector value is -0.5,
    // which becomes -0.083 and wraps to 0.917.
    h /= 6;
    if (h < 0)
      h += 1;
  }
  c[0] = h, c[1] = s, c[2] = l;
}

namespace {
float hueToChannel(float p, float q, float h)
{
  // The callers shift the hue by a third either way, so one step brings it back into 0..1. From
  // there the channel climbs from p to q over the first sixth, holds q up to a half and falls back
  // to p by two thirds.
  if (h < 0)
    h += 1;
  if (h > 1)
    h -= 1;
  if (h < 1.0f / 6)
    return p + (q - p) * 6 * h;
  if (h < 0.5f)
    return q;
  if (h < 2.0f / 3)
    return p + (q - p) * 6 * (0.66666f - h);
  return p;
}
} // namespace

void M::ColorProc::fromHSL()
{
  // Copied first, because the results are written over the same array.
  const float h = c[0], s = c[1], l = c[2];
  if (s == 0) {
    c[0] = c[1] = c[2] = l;
    return;
  }
  // q is the largest channel and p the smallest. Hue 0, saturation 1 and lightness 0.25 give q =
  // 0.5 and p = 0, hence (0.5, 0, 0).
  const float q = l < 0.5f ? l * (1 + s) : l + s - l * s;
  const float p = 2 * l - q;
  c[0] = hueToChannel(p, q, h + 0.33333f);
  c[1] = hueToChannel(p, q, h);
  c[2] = hueToChannel(p, q, h - 0.33333f);
}

namespace {
using ColorProc = M::ColorProc;
using DataVar = M::DataVar;

// Claims the colour or the alpha for the first modifier that changes it.
bool decide(uint32_t& context, uint32_t bit)
{
  // The two bits are independent, so one colour and one alpha modifier can both act in a pass. The
  // context has to start at 0 for each colour, material or state.
  if (context & bit)
    return false;
  context |= bit;
  return true;
}

// Hue and saturation of the tint colour, lightness of the colour tinted.
void tint(uint32_t tintColor, ColorProc& color)
{
  ColorProc by;
  by.fromCref(tintColor, false);
  by.toHSL();
  // As the lightness survives, black stays black and white stays white under any tint; a grey tint
  // turns the colour grey.
  color.toHSL();
  color.c[0] = by.c[0];
  color.c[1] = by.c[1];
  color.fromHSL();
}

void desaturate(float factor, ColorProc& color)
{
  color.toHSL();
  // It is the lightness that is scaled down, with hue and saturation kept: a factor of 0.25 takes
  // lightness 0.8 to 0.6, and a factor of 1 gives black.
  color.c[2] *= 1 - factor;
  color.fromHSL();
}

uint32_t applyUserFunction(const DataVar& v, uint32_t color)
{
  // The cast from void* cannot adjust the address, so the stored pointer must have been an
  // HxSrRndColorUserFunction pointer. It is not owned here and must stay valid while the modifier
  // is set.
  const auto* function = static_cast<const HxSrRndColorUserFunction*>(v.pointer);
  return function ? function->apply(color) : color;
}

// Software colours.
void swColorProc_Reset(ColorProc& color, uint32_t& context, const DataVar& v)
{
  if (decide(context, M::kColorDecided))
    color.fromCref(v.color, false);
}

void swColorProc_Tint(ColorProc& color, uint32_t& context, const DataVar& v)
{
  if (decide(context, M::kColorDecided))
    tint(v.color, color);
}

void swColorProc_Desaturate(ColorProc& color, uint32_t& context, const DataVar& v)
{
  if (decide(context, M::kColorDecided))
    desaturate(v.value, color);
}

void swColorProc_ResetAlpha(ColorProc& color, uint32_t& context, const DataVar& v)
{
  if (decide(context, M::kAlphaDecided))
    color.c[3] = v.value;
}

void swColorProc_MergeAlpha(ColorProc& color, uint32_t& context, const DataVar& v)
{
  // If kResetAlpha is set in the same pass, it has the lower type number and has already claimed
  // the alpha, so this factor is skipped.
  if (decide(context, M::kAlphaDecided))
    color.c[3] *= v.value;
}

void swColorProc_UserFunc(ColorProc& color, uint32_t&, const DataVar& v)
{
  // This neither checks nor claims the context, so it runs on top of whatever the earlier types
  // made of the colour. The function sees the colour in 8 bits per channel and may change the
  // alpha too.
  if (v.pointer)
    color.fromCref(applyUserFunction(v, color.toCref()), true);
}

// Software materials: rows 0, 1 and 3 are colours, row 2 the specular colour and power, 7 the
// opacity and 15 the texture word. A row tied to the object colour has negative components,
// and every rewritten row keeps that sign.
float rowSign(const float* row)
{
  // One negative component is enough to mark the row.
  return (row[0] < 0 || row[1] < 0 || row[2] < 0) ? -1.0f : 1.0f;
}

// A row's colour by its magnitude, written back with the row's sign when the record ends, so a
// procedure that leaves early still leaves the row as it found it.
class HxSrRndColorReflection
{
public:
  explicit HxSrRndColorReflection(float* row) : m_sign(rowSign(row))
  {
    // Only three components are taken, so the fourth of each row, such as the opacity in 7 and the
    // power in 11, is left alone.
    for (int i = 0; i < 3; ++i) {
      m_color.c[i] = std::fabs(row[i]);
      m_targets[i] = row + i;
    }
  }
  ~HxSrRndColorReflection()
  {
    for (int i = 0; i < 3; ++i)
      *m_targets[i] = m_color.c[i] * m_sign;
  }
  // A copy would write the row a second time from its own colour when destroyed.
  HxSrRndColorReflection(const HxSrRndColorReflection&) = delete;
  HxSrRndColorReflection& operator=(const HxSrRndColorReflection&) = delete;
  ColorProc& color() { return m_color; }

private:
  ColorProc m_color;
  float m_sign;
  float* m_targets[3];
};

// Rewrites each row's colour from its magnitude, keeping its sign.
template <class Change>
void eachRow(float* m, Change change)
{
  for (int row = 0; row < 4; ++row) {
    float* r = m + 4 * row;
    HxSrRndColorReflection reflection(r);
    // The row still holds its original values during the call, since the reflection writes back
    // only at the end of each round; a change may therefore read the old sign from r.
    change(row, r, reflection.color());
  }
}

void swMaterialProc_ColorReset(float* m, uint32_t& context, const DataVar& v)
{
  if (!decide(context, M::kColorDecided))
    return;
  ColorProc reference;
  reference.fromCref(v.color, false);
  // The diffuse row takes the colour itself, the others keep their intensity.
  eachRow(m, [&](int row, const float*, ColorProc& color) {
    if (row == 1)
      color.fromCref(v.color, false);
    else
      color.resetColorKeepIntensity(reference);
  });
}

void swMaterialProc_ColorTint(float* m, uint32_t& context, const DataVar& v)
{
  if (decide(context, M::kColorDecided))
    eachRow(m, [&](int, const float*, ColorProc& color) { tint(v.color, color); });
}

void swMaterialProc_ColorDesaturate(float* m, uint32_t& context, const DataVar& v)
{
  if (decide(context, M::kColorDecided))
    eachRow(m, [&](int, const float*, ColorProc& color) { desaturate(v.value, color); });
}

void swMaterialProc_ResetAlpha(float* m, uint32_t& context, const DataVar& v)
{
  if (decide(context, M::kAlphaDecided))
    m[7] = v.value;
}

void swMaterialProc_MergeAlpha(float* m, uint32_t& context, const DataVar& v)
{
  if (decide(context, M::kAlphaDecided))
    m[7] *= v.value;
}

void swMaterialProc_ColorUserFunc(float* m, uint32_t&, const DataVar& v)
{
  if (!v.pointer)
    return;
  eachRow(m, [&](int, const float* r, ColorProc& color) {
    // The alpha byte tells the function which kind of row it gets: 255 for a plain one, 1 for one
    // tied to the object colour. It is not written back to the row.
    color.c[3] = rowSign(r) > 0 ? 1.0f : 1.0f / 255;
    ColorProc result;
    result.fromCref(applyUserFunction(v, color.toCref()), false);
    // The function's answer is scaled by the row's own luminance: a grey row of 0.5 and an answer
    // of pure red give (0.5, 0, 0).
    color.resetColorKeepIntensity(result);
  });
}

void swMaterialProc_DisableSpecular(float* m, uint32_t&, const DataVar&)
{
  // Only a specular row tied to the object colour and with a positive power is blacked out; others
  // keep their highlight.
  if (m[11] > 0 && (m[8] < 0 || m[9] < 0 || m[10] < 0))
    m[8] = m[9] = m[10] = 0, m[11] = 50;
}

void swMaterialProc_SpecularPower(float* m, uint32_t&, const DataVar& v)
{
  // A power of zero or more is taken as final and left alone; only negative ones are scaled by the
  // argument.
  if (m[11] >= 0)
    return;
  if (std::fabs(v.value) >= 1e-8f)
    m[11] = (-1 - m[11]) * (v.value - 1) + 1;
  else
    m[8] = m[9] = m[10] = 0, m[11] = 50;
}

void swMaterialProc_ResetTexture(float* m, uint32_t&, const DataVar& v)
{
  m[15] = v.value;
}

void swMaterialProc_ResetMaterial(float* m, uint32_t&, const DataVar& v)
{
  // As the last type this replaces the whole record, including what earlier types did to it. The
  // pointer must lead to 16 floats that stay valid while the modifier is set.
  if (v.pointer)
    std::copy_n(static_cast<const float*>(v.pointer), 16, m);
}

// Equality of two arguments of a type.
bool compareVar_UInt(const DataVar& a, const DataVar& b)
{
  return a.color == b.color;
}

bool compareVar_Int(const DataVar& a, const DataVar& b)
{
  return a.integer == b.integer;
}

bool compareVar_Float(const DataVar& a, const DataVar& b)
{
  const float d = a.value - b.value;
  return d > -1e-8f && d < 1e-8f;
}

bool compareVar_Ptr(const DataVar& a, const DataVar& b)
{
  // Only addresses are compared, so new contents behind the same pointer do not count as a change.
  return a.pointer == b.pointer;
}

// The shader state: the first colour and the first alpha modifier decide.
void setColorPart(HxSrRndHwColorModifiersState& state, uint32_t mode, const float rgb[3])
{
  state.colorMode = mode;
  state.colorWord = 0;
  std::copy_n(rgb, 3, state.color);
}

void setAlphaPart(HxSrRndHwColorModifiersState& state, uint32_t mode, float alpha)
{
  state.alphaMode = mode;
  state.alphaWord = 0;
  state.alpha = alpha;
}

void hwModPrepare_ColorReset(HxSrRndHwColorModifiersState& state, uint32_t& context, const DataVar& v)
{
  ColorProc color;
  color.fromCref(v.color, false);
  if (decide(context, M::kColorDecided))
    setColorPart(state, HxSrRndHwColorModifiers::kColorResetTo, color.c);
}

void hwModPrepare_ColorTint(HxSrRndHwColorModifiersState& state, uint32_t& context, const DataVar& v)
{
  ColorProc color;
  color.fromCref(v.color, false);
  // The state carries the tint as hue, saturation and lightness, not as red, green and blue: pure
  // red is sent as (0, 1, 0.5).
  color.toHSL();
  if (decide(context, M::kColorDecided))
    setColorPart(state, HxSrRndHwColorModifiers::kColorTint, color.c);
}

void hwModPrepare_ColorDesaturate(HxSrRndHwColorModifiersState& state, uint32_t& context, const DataVar& v)
{
  // The single factor fills all three colour slots, so the state keeps one layout for every mode.
  const float factor[3] = {v.value, v.value, v.value};
  if (decide(context, M::kColorDecided))
    setColorPart(state, HxSrRndHwColorModifiers::kColorDesaturate, factor);
}

void hwModPrepare_ResetAlpha(HxSrRndHwColorModifiersState& state, uint32_t& context, const DataVar& v)
{
  if (decide(context, M::kAlphaDecided))
    setAlphaPart(state, HxSrRndHwColorModifiers::kAlphaReplace, v.value);
}

void hwModPrepare_MergeAlpha(HxSrRndHwColorModifiersState& state, uint32_t& context, const DataVar& v)
{
  if (decide(context, M::kAlphaDecided))
    setAlphaPart(state, HxSrRndHwColorModifiers::kAlphaMultiply, v.value);
}
} // namespace

// Rows are indexed by ModifierType and must keep its order, which is also the order in which
// modifiers run and so decides which colour or alpha modifier wins.
const M::ModifierDesc M::g_modifierDescs[M::kNumTypes] = {
    {swColorProc_Reset, swMaterialProc_ColorReset, compareVar_UInt, hwModPrepare_ColorReset},
    {swColorProc_Tint, swMaterialProc_ColorTint, compareVar_UInt, hwModPrepare_ColorTint},
    {swColorProc_Desaturate, swMaterialProc_ColorDesaturate, compareVar_Float, hwModPrepare_ColorDesaturate},
    {swColorProc_ResetAlpha, swMaterialProc_ResetAlpha, compareVar_Float, hwModPrepare_ResetAlpha},
    {swColorProc_MergeAlpha, swMaterialProc_MergeAlpha, compareVar_Float, hwModPrepare_MergeAlpha},
    {swColorProc_UserFunc, swMaterialProc_ColorUserFunc, compareVar_Ptr, nullptr},
    {nullptr, swMaterialProc_DisableSpecular, compareVar_Int, nullptr},
    {nullptr, swMaterialProc_SpecularPower, compareVar_Float, nullptr},
    {nullptr, swMaterialProc_ResetTexture, compareVar_Float, nullptr},
    {nullptr, swMaterialProc_ResetMaterial, compareVar_Ptr, nullptr},
};

void M::preprocessColor(float rgba[4]) const
{
  // Without a grabbed branch the set is 0, so the loop never touches m_grabbed and the colour
  // comes back as it was.
  const uint32_t set = softwareColorSet();
  ColorProc color;
  std::copy_n(rgba, 4, color.c);
  uint32_t context = 0;
  for (uint32_t type = 0; type < kNumTypes; ++type)
    if ((set & (1u << type)) && g_modifierDescs[type].colorProc)
      g_modifierDescs[type].colorProc(color, context, m_grabbed->args[type]);
  std::copy_n(color.c, 4, rgba);
}

void M::preprocessMaterial(float matrix[16]) const
{
  if (!m_grabbed)
    return;
  // Unlike for colours, the types the shaders handle are not taken out here.
  const uint32_t set = m_grabbed->combinedMask & m_grabbed->materialMask;
  uint32_t context = 0;
  for (uint32_t type = 0; type < kNumTypes; ++type)
    if ((set & (1u << type)) && g_modifierDescs[type].materialProc)
      g_modifierDescs[type].materialProc(matrix, context, m_grabbed->args[type]);
}
