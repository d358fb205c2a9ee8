#pragma once

#include "srvis/HxSrRndLocalRenderModule.h"

// Local renderers and viewers over a host, or over a new rendition of the module when
// none is given; null when no host can be had.
HxSmartPtr<HxSrRndLocalRenderer> hxSrRndCreateLocalRenderer(HxSrRndLocalRenderModule& module,
                                                            HxSrRndLocalRenditionClient* client,
                                                            HxSrRndLocalRenditionHost* host);
HxSmartPtr<HxSrRndLocalViewer> hxSrRndCreateLocalViewer(HxSrRndLocalRenderModule& module,
                                                        HxSrRndLocalRenditionClient* client,
                                                        HxSrRndLocalRenditionHost* host);
