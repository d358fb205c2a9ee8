#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace ifcimport {

// An item the kernels cannot turn into geometry: the instance and why.
class GeometryError : public std::runtime_error
{
public:
  GeometryError(std::uint64_t label, const std::string& reason) : std::runtime_error(reason), m_label(label) {}
  std::uint64_t label() const { return m_label; }

private:
  std::uint64_t m_label;
};

} // namespace ifcimport
