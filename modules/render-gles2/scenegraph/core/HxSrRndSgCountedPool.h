#pragma once
// The pools of the manager's records: a block pool counted in the allocation counters (by
// records, or by Bytes a record when Bytes is not 0) under its own conditional lock.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/HxSrRndSgCountablePrefetcher.h"
#include "core/HxSrRndSgMutexedPrefetcher.h"
#include "core/HxSrRndSgPrefetcher.h"

template <class T, unsigned N, unsigned Value, uint32_t LockId, unsigned Bytes = 0>
using HxSrRndSgCountedPool = HxSrRndSgMutexedPrefetcher<
    std::conditional_t<Bytes == 0, HxSrRndSgCountablePrefetcher<HxSrRndSgPrefetcher<T, N>, Value>,
                       HxSrRndSgByteCountPrefetcher<HxSrRndSgPrefetcher<T, N>, Value, Bytes>>,
    HxSrVisMutex<LockId>>;

// The records a block of a pool holds when the block, with its links, takes `bytes`: a block
// the heap serves at the size asked. A model keeps a render and an expansion per product, and
// 256 renders with their links took 32 KiB and 24 bytes, which the heap serves from 40 KiB.
template <class T>
constexpr unsigned hxSrRndSgRecordsIn(std::size_t bytes)
{
  using Slot = typename HxSrRndSgPrefetcher<T, 1>::PFElem;
  constexpr std::size_t links = sizeof(typename HxSrRndSgPrefetcher<T, 1>::Entry) - sizeof(Slot);
  return unsigned((bytes - links) / sizeof(Slot));
}
