#include "persistence/HxSrVisVisualStyle.h"

#include <cwchar>

#include "format/SrVisError.h"
#include "gs/HxGsFiler.h"

namespace {
// Property numbers are the kit's: a generous bound keeps a forged number from growing
// the list without end.
constexpr uint32_t kMaxProperties = 1u << 16;
}  // namespace

void HxSrVisVisualStyleProperty::setType(Type type) {
  if (type < kBool || type > kString) hxSrVisFail(kSrVisInvalidInput);
  if (m_header & kTypeFixed) {
    if (this->type() != type) hxSrVisFail(kSrVisInvalidInput);
    return;
  }
  m_header = uint16_t((m_header & ~kTypeMask) | type | kTypeFixed);
}

uint32_t HxSrVisVisualStyleProperty::checkType(const Type* types, uint32_t count) const {
  if (m_header & kTypeFixed)
    for (uint32_t i = 0; i < count; ++i)
      if (types[i] == type()) return i;
  hxSrVisFail(kSrVisInvalidInput);
}

void HxSrVisVisualStyleProperty::set(bool v, bool flag) {
  setType(kBool);
  m_bits.b = v;
  setFlag(flag);
}
void HxSrVisVisualStyleProperty::set(int32_t v, bool flag) {
  setType(kInt);
  m_bits.i = v;
  setFlag(flag);
}
void HxSrVisVisualStyleProperty::set(double v, bool flag) {
  setType(kDouble);
  m_bits.d = v;
  setFlag(flag);
}
void HxSrVisVisualStyleProperty::setColor(uint32_t v, bool flag) {
  setType(kColor);
  m_bits.c = v;
  setFlag(flag);
}

HxSrVisVisualStyleProperty::HxSrVisVisualStyleProperty(const HxSrVisVisualStyleProperty& other)
    : m_header(other.m_header), m_bits(other.m_bits), m_string(copyText(other.stringValue())) {}

HxSrVisVisualStyleProperty& HxSrVisVisualStyleProperty::operator=(const HxSrVisVisualStyleProperty& other) {
  if (this != &other) *this = HxSrVisVisualStyleProperty(other);
  return *this;
}

std::unique_ptr<wchar_t[]> HxSrVisVisualStyleProperty::copyText(const wchar_t* text) {
  if (!text) return nullptr;
  const size_t n = std::wcslen(text);
  std::unique_ptr<wchar_t[]> copy(new wchar_t[n + 1]);
  std::wmemcpy(copy.get(), text, n + 1);
  return copy;
}

void HxSrVisVisualStyleProperty::set(const wchar_t* text, bool flag) {
  m_string.reset();
  setType(kString);
  m_string = copyText(text);
  setFlag(flag);
}

void HxSrVisVisualStyleProperty::copyFrom(const HxSrVisVisualStyleProperty& other, bool flag) {
  m_string.reset();
  if (other.type() == kString) {
    set(other.stringValue(), flag);
  } else if (other.type() != kNone) {
    setType(other.type());
    m_bits = other.m_bits;
  }
  setFlag(flag);
  m_header = uint16_t((m_header & ~(kCopied | 0xFF00)) | (other.m_header & (kCopied | 0xFF00)));
}

HxSrVisVisualStyleProperty& HxSrVisVisualStyle::property(uint32_t number) {
  if (number >= kMaxProperties) hxSrVisFailIndex();
  if (number >= m_properties.size()) m_properties.resize(number + 1);
  return m_properties[number];
}

void HxSrVisVisualStyle::save(HxGsFiler& filer) const {
  filer.wrUInt32(uint32_t(m_properties.size()));
  for (const HxSrVisVisualStyleProperty& p : m_properties) {
    filer.wrUInt32(p.operation());
    filer.wrBool(p.isSet());
    filer.wrUInt32(p.type());
    switch (p.type()) {
      case HxSrVisVisualStyleProperty::kBool: filer.wrBool(p.boolValue()); break;
      case HxSrVisVisualStyleProperty::kInt: filer.wrInt32(p.intValue()); break;
      case HxSrVisVisualStyleProperty::kDouble: filer.wrDouble(p.doubleValue()); break;
      case HxSrVisVisualStyleProperty::kColor: filer.wrUInt32(p.colorValue()); break;
      case HxSrVisVisualStyleProperty::kString:
        filer.wrString(HxString(p.stringValue() ? p.stringValue() : L""));
        break;
      default: break;
    }
  }
}

void HxSrVisVisualStyle::load(HxGsFiler& filer) {
  const uint32_t count = filer.rdUInt32();
  if (count > kMaxProperties) hxSrVisFailIndex();
  // Properties are read one by one onto a copy; the count is trusted only as far as
  // the filer holds data.
  HxVector<HxSrVisVisualStyleProperty> loaded;
  for (uint32_t i = 0; i < count; ++i) {
    HxSrVisVisualStyleProperty p;
    if (i < m_properties.size()) p.copyFrom(m_properties[i], m_properties[i].isSet());
    const uint32_t op = filer.rdUInt32();
    const bool set = filer.rdBool();
    const uint32_t type = filer.rdUInt32();
    switch (type) {
      case HxSrVisVisualStyleProperty::kBool: p.set(filer.rdBool(), set); break;
      case HxSrVisVisualStyleProperty::kInt: p.set(filer.rdInt32(), set); break;
      case HxSrVisVisualStyleProperty::kDouble: p.set(filer.rdDouble(), set); break;
      case HxSrVisVisualStyleProperty::kColor: p.setColor(filer.rdUInt32(), set); break;
      case HxSrVisVisualStyleProperty::kString: p.set(filer.rdString().c_str(), set); break;
      default: break;
    }
    p.setOperation(uint8_t(op));
    loaded.push_back(p);
  }
  m_properties = std::move(loaded);
}

bool hxSrVisSaveVisualStyle(HxGsFiler& filer, const HxSrVisVisualStyle& style) {
  style.save(filer);
  return true;
}

bool hxSrVisLoadVisualStyle(HxGsFiler& filer, HxSrVisVisualStyle& style, const HxSrVisIdMap*) {
  style.load(filer);
  return true;
}
