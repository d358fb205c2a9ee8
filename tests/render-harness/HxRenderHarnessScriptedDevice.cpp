/*
 * Turns a text script into notifications on a rendition. run() splits each line into words, and
 * command() picks the rendition calls by the first word and reads the rest as operands. The
 * containers made by metafile+ and the last list sent for each viewport and overlay pair outlive a
 * run, because later commands look them up. An unknown command or a missing operand ends the run
 * with an exception, and the commands already carried out stay in effect.
 */
#include "HxRenderHarnessScriptedDevice.h"

#include "format/HxSrVisFlatMetafileContainer.h"
#include "persistence/HxSrVisRenditionDefs.h"
#include "srvis/HxSrVisDeviceDefs.h"
#include "streams/HxSrRndSgStream.h"

#include <sstream>
#include <stdexcept>

namespace {
// Operands begin at 1, since words[0] is the command; a word that does not start with a number
// makes stoull throw.
std::uint64_t number(const std::vector<std::string>& words, size_t at)
{
  if (at >= words.size())
    throw std::invalid_argument("missing operand in: " + words[0]);
  return std::stoull(words[at]);
}

HxSrVisLightDef whiteLight()
{
  HxSrVisLightDef def;
  def.type = 1;  // point
  def.flags = 1; // on
  def.values[0] = def.values[1] = def.values[2] = 1.0f;
  def.values[4] = 1.0f;  // constant attenuation
  return def;
}
} // namespace

HxRenderHarnessScriptedDevice::HxRenderHarnessScriptedDevice(HxSrVisRendition& rendition,
                                                             HxRenderHarnessClient& client, bool directIds)
  : m_rendition(rendition), m_client(client), m_directIds(directIds)
{
}

HxRenderHarnessScriptedDevice::~HxRenderHarnessScriptedDevice()
{
  // Gives back the reference metafile+ took on each container, including those metafile- has
  // reported as deleted.
  for (auto& [id, container] : m_metafiles)
    container->release();
}

void HxRenderHarnessScriptedDevice::run(const std::string& script)
{
  std::istringstream lines(script);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
      words.push_back(word);
    // A blank line yields no words; skipping it lets command() read its first word unchecked.
    if (!words.empty())
      command(words);
  }
}

std::int64_t HxRenderHarnessScriptedDevice::metafileIdOf(const HxSrVisMetafileContainer* container) const
{
  // The pointer is only compared, never followed.
  for (auto& [id, each] : m_metafiles)
    if (each == container)
      return std::int64_t(id);
  return -1;
}

HxSrVisMetafileContainer* HxRenderHarnessScriptedDevice::container(std::uint64_t id) const
{
  auto it = m_metafiles.find(id);
  return it == m_metafiles.end() ? nullptr : it->second;
}

// Replaces the list of one viewport and overlay pair and reports it. Direct-id mode sends just the
// new list; otherwise the old length goes along, so going from 5 6 to 7 passes 0, 2 and a list of
// one.
void HxRenderHarnessScriptedDevice::setList(std::uint64_t viewport, std::uint64_t overlay,
                                            const std::vector<std::uint64_t>& ids)
{
  std::vector<std::uint64_t>& list = m_lists[{viewport, overlay}];
  std::vector<std::uint64_t> old = list;
  list.clear();
  for (std::uint64_t id : ids) {
    HxSrVisMetafileContainer* metafile = container(id);
    // An id without a container becomes 0 in direct-id mode and goes through unchanged otherwise.
    list.push_back(m_directIds ? std::uint64_t(reinterpret_cast<std::uintptr_t>(metafile)) : id);
  }
  if (m_directIds)
    m_rendition.onMetafileOrderChanged(viewport, overlay, list.data(), std::uint32_t(list.size()));
  else
    m_rendition.onMetafileOrderChanged(viewport, overlay, 0, std::uint32_t(old.size()), list.data(),
                                       std::uint32_t(list.size()));
}

