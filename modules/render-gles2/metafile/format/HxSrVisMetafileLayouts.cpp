// The layout tables shared by every reader and writer of display metafiles.

#include <cstring>

#include "format/HxSrVisMetafileParser.h"
#include "format/SrVisError.h"

namespace {

// Record fields are packed without padding, so a value can start at any address: in "u1i4i4" the
// first i4 follows two single bytes. Copying the bytes avoids an unaligned read.
template <class T>
T loadScalar(const uint8_t* p)
{
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}

// Replaces the register with the field's value, zero-extended for the unsigned types used below: a
// one-byte field holding 0xFF loads 255. T must match the field's width, as nothing here checks
// step.kind.
template <class T>
void lRegFunc(uint32_t& reg, const HxSrVisMetafileParser::VarState& step)
{
  reg = uint32_t(loadScalar<T>(step.data));
}

void lRegFuncUInt8(uint32_t& reg, const HxSrVisMetafileParser::VarState& step)
{
  lRegFunc<uint8_t>(reg, step);
}
void lRegFuncUInt16(uint32_t& reg, const HxSrVisMetafileParser::VarState& step)
{
  lRegFunc<uint16_t>(reg, step);
}
void lRegFuncUInt32(uint32_t& reg, const HxSrVisMetafileParser::VarState& step)
{
  lRegFunc<uint32_t>(reg, step);
}

// Only integers of at most 32 bits count elements.
void lRegFuncStub(uint32_t&, const HxSrVisMetafileParser::VarState&)
{
  hxSrVisFail(kSrVisInvalidInput);
}

// Bitwise equality, which suits integers of either sign. The count is widened to size_t before the
// multiplication so that a large array's byte length does not wrap at 32 bits.
template <class T>
bool compFuncExact(const void* a, const void* b, uint32_t count)
{
  return std::memcmp(a, b, size_t(count) * sizeof(T)) == 0;
}

bool compFuncUInt8(const void* a, const void* b, uint32_t count)
{
  return compFuncExact<uint8_t>(a, b, count);
}
bool compFuncUInt16(const void* a, const void* b, uint32_t count)
{
  return compFuncExact<uint16_t>(a, b, count);
}
bool compFuncUInt32(const void* a, const void* b, uint32_t count)
{
  return compFuncExact<uint32_t>(a, b, count);
}
bool compFuncUInt64(const void* a, const void* b, uint32_t count)
{
  return compFuncExact<uint64_t>(a, b, count);
}

// The tolerance is absolute and its bounds are exclusive. Neighbouring floats from 0.125 upwards
// lie at least 1.49e-8 apart, so at such magnitudes only equal values match; closer to zero, small
// differences pass. 0.0f and -0.0f match although their bytes differ.
bool compFuncFloat(const void* a, const void* b, uint32_t count)
{
  const auto* pa = static_cast<const uint8_t*>(a);
  const auto* pb = static_cast<const uint8_t*>(b);
  for (uint32_t i = 0; i < count; ++i) {
    const float d = loadScalar<float>(pa + 4 * i) - loadScalar<float>(pb + 4 * i);
    // Written as a negated range test so that a NaN difference fails it. This covers a NaN on
    // either side and also two infinities of the same sign, whose difference is NaN.
    if (!(d > -1e-8f && d < 1e-8f))
      return false;
  }
  return true;
}

// Same scheme as compFuncFloat with a tolerance of 1e-10, but here the bounds themselves still
// count as equal.
bool compFuncDouble(const void* a, const void* b, uint32_t count)
{
  const auto* pa = static_cast<const uint8_t*>(a);
  const auto* pb = static_cast<const uint8_t*>(b);
  for (uint32_t i = 0; i < count; ++i) {
    const double d = loadScalar<double>(pa + 8 * i) - loadScalar<double>(pb + 8 * i);
    if (!(d >= -1e-10 && d <= 1e-10))
      return false;
  }
  return true;
}

} // namespace

// Indexed by record type, then by scheme, so the row order must follow the record type enum. A
// layout is a run of two-character codes for what comes after the type byte, which is not listed;
// an empty string means the record is that byte alone. TtfText is the one row whose two schemes
// differ. A new record type needs a row here, since a missing one would leave null pointers that
// fixedRecordSize dereferences.
const char* const HxSrVisMetafileParser::s_schemes[kMrNumTypes][2] = {
    {"", ""},                                   // Empty
    {"u1", "u1"},                               // EnableOpt
    {"u1", "u1"},                               // DisableOpt
    {"u1u1u1u1", "u1u1u1u1"},                   // Color
    {"u1u4", "u1u4"},                           // EnableArray
    {"u1", "u1"},                               // DisableArray
    {"u1i4i4", "u1i4i4"},                       // DrawArrays
    {"u1i4u4", "u1i4u4"},                       // DrawElements
    {"u1", "u1"},                               // CullFace
    {"u1", "u1"},                               // LStipple
    {"u1", "u1"},                               // PStipple
    {"f3", "f3"},                               // VPoint
    {"f3f3", "f3f3"},                           // VLine
    {"i4", "i4"},                               // IPoint
    {"i4i4", "i4i4"},                           // ILine
    {"u1", "u1"},                               // HLRStencil
    {"u1", "u1"},                               // EnableShading
    {"u1", "u1"},                               // DisableShading
    {"u8", "u8"},                               // Material
    {"liu4lmu1ll", "liu4lmu1ll"},               // UserEntry
    {"u8u1", "u8u1"},                           // InitTexture
    {"", ""},                                   // UninitTexture
    {"u8", "u8"},                               // SelectionMarker
    {"u1u4", "u1u4"},                           // EnableMarkerArray
    {"u1", "u1"},                               // DisableMarkerArray
    {"u1", "u1"},                               // VisibilityFlags
    {"liu1lddvlvi2", "liu1lddvlvi2"},           // Lineweight
    {"liu1lfu1u1", "liu1lfu1u1"},               // Linestyle
    {"u8", "u8"},                               // Program
    {"u8u8dmd3liu4lmu4ll", "dmd3liu4lmu8dvll"}, // TtfText
    {"liu1l1dm", "liu1l1dm"},                   // PushMatrix
    {"", ""},                                   // PopMatrix
    {"u8", "u8"},                               // Metafile
    {"u1", "u1"},                               // GeomMarker
    {"u8", "u8"},                               // VisualStyle
    {"u8", "u8"},                               // MetafileMarker
    {"u8", "u8"},                               // ExtensionObject
    {"u4", "u4"},                               // SelectionStyle
    {"d3", "d3"},                               // DPoint
    {"d3d3", "d3d3"},                           // DLine
};

