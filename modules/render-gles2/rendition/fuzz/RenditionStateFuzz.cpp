// Fuzz entry over the rendition's state load: any input must be refused (false) or load a
// state that saves, loads again and presents; never a crash.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/HxSrRndBaseLocalRendition.h"
#include "gs/HxGsFiler.h"
#include "persistence/HxSrVisIdMap.h"

namespace {
class FuzzRendition : public HxSrRndBaseLocalRendition, public HxSrRndMetafileReaderIface
{
public:
  FuzzRendition()
  {
    metafileReader = this;
    setupClientContext(nullptr, nullptr);
  }
  void addRef() override {}
  void release() override {}
  void playMetafile(HxSrVisMetafileContainer*, bool, bool) override { ++played; }
  void present()
  {
    presentOverlays();
    for (OverlayRec* overlay = firstOverlayInOrder(); overlay; overlay = overlay->nextInOrder)
      presentViewports(overlay);
  }
  size_t played = 0;
};

bool loadInto(FuzzRendition& rendition, std::vector<uint8_t> bytes)
{
  HxGsFiler filer;
  filer.setBuffer(std::move(bytes));
  HxSmartPtr<HxSrVisIdMap> idMap = HxSrVisIdMap::createObject();
  return rendition.loadRenditionState(filer, *idMap);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  FuzzRendition rendition;
  if (!loadInto(rendition, std::vector<uint8_t>(data, data + size)))
    return 0;
  rendition.present();
  HxGsFiler again;
  if (!rendition.saveRenditionState(again))
    __builtin_trap();
  FuzzRendition reloaded;
  if (!loadInto(reloaded, again.buffer()))
    __builtin_trap();
  reloaded.present();
  return 0;
}