void HxRenderHarnessScriptedDevice::command(const std::vector<std::string>& w)
{
  const std::string& c = w[0];
  if (c == "overlay+") {
    HxSrVisOverlayDef def;
    def.flags = HxSrVisOverlayDef::kVisible;
    // Orders may be negative, which number() does not cater for.
    def.renderOrder = std::int16_t(std::stoll(w.at(2)));
    // The word replaces the default flags, so it must carry the visible bit itself. Base 0 reads
    // the prefix: 0x10 is 16, 010 is 8.
    if (w.size() > 3)
      def.flags = std::uint16_t(std::stoul(w[3], nullptr, 0));
    m_rendition.onOverlayAdded(number(w, 1), def);
  } else if (c == "overlay-") {
    m_rendition.onOverlayDeleted(number(w, 1));
  } else if (c == "overlay-order") {
    m_rendition.onOverlayRenderOrderChanged(number(w, 1), std::int16_t(std::stoll(w.at(2))));
  } else if (c == "overlay-show" || c == "overlay-hide") {
    m_rendition.onOverlayVisibilityChanged(number(w, 1), c == "overlay-show");
  } else if (c == "viewport+" || c == "viewport-at") {
    HxSrVisViewportDef def;
    def.flags = 0x8; // visible
    if (c == "viewport+")
      m_rendition.onViewportAdded(number(w, 1), def);
    else
      m_rendition.onViewportInserted(number(w, 1), std::uint32_t(number(w, 2)), def);
  } else if (c == "viewport-") {
    m_rendition.onViewportDeleted(number(w, 1));
  } else if (c == "viewport-show" || c == "viewport-hide") {
    m_rendition.onViewportVisibilityChanged(number(w, 1), c == "viewport-show");
  } else if (c == "metafile+") {
    std::uint64_t id = number(w, 1);
    auto* metafile = new HxSrRndSgStream();  // as the module's scene graphs can hold it
    // This reference belongs to m_metafiles; it is released when the id is reused or the device is
    // destroyed.
    metafile->addRef();
    metafile->setDisplayFlags(0x1);
    if (HxSrVisMetafileContainer* old = container(id))
      old->release();
    m_metafiles[id] = metafile;
    HxSrVisMetafileDef def;
    def.metafile = metafile;
    def.extents = HxGeExtents3d(HxGePoint3d(0, 0, 0), HxGePoint3d(1, 1, 1));
    // Later lists, deletions and visibility changes name the metafile by this same key, address or
    // id.
    m_rendition.onMetafileAdded(m_directIds ? std::uint64_t(reinterpret_cast<std::uintptr_t>(metafile)) : id, def);
  } else if (c == "metafile-") {
    std::uint64_t id = number(w, 1);
    HxSrVisMetafileContainer* metafile = container(id);
    // The entry stays in m_metafiles, so the id and its address still resolve afterwards.
    m_rendition.onMetafileDeleted(m_directIds ? std::uint64_t(reinterpret_cast<std::uintptr_t>(metafile)) : id);
  } else if (c == "metafile-show" || c == "metafile-hide") {
    std::uint64_t id = number(w, 1);
    std::uint64_t key = m_directIds ? std::uint64_t(reinterpret_cast<std::uintptr_t>(container(id))) : id;
    m_rendition.onMetafileVisibilityChanged(key, c == "metafile-show");
  } else if (c == "list") {
    std::vector<std::uint64_t> ids;
    // With no ids after the overlay, an empty list is sent.
    for (size_t i = 3; i < w.size(); ++i)
      ids.push_back(number(w, i));
    setList(number(w, 1), number(w, 2), ids);
  } else if (c == "light+") {
    m_rendition.onLightAdded(number(w, 1), whiteLight());
  } else if (c == "light-") {
    m_rendition.onLightDeleted(number(w, 1));
  } else if (c == "attach") {
    m_rendition.onViewportLightAttached(number(w, 1), number(w, 2), 0, whiteLight());
  } else if (c == "detach") {
    m_rendition.onViewportLightDetached(number(w, 1), number(w, 2));
  } else if (c == "update") {
    m_rendition.onDeviceUpdateBegin(&m_client);
    m_rendition.onDeviceUpdateEnd(&m_client, true);
  } else {
    throw std::invalid_argument("unknown device command: " + c);
  }
}
