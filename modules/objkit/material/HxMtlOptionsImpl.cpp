#include "material/HxMtlOptionsImpl.h"
#include "material/HxMtlText.h"

namespace ObjKit
{

HxMtlValue HxMtlOptionsImpl::getOption(HxMtlOptVal kind) const
{
  const auto it = m_options.find(kind);
  return it == m_options.end() ? HxMtlValue() : it->second;
}

bool HxMtlOptionsImpl::setOption(HxMtlOptVal kind, const HxString& text)
{
  switch (kind)
  {
  case kOptBm:
  case kOptMmBase: case kOptMmGain:
  case kOptOffsetU: case kOptOffsetV: case kOptOffsetW:
  case kOptScaleU: case kOptScaleV: case kOptScaleW:
  case kOptTurbU: case kOptTurbV: case kOptTurbW:
  case kOptType:
    m_options[kind] = HxMtlValue(HxMtlText::toDouble(text));
    return true;
  case kOptClamp: case kOptBlendU: case kOptBlendV: case kOptCc:
    m_options[kind] = HxMtlValue(HxMtlText::isOn(text));
    return true;
  case kOptImfChan:
    m_options[kind] = HxMtlValue(text.left(1));
    return true;
  case kOptTexRes: case kOptReserved:
    m_options[kind] = HxMtlValue(HxMtlText::toInteger(text));
    return true;
  case kOptFileName:
    m_options[kind] = HxMtlValue(HxMtlText::withSlashes(text));
    return true;
  default:
    return false;
  }
}

} // namespace ObjKit
