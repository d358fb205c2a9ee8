// Saving the rendition's state through the graphics filer, and loading it in a later run.
// A container is written under a key of the run (16 plus its place in id order) rather than
// its address, so saving a loaded state repeats the bytes and no address reaches the file.
#include "base/HxSrRndBaseLocalRendition.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "format/HxSrVisFlatMetafileContainer.h"
#include "gs/HxGsFiler.h"
#include "kit/HxError.h"
#include "persistence/HxSrVisIdMap.h"
#include "persistence/HxSrVisMetafilePersistence.h"
#include "persistence/HxSrVisRenditionDefPersistence.h"
#include "persistence/HxSrVisViewportDefPersistence.h"
#include "state/HxSrRndRenderSettings.h"
#include "streams/HxSrRndSgStream.h"

namespace {
// Writes the surface, viewports, metafiles, visual styles and layers one after another into a
// filer, and rebuilds them from one. Saving and readState must keep the same field order, because
// the reader takes the fields strictly in sequence. Loading goes through a StagedState: the stream
// is read into it, ids and container keys are checked, keys are turned into addresses, and then
// the live rendition is changed. A refusal at an earlier stage therefore leaves the rendition's
// own members as they were.
constexpr uint8_t kStateTag = 76;
// Bounds on what a stream may announce; anything above is a damaged stream.
constexpr uint32_t kMaxViewports = 1u << 12;
// Counted in 8-byte words, so the largest list that may be announced takes 128 MiB.
constexpr uint32_t kMaxListWords = 1u << 24;
constexpr uint32_t kMaxMetafiles = 1u << 20;
constexpr uint32_t kMaxStyles = 1u << 16;
constexpr uint32_t kMaxLayers = 1u << 20;
constexpr uint32_t kMaxOverrides = 1u << 12;

// Lets a unique_ptr give its reference back through release() instead of deleting the container,
// which others may hold too.
struct ContainerRelease
{
  void operator()(HxSrVisMetafileContainer* c) const { c->release(); }
};
using OwnedContainer = std::unique_ptr<HxSrVisMetafileContainer, ContainerRelease>;

// One viewport as read from the stream, held apart from the live records until the whole state has
// been accepted.
struct StagedViewport
{
  uint64_t id = 0;
  // Holds container keys after reading and container addresses once remapLoadedList has run.
  std::vector<uint64_t> list;
  float ambient[4] = {};
  std::shared_ptr<HxSrVisFlatMetafileContainer> background;
  HxSrRndRenderSettings settings{0, kRSReactorsCall};
  HxSrVisViewportData data;
};
struct StagedMetafile
{
  uint64_t id = 0;
  // The word that stands for this container in the loaded lists; it has to be unique within the
  // stream and at least kFirstMetafileWord.
  uint64_t key = 0;
  OwnedContainer container;
};

// Goes through uintptr_t so that a pointer narrower than 64 bits is widened without sign extension
// and equals the word a display list holds for it.
uint64_t addressOf(const void* p)
{
  return uint64_t(reinterpret_cast<uintptr_t>(p));
}

// The values are given by position, so their order must follow HxSrVisViewportData. The commit in
// loadRenditionState copies the same seven back one by one; a field added here has to be added
// there as well.
HxSrVisViewportData viewportDataOf(const ViewportRec& v)
{
  return {v.def, v.viewParams, v.lineStyle, v.fading, v.lineweights, v.shading, v.clip};
}

// Checks and rewrites a loaded display stream: keys become the loaded containers'
// addresses (0 for a key that names none), highlighting and branch codes are dropped.
bool remapLoadedList(std::vector<uint64_t>& words, const std::unordered_map<uint64_t, uint64_t>& keyToAddress)
{
  for (size_t at = 0; at < words.size();) {
    uint64_t word = words[at];
    // Words from kFirstMetafileWord up name containers; smaller ones are display codes that may
    // have operands behind them.
    if (word >= HxSrRndBaseLocalRendition::kFirstMetafileWord) {
      auto it = keyToAddress.find(word);
      words[at++] = it == keyToAddress.end() ? 0 : it->second;
      continue;
    }
    uint32_t length = HxSrRndBaseLocalRendition::displayCodeLength(word);
    // A code whose operands would run past the end makes the list invalid: with 5 words, a code of
    // length 2 at index 4 needs 6. Words already rewritten do not matter then, since the list is
    // still a staged one.
    if (at + length > words.size())
      return false;
    if (word == HxSrRndBaseLocalRendition::kCodeHighlightOn || word == HxSrRndBaseLocalRendition::kCodeHighlightOff ||
        word == HxSrRndBaseLocalRendition::kCodeHighlightBranch ||
        word == HxSrRndBaseLocalRendition::kCodeVisibilityBranch)
      for (uint32_t i = 0; i < length; ++i)
        words[at + i] = 0;
    // Steps over the operands as well, so an operand that happens to be 16 or more is not mistaken
    // for a container key.
    at += length;
  }
  return true;
}
} // namespace

