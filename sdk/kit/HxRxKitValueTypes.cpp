// The value types of the kit's own numbers, booleans, strings and arrays, and the
// conversions between the scalar ones.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include "kit/HxRxValue.h"

namespace {

// A kit scalar read out of a value, in the widest form of its kind.
struct Scalar {
  enum Kind { kBool, kSigned, kUnsigned, kReal, kText } kind = kText;
  long long i = 0;
  unsigned long long u = 0;
  double d = 0;
  HxString text;
};

template <class T>
Scalar readScalar(const T& value)
{
  Scalar s;
  if constexpr (std::is_same_v<T, bool>) {
    s.kind = Scalar::kBool;
    s.u = value ? 1 : 0;
  } else if constexpr (std::is_floating_point_v<T>) {
    s.kind = Scalar::kReal;
    s.d = value;
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    s.kind = Scalar::kSigned;
    s.i = value;
  } else if constexpr (std::is_integral_v<T>) {
    s.kind = Scalar::kUnsigned;
    s.u = value;
  } else if constexpr (std::is_same_v<T, HxString>) {
    s.text = value;
  } else if constexpr (std::is_same_v<T, const char*>) {
    s.text = HxString(value ? value : "", CP_UTF_8);
  } else {
    s.text = HxString(value, CP_UTF_8);
  }
  return s;
}

HxString realText(double d)
{
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), d);
  return HxString(std::string(buffer, result.ptr).c_str());
}

HxString scalarText(const Scalar& s)
{
  switch (s.kind) {
  case Scalar::kBool: return s.u ? HxString(L"true") : HxString(L"false");
  case Scalar::kSigned: return HxString(std::to_wstring(s.i));
  case Scalar::kUnsigned: return HxString(std::to_wstring(s.u));
  case Scalar::kReal: return realText(s.d);
  case Scalar::kText: return s.text;
  }
  return HxString();
}

// Parses the whole text as a number; a text with anything else in it is no number.
bool parseNumber(const HxString& text, Scalar& out)
{
  std::string narrow = text.toStdString();
  const char* first = narrow.c_str();
  const char* last = first + narrow.size();
  long long i = 0;
  auto intResult = std::from_chars(first, last, i);
  if (intResult.ec == std::errc() && intResult.ptr == last) {
    out.kind = Scalar::kSigned;
    out.i = i;
    return true;
  }
  double d = 0;
  auto realResult = std::from_chars(first, last, d);
  if (realResult.ec == std::errc() && realResult.ptr == last && !narrow.empty()) {
    out.kind = Scalar::kReal;
    out.d = d;
    return true;
  }
  return false;
}

// The scalar as an integer of type T, when it is one exactly.
template <class T>
bool scalarToInteger(const Scalar& s, T& out)
{
  using Limits = std::numeric_limits<T>;
  switch (s.kind) {
  case Scalar::kBool:
    out = T(s.u);
    return true;
  case Scalar::kSigned:
    if (s.i < 0 ? (!Limits::is_signed || s.i < (long long)Limits::min()) : (unsigned long long)s.i > (unsigned long long)Limits::max())
      return false;
    out = T(s.i);
    return true;
  case Scalar::kUnsigned:
    if (s.u > (unsigned long long)Limits::max())
      return false;
    out = T(s.u);
    return true;
  case Scalar::kReal:
    if (!std::isfinite(s.d) || std::trunc(s.d) != s.d || s.d < (long double)Limits::min() || s.d > (long double)Limits::max())
      return false;
    out = T(s.d);
    return true;
  case Scalar::kText: {
    Scalar number;
    return parseNumber(s.text, number) && scalarToInteger(number, out);
  }
  }
  return false;
}

template <class T>
bool scalarToTarget(const Scalar& s, T& out)
{
  if constexpr (std::is_same_v<T, bool>) {
    if (s.kind == Scalar::kText) {
      if (s.text == L"true" || s.text == L"1")
        return out = true, true;
      if (s.text == L"false" || s.text == L"0")
        return out = false, true;
      return false;
    }
    out = s.kind == Scalar::kReal ? s.d != 0 : (s.i != 0 || s.u != 0);
    return true;
  } else if constexpr (std::is_floating_point_v<T>) {
    switch (s.kind) {
    case Scalar::kBool:
    case Scalar::kUnsigned: out = T(s.u); return true;
    case Scalar::kSigned: out = T(s.i); return true;
    case Scalar::kReal: out = T(s.d); return true;
    case Scalar::kText: {
      Scalar number;
      return parseNumber(s.text, number) && scalarToTarget(number, out);
    }
    }
    return false;
  } else if constexpr (std::is_integral_v<T>) {
    return scalarToInteger(s, out);
  } else if constexpr (std::is_same_v<T, HxString>) {
    out = scalarText(s);
    return true;
  } else {
    out = HxAnsiString(scalarText(s), CP_UTF_8);
    return true;
  }
}

