#pragma once

#include <cstdint>

// The colour a shell's or mesh's edges are drawn in: their faces' colour, made darker or
// lighter where it would not stand out. Colours are packed with red in the low byte.
namespace lumistedevice {

// The least contrast ratio (as for text, 1 to 21) of edges drawn alone against the
// background, and of edges drawn over their faces against those faces.
constexpr double kEdgeOnBackground = 3.0;
constexpr double kEdgeOnFaces = 2.0;
// The least contrast ratio of lines, points and texts against the background.
constexpr double kLineOnBackground = 3.0;

double relativeLuminance(std::uint32_t color);
double contrastRatio(std::uint32_t a, std::uint32_t b);

// The colour moved towards black over a light ground, or towards white over a dark one, just
// far enough to reach the ratio against the ground (the colour itself where it does).
std::uint32_t standingOut(std::uint32_t color, std::uint32_t ground, double ratio);

// `facesShown`: the edges are drawn over their shaded faces; otherwise over the background
// (wireframe, 2D and hidden-line modes, whose faces take the background's colour).
std::uint32_t edgeColor(std::uint32_t faces, std::uint32_t background, bool facesShown);

} // namespace lumistedevice
