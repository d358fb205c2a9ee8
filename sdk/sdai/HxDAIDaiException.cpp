#include "sdai/HxDAIDaiException.h"

namespace HxDAI {

DaiException::DaiException(unsigned int code, const char* text, const char* function)
    : m_code(code), m_text(text ? text : ""), m_function(function ? function : "") {
  m_what = "SDAI error " + std::to_string(code) + " in " + m_function + ": " + m_text;
}

}  // namespace HxDAI