// Returns false as soon as one of the save helpers fails, which leaves the filer with a partly
// written state. The rendition itself is not changed.
bool HxSrRndBaseLocalRendition::saveRenditionState(HxGsFiler& filer) const
{
  // Filled before anything is written, because the viewport lists come ahead of the metafiles in
  // the stream and already need the keys. Three containers get 16, 17 and 18.
  std::unordered_map<uint64_t, uint64_t> addressToKey;
  uint64_t key = kFirstMetafileWord;
  m_metafiles.forEach([&](const HxSrRndContainerRegistry::Entry& e) { addressToKey[addressOf(e.container)] = key++; });

  filer.wrUInt8(kStateTag);
  if (!hxSrVisSaveSurfaceDef(filer, m_surfaceDef))
    return false;
  filer.wrUInt32(uint32_t(m_viewports.size()));
  for (const TPtr<ViewportRec>& viewport : m_viewports) {
    // The list of overlay 0 is the one that is kept; loading attaches it to overlay 0 again.
    auto main = viewport->overlayRefs.find(0);
    // A copy, so that the live list keeps its addresses while the keys are put in.
    std::vector<uint64_t> words;
    if (main != viewport->overlayRefs.end() && main->second->metafileList)
      words.assign(main->second->metafileList, main->second->metafileList + main->second->metafileCount);
    for (size_t at = 0; at < words.size();) {
      if (words[at] >= kFirstMetafileWord) {
        auto it = addressToKey.find(words[at]);
        // An address that is no longer registered is written as 0, since it would mean nothing in
        // another run.
        words[at++] = it == addressToKey.end() ? 0 : it->second;
      } else {
        at += displayCodeLength(words[at]);
      }
    }
    filer.wrUInt64(viewport->viewportId);
    filer.wrUInt32(uint32_t(words.size()));
    // An empty list writes its count and no array; readState skips the array on a count of 0 to
    // match.
    if (!words.empty())
      filer.wrUInt64Array(uint32_t(words.size()), words.data());
    for (float f : viewport->ambientLight.rgba)
      filer.wrFloat(f);
    filer.wrBool(bool(viewport->background));
    if (viewport->background && !hxSrVisSaveRawMetafileData(filer, *viewport->background))
      return false;
    if (!viewport->renderSettings->save(filer))
      return false;
    if (!hxSrVisSaveViewportData(filer, viewportDataOf(*viewport)))
      return false;
  }

  filer.wrUInt32(uint32_t(m_metafiles.size()));
  bool saved = true;
  m_metafiles.forEach([&](const HxSrRndContainerRegistry::Entry& e) {
    // The lambda returns nothing and so cannot end the walk; after a failure it passes over the
    // remaining entries without writing.
    if (!saved)
      return;
    filer.wrUInt64(e.id);
    filer.wrUInt64(addressToKey[addressOf(e.container)]);
    saved = hxSrVisSaveMetafileData(filer, *e.container);
  });
  if (!saved)
    return false;

  auto styles = m_visualStyles.styles();
  uint32_t numStyles = 0;
  // The count precedes the styles, so it must leave out the same default style that the loop below
  // skips. Five styles with the default among them give 4.
  for (const auto& [id, style] : styles)
    numStyles += id != HxSrRndVisualStyleManager::kDefaultStyle;
  filer.wrUInt32(numStyles);
  for (const auto& [id, style] : styles) {
    if (id == HxSrRndVisualStyleManager::kDefaultStyle)
      continue;
    filer.wrUInt64(id);
    if (!hxSrVisSaveVisualStyle(filer, *style))
      return false;
  }

  filer.wrUInt32(uint32_t(m_layers.size()));
  for (const auto& [id, layer] : m_layers) {
    filer.wrUInt64(id);
    HxSrVisLayerDef def;
    def.flags = layer.flags;
    if (!hxSrVisSaveLayerDef(filer, def))
      return false;
    filer.wrUInt32(uint32_t(layer.vpDepSpecs.size()));
    for (const auto& [viewportId, props] : layer.vpDepSpecs) {
      filer.wrUInt64(viewportId);
      HxSrVisLayerProps layerProps;
      layerProps.flags = props;
      if (!hxSrVisSaveLayerDefProps(filer, layerProps))
        return false;
    }
  }
  return true;
}

