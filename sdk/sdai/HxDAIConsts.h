#pragma once
#include <cstdint>
#include <cstring>

#include "kit/HxAnsiString.h"
#include "sdai/HxDAIBoolean.h"
#include "sdai/HxDAIEnum.h"
#include "sdai/HxDAIObjectId.h"
#include "sdai/HxDAISelect.h"

namespace HxDAI {

class Aggr;

namespace Utils {

// The REAL unset value: a NaN whose quiet bit is clear and whose lowest
// mantissa bit is set (0x7ff0000000000001), so it is told from computed NaNs.
inline double makeUnsetDouble() noexcept {
  const std::uint64_t bits = 0x7ff0000000000001ULL;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

inline float makeUnsetFloat() noexcept {
  const std::uint32_t bits = 0x7ff00001U;
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace Utils

// Unset values of attributes and aggregate items. Every source unit that
// includes this header carries its own copies, set up when its library loads.
namespace Consts {

constexpr int HxIntUnset = 0x7fffffff;
constexpr char HxStringUnset[2] = {'\xff', '\0'};

static const double HxNan = Utils::makeUnsetDouble();
static const float HxNanf = Utils::makeUnsetFloat();
static const HxDAIObjectId HxHandleUnset;
static const HxAnsiString StringF("F");
static const HxAnsiString StringT("T");
static const HxAnsiString StringU("U");
static const HxAnsiString AnsiStringUnset(HxStringUnset);

}  // namespace Consts

namespace Utils {

// The shared unset value of an item type.
template <class T> const T& getUnset();

template <> const int& getUnset<int>();
template <> const double& getUnset<double>();
template <> const HxAnsiString& getUnset<HxAnsiString>();
template <> const HxDAIObjectId& getUnset<HxDAIObjectId>();
template <> const Boolean& getUnset<Boolean>();
template <> const Logical& getUnset<Logical>();
template <> const Enum& getUnset<Enum>();
template <> const Select& getUnset<Select>();
template <> Aggr* const& getUnset<Aggr*>();

// Whether a value is its type's unset value: any NaN for a REAL, the one-byte
// 0xFF text for a STRING.
bool isUnset(double value) noexcept;
bool isUnset(int value) noexcept;
bool isUnset(const HxAnsiString& value) noexcept;
bool isUnset(const char* value) noexcept;

}  // namespace Utils
}  // namespace HxDAI
