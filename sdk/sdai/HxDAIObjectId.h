#pragma once
#include <cstdint>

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
// of ids come out the same on every run.
class HxDAIObjectId {
public:
  static const HxDAIObjectId kNull;

  HxDAIObjectId() noexcept = default;
  HxDAIObjectId(HxDbStub* stub) noexcept;  // NOLINT: built from an instance's id()
  HxDAIObjectId(const HxDAIObjectId& other) noexcept;
  HxDAIObjectId(HxDAIObjectId&& other) noexcept;
  ~HxDAIObjectId();

  HxDAIObjectId& operator=(const HxDAIObjectId& other) noexcept;
  HxDAIObjectId& operator=(HxDAIObjectId&& other) noexcept;

  bool isNull() const noexcept { return m_stub == nullptr; }
  // True when the instance it names has been erased from its model.
  bool isErased() const noexcept;
  // Not null, not erased and the instance still alive.
  bool isValid() const noexcept;

  // The instance as a kit object, or null when none opens.
  HxSmartPtr<HxRxObject> openObject(HxDAI::OpenMode mode = HxDAI::kForRead,
                                    bool openErased = false) const;
  // The instance itself, or null; holds no reference.
  HxDAI::ApplicationInstance* instance() const noexcept;

  HxDbStub* stub() const noexcept { return m_stub; }
  // The instance's number (0 for the null id).
  std::uint64_t handle() const noexcept;

  bool operator==(const HxDAIObjectId& other) const noexcept { return m_stub == other.m_stub; }
  bool operator!=(const HxDAIObjectId& other) const noexcept { return m_stub != other.m_stub; }
  bool operator<(const HxDAIObjectId& other) const noexcept;

private:
  HxDbStub* m_stub = nullptr;
};

// Value types, so that an HxRxValue can hold ids and arrays of them.
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxDAIObjectId);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxArray<HxDAIObjectId>);
HX_DECLARE_VALUE_TYPE(HX_SDAI_EXPORT, HxArray<HxArray<HxDAIObjectId> >);
