#pragma once

#include "io/IfcValue.h"

#include <memory>
#include <string_view>
#include <vector>

namespace ifcimport {

// Bump storage for the values and texts of records read on one thread: half a million
// records cost a few hundred blocks instead of millions of small allocations, and are given
// back at once with the arena.
class ValueArena
{
public:
  // Room for `count` default values.
  IfcValue* values(std::size_t count);
  // A lasting copy of the text.
  std::string_view text(std::string_view text);

private:
  void* take(std::size_t bytes, std::size_t alignment);

  static constexpr std::size_t kBlockBytes = 1 << 20;
  std::vector<std::unique_ptr<unsigned char[]>> m_blocks;
  unsigned char* m_next = nullptr;
  std::size_t m_left = 0;
};

} // namespace ifcimport
