/*
 * Loads, stores and compares the appearance options and transfers them to a rendering device.
 * loadFromRegister and writeInRegister use the same keys under "settings/appearance/", and a
 * missing key yields the default of a fresh object. setToDevice sets only what differs on the
 * device and reports whether the picture is affected. A new option needs a line in the load, the
 * write and operator!=, and one in setToDevice if the device has to know it.
 */
#include "params/options/HxSkUIAppearanceOptions.h"

#include "common/ViewerSettings.h"
#include "params/options/DeviceOptionSync.h"
#include "params/options/OptionCompare.h"

namespace {

const QString kPrefix = QStringLiteral("settings/appearance/");

QString key(const char* name) { return kPrefix + QLatin1String(name); }

// The value travels as a 64-bit number because a word such as the default highlight colour
// 0x8000E300 does not fit a signed 32-bit integer.
uint32_t readUInt(const QSettings& s, const char* name, uint32_t fallback)
{
  return uint32_t(s.value(key(name), qulonglong(fallback)).toULongLong());
}

int readInt(const QSettings& s, const char* name, int fallback)
{
  return s.value(key(name), fallback).toInt();
}

// 2D anti-aliasing is the device's line smoothing, which has its own accessors and no
// result code, so it is never skipped.
bool syncLineSmoothing(const HxSkSmartPtr<HxSkGsDevice>& device, bool wanted)
{
  // Same answer as DeviceOptionSync::sync: true only when the device held another value.
  if (device->getLineSmoothing() == wanted)
    return false;
  device->setLineSmoothing(wanted);
  return true;
}

} // namespace

void HxSkUIAppearanceOptions::loadFromRegister()
{
  // Defaults come from a fresh object, not from this one, so loading into a used object leaves no
  // old values behind.
  const HxSkUIAppearanceOptions d;
  ViewerSettings s;
  m_bgColor = readUInt(s, "bgcolor", d.m_bgColor);
  m_markupColor = readUInt(s, "markup/color", d.m_markupColor);
  m_markupWeight = uint8_t(s.value(key("markup/weight"), unsigned(d.m_markupWeight)).toUInt());
  m_highlightType = readInt(s, "highlight/type", d.m_highlightType);
  m_highlightColor = readUInt(s, "highlight/color", d.m_highlightColor);
  m_highlightTransparency =
    s.value(key("highlight/transparency"), d.m_highlightTransparency).toDouble();
  m_useDynamicSubEntHlt = s.value(key("highlight/subentity"), d.m_useDynamicSubEntHlt).toBool();
  m_transparencyMode = readInt(s, "transparency/mode", d.m_transparencyMode);
  m_antiAliasing3dFor2d = s.value(key("antialiasing3dFor2d"), d.m_antiAliasing3dFor2d).toBool();
  m_antiAliasing2d = s.value(key("antialiasing2d"), d.m_antiAliasing2d).toBool();
  m_antiAliasing2dLevel = s.value(key("antialiasing2dlevel"), d.m_antiAliasing2dLevel).toDouble();
  m_antiAliasing2dLevelExt =
    s.value(key("antialiasing2dlevelext"), d.m_antiAliasing2dLevelExt).toDouble();
  m_antiAliasing = s.value(key("antialiasing"), d.m_antiAliasing).toBool();
  m_antiAliasingQuality = readUInt(s, "antialiasingquality", d.m_antiAliasingQuality);
  // Read as int and narrowed to the 16-bit member; writeInRegister widens it to int again.
  m_shadowParameters = uint16_t(readInt(s, "shadowparameters", d.m_shadowParameters));
  m_shadowVsm = s.value(key("shadowvsm"), d.m_shadowVsm).toDouble();
  m_shadowSoftnessOverride =
    uint16_t(readInt(s, "shadowsoftnessoverride", d.m_shadowSoftnessOverride));
  m_shadowMapSizeOverride = uint16_t(readInt(s, "shadowmapsizeoverride", d.m_shadowMapSizeOverride));
  m_ssaoEnable = s.value(key("ssaoenable"), d.m_ssaoEnable).toBool();
  m_ssaoDynRadius = s.value(key("ssaodynradius"), d.m_ssaoDynRadius).toBool();
  m_ssaoLoops = readUInt(s, "ssaoloops", d.m_ssaoLoops);
  m_ssaoRadius = s.value(key("ssaoradius"), d.m_ssaoRadius).toDouble();
  m_ssaoPower = s.value(key("ssaopower_2"), d.m_ssaoPower).toDouble();
  m_ssaoBlurRadius = readUInt(s, "ssaoblurradius", d.m_ssaoBlurRadius);
}

