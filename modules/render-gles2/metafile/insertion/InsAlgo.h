#pragma once
// The vertex-data algorithm family: append (doInsAlgo) and overwrite (doResAlgo) of one
// pack-entry array, with their plain-copy fast paths. Strips, loops and fans are turned
// into line or triangle lists on the way; a pattern of one, two or three values can be
// repeated. One template serves every attribute; policies do the per-value work.

#include <cstdint>
#include <cstring>

#include "insertion/InsAlgoProcs.h"

namespace InsAlgoProcs {

enum : uint32_t
{
  kTopologyMask = 0x1F,
  kValuesGiven = 0x20,
  kRepeatPattern = 0x40
};

// Throws HxError with result code 5; never returns.
[[noreturn]] void throw_bad_type();
// Throws HxError for a destination position outside the array; never returns.
[[noreturn]] void throw_bad_position();

inline bool needsConversion(uint32_t dstTopo, uint32_t srcTopo)
{
  return srcTopo != 0 && srcTopo != dstTopo;
}

// Number of list elements that n strip, loop or fan vertices become; error 5 for a pair
// that has no conversion.
inline uint32_t convertedCount(uint32_t dstTopo, uint32_t srcTopo, uint32_t n)
{
  if (dstTopo == 1 && srcTopo == 9)
    return n >= 2 ? 2 * (n - 1) : 0;
  if (dstTopo == 1 && srcTopo == 17)
    return 2 * n;
  if (dstTopo == 2 && (srcTopo == 10 || srcTopo == 18))
    return n >= 3 ? 3 * (n - 2) : 0;
  throw_bad_type();
}

// Calls put(k, j) for every output element k with the source position j it takes, for
// a source topology that convertedCount accepted.
template <class Put>
void forEachConverted(uint32_t srcTopo, uint32_t n, Put put)
{
  switch (srcTopo) {
  case 9:
  case 17:
    for (uint32_t i = 0; i + 1 < n; ++i) {
      put(2 * i, i);
      put(2 * i + 1, i + 1);
    }
    if (srcTopo == 17 && n) {
      put(2 * n - 2, n - 1);
      put(2 * n - 1, 0);
    }
    break;
  case 10:
    for (uint32_t t = 0; t + 2 < n; ++t) {
      const bool odd = (t & 1) != 0;
      put(3 * t, odd ? t + 1 : t);
      put(3 * t + 1, odd ? t : t + 1);
      put(3 * t + 2, t + 2);
    }
    break;
  case 18:
    for (uint32_t t = 0; t + 2 < n; ++t) {
      put(3 * t, 0);
      put(3 * t + 1, t + 1);
      put(3 * t + 2, t + 2);
    }
    break;
  default: throw_bad_type();
  }
}

// Period of a repeated pattern by source topology: 1, 2 or 3; error 5 otherwise.
inline uint32_t patternPeriod(uint32_t srcTopo)
{
  if (srcTopo > 2)
    throw_bad_type();
  return srcTopo + 1;
}

template <class Vec, class Src, class Getter, class Setter>
void doInsAlgo(Vec* vec, uint32_t n, const Src* values, uint32_t dstFlags, uint32_t srcFlags, const Getter& getter,
               const Setter& setter)
{
  const uint32_t s = srcFlags & kTopologyMask;
  const uint32_t t = dstFlags & kTopologyMask;
  const uint32_t at = vec->size();
  if (needsConversion(t, s)) {
    if (srcFlags & kRepeatPattern)
      throw_bad_type();
    const uint32_t m = convertedCount(t, s, n);
    vec->resize(at + m);
    if (srcFlags & kValuesGiven) {
      auto* out = vec->asArrayPtr() + at;
      forEachConverted(s, n, [&](uint32_t k, uint32_t j) { setter.set(out[k], getter.get(values, j)); });
    }
    return;
  }
  // A pattern the topology cannot repeat is refused before the array grows, so the
  // entry's arrays stay in step.
  const bool repeat = !(srcFlags & kValuesGiven) && (srcFlags & kRepeatPattern);
  const uint32_t period = repeat ? patternPeriod(s) : 1;
  vec->resize(at + n);
  auto* out = vec->asArrayPtr() + at;
  if (srcFlags & kValuesGiven) {
    for (uint32_t k = 0; k < n; ++k)
      setter.set(out[k], getter.get(values, k));
  } else if (repeat) {
    for (uint32_t k = 0; k < n; ++k)
      setter.set(out[k], getter.get(values, k % period));
  }
}

template <class Vec, class T>
bool doInsAlgoDef(Vec* vec, uint32_t n, const T* values, uint32_t dstFlags, uint32_t srcFlags)
{
  const uint32_t s = srcFlags & kTopologyMask;
  if (needsConversion(dstFlags & kTopologyMask, s))
    return false;
  if (srcFlags & kValuesGiven) {
    vec->insert(vec->end(), values, values + n);
    return true;
  }
  const uint32_t at = vec->size();
  if (srcFlags & kRepeatPattern) {
    const uint32_t period = patternPeriod(s);
    vec->resize(at + n);
    for (uint32_t k = 0; k < n; ++k)
      vec->asArrayPtr()[at + k] = values[k % period];
    return true;
  }
  vec->resize(at + n);
  return true;
}

// Checks that every destination element an overwrite addresses exists.
template <class Vec>
void checkDestination(const Vec* vec, uint32_t start, uint32_t outputs, const int32_t* dstIds)
{
  const uint64_t length = vec->size();
  if (!dstIds) {
    if (uint64_t(start) + outputs > length)
      throw_bad_position();
    return;
  }
  for (uint32_t k = 0; k < outputs; ++k) {
    const int64_t at = int64_t(start) + dstIds[k];
    if (at < 0 || uint64_t(at) >= length)
      throw_bad_position();
  }
}

// Number of output elements an overwrite writes; error 5 for requests it cannot serve.
inline uint32_t overwriteCount(uint32_t dstTopo, uint32_t srcTopo, uint32_t n, uint32_t srcFlags)
{
  if (needsConversion(dstTopo, srcTopo)) {
    if (!(srcFlags & kValuesGiven) || (srcFlags & kRepeatPattern))
      throw_bad_type();
    return convertedCount(dstTopo, srcTopo, n);
  }
  if (srcFlags & kValuesGiven)
    return n;
  if (srcFlags & kRepeatPattern) {
    patternPeriod(srcTopo);
    return n;
  }
  return 0;
}

template <class Vec, class Src, class DstGetter, class SrcGetter, class Setter>
void doResAlgo(Vec* vec, uint32_t n, const Src* values, uint32_t start, uint32_t dstFlags, uint32_t srcFlags,
               const DstGetter& dstGetter, const SrcGetter& srcGetter, const Setter& setter)
{
  const uint32_t s = srcFlags & kTopologyMask;
  const uint32_t d = dstFlags & kTopologyMask;
  if (overwriteCount(d, s, n, srcFlags) == 0)
    return;
  auto* base = vec->asArrayPtr() + start;
  auto put = [&](uint32_t k, uint32_t j) { setter.set(dstGetter.get(base, k), srcGetter.get(values, j)); };
  if (needsConversion(d, s)) {
    forEachConverted(s, n, put);
  } else if (srcFlags & kValuesGiven) {
    for (uint32_t k = 0; k < n; ++k)
      put(k, k);
  } else {
    const uint32_t period = patternPeriod(s);
    for (uint32_t k = 0; k < n; ++k)
      put(k, k % period);
  }
}

template <class Vec, class T>
bool doResAlgoDef(Vec* vec, uint32_t n, const T* values, uint32_t start, const int32_t* dstIds, uint32_t dstFlags,
                  uint32_t srcFlags)
{
  const uint32_t s = srcFlags & kTopologyMask;
  if (needsConversion(dstFlags & kTopologyMask, s))
    return false;
  T* base = vec->asArrayPtr() + start;
  if (srcFlags & kValuesGiven) {
    if (!dstIds)
      std::memcpy(static_cast<void*>(base), values, size_t(n) * sizeof(T));
    else
      for (uint32_t k = 0; k < n; ++k)
        base[dstIds[k]] = values[k];
  } else if (srcFlags & kRepeatPattern) {
    const uint32_t period = patternPeriod(s);
    for (uint32_t k = 0; k < n; ++k)
      (dstIds ? base[dstIds[k]] : base[k]) = values[k % period];
  }
  return true;
}

// Overwrite selector: picks the getter pair from the index lists given. Every addressed
// destination element is checked against the array before anything is written.
template <class Setter, class Vec, class Src, class SrcId>
void doResAlgoBranch(Vec* vec, uint32_t n, const Src* values, uint32_t dstFlags, uint32_t srcFlags, uint32_t start,
                     const int32_t* dstIds, const SrcId* srcIds, const Setter& setter = Setter())
{
  const uint32_t outputs = overwriteCount(dstFlags & kTopologyMask, srcFlags & kTopologyMask, n, srcFlags);
  if (outputs == 0)
    return;
  checkDestination(vec, start, outputs, dstIds);
  const DoAlgoGetAt_Def direct;
  if (srcIds) {
    const DoAlgoGetId_Def<SrcId> src{srcIds};
    if (dstIds)
      doResAlgo(vec, n, values, start, dstFlags, srcFlags, DoAlgoGetId_Def<int32_t>{dstIds}, src, setter);
    else
      doResAlgo(vec, n, values, start, dstFlags, srcFlags, direct, src, setter);
  } else if (dstIds) {
    doResAlgo(vec, n, values, start, dstFlags, srcFlags, DoAlgoGetId_Def<int32_t>{dstIds}, direct, setter);
  } else {
    doResAlgo(vec, n, values, start, dstFlags, srcFlags, direct, direct, setter);
  }
}

template <class Vec, class T, class SrcId>
void doResAlgoDefBranch(Vec* vec, uint32_t n, const T* values, uint32_t dstFlags, uint32_t srcFlags, uint32_t start,
                        const int32_t* dstIds, const SrcId* srcIds)
{
  const uint32_t outputs = overwriteCount(dstFlags & kTopologyMask, srcFlags & kTopologyMask, n, srcFlags);
  if (outputs == 0)
    return;
  checkDestination(vec, start, outputs, dstIds);
  if (!srcIds && doResAlgoDef(vec, n, values, start, dstIds, dstFlags, srcFlags))
    return;
  doResAlgoBranch<DoAlgoSet_Def>(vec, n, values, dstFlags, srcFlags, start, dstIds, srcIds);
}

// Append selector: the fast path first where the setter is a plain copy.
template <class Setter, class Vec, class Src, class SrcId>
void doInsAlgoBranch(Vec* vec, uint32_t n, const Src* values, uint32_t dstFlags, uint32_t srcFlags, const SrcId* srcIds,
                     const Setter& setter = Setter())
{
  if (srcIds)
    doInsAlgo(vec, n, values, dstFlags, srcFlags, DoAlgoGetId_Def<SrcId>{srcIds}, setter);
  else
    doInsAlgo(vec, n, values, dstFlags, srcFlags, DoAlgoGetAt_Def(), setter);
}

template <class Vec, class T, class SrcId>
void doInsAlgoDefBranch(Vec* vec, uint32_t n, const T* values, uint32_t dstFlags, uint32_t srcFlags,
                        const SrcId* srcIds)
{
  if (!srcIds && doInsAlgoDef(vec, n, values, dstFlags, srcFlags))
    return;
  doInsAlgoBranch<DoAlgoSet_Def>(vec, n, values, dstFlags, srcFlags, srcIds);
}

} // namespace InsAlgoProcs
