#pragma once

#include "HxRenderHarnessClient.h"
#include "srvis/HxSrVisRendition.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class HxSrVisMetafileContainer;

// A visualisation device driven by a script: one command per line, ids in decimal.
//   overlay+ ID ORDER [FLAGS] | overlay- ID | overlay-order ID ORDER | overlay-show ID | overlay-hide ID
//   viewport+ ID | viewport-at ID INDEX | viewport- ID | viewport-show ID | viewport-hide ID
//   metafile+ ID | metafile- ID | metafile-show ID | metafile-hide ID | list VIEWPORT OVERLAY [ID ...]
//   light+ ID | light- ID | attach VIEWPORT LIGHT | detach VIEWPORT LIGHT
//   update
// FLAGS is the overlay definition's flags word (visible only by default; 0x prefix for hex).
// Metafiles are empty containers the device creates and names by their id; in direct-id
// mode (`directIds`) the device hands the renderer container addresses instead of ids.
class HxRenderHarnessScriptedDevice
{
public:
  HxRenderHarnessScriptedDevice(HxSrVisRendition& rendition, HxRenderHarnessClient& client, bool directIds = false);
  ~HxRenderHarnessScriptedDevice();

  // Runs the commands; an unknown command throws std::invalid_argument naming the line.
  void run(const std::string& script);
  // The metafile id a container was created for, or -1.
  std::int64_t metafileIdOf(const HxSrVisMetafileContainer* container) const;
  HxSrVisMetafileContainer* container(std::uint64_t id) const;

private:
  void command(const std::vector<std::string>& words);
  void setList(std::uint64_t viewport, std::uint64_t overlay, const std::vector<std::uint64_t>& ids);

  HxSrVisRendition& m_rendition;
  HxRenderHarnessClient& m_client;
  bool m_directIds;
  std::map<std::uint64_t, HxSrVisMetafileContainer*> m_metafiles;
  std::map<std::pair<std::uint64_t, std::uint64_t>, std::vector<std::uint64_t>> m_lists;
};