namespace {
// Everything a stream holds, read before the rendition is touched.
struct StagedState
{
  HxSrVisSurfaceDef surface;
  std::vector<std::unique_ptr<StagedViewport>> viewports;
  std::vector<StagedMetafile> metafiles;
  std::vector<std::pair<uint64_t, HxSrVisVisualStyle>> styles;
  // Kept in stream order, so that for a repeated id the later layer wins at the commit.
  std::vector<std::pair<uint64_t, HxSrRndBaseLocalRendition::LayerRec>> layers;
};

// A count equal to the limit passes: 4096 viewports are accepted, 4097 throw. The HxError ends up
// in loadRenditionState, which turns it into a plain false.
uint32_t readCount(HxGsFiler& filer, uint32_t limit)
{
  uint32_t count = filer.rdUInt32();
  if (count > limit)
    throw HxError(kInvalidInput);
  return count;
}

// Fills the staged state alone. Data it refuses gives false and an excessive count throws; in both
// cases the state may be half filled and has to be discarded.
bool readState(HxGsFiler& filer, const HxSrVisIdMap& idMap, StagedState& state)
{
  if (filer.rdUInt8() != kStateTag)
    return false;
  if (!hxSrVisLoadSurfaceDef(filer, state.surface, nullptr))
    return false;
  for (uint32_t n = readCount(filer, kMaxViewports); n; --n) {
    auto v = std::make_unique<StagedViewport>();
    v->id = filer.rdUInt64();
    // Translated while reading, so that the later check for repeated viewports compares the ids of
    // this run.
    idMap.translate(kIdViewport, v->id);
    uint32_t words = readCount(filer, kMaxListWords);
    if (words) {
      // The array comes back with a size of its own, which must agree with the count announced
      // before it.
      v->list = filer.rdUInt64Array();
      if (v->list.size() != words)
        return false;
    }
    for (float& f : v->ambient)
      f = filer.rdFloat();
    if (filer.rdBool()) {
      if (!hxSrVisLoadRawMetafileData(filer, v->background, nullptr, false))
        return false;
    }
    if (!v->settings.load(filer) || !hxSrVisLoadViewportData(filer, v->data, nullptr))
      return false;
    // The device sends its shading switches again; until then a loaded viewport has them all on.
    std::fill(std::begin(v->data.shading.flags), std::end(v->data.shading.flags), uint8_t(1));
    state.viewports.push_back(std::move(v));
  }
  for (uint32_t n = readCount(filer, kMaxMetafiles); n; --n) {
    StagedMetafile m;
    m.id = filer.rdUInt64();
    idMap.translate(kIdMetafile, m.id);
    m.key = filer.rdUInt64();
    // A smaller key, such as 5, could not be told from a display code inside a list.
    if (m.key < HxSrRndBaseLocalRendition::kFirstMetafileWord)
      return false;
    auto* container = new HxSrRndSgStream(); // loaded metafiles may enter scene graphs too
    container->addRef();
    m.container.reset(container);
    HxSmartPtr<HxSrVisMetafileContainer> holder(container);
    if (!hxSrVisLoadMetafileData(filer, holder, nullptr))
      return false;
    state.metafiles.push_back(std::move(m));
  }
  for (uint32_t n = readCount(filer, kMaxStyles); n; --n) {
    uint64_t id = filer.rdUInt64();
    idMap.translate(kIdVisualStyle, id);
    HxSrVisVisualStyle style;
    if (!hxSrVisLoadVisualStyle(filer, style, nullptr))
      return false;
    state.styles.emplace_back(id, std::move(style));
  }
  for (uint32_t n = readCount(filer, kMaxLayers); n; --n) {
    uint64_t id = filer.rdUInt64();
    idMap.translate(20, id);
    HxSrVisLayerDef def;
    if (!hxSrVisLoadLayerDef(filer, def, nullptr))
      return false;
    HxSrRndBaseLocalRendition::LayerRec layer;
    layer.flags = def.flags;
    for (uint32_t k = readCount(filer, kMaxOverrides); k; --k) {
      uint64_t viewportId = filer.rdUInt64();
      idMap.translate(kIdViewport, viewportId);
      HxSrVisLayerProps props;
      if (!hxSrVisLoadLayerDefProps(filer, props, nullptr))
        return false;
      layer.vpDepSpecs.push_back({viewportId, props.flags});
    }
    state.layers.emplace_back(id, std::move(layer));
  }
  return true;
}
} // namespace

