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
  // gave it. Ids are ordered by it.
  std::uint64_t number() const noexcept { return m_number; }
  bool isErased() const noexcept { return m_erased; }

  void setNumber(std::uint64_t number) noexcept { m_number = number; }
  void setModel(HxDAI::Model* model) noexcept { m_model = model; }
  void markErased() noexcept { m_erased = true; }
  // Called by the instance when it dies.
  void detach() noexcept
  {
    m_object = nullptr;
    m_model = nullptr;
  }

private:
  explicit HxDbStub(HxDAI::ApplicationInstance* object);

  // The flag sits in the room the count leaves before the pointers, which
  // keeps the stub at 32 bytes rather than 40.
  std::atomic<int> m_refs{1};
  bool m_erased = false;
  HxDAI::ApplicationInstance* m_object;
  HxDAI::Model* m_model = nullptr;
  std::uint64_t m_number;
};
