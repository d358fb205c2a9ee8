#pragma once
#include <atomic>
#include <cstdint>

namespace HxDAI {
class ApplicationInstance;
class Model;
} // namespace HxDAI

// The id record of one entity instance. Ids (HxDAIObjectId) hold a counted
// reference to it, so an id stays safe to ask after its instance is gone:
// the stub then answers a null object.
class HxDbStub
{
public:
  static HxDbStub* create(HxDAI::ApplicationInstance* object);

  void addRef() noexcept { m_refs.fetch_add(1, std::memory_order_relaxed); }
  void release() noexcept;

  HxDAI::ApplicationInstance* object() const noexcept { return m_object; }
  HxDAI::Model* model() const noexcept { return m_model; }
  // The instance's number: its label in a STEP file, or the number the model
  // gave it. Ids are ordered by it. An instance outside any model is given a
  // free number when first asked: nearly every instance is numbered by the
  // model it joins right after it is made, and a counter shared by all
  // threads would be taken once per instance for nothing.
  std::uint64_t number() const noexcept
  {
    const std::uint64_t number = m_number.load(std::memory_order_relaxed);
    return number ? number : takeFreeNumber();
  }
  bool isErased() const noexcept { return m_erased; }

  void setNumber(std::uint64_t number) noexcept { m_number.store(number, std::memory_order_relaxed); }
  void setModel(HxDAI::Model* model) noexcept { m_model = model; }
  void markErased() noexcept { m_erased = true; }
  // Called by the instance when it dies.
  void detach() noexcept
  {
    m_object = nullptr;
    m_model = nullptr;
  }

private:
  explicit HxDbStub(HxDAI::ApplicationInstance* object) noexcept : m_object(object) {}
  std::uint64_t takeFreeNumber() const noexcept;

  // The flag sits in the room the count leaves before the pointers, which
  // keeps the stub at 32 bytes rather than 40.
  std::atomic<int> m_refs{1};
  bool m_erased = false;
  HxDAI::ApplicationInstance* m_object;
  HxDAI::Model* m_model = nullptr;
  // 0 until a number is set or asked for.
  mutable std::atomic<std::uint64_t> m_number{0};
};