// On false the filer has moved on, but the rendition is unchanged. On success the entries from
// container key to address stay in idMap.
bool HxSrRndBaseLocalRendition::loadRenditionState(HxGsFiler& filer, HxSrVisIdMap& idMap)
{
  // Owns what has been read: an early return releases the staged containers with it.
  StagedState state;
  try {
    if (!readState(filer, idMap, state))
      return false;
  } catch (const HxError&) {
    return false; // a truncated or retyped stream: nothing was changed
  }

  // Check every reference before anything is committed. A viewport id may appear once.
  std::set<uint64_t> viewportIds;
  for (const TPtr<ViewportRec>& live : m_viewports)
    viewportIds.insert(live->viewportId);
  // The set already holds the live viewports, so a failed insert catches both an id in use and one
  // listed twice in the stream.
  for (auto& v : state.viewports)
    if (!viewportIds.insert(v->id).second)
      return false;
  std::unordered_map<uint64_t, uint64_t> keyToAddress;
  for (const StagedMetafile& m : state.metafiles)
    if (!keyToAddress.emplace(m.key, addressOf(m.container.get())).second)
      return false;
  // Needs the complete key map, because a list may name any container of the stream.
  for (auto& v : state.viewports)
    if (!remapLoadedList(v->list, keyToAddress))
      return false;
  // Added after the last check that returns false directly, so the catch below is the one place
  // that has to take these entries out again.
  for (StagedMetafile& m : state.metafiles)
    idMap.add(kIdMetafileAlt, m.key, addressOf(m.container.get()));
  try {
    // Post-processing resolves references in staged objects; an HxError here can still be answered
    // by dropping them.
    hxSrVisLoadPostprocessSurfaceDef(state.surface, idMap);
    for (StagedMetafile& m : state.metafiles)
      hxSrVisLoadPostprocessRawMetafileData(*m.container, idMap, true); // records name containers
    for (auto& v : state.viewports) {
      if (v->background)
        hxSrVisLoadPostprocessRawMetafileData(*v->background, idMap, true);
      hxSrVisLoadPostprocessViewportData(v->data, idMap);
    }
  } catch (const HxError&) {
    // Without this the map would go on naming containers that are released when the staged state
    // goes.
    for (StagedMetafile& m : state.metafiles)
      idMap.kill(kIdMetafileAlt, m.key);
    return false;
  }

  // Commit: nothing below reads the stream or can fail on its content.
  m_surfaceDef = state.surface;
  // In id order, each append is cheap however the stream listed them; a repeated id keeps
  // its last container, as it did listed.
  std::stable_sort(state.metafiles.begin(), state.metafiles.end(),
                   [](const StagedMetafile& a, const StagedMetafile& b) { return a.id < b.id; });
  for (StagedMetafile& m : state.metafiles)
    m_metafiles.add(m.id, m.container.get(), HxGeExtents3d());
  for (auto& v : state.viewports) {
    TPtr<ViewportRec> record(newViewportRec(v->id, v->data.def));
    record->viewParams = v->data.viewParams;
    record->shading = v->data.shading;
    record->lineStyle = v->data.lineStyle;
    record->setFading(v->data.fading);
    record->lineweights = v->data.lineweights;
    record->clip = v->data.clip;
    *record->renderSettings = v->settings;
    std::copy(std::begin(v->ambient), std::end(v->ambient), record->ambientLight.rgba);
    record->background = v->background;
    m_viewports.push_back(record);
    linkViewportCamera(*record);
    OverlayRef* main = syncOverlayWithViewport(v->id, record.get(), 0, nullptr);
    if (main) {
      // The move comes first, since the raw pointer and count must describe the vector in its
      // final place. Changing ownList later without setting both again would leave metafileList
      // dangling.
      main->ownList = std::move(v->list);
      main->metafileList = main->ownList.data();
      main->metafileCount = uint32_t(main->ownList.size());
    }
  }
  for (auto& [id, style] : state.styles)
    m_visualStyles.replaceVisualStyle(id, style);
  // Replaces a live layer of the same id as a whole; its flags and viewport overrides are not
  // merged with the loaded ones.
  for (auto& [id, layer] : state.layers)
    m_layers[id] = std::move(layer);
  return true;
}
