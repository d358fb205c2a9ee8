#pragma once

#include <cstddef>
#include <utility>

// An option set's switches stored as the bits of one word: a table says which member
// each bit holds, and packing and unpacking both follow it.
template <class Options>
using FlagBit = std::pair<int, bool Options::*>;

template <class Options, std::size_t N>
unsigned packFlagBits(const Options& options, const FlagBit<Options> (&bits)[N])
{
  unsigned word = 0;
  for (const auto& [index, member] : bits)
    word |= (options.*member ? 1u : 0u) << index;
  return word;
}

template <class Options, std::size_t N>
void unpackFlagBits(Options& options, const FlagBit<Options> (&bits)[N], unsigned word)
{
  for (const auto& [index, member] : bits)
    options.*member = (word >> index) & 1u;
}
