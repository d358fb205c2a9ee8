// Fuzz entry over the loaders that take outside data: the viewport display-stream
// decoder, the metafile, array, visual-style and rendition-definition loaders of the
// graphics filer, and the record walk with its validation, followed by playback and
// re-encoding. Every input must end in a result or an HxError, never a crash.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "format/HxSrVisFlatMetafileContainer.h"
#include "format/HxSrVisMetafileParser.h"
#include "format/HxSrVisMetafileValidator.h"
#include "gs/HxGsFiler.h"
#include "kit/HxError.h"
#include "persistence/HxSrVisIdMap.h"
#include "persistence/HxSrVisMetafilePersistence.h"
#include "persistence/HxSrVisRenderDataInvoke.h"
#include "persistence/HxSrVisRenditionDefPersistence.h"
#include "persistence/HxSrVisViewportDefPersistence.h"
#include "persistence/HxSrVisVisualStyle.h"
#include "playback/HxSrVisMetafilePlayback.h"
#include "selector/HxSrVisMetafileSelector.h"
#include "writer/HxSrVisMetafileWritersPool.h"

namespace {

class NullPresenter : public HxSrVisRenderDataInvoke
{
public:
  bool incomeMetafile(uint64_t) override { return true; }
  bool incomeHighlight(bool) override { return true; }
  bool incomeMatrix(const double* m) override { return !m || m[0] == m[0] || true; }
  bool incomeFade(int64_t, bool) override { return true; }
  bool incomeMarkers(BranchType, uint64_t) override { return true; }
  bool incomeDrawOrder(const double* o) override { return !o || *o == *o || true; }
  bool incomeExploded(bool) override { return true; }
  bool incomeSelectionStyle(uint32_t) override { return true; }
};

void decodeDisplayStream(const uint8_t* data, size_t size)
{
  std::vector<uint64_t> values(size / 8);
  if (!values.empty())
    std::memcpy(values.data(), data, values.size() * 8);
  NullPresenter presenter;
  presenter.incomeDataStream(values.data(), uint32_t(values.size()));
}

class NullGeometry : public HxSrVisMetafilePlaybackCallback
{
public:
  bool metafilePlayMetafile(uint64_t) override { return true; }
  void metafilePushTransform(const HxGeMatrix3d&) override {}
  void metafilePopTransform() override {}
  bool metafileTriangleProc(const HxGePoint3d*) override { return true; }
};

// A loaded metafile is saved again, walked, played and re-encoded, as the rendition
// and the scene graph would use it.
void useLoaded(HxSrVisFlatMetafileContainer& container)
{
  HxGsFiler again;
  hxSrVisSaveRawMetafileData(again, container);
  HxSrVisMetafileParser parser;
  parser.initialize(&container, HxSrVisMetafileParser::kScheme0);
  while (parser.nextStep(HxSrVisMetafileParser::kNextItem).recType != kMrNumTypes) {}
  NullGeometry geometry;
  HxSrVisMetafilePlayback playback;
  playback.setCallback(&geometry);
  playback.play(&container, true, false);
  static HxSrVisMetafileWritersPool pool(nullptr, 2);
  static HxSrVisWrDataPackSettings settings;
  HxSrVisMetafileSelector selector(pool, settings);
  HxSrVisFlatMetafileContainer copy;
  const uint64_t markers[] = {41};
  selector.remove(&container, markers, 1, &copy);
}

// Puts the input into the filer and attaches an id map that translates metafile 40.
HxSmartPtr<HxSrVisIdMap> openFiler(HxGsFiler& filer, const uint8_t* data, size_t size)
{
  filer.setBuffer(std::vector<uint8_t>(data, data + size));
  HxSmartPtr<HxSrVisIdMap> map = HxSrVisIdMap::getFromFiler(filer);
  map->add(kIdMetafile, 40, 41);
  return map;
}

void loadMetafileData(const uint8_t* data, size_t size)
{
  HxGsFiler filer;
  HxSmartPtr<HxSrVisIdMap> map = openFiler(filer, data, size);
  HxSmartPtr<HxSrVisMetafileContainer> container;
  hxSrVisLoadMetafileData(filer, container, map.get());
  useLoaded(*container);
}

void walkRawStream(const uint8_t* data, size_t size)
{
  HxSrVisFlatMetafileContainer container;
  container.inflateBuffer(uint32_t(size), true);
  if (size)
    container.writeTo(0, data, uint32_t(size));
  hxSrVisValidateMetafile(container, HxSrVisMetafileParser::kScheme1);
  useLoaded(container);
}

void loadVisualStyle(const uint8_t* data, size_t size)
{
  HxGsFiler filer;
  filer.setBuffer(std::vector<uint8_t>(data, data + size));
  HxSrVisVisualStyle style;
  style.load(filer);
  HxGsFiler again;
  style.save(again);
}

// The definitions a rendition state holds, loaded one after another from one filer as
// the rendition reads them, each saved again once loaded.
void loadRenditionDefs(const uint8_t* data, size_t size)
{
  HxGsFiler filer;
  HxSmartPtr<HxSrVisIdMap> map = openFiler(filer, data, size);
  HxGsFiler again;
  HxSrVisRendition::ClientSettings settings;
  hxSrVisLoadClientSettings(filer, settings, map.get());
  hxSrVisSaveClientSettings(again, settings);
  HxSrVisViewportLineweightsDef weights;
  hxSrVisLoadViewportLineweightsDef(filer, weights, map.get());
  hxSrVisSaveViewportLineweightsDef(again, weights);
  HxSrVisStateBranchDef branch;
  hxSrVisLoadStateBranchDef(filer, branch, map.get());
  hxSrVisSaveStateBranchDef(again, branch);
  HxSrVisMetafileDef metafile;
  hxSrVisLoadMetafileDef(filer, metafile, map.get());
  hxSrVisSaveMetafileDef(again, metafile);
  useLoaded(*metafile.metafile);
  HxSrVisViewportClipDef clip;
  hxSrVisLoadViewportClipDef(filer, clip, map.get());
  hxSrVisSaveViewportClipDef(again, clip);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size == 0)
    return 0;
  try {
    switch (data[0] % 5) {
    case 0: decodeDisplayStream(data + 1, size - 1); break;
    case 1: loadMetafileData(data + 1, size - 1); break;
    case 2: walkRawStream(data + 1, size - 1); break;
    case 3: loadVisualStyle(data + 1, size - 1); break;
    default: loadRenditionDefs(data + 1, size - 1); break;
    }
  } catch (const HxError&) {
    // Refused input is the expected outcome for most inputs.
  }
  return 0;
}
