#include "sdai/HxDAIConsts.h"

#include <cmath>

namespace HxDAI {
namespace Utils {

template <> const int& getUnset<int>() {
  static const int value = Consts::HxIntUnset;
  return value;
}

template <> const double& getUnset<double>() {
  static const double value = makeUnsetDouble();
  return value;
}

template <> const HxAnsiString& getUnset<HxAnsiString>() {
  static const HxAnsiString value(Consts::HxStringUnset);
  return value;
}

template <> const HxDAIObjectId& getUnset<HxDAIObjectId>() { return HxDAIObjectId::kNull; }

template <> const Boolean& getUnset<Boolean>() {
  static const Boolean value = kBooleanUnset;
  return value;
}

template <> const Logical& getUnset<Logical>() {
  static const Logical value = kLogicalUnset;
  return value;
}

template <> const Enum& getUnset<Enum>() {
  static const Enum value;
  return value;
}

template <> const Select& getUnset<Select>() {
  static const Select value;
  return value;
}

template <> Aggr* const& getUnset<Aggr*>() {
  static Aggr* const value = nullptr;
  return value;
}

bool isUnset(double value) noexcept { return std::isnan(value); }

bool isUnset(int value) noexcept { return value == Consts::HxIntUnset; }

bool isUnset(const HxAnsiString& value) noexcept { return isUnset(value.c_str()); }

bool isUnset(const char* value) noexcept {
  return value && value[0] == Consts::HxStringUnset[0] && value[1] == '\0';
}

}  // namespace Utils
}  // namespace HxDAI
