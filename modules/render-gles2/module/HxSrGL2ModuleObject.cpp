/*
 * Makes the objects a device draws with, each handed out in a smart pointer except the rendition
 * host. A rendition is given its client and this module before it leaves, and its host is the same
 * object seen through another base class. Renderers and viewers are built by shared helper
 * functions, which get this module along with the client and host.
 */
#include "HxSrGL2ModuleObject.h"

#include "HxSrGL2MetafileFactory.h"
#include "HxSrRndLocalRenderers.h"
#include "HxSrRndNoGLLocalRendition.h"
#include "kit/HxRxObjectImpl.h"

HxSmartPtr<HxSrVisRendition> HxSrGL2ModuleObject::createRendition(HxSrRndLocalRenditionClient* client)
{
  HxSmartPtr<HxSrRndNoGLLocalRendition> rendition = HxRxObjectImpl<HxSrRndNoGLLocalRendition>::createObject();
  rendition->setupClientContext(client, this);
  return HxSmartPtr<HxSrVisRendition>(rendition.get());
}

// The host carries one reference to its rendition, which the caller gives back through
// host->rendition()->release().
HxSrRndLocalRenditionHost* HxSrGL2ModuleObject::createRenditionHost(HxSrVisRendition* rendition)
{
  // A null rendition, or one of another class, gives a null host; no reference is then taken, so
  // the caller has none to give back.
  HxSrRndLocalRenditionHost* host = dynamic_cast<HxSrRndNoGLLocalRendition*>(rendition);
  if (host)
    host->rendition()->addRef();
  return host;
}

HxSmartPtr<HxSrRndLocalRenderer> HxSrGL2ModuleObject::createLocalRenderer(HxSrRndLocalRenditionClient* client,
                                                                          HxSrRndLocalRenditionHost* host)
{
  return hxSrRndCreateLocalRenderer(*this, client, host);
}

HxSmartPtr<HxSrRndLocalViewer> HxSrGL2ModuleObject::createLocalViewer(HxSrRndLocalRenditionClient* client,
                                                                      HxSrRndLocalRenditionHost* host)
{
  return hxSrRndCreateLocalViewer(*this, client, host);
}

HxSmartPtr<HxSrVisMetafileFactory> HxSrGL2ModuleObject::createMetafileFactory()
{
  return HxRxObjectImpl<HxSrGL2MetafileFactory, HxSrVisMetafileFactory>::createObject();
}
