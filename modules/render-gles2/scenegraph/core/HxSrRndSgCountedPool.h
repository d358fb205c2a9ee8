#pragma once
// The pools of the manager's records: a block pool counted in the allocation counters (by
// records, or by Bytes a record when Bytes is not 0) under its own conditional lock.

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
