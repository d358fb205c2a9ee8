#pragma once
// What the base rendition reaches the metafile reader of a derived (GL) rendition through:
// the reader, its render-state stack, its configuration and its state. All null until the
// derived rendition points them at its reader; none is owned.

class HxSrVisFlatMetafileContainer;
class HxSrRndMetafileReaderIface;
class HxSrRndRenderStateManager;
struct HxSrRndNoGLRenderConfig;
struct HxSrRndReaderState;

struct HxSrRndMetaRenderIfaceSelector
{
  virtual ~HxSrRndMetaRenderIfaceSelector() = default;
  // Lets go of what the reader holds for a stream that goes away (a GL rendition's buffers).
  virtual void finalizeStream(HxSrVisFlatMetafileContainer* container) {}

  HxSrRndRenderStateManager* renderStateManager = nullptr;
  HxSrRndNoGLRenderConfig* renderConfig = nullptr;
  HxSrRndReaderState* readerState = nullptr;
  HxSrRndMetafileReaderIface* metafileReader = nullptr;
};
