#pragma once
#include <exception>
#include <string>

#include "sdai/HxDAIErrors.h"

namespace HxDAI {

// The SDAI error: an ISO 10303-22 code, its text and the operation that
// refused. Thrown by value.
class DaiException : public std::exception {
public:
  DaiException(unsigned int code, const char* text, const char* function);

  unsigned int code() const noexcept { return m_code; }
  const char* description() const noexcept { return m_text.c_str(); }
  const char* function() const noexcept { return m_function.c_str(); }
  const char* what() const noexcept override { return m_what.c_str(); }

private:
  unsigned int m_code;
  std::string m_text;
  std::string m_function;
  std::string m_what;
};

}  // namespace HxDAI
