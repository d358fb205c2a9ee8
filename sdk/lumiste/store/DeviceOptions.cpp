/*
 * Expands a constant table of codes, types and numbers into a map keyed by code, built afresh for
 * each call so that a caller can change its own.
 */
#include "lumiste/store/DeviceOptions.h"

namespace lumiste {
namespace {

using T = OptionValue::Type;

struct OptionDefault
{
  std::int16_t code;
  T type;
  // One double serves all the types: the flags and integers in the table are small enough for it
  // to hold exactly.
  double value;
};

// Codes 0 to 11 apply to every device kind, 12 to 38 to the OpenGL kinds.
constexpr OptionDefault kDefaults[] = {
  {0, T::Bool, 1},     {1, T::Bool, 1},      {2, T::Bool, 1},      {3, T::Int16, 4},
  {4, T::Bool, 0},     {5, T::Bool, 1},      {6, T::Bool, 1},      {7, T::Bool, 1},
  {8, T::Bool, 0},     {9, T::Bool, 1},      {10, T::Double, 1.0}, {11, T::Int32, 0},
  {12, T::Bool, 1},    {13, T::Bool, 1},     {14, T::UInt32, 0},   {15, T::UInt32, 0x00FF8000},
  {16, T::Bool, 1},    {17, T::Bool, 0},     {18, T::UInt32, 1},   {19, T::Bool, 1},
  {20, T::UInt32, 0},  {21, T::Bool, 0},     {22, T::Double, 0.0}, {23, T::Double, 0.0},
  {24, T::UInt32, 0},  {25, T::Double, 0.5}, {26, T::UInt32, 0},   {27, T::UInt32, 0},
  {28, T::Bool, 0},    {29, T::UInt32, 4},   {30, T::Bool, 0},     {31, T::Bool, 0},
  {32, T::UInt32, 8},  {33, T::Double, 1.0}, {34, T::Double, 1.0}, {35, T::UInt32, 2},
  {36, T::Bool, 0},    {37, T::UInt32, 0},   {38, T::Bool, 1},
};

} // namespace

std::map<std::int16_t, OptionValue> defaultDeviceOptions()
{
  std::map<std::int16_t, OptionValue> options;
  for (const OptionDefault& d : kDefaults)
  {
    OptionValue v;
    v.type = d.type;
    // Only doubles go to `real`; flags and all integer types share `integer`. Code 25 sets real to
    // 0.5, while code 15 sets integer to 0x00FF8000.
    if (d.type == T::Double)
      v.real = d.value;
    else
      v.integer = static_cast<std::int64_t>(d.value);
    // Codes must stay distinct in the table, as a later row would replace an earlier one.
    options[d.code] = v;
  }
  return options;
}

} // namespace lumiste