// Converters into each kit scalar type, tried by the target descriptor's identity.
using WriteFn = bool (*)(const Scalar&, HxRxValue&);

template <class T>
bool writeScalar(const Scalar& s, HxRxValue& destination)
{
  T value{};
  if (!scalarToTarget(s, value))
    return false;
  destination = value;
  return true;
}

template <class T>
WriteFn writerFor(const HxRxValueType& target)
{
  return &target == &HxRxValueType::Desc<T>::value() ? &writeScalar<T> : nullptr;
}

WriteFn findWriter(const HxRxValueType& target)
{
  WriteFn candidates[] = {
    writerFor<bool>(target), writerFor<char>(target), writerFor<signed char>(target),
    writerFor<unsigned char>(target), writerFor<short>(target), writerFor<unsigned short>(target),
    writerFor<int>(target), writerFor<unsigned int>(target), writerFor<long>(target),
    writerFor<unsigned long>(target), writerFor<long long>(target), writerFor<unsigned long long>(target),
    writerFor<float>(target), writerFor<double>(target), writerFor<HxString>(target),
    writerFor<HxAnsiString>(target)};
  for (WriteFn fn : candidates)
    if (fn)
      return fn;
  return nullptr;
}

// A kit scalar type: converts into every other kit scalar type that can take the value.
template <class T>
class HxRxScalarValueType : public HxRxTypedValueType<T> {
public:
  using HxRxTypedValueType<T>::HxRxTypedValueType;

  bool convertTo(const HxRxValueType& target, const HxRxValue& source, HxRxValue& destination) const override
  {
    WriteFn write = findWriter(target);
    return write && write(readScalar(*static_cast<const T*>(source.valuePtr())), destination);
  }
  bool canMakeValue() const override { return true; }
  HxRxValue makeValue() const override { return HxRxValue(T{}); }
  HxString toString(const void* value) const override { return scalarText(readScalar(*static_cast<const T*>(value))); }
};

} // namespace

#define HX_DEFINE_SCALAR_VALUE_TYPE(NAME, T)                                            \
  const HxRxValueType& HxRxValueType::Desc<T>::value()                                 \
  {                                                                                     \
    static const HxRxScalarValueType<T> s_type(NAME);                                   \
    return s_type;                                                                      \
  }

HX_DEFINE_SCALAR_VALUE_TYPE(L"bool", bool)
HX_DEFINE_SCALAR_VALUE_TYPE(L"char", char)
HX_DEFINE_SCALAR_VALUE_TYPE(L"signed char", signed char)
HX_DEFINE_SCALAR_VALUE_TYPE(L"unsigned char", unsigned char)
HX_DEFINE_SCALAR_VALUE_TYPE(L"short", short)
HX_DEFINE_SCALAR_VALUE_TYPE(L"unsigned short", unsigned short)
HX_DEFINE_SCALAR_VALUE_TYPE(L"int", int)
HX_DEFINE_SCALAR_VALUE_TYPE(L"unsigned int", unsigned int)
HX_DEFINE_SCALAR_VALUE_TYPE(L"long", long)
HX_DEFINE_SCALAR_VALUE_TYPE(L"unsigned long", unsigned long)
HX_DEFINE_SCALAR_VALUE_TYPE(L"long long", long long)
HX_DEFINE_SCALAR_VALUE_TYPE(L"unsigned long long", unsigned long long)
HX_DEFINE_SCALAR_VALUE_TYPE(L"float", float)
HX_DEFINE_SCALAR_VALUE_TYPE(L"double", double)
HX_DEFINE_SCALAR_VALUE_TYPE(L"const char*", const char*)
HX_DEFINE_SCALAR_VALUE_TYPE(L"HxString", HxString)
HX_DEFINE_SCALAR_VALUE_TYPE(L"HxAnsiString", HxAnsiString)

HX_DEFINE_VALUE_TYPE(L"HxArray<int>", HxArray<int>)
HX_DEFINE_VALUE_TYPE(L"HxArray<double>", HxArray<double>)
HX_DEFINE_VALUE_TYPE(L"HxArray<HxString>", HxArray<HxString>)
HX_DEFINE_VALUE_TYPE(L"HxArray<HxAnsiString>", HxArray<HxAnsiString>)
HX_DEFINE_VALUE_TYPE(L"HxArray<HxArray<int> >", HxArray<HxArray<int> >)
HX_DEFINE_VALUE_TYPE(L"HxArray<HxArray<double> >", HxArray<HxArray<double> >)
HX_DEFINE_VALUE_TYPE(L"HxArray<HxRxValue>", HxArray<HxRxValue>)
