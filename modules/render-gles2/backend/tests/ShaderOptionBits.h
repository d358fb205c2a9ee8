#pragma once

#include "shaders/HxSrGL2ScGeneratedShaders.h"

#include <cstdint>
#include <initializer_list>

// The option word of a shader program with the given options set.
inline std::uint64_t bits(std::initializer_list<HxSrGL2ScGeneratedShaders::Option> options)
{
  std::uint64_t set = 0;
  for (HxSrGL2ScGeneratedShaders::Option option : options)
    set |= std::uint64_t(1) << option;
  return set;
}
