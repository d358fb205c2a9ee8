#pragma once

#include "lumiste/HxSkResult.h"

#include <stdexcept>
#include <string>

namespace lumiste {

// Failure inside the scene core: a result code plus a detail for the message. The public
// layer turns it into HxSkError or a result code; nothing below that layer knows the kit.
class Failure : public std::runtime_error
{
public:
  Failure(HxSkResult code, const std::string& detail)
    : std::runtime_error(detail), m_code(code) {}

  HxSkResult code() const { return m_code; }

private:
  HxSkResult m_code;
};

} // namespace lumiste
