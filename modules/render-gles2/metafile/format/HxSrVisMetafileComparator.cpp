/*
 * Compares two containers in two passes and stops at the first difference: arrays first, position
 * by position, then the two record streams in lockstep. The array pass picks its function from
 * s_pCompArrayFunc by array type; the record pass runs one parser per container and compares items
 * with the basis function of their kind. A malformed stream or an unsupported element size throws
 * instead of returning false.
 */
#include "format/HxSrVisMetafileComparator.h"

#include <cstring>

#include "format/HxSrVisFlatMetafileContainer.h"
#include "format/SrVisError.h"

namespace {

using Parser = HxSrVisMetafileParser;

// dataSize is a code, not a byte count: 0 and 1 select 8- and 16-bit integers, 2 float and 3
// double. Six elements with code 2 are compared as 24 bytes of floats.
bool defAttribsArrayComparator(const void* a, const void* b, uint32_t count, uint32_t dataSize)
{
  // An empty array matches before its size code is looked at, so an unsupported code throws only
  // when there are elements.
  if (count == 0)
    return true;
  switch (dataSize) {
  case 0: return Parser::s_basisFunc[0].compare(a, b, count);
  case 1: return Parser::s_basisFunc[1].compare(a, b, count);
  case 2: return Parser::s_basisFunc[4].compare(a, b, count);
  case 3: return Parser::s_basisFunc[5].compare(a, b, count);
  default: hxSrVisFail(kSrVisBadElementSize);
  }
}

// Each attribute kind compares its elements by their size.
bool compFuncArrayVertex(const void* a, const void* b, uint32_t count, uint32_t dataSize)
{
  return defAttribsArrayComparator(a, b, count, dataSize);
}
bool compFuncArrayNormal(const void* a, const void* b, uint32_t count, uint32_t dataSize)
{
  return defAttribsArrayComparator(a, b, count, dataSize);
}
bool compFuncArrayColor(const void* a, const void* b, uint32_t count, uint32_t dataSize)
{
  return defAttribsArrayComparator(a, b, count, dataSize);
}
bool compFuncArrayTexCoord(const void* a, const void* b, uint32_t count, uint32_t dataSize)
{
  return defAttribsArrayComparator(a, b, count, dataSize);
}
bool compFuncArrayDepth(const void* a, const void* b, uint32_t count, uint32_t dataSize)
{
  return defAttribsArrayComparator(a, b, count, dataSize);
}

// The code is used directly as the basis index, so 2 and 3 mean 32- and 64-bit integers compared
// exactly, where attribute arrays read the same codes as float and double.
bool compFuncArrayIndex(const void* a, const void* b, uint32_t count, uint32_t dataSize)
{
  if (count == 0)
    return true;
  if (dataSize > 3)
    hxSrVisFail(kSrVisBadElementSize);
  return Parser::s_basisFunc[dataSize].compare(a, b, count);
}

// Entries are 16 bytes apart: entry 1 compares bytes 16 to 27 and skips 28 to 31. The size code is
// checked even when the array is empty.
bool compFuncArrayMarker(const void* a, const void* b, uint32_t count, uint32_t dataSize)
{
  if (dataSize != 4)
    hxSrVisFail(kSrVisBadElementSize);
  const auto* pa = static_cast<const uint8_t*>(a);
  const auto* pb = static_cast<const uint8_t*>(b);
  // Marker and position must match; the trailing word of an entry is not compared.
  for (uint32_t i = 0; i < count; ++i)
    if (std::memcmp(pa + 16 * i, pb + 16 * i, 12) != 0)
      return false;
  return true;
}

} // namespace

// Indexed by the array's type() value, so the order must follow that enum up to kMarkers.
const HxSrVisMetafileComparator::CompArrayFunc HxSrVisMetafileComparator::s_pCompArrayFunc[7] = {
    compFuncArrayVertex, compFuncArrayNormal, compFuncArrayColor, compFuncArrayTexCoord,
    compFuncArrayDepth,  compFuncArrayIndex,  compFuncArrayMarker};

// The parsers are members and keep pointing into a and b afterwards, so one comparator can run
// only one comparison at a time.
bool HxSrVisMetafileComparator::compare(const HxSrVisFlatMetafileContainer& a, const HxSrVisFlatMetafileContainer& b,
                                        HxSrVisMetafileParser::Scheme scheme)
{
  m_parserA.initialize(&a, scheme);
  m_parserB.initialize(&b, scheme);
  // Equal array counts are what let compareArrays use a's positions on b.
  if (a.numArrays() != b.numArrays() || a.size() != b.size())
    return false;
  if (!compareArrays(a, b))
    return false;
  m_parserA.rewind();
  m_parserB.rewind();
  return compareRecords();
}

bool HxSrVisMetafileComparator::compareArrays(const HxSrVisFlatMetafileContainer& a,
                                              const HxSrVisFlatMetafileContainer& b) const
{
  for (uint32_t i = 0; i < a.numArrays(); ++i) {
    const HxSrVisArrayWrapper& x = a.array(i);
    const HxSrVisArrayWrapper& y = b.array(i);
    if (x.type() != y.type() || x.count() != y.count() || x.dataSize() != y.dataSize())
      return false;
    // Arrays whose kind is not set have no comparator of their own: compare their bytes.
    if (x.type() > HxSrVisArrayWrapper::kMarkers) {
      // memcmp needs valid pointers even for zero bytes, so empty arrays skip it.
      if (x.count() && std::memcmp(x.data(), y.data(), x.byteSize()) != 0)
        return false;
      continue;
    }
    if (!s_pCompArrayFunc[x.type()](x.data(), y.data(), x.count(), x.dataSize()))
      return false;
  }
  return true;
}

bool HxSrVisMetafileComparator::compareRecords()
{
  for (;;) {
    const Parser::VarState sa = m_parserA.nextStep(Parser::kNextItem);
    const Parser::VarState& sb = m_parserB.nextStep(Parser::kNextItem);
    if (sa.recType != sb.recType || sa.ordinal != sb.ordinal || sa.kind != sb.kind)
      return false;
    // Both streams ended together. This test must precede the comparison below, because the end
    // state carries a null data pointer.
    if (sa.recType == kMrNumTypes)
      return true;
    const Parser::TypeSpec& spec = Parser::s_typeSpec[sa.kind];
    if (!Parser::s_basisFunc[spec.basis].compare(sa.data, sb.data, spec.elementCount))
      return false;
  }
}
