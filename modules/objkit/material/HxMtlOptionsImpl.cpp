#include "material/HxMtlOptionsImpl.h"
#include "material/HxMtlText.h"

namespace ObjKit {

HxVariant HxMtlOptionsImpl::getOption(HxMtlOptVal kind) const
{
  const auto it = m_options.find(kind);
  return it == m_options.end() ? HxVariant() : it->second;
}

bool HxMtlOptionsImpl::setOption(HxMtlOptVal kind, const HxString& text)
{
  switch (kind) {
  case kOptBm:
  case kOptMmBase:
  case kOptMmGain:
  case kOptOffsetU:
  case kOptOffsetV:
  case kOptOffsetW:
  case kOptScaleU:
  case kOptScaleV:
  case kOptScaleW:
  case kOptTurbU:
  case kOptTurbV:
  case kOptTurbW:
  case kOptType: m_options[kind] = HxVariant(HxMtlText::toDouble(text)); return true;
  case kOptClamp:
  case kOptBlendU:
  case kOptBlendV:
  case kOptCc: m_options[kind] = HxVariant(HxMtlText::isOn(text)); return true;
  case kOptImfChan: m_options[kind] = HxVariant(text.left(1)); return true;
  case kOptTexRes:
  case kOptReserved: m_options[kind] = HxVariant(HxMtlText::toInteger(text)); return true;
  case kOptFileName: m_options[kind] = HxVariant(HxMtlText::withSlashes(text)); return true;
  default: return false;
  }
}

} // namespace ObjKit