void HxSkUIAppearanceOptions::writeInRegister() const
{
  // Writes the whole set, including values that still equal their defaults, so later changes to
  // the defaults do not affect a stored set.
  ViewerSettings s;
  s.setValue(key("bgcolor"), qulonglong(m_bgColor));
  s.setValue(key("markup/color"), qulonglong(m_markupColor));
  s.setValue(key("markup/weight"), int(m_markupWeight));
  s.setValue(key("highlight/type"), int(m_highlightType));
  s.setValue(key("highlight/color"), qulonglong(m_highlightColor));
  s.setValue(key("highlight/transparency"), m_highlightTransparency);
  s.setValue(key("highlight/subentity"), m_useDynamicSubEntHlt);
  s.setValue(key("transparency/mode"), int(m_transparencyMode));
  s.setValue(key("antialiasing3dFor2d"), m_antiAliasing3dFor2d);
  s.setValue(key("antialiasing2d"), m_antiAliasing2d);
  s.setValue(key("antialiasing2dlevel"), m_antiAliasing2dLevel);
  s.setValue(key("antialiasing2dlevelext"), m_antiAliasing2dLevelExt);
  s.setValue(key("antialiasing"), m_antiAliasing);
  s.setValue(key("antialiasingquality"), qulonglong(m_antiAliasingQuality));
  s.setValue(key("shadowparameters"), int(m_shadowParameters));
  s.setValue(key("shadowvsm"), m_shadowVsm);
  s.setValue(key("shadowsoftnessoverride"), int(m_shadowSoftnessOverride));
  s.setValue(key("shadowmapsizeoverride"), int(m_shadowMapSizeOverride));
  s.setValue(key("ssaoenable"), m_ssaoEnable);
  s.setValue(key("ssaodynradius"), m_ssaoDynRadius);
  s.setValue(key("ssaoloops"), qulonglong(m_ssaoLoops));
  s.setValue(key("ssaoradius"), m_ssaoRadius);
  // The key must match the one in loadFromRegister, suffix included; otherwise the stored power
  // would not be found and the default would return.
  s.setValue(key("ssaopower_2"), m_ssaoPower);
  s.setValue(key("ssaoblurradius"), qulonglong(m_ssaoBlurRadius));
}

bool HxSkUIAppearanceOptions::operator!=(const HxSkUIAppearanceOptions& o) const
{
  using OptionCompare::sameDouble;
  // Every member takes part. One left out would make an edit to it alone look like no change, and
  // the options page would drop it on Ok. Doubles are compared with a tolerance.
  return m_bgColor != o.m_bgColor || m_markupColor != o.m_markupColor ||
         m_markupWeight != o.m_markupWeight || m_highlightType != o.m_highlightType ||
         m_highlightColor != o.m_highlightColor ||
         !sameDouble(m_highlightTransparency, o.m_highlightTransparency) ||
         m_useDynamicSubEntHlt != o.m_useDynamicSubEntHlt ||
         m_transparencyMode != o.m_transparencyMode ||
         m_antiAliasing3dFor2d != o.m_antiAliasing3dFor2d ||
         m_antiAliasing2d != o.m_antiAliasing2d ||
         !sameDouble(m_antiAliasing2dLevel, o.m_antiAliasing2dLevel) ||
         !sameDouble(m_antiAliasing2dLevelExt, o.m_antiAliasing2dLevelExt) ||
         m_antiAliasing != o.m_antiAliasing || m_antiAliasingQuality != o.m_antiAliasingQuality ||
         m_shadowParameters != o.m_shadowParameters || !sameDouble(m_shadowVsm, o.m_shadowVsm) ||
         m_shadowSoftnessOverride != o.m_shadowSoftnessOverride ||
         m_shadowMapSizeOverride != o.m_shadowMapSizeOverride ||
         m_ssaoEnable != o.m_ssaoEnable || m_ssaoDynRadius != o.m_ssaoDynRadius ||
         m_ssaoLoops != o.m_ssaoLoops || !sameDouble(m_ssaoRadius, o.m_ssaoRadius) ||
         !sameDouble(m_ssaoPower, o.m_ssaoPower) || m_ssaoBlurRadius != o.m_ssaoBlurRadius;
}

