/*
 * Makes a local renderer or viewer and binds it to a rendition host, either the caller's or one
 * made by the module around a new rendition. Both public functions go through one template and
 * differ only in the implementation class and the face they return.
 */
#include "HxSrRndLocalRenderers.h"

#include "HxSrRndLocalRendererImpl.h"
#include "kit/HxRxObjectImpl.h"

namespace {

template <class Impl, class Face>
HxSmartPtr<Face> createOver(HxSrRndLocalRenderModule& module, HxSrRndLocalRenditionClient* client,
                            HxSrRndLocalRenditionHost* host)
{
  HxSmartPtr<HxSrVisRendition> hostReference; // the reference a made host carries
  if (!host) {
    HxSmartPtr<HxSrVisRendition> made = module.createRendition(client);
    host = made ? module.createRenditionHost(made.get()) : nullptr;
    // On this path `made` drops its reference to the new rendition, if there is one, and the
    // caller gets null.
    if (!host)
      return HxSmartPtr<Face>();
    // Released on return, by which time setupRenditionHost has taken the renderer's own reference,
    // so a made host is held throughout.
    hostReference.attach(host->rendition());
  }
  HxSmartPtr<Impl> renderer = HxRxObjectImpl<Impl>::createObject();
  renderer->setupRenditionHost(host); // the renderer holds its own reference to the host
  return HxSmartPtr<Face>(static_cast<Face*>(renderer.get()));
}

} // namespace

HxSmartPtr<HxSrRndLocalRenderer> hxSrRndCreateLocalRenderer(HxSrRndLocalRenderModule& module,
                                                            HxSrRndLocalRenditionClient* client,
                                                            HxSrRndLocalRenditionHost* host)
{
  return createOver<HxSrRndLocalRendererImpl, HxSrRndLocalRenderer>(module, client, host);
}

HxSmartPtr<HxSrRndLocalViewer> hxSrRndCreateLocalViewer(HxSrRndLocalRenderModule& module,
                                                        HxSrRndLocalRenditionClient* client,
                                                        HxSrRndLocalRenditionHost* host)
{
  return createOver<HxSrRndLocalViewerImpl, HxSrRndLocalViewer>(module, client, host);
}
