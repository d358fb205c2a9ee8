#include "sdai/HxDbStub.h"

namespace {

// Instances outside any model still need distinct numbers for a strict
// order; they count from far above any label a file uses.
std::atomic<std::uint64_t> g_nextFreeNumber{std::uint64_t(1) << 62};

} // namespace

// A model holds one stub per instance, and the arena cuts blocks in steps of 16 bytes.
static_assert(sizeof(void*) != 8 || sizeof(HxDbStub) == 32, "the stub's flag fills the room beside its count");

std::uint64_t HxDbStub::takeFreeNumber() const noexcept
{
  // Two threads may ask at once: the first number stored stands.
  std::uint64_t number = 0;
  const std::uint64_t fresh = g_nextFreeNumber.fetch_add(1, std::memory_order_relaxed);
  return m_number.compare_exchange_strong(number, fresh, std::memory_order_relaxed) ? fresh : number;
}

HxDbStub* HxDbStub::create(HxDAI::ApplicationInstance* object)
{
  return new HxDbStub(object);
}

void HxDbStub::release() noexcept
{
  if (m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
    delete this;
}