QString HxSkUIAppearanceOptions::transparencyModeToString() const
{
  // The texts must equal the entries of the page's blending combo, which is selected by text.
  switch (m_transparencyMode) {
  case 0: return QStringLiteral("None");
  case 1: return QStringLiteral("Sorted");
  case 2: return QStringLiteral("Multi-pass OIT");
  // Covers mode 3 and also any value outside 0 to 3.
  default: return QStringLiteral("Single-pass OIT");
  }
}

// The device is used without a null check. Background colour, markup values and highlight
// transparency are not transferred here.
bool HxSkUIAppearanceOptions::setToDevice(const HxSkSmartPtr<HxSkGsDevice>& device) const
{
  using D = HxSkGsDevice;
  using DeviceOptionSync::sync;
  // Highlighting and blending never count as a rendering change.
  sync(device, D::AlternativeHlt, uint32_t(m_highlightType));
  // With highlight type 0 the device keeps whatever highlight colour it has.
  if (m_highlightType != 0)
    sync(device, D::AlternativeHltColor, m_highlightColor);
  sync(device, D::UseDynamicSubEntHlt, m_useDynamicSubEntHlt);
  // The cast decides the type with which sync reads and sets the option.
  sync(device, D::BlendingMode, uint32_t(m_transparencyMode));

  // The options up to here are set without checking the read. From the anti-aliasing level on, an
  // option the device cannot read is skipped and does not count as a change.
  bool changed = sync(device, D::FXAA2dEnable, m_antiAliasing3dFor2d);
  // The |= form calls the function even when changed is already true; a short-circuiting || would
  // skip the remaining options.
  changed |= syncLineSmoothing(device, m_antiAliasing2d);
  changed |= sync(device, D::AntiAliasLevel, m_antiAliasing2dLevel, true);
  changed |= sync(device, D::AntiAliasLevelExt, m_antiAliasing2dLevelExt, true);
  // Turning FXAA on needs no invalidation; turning it off does.
  if (sync(device, D::FXAAEnable, m_antiAliasing, true) && !m_antiAliasing)
    changed = true;
  changed |= sync(device, D::FXAAQuality, m_antiAliasingQuality, true);
  // The 16-bit values are widened so that sync exchanges them with the device as uint32_t.
  changed |= sync(device, D::ShadowsRenderMode, uint32_t(m_shadowParameters), true);
  changed |= sync(device, D::VsmShadowsAmount, m_shadowVsm, true);
  changed |= sync(device, D::ShadowMapSoftnessOverride, uint32_t(m_shadowSoftnessOverride), true);
  changed |= sync(device, D::ShadowMapSizeOverride, uint32_t(m_shadowMapSizeOverride), true);
  changed |= sync(device, D::SSAOEnable, m_ssaoEnable, true);
  changed |= sync(device, D::SSAODynamicRadius, m_ssaoDynRadius, true);
  changed |= sync(device, D::SSAOLoops, m_ssaoLoops, true);
  // Without the dynamic radius the view sets the radius itself from the view's extents.
  if (m_ssaoDynRadius)
    changed |= sync(device, D::SSAORadius, m_ssaoRadius, true);
  changed |= sync(device, D::SSAOPower, m_ssaoPower, true);
  changed |= sync(device, D::SSAOBlurRadius, m_ssaoBlurRadius, true);
  // Switching FXAA on alone gives false, switching it off gives true.
  return changed;
}
