#pragma once

#include <stdexcept>
#include <string>

namespace dxfimport {

// A file that cannot be read on: what is wrong and where ("line 120", "byte 4096").
class DxfReadError : public std::runtime_error
{
public:
  DxfReadError(const std::string& place, const std::string& what)
      : std::runtime_error(place + ": " + what), m_place(place)
  {}
  const std::string& place() const { return m_place; }

private:
  std::string m_place;
};

} // namespace dxfimport
