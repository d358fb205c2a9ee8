#pragma once

#include "lumiste/HxSkResult.h"
#include "kit/HxString.h"

#include <exception>
#include <string>

// The Lumiste SDK's exception: a result code and a description. It does not derive from the
// kit's HxError; callers that catch both catch them separately.
class HxSkError : public std::exception
{
public:
  // The description is the SDK's text for the code.
  explicit HxSkError(HxSkResult code);
  HxSkError(HxSkResult code, const HxString& description);

  HxSkResult code() const { return m_code; }
  HxSkResult getCode() const { return m_code; }
  HxString description() const;
  const char* what() const noexcept override { return m_what.c_str(); }

private:
  HxSkResult m_code;
  std::wstring m_description;
  std::string m_what;
};

// Base of the SDK's object pointers; hxSkThrow is how an empty pointer reports its use.
class HxSkBaseIObjectPtr
{
public:
  [[noreturn]] static void hxSkThrow(HxSkResult code);
};
