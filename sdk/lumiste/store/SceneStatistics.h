/*
 * Carries the totals that SceneStore::statistics() computes; every counter starts at zero, so a
 * fresh object reads the same as an empty scene store.
 */
#pragma once

#include <cstddef>
#include <cstdint>

namespace lumiste {

// Counts over a whole scene store.
struct SceneStatistics
{
  std::size_t models = 0, blocks = 0, entities = 0, geometries = 0;
  std::size_t layers = 0, materials = 0, linetypes = 0, textStyles = 0;
  std::size_t devices = 0, views = 0;
  std::size_t rasterImages = 0, visualStyles = 0, backgrounds = 0;
  std::size_t shells = 0, meshes = 0, polylines = 0, pointClouds = 0;
  std::uint64_t points = 0, faces = 0;
  std::uint64_t userDataBytes = 0;
};

} // namespace lumiste
