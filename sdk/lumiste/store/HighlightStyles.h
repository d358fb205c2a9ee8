#pragma once

#include "lumiste/store/SceneRecords.h"

#include <string>

// The highlight styles every database starts with: "Default" paints highlighted objects in
// a half-transparent green, "Stipple" screens them with a stipple pattern.
namespace lumiste {

constexpr const wchar_t* kDefaultHighlightStyle = L"Default";
constexpr const wchar_t* kStippleHighlightStyle = L"Stipple";

// The built-in settings for a style of that name; a style of any other name starts from
// those of "Default". Only the two built-in names come back marked as default styles.
HighlightStyleRecord builtInHighlightStyle(const std::wstring& name);

// Whether a style's values are in range and it bears a name.
bool isHighlightStyleValid(const HighlightStyleRecord& style);

} // namespace lumiste