// Indexed by field kind; each entry gives element size in bytes, element count and index into
// s_basisFunc. Kind 0 is the record's type byte. Kind 13, {4, 3, 4}, is three 4-byte elements, so
// it takes 12 bytes and is compared by compFuncFloat with a count of 3.
const HxSrVisMetafileParser::TypeSpec HxSrVisMetafileParser::s_typeSpec[kNumKinds] = {
    {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {2, 1, 1}, {2, 1, 1}, {4, 1, 2},  {4, 1, 2},
    {8, 1, 3}, {8, 1, 3}, {4, 1, 4}, {8, 1, 5}, {4, 2, 4}, {8, 2, 5},  {4, 3, 4},
    {8, 3, 5}, {4, 4, 4}, {8, 4, 5}, {4, 9, 4}, {8, 9, 5}, {4, 16, 4}, {8, 16, 5},
};

// Indexed by TypeSpec::basis: 8-, 16-, 32- and 64-bit integers, then float and double. The array
// comparators also use these positions as literal indexes, so reordering the entries would change
// what they compare. The last three cannot be loaded as a register and throw.
const HxSrVisMetafileParser::BasisFunc HxSrVisMetafileParser::s_basisFunc[6] = {
    {lRegFuncUInt8, compFuncUInt8}, {lRegFuncUInt16, compFuncUInt16}, {lRegFuncUInt32, compFuncUInt32},
    {lRegFuncStub, compFuncUInt64}, {lRegFuncStub, compFuncFloat},    {lRegFuncStub, compFuncDouble},
};

namespace {

const wchar_t* const kRecordNames[38] = {
    L"Empty",
    L"EnableOpt",
    L"DisableOpt",
    L"Color",
    L"EnableArray",
    L"DisableArray",
    L"DrawArrays",
    L"DrawElements",
    L"CullFace",
    L"LStipple",
    L"PStipple",
    L"VPoint",
    L"VLine",
    L"IPoint",
    L"ILine",
    L"HLRStencil",
    L"EnableShading",
    L"DisableShading",
    L"Material",
    L"UserEntry",
    L"InitTexture",
    L"UninitTexture",
    L"SelectionMarker",
    L"EnableMarkerArray",
    L"DisableMarkerArray",
    L"VisibilityFlags",
    L"Lineweight",
    L"Linestyle",
    L"Program",
    L"TtfText",
    L"PushMatrix",
    L"PopMatrix",
    L"Metafile",
    L"GeomMarker",
    L"VisualStyle",
    L"MetafileMarker",
    L"ExtensionObject",
    L"SelectionStyle",
};

// Rows are geometry types, columns render modes, and 1 means drawn. Row 8, for example, is drawn
// in modes 0 and 1 only.
const uint8_t g_gtVisTable[12][7] = {
    {1, 1, 1, 1, 1, 1, 1}, {1, 1, 0, 1, 1, 1, 1}, {0, 1, 0, 1, 1, 1, 1}, {1, 0, 1, 1, 1, 1, 1},
    {0, 0, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 0, 0, 1, 1}, {0, 0, 1, 0, 0, 1, 1},
    {1, 1, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 1, 1}, {1, 1, 0, 1, 1, 1, 1}, {0, 0, 1, 1, 1, 1, 1},
};

// Values per entry for each array type, in enum order. The array is sized by kArrNumTypes, so a
// type added without a value here would read as 0, just like an unknown type.
const uint8_t gGLArrayNVals[kArrNumTypes] = {3, 4, 2, 2, 2, 3, 3, 3, 3, 1, 2, 1, 2, 1};

} // namespace

// Returns a pointer to a string literal, which the caller must not free. The bound equals the
// length of kRecordNames, so values from 38 upwards give "Unknown" instead of reading past it.
const wchar_t* chunkDecode(uint32_t recType)
{
  return recType < 38 ? kRecordNames[recType] : L"Unknown";
}

uint8_t isGeomTypeVisible(HxSrVisGeomType geomType, uint32_t renderMode)
{
  // Types and render modes outside the table are drawn in no mode.
  if (geomType >= 12 || renderMode >= 7)
    return 0;
  return g_gtVisTable[geomType][renderMode];
}

// Returns 0 for an unknown type, so a caller that divides by the result has to test it first.
uint32_t hxSrVisArrayTypeComponents(uint32_t arrayType)
{
  return arrayType < kArrNumTypes ? gGLArrayNVals[arrayType] : 0;
}
