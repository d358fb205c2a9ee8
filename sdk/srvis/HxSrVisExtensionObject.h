#pragma once

#include "srvis/HxSrVisPropertyDef.h"

#include "ge/HxGeMatrix3d.h"
#include "kit/HxApc.h"
#include "kit/HxRxObject.h"

#include <cstdint>

class HxSrVisRendition;
class HxSrVisRenderDataInvoke;
struct HxSrVisViewParamsDef;

// Where an extension object is drawn: the viewport and overlay being presented, the rendition,
// the view in force there and the model transform of the metafile that named the object.
struct HxSrVisExtensionObjectInvocation
{
  std::uint64_t viewportId = 0;
  std::uint64_t overlayId = 0;
  HxSrVisRendition* rendition = nullptr;
  const HxSrVisViewParamsDef* viewParams = nullptr;
  HxGeMatrix3d modelTransform;
};

// Work an extension object hands to the rendition's worker thread; calls run one after another,
// and the rendition waits for them before its last extension object goes.
class HxSrVisExtensionObjectMtContext
{
public:
  virtual void queue(HxApcEntryPoint function, std::uint64_t parameter) = 0;

protected:
  ~HxSrVisExtensionObjectMtContext() = default;
};

// An object the device places in metafiles (their ExtensionObject records) that produces its
// own render data each time it is drawn.
class HxSrVisExtensionObject : public HxRxObject
{
public:
  // The render data for this drawing, or null for none. `mt` is null when the rendition has
  // no worker thread.
  virtual HxRxObjectPtr draw(const HxSrVisExtensionObjectInvocation& invocation,
                             HxSrVisExtensionObjectMtContext* mt) = 0;
  // Feeds the render data (metafile ids and control codes) to the rendition's sink.
  virtual void renderData(HxRxObject* data, HxSrVisRenderDataInvoke& sink) = 0;
  // The rendition lets go of the object: it was deleted, or the rendition's context went.
  virtual void detached(HxSrVisRendition* rendition) {}
  // Data of a kind only this object understands, passed on by the rendition.
  virtual void specificData(std::uint32_t kind, const HxSrVisPropertyDef& def) {}
};
