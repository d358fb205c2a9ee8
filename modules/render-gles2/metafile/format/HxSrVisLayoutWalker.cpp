#include "format/HxSrVisLayoutWalker.h"

#include "format/HxSrVisMetafileParser.h"
#include "format/SrVisError.h"

int32_t HxSrVisLayoutWalker::dataKind(char first, char second) {
  static const char* const kCodes[HxSrVisMetafileParser::kNumKinds] = {
      "",   "u1", "i1", "u2", "i2", "u4", "i4", "u8", "i8", "fv", "dv",
      "f2", "d2", "f3", "d3", "f4", "d4", "f9", "d9", "fm", "dm"};
  for (int32_t k = 1; k < int32_t(HxSrVisMetafileParser::kNumKinds); ++k)
    if (kCodes[k][0] == first && kCodes[k][1] == second) return k;
  return 0;
}

void HxSrVisLayoutWalker::begin(const char* layout) {
  m_layout = layout;
  m_loopMark = nullptr;
  m_register = 0;
  m_state = 0;
}

void HxSrVisLayoutWalker::clear() { begin(nullptr); }

void HxSrVisLayoutWalker::setSkip(bool skip) {
  if (skip)
    m_state |= kFieldSkip;
  else
    m_state &= ~kFieldSkip;
}

void HxSrVisLayoutWalker::applyControl(char code) {
  const bool inverted = (m_state & kInvertDigit) != 0;
  switch (code) {
    case 'i': m_state |= kLoadPending; return;
    case 'm':
      m_loopMark = m_layout;
      if (m_register == 0) m_state |= kLoopSkip;
      return;
    case 'l':
      // Back to the loop start while the register counts down; the body runs
      // exactly register-value times.
      if (m_register != 0 && m_loopMark) {
        --m_register;
        m_layout = m_loopMark - 2;
      } else {
        m_state &= ~kLoopSkip;
      }
      return;
    case 'd': setSkip((m_register & 1) == 0); return;
    case 'v': setSkip((m_register & 1) != 0); return;
    case 't': setSkip(m_register == 0); return;
    case 'f': setSkip(m_register != 0); return;
    case 'e': m_state ^= kInvertDigit; return;
    case 's': setSkip(false); return;
    default:
      if (code >= '0' && code <= '9') {
        setSkip((m_register == uint32_t(code - '0')) == inverted);
        return;
      }
      hxSrVisFail(kSrVisInvalidInput);
  }
}

int32_t HxSrVisLayoutWalker::nextField() {
  while (m_layout) {
    const char first = m_layout[0];
    if (first == '\0') {
      clear();
      return 0;
    }
    const char second = m_layout[1];
    if (first == 'l') {
      applyControl(second);
      m_layout += 2;
      continue;
    }
    const int32_t kind = dataKind(first, second);
    if (kind == 0) hxSrVisFail(kSrVisInvalidInput);
    m_layout += 2;
    if (m_state & (kLoopSkip | kFieldSkip)) continue;
    return kind;
  }
  return 0;
}

void HxSrVisLayoutWalker::fieldRead(int32_t kind, const uint8_t* bytes) {
  if (!(m_state & kLoadPending)) return;
  HxSrVisMetafileParser::VarState step;
  step.kind = kind;
  step.data = bytes;
  const auto& spec = HxSrVisMetafileParser::s_typeSpec[kind];
  HxSrVisMetafileParser::s_basisFunc[spec.basis].loadRegister(m_register, step);
  m_state &= ~kLoadPending;
}
