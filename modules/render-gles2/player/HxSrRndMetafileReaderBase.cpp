#include "HxSrRndMetafileReaderBase.h"

HxSrRndMetafileReaderBase::HxSrRndMetafileReaderState::HighlightingStyleDefault::HighlightingStyleDefault()
{
  constexpr std::uint32_t kPartEnabled = 0x1;
  flags = 0x1B;
  index = ~0u;
  lines.flags = kPartEnabled;
  faces.flags = kPartEnabled;
}

const HxSrRndMetafileReaderBase::HxSrRndMetafileReaderState::HighlightingStyleDefault
    HxSrRndMetafileReaderBase::HxSrRndMetafileReaderState::g_defaultHltStyle;

bool HxSrRndMetafileReaderBase::setFadingAmount(bool enable, std::uint8_t amount)
{
  HxSrRndMetafileReaderState& state = metafileReaderState();
  const std::uint8_t old = state.fadingAmount;
  if (enable)
    state.fadingAmount = amount;
  state.flags = std::uint16_t(enable ? state.flags | kStateFading : state.flags & ~kStateFading);
  return enable && amount != old;
}

void HxSrRndMetafileReaderBase::setSelectionStyle(const HighlightingStyle* style, bool delayed)
{
  HxSrRndMetafileReaderState& state = metafileReaderState();
  if (delayed)
    state.styles[1] = style;
  else
    state.styles[0] = style ? style : &HxSrRndMetafileReaderState::g_defaultHltStyle;
}
