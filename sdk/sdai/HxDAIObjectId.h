#pragma once
#include <cstdint>
#include <functional>

#include "kit/HxArray.h"
#include "kit/HxRxValueType.h"
#include "kit/HxSmartPtr.h"
#include "sdai/HxDAIExport.h"
#include "sdai/HxDAIOpenMode.h"
#include "sdai/HxDbStub.h"

namespace HxDAI {
class ApplicationInstance;
}

// Reference to an entity instance. The default id is the null id (kNull).
// Ids compare and order by the instance's number, never by address, so sets
// of ids come out the same on every run. An instance in no model takes its
// number when first asked (HxDbStub), so ids of such instances order by when
// they were first compared, not by when their instances were made.
class HxDAIObjectId
{
public:
  static const HxDAIObjectId kNull;

  // Ids are made, copied and dropped millions of times as a file is read:
  // these stay inline.
  HxDAIObjectId() noexcept = default;
  HxDAIObjectId(HxDbStub* stub) noexcept : m_stub(stub)
  { // NOLINT: built from an instance's id()
    if (m_stub)
      m_stub->addRef();
  }
  HxDAIObjectId(const HxDAIObjectId& other) noexcept : HxDAIObjectId(other.m_stub) {}
  HxDAIObjectId(HxDAIObjectId&& other) noexcept : m_stub(other.m_stub) { other.m_stub = nullptr; }
  ~HxDAIObjectId()
  {
    if (m_stub)
      m_stub->release();
  }

  HxDAIObjectId& operator=(const HxDAIObjectId& other) noexcept
  {
    if (other.m_stub)
      other.m_stub->addRef();
    if (m_stub)
      m_stub->release();
    m_stub = other.m_stub;
    return *this;
  }
  HxDAIObjectId& operator=(HxDAIObjectId&& other) noexcept
  {
    if (this != &other) {
      if (m_stub)
        m_stub->release();
      m_stub = other.m_stub;
      other.m_stub = nullptr;
    }
    return *this;
  }

  bool isNull() const noexcept { return m_stub == nullptr; }
  // True when the instance it names has been erased from its model.
  bool isErased() const noexcept { return m_stub && m_stub->isErased(); }
  // Not null, not erased and the instance still alive.
  bool isValid() const noexcept { return m_stub && !m_stub->isErased() && m_stub->object(); }

  // The instance as a kit object, or null when none opens.
  HxSmartPtr<HxRxObject> openObject(HxDAI::OpenMode mode = HxDAI::kForRead, bool openErased = false) const;
  // The instance itself, or null; holds no reference.
  HxDAI::ApplicationInstance* instance() const noexcept { return m_stub ? m_stub->object() : nullptr; }

  HxDbStub* stub() const noexcept { return m_stub; }
  // The instance's number (0 for the null id).
  std::uint64_t handle() const noexcept { return m_stub ? m_stub->number() : 0; }

  // The id that takes over the stub's count the caller holds, without counting it up.
  static HxDAIObjectId adopt(HxDbStub* stub) noexcept
  {
    HxDAIObjectId id;
    id.m_stub = stub;
    return id;
  }

  bool operator==(const HxDAIObjectId& other) const noexcept { return m_stub == other.m_stub; }
  bool operator!=(const HxDAIObjectId& other) const noexcept { return m_stub != other.m_stub; }
  // Inline, as sets of ids are sorted as they are read: each number is loaded
  // once, since the loads of a number that may be given late are not merged.
  bool operator<(const HxDAIObjectId& other) const noexcept
  {
    if (!m_stub || !other.m_stub)
      return !m_stub && other.m_stub; // the null id comes first
    const std::uint64_t mine = m_stub->number();
    const std::uint64_t theirs = other.m_stub->number();
    if (mine != theirs)
      return mine < theirs;
    // Equal numbers happen only across models: any fixed tie-break keeps the order strict.
    return std::less<const HxDbStub*>()(m_stub, other.m_stub);
  }

private:
  HxDbStub* m_stub = nullptr;
};

// Value types, so that an HxRxValue can hold ids and arrays of them.
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxDAIObjectId);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxArray<HxDAIObjectId>);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxArray<HxArray<HxDAIObjectId>>);
