// Fuzz entry over the loaders that take outside data: the viewport display-stream
// decoder, the metafile and array loaders of the graphics filer, and the record walk
// with its validation. Every input must end in a result or an HxError, never a crash.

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

namespace {

class NullPresenter : public HxSrVisRenderDataInvoke {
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

void decodeDisplayStream(const uint8_t* data, size_t size) {
  std::vector<uint64_t> values(size / 8);
  if (!values.empty()) std::memcpy(values.data(), data, values.size() * 8);
  NullPresenter presenter;
  presenter.incomeDataStream(values.data(), uint32_t(values.size()));
}

// A loaded metafile is saved again and walked, as the rendition would use it.
void useLoaded(HxSrVisFlatMetafileContainer& container) {
  HxGsFiler again;
  hxSrVisSaveRawMetafileData(again, container);
  HxSrVisMetafileParser parser;
  parser.initialize(&container, HxSrVisMetafileParser::kScheme0);
  while (parser.nextStep(HxSrVisMetafileParser::kNextItem).recType != kMrNumTypes) {
  }
}

void loadMetafileData(const uint8_t* data, size_t size) {
  HxGsFiler filer;
  filer.setBuffer(std::vector<uint8_t>(data, data + size));
  HxSmartPtr<HxSrVisIdMap> map = HxSrVisIdMap::getFromFiler(filer);
  map->add(kIdMetafile, 40, 41);
  HxSrVisMetafileContainer container;
  hxSrVisLoadMetafileData(filer, container, map.get());
  useLoaded(container);
}

void walkRawStream(const uint8_t* data, size_t size) {
  HxSrVisFlatMetafileContainer container;
  container.inflateBuffer(uint32_t(size), true);
  if (size) container.writeTo(0, data, uint32_t(size));
  hxSrVisValidateMetafile(container, HxSrVisMetafileParser::kScheme1);
  useLoaded(container);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  try {
    switch (data[0] % 3) {
      case 0: decodeDisplayStream(data + 1, size - 1); break;
      case 1: loadMetafileData(data + 1, size - 1); break;
      default: walkRawStream(data + 1, size - 1); break;
    }
  } catch (const HxError&) {
    // Refused input is the expected outcome for most inputs.
  }
  return 0;
}
