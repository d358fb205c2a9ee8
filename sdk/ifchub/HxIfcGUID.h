#pragma once
#include <cstddef>

#include "ifchub/HxIfcHubExport.h"
#include "kit/HxAnsiString.h"
#include "kit/HxRxValue.h"

// The GlobalId of an IFC root entity: 22 characters of the IFC base-64
// alphabet and a terminating NUL, held in place so that the object's address
// serves as a C text. Its unset value is the one-byte text 0xFF.
class HxIfcGUID
{
public:
  static constexpr std::size_t kLength = 22;

  HxIfcGUID() noexcept;
  explicit HxIfcGUID(const char* text) noexcept;
  explicit HxIfcGUID(const HxAnsiString& text) noexcept;

  // Keeps at most kLength characters of the text; null gives the unset value.
  HxIfcGUID& operator=(const char* text) noexcept;
  HxIfcGUID& operator=(const HxAnsiString& text) noexcept;

  operator const char*() const noexcept { return m_text; }
  const char* c_str() const noexcept { return m_text; }

  bool isUnset() const noexcept;
  void setUnset() noexcept;

  bool operator==(const HxIfcGUID& other) const noexcept;
  bool operator!=(const HxIfcGUID& other) const noexcept { return !(*this == other); }
  bool operator<(const HxIfcGUID& other) const noexcept;

private:
  char m_text[kLength + 1];
};

// A variant value can hold a GUID (the GlobalId of late-bound access).
HX_DECLARE_VALUE_TYPE(HXIFCHUB_EXPORT, HxIfcGUID);
