#include "material/HxMtlImpl.h"

#include <cstdint>

namespace ObjKit {

void HxMtlImpl::init(const HxString& name, const HxString& path)
{
  m_name = name;
  m_path = path;
}

const HxVariant* HxMtlImpl::value(HxMtlTokens token) const
{
  const auto it = m_values.find(token);
  return it == m_values.end() ? nullptr : &it->second;
}

bool HxMtlImpl::setValue(HxMtlTokens token, const void* value)
{
  if (!value)
    return false;
  switch (token) {
  case kNs:
  case kNi:
  case kTr:
  case kD: m_values[token] = HxVariant(*static_cast<const double*>(value)); return true;
  case kIllum: m_values[token] = HxVariant(*static_cast<const std::uint8_t*>(value)); return true;
  case kSharpness: m_values[token] = HxVariant(*static_cast<const std::uint16_t*>(value)); return true;
  case kMapAat: m_values[token] = HxVariant(*static_cast<const bool*>(value)); return true;
  default: return false;
  }
}

HxMtlImpl::HxMtlFilter* HxMtlImpl::mutableFilter(HxMtlTokens token)
{
  return token >= kKa && token <= kTf ? &m_filters[token - kKa] : nullptr;
}

const HxMtlImpl::HxMtlFilter& HxMtlImpl::filter(HxMtlTokens token) const
{
  static const HxMtlFilter kUnset;
  return token >= kKa && token <= kTf ? m_filters[token - kKa] : kUnset;
}

bool HxMtlImpl::setValue(HxMtlTokens token, HxMtlVal part, const void* value)
{
  HxMtlFilter* pFilter = mutableFilter(token);
  if (!pFilter || !value)
    return false;
  switch (part) {
  case kValForm: pFilter->form = *static_cast<const unsigned*>(value); return true;
  case kValX: pFilter->x = *static_cast<const double*>(value); return true;
  case kValY: pFilter->y = *static_cast<const double*>(value); return true;
  case kValZ: pFilter->z = *static_cast<const double*>(value); return true;
  case kValFile: pFilter->file = *static_cast<const HxString*>(value); return true;
  case kValFactor: pFilter->factor = *static_cast<const double*>(value); return true;
  default: return false;
  }
}

bool HxMtlImpl::setOptions(HxMtlTokens token, HxMtlOptions* pOptions)
{
  if (!pOptions)
    return false;
  m_maps[token] = HxSmartPtr<HxMtlOptionsImpl>(pOptions);
  return true;
}

double HxMtlImpl::getNs() const
{
  const HxVariant* v = value(kNs);
  return v ? v->asDouble() : 0.0;
}
double HxMtlImpl::getNi() const
{
  const HxVariant* v = value(kNi);
  return v ? v->asDouble() : 0.0;
}
double HxMtlImpl::getTr() const
{
  const HxVariant* v = value(kTr);
  return v ? v->asDouble() : 0.0;
}
double HxMtlImpl::getD() const
{
  const HxVariant* v = value(kD);
  return v ? v->asDouble() : 1.0;
}
bool HxMtlImpl::getDHalo() const
{
  const HxVariant* v = value(kDHalo);
  return v && v->asBool();
}
bool HxMtlImpl::getAntiAliasing() const
{
  const HxVariant* v = value(kMapAat);
  return v && v->asBool();
}

unsigned short HxMtlImpl::getSharpness() const
{
  const HxVariant* v = value(kSharpness);
  return v ? static_cast<unsigned short>(v->asInt64()) : 60;
}

unsigned char HxMtlImpl::getIllumination() const
{
  const HxVariant* v = value(kIllum);
  return v ? static_cast<unsigned char>(v->asInt64()) : 0;
}

// Transparency wins over dissolve when both are given.
double HxMtlImpl::getOpacity() const
{
  return hasTr() ? 1.0 - getTr() : getD();
}

unsigned HxMtlImpl::readFilter(HxMtlTokens token, double& x, double& y, double& z, HxString& file, double& factor) const
{
  const HxMtlFilter& f = filter(token);
  x = f.x;
  y = f.y;
  z = f.z;
  file = m_path + f.file;
  factor = f.factor;
  return f.form;
}

unsigned HxMtlImpl::getAmbientReflectivity(double& x, double& y, double& z, HxString& file, double& factor) const
{
  return readFilter(kKa, x, y, z, file, factor);
}

unsigned HxMtlImpl::getDiffuseReflectivity(double& x, double& y, double& z, HxString& file, double& factor) const
{
  return readFilter(kKd, x, y, z, file, factor);
}

unsigned HxMtlImpl::getSpecularReflectivity(double& x, double& y, double& z, HxString& file, double& factor) const
{
  return readFilter(kKs, x, y, z, file, factor);
}

unsigned HxMtlImpl::getTransmissionFilter(double& x, double& y, double& z, HxString& file, double& factor) const
{
  return readFilter(kTf, x, y, z, file, factor);
}

HxSmartPtr<HxMtlOptions> HxMtlImpl::getOptions(HxMtlTokens token) const
{
  const auto it = m_maps.find(token);
  return it == m_maps.end() ? HxSmartPtr<HxMtlOptions>() : HxSmartPtr<HxMtlOptions>(it->second.get());
}

} // namespace ObjKit
