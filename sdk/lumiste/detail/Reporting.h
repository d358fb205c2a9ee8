#pragma once

#include "lumiste/HxSkError.h"
#include "lumiste/store/Failure.h"

namespace lumiste {

// UTF-8 detail text (ASCII apart from file names) as a wide string.
std::wstring widen(const std::string& utf8);

// The SDK's error for a core failure: its result text, then the detail.
HxSkError toHxSkError(const Failure& failure);

// Writes the result where the caller asked for it, or raises HxSkError when it is a failure
// and the caller gave no place for it.
void report(const HxSkError& error, HxSkResult* pResult);
void reportOk(HxSkResult code, HxSkResult* pResult);

// Raises HxSkError(code) with the SDK's text; for checks in object operations.
[[noreturn]] void fail(HxSkResult code);
// The same, the SDK's text followed by what was wrong (ASCII).
[[noreturn]] void fail(HxSkResult code, const char* detail);

} // namespace lumiste
