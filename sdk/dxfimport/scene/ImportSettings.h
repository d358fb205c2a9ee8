#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace dxfimport {

// The drawing import settings that act on a DXF file.
struct ImportSettings
{
  double facetResolution = 1.0;  // how finely arcs and curves are cut (0.01 to 10)
  bool objectNaming = true;      // entities named after the native objects ("AcDbCircle")
  bool clearEmptyObjects = true; // entities that draw nothing are left out
  bool importFrozenLayers = false;
  bool indexedToRgb = false; // colour indexes become the RGB colours they show
  std::uint32_t background = 0x00FFFFFF;
  std::uint32_t defaultColor = 0x00B4B4B4;
  std::vector<std::uint32_t> palette; // the colours of the colour indexes; empty for the default
};

// What an import did: what it drew and left out, by entity type, and what went wrong.
struct ImportReport
{
  std::map<std::string, std::size_t> drawn;   // entities drawn, by DXF type
  std::map<std::string, std::size_t> skipped; // entities left out, by DXF type
  std::vector<std::string> problems;          // the first few reasons, with their places
  std::string cutAt;                          // where a cut file stops; empty for a whole one
  std::vector<std::string> layouts;           // the layouts imported, as their devices are named

  void skip(const std::string& type, const std::string& reason);
  // Left out for what its kind is: the reason is told once for the kind, however many there are.
  void skipKind(const std::string& type, const std::string& reason);
  // A reason worth telling about something drawn otherwise than the file asks.
  void note(const std::string& reason);
  std::size_t drawnCount() const;
  std::size_t skippedCount() const;
};

} // namespace dxfimport
