#pragma once
// How the scene graph reaches its rendition: id conversions of nested metafiles, the
// font cache and the cameras of its scene graphs. Without a rendition the null
// connection answers: ids convert to themselves, there is no font cache, font or camera.

#include <cstdint>

#include "fonts/HxSrVisFont.h"
#include "selector/HxSrVisMetafileDisplayIdConverter.h"

class HxSrVisCamera;
class HxSrVisTtfFontsCacheClient;
class HxSrRndSgStream;
class HxSrRndStateBranchClientInterface;

class HxSrRndSgRendererConnection : public HxSrVisMetafileDisplayIdConverter_direct
{
public:
  virtual ~HxSrRndSgRendererConnection() = default;
  virtual HxSrVisMetafileDisplayIdConverter& idConverter() { return *this; }
  virtual HxSrVisTtfFontsCacheClient* ttfFontsCache() { return nullptr; }
  virtual HxSrVisCamera* getSceneGraphCamera(uint64_t) { return nullptr; }
  // A font of the rendition for the scene graph's own texts; none without a rendition.
  virtual HxSmartPtr<HxSrVisFont> createFont(const wchar_t* /*typeface*/, unsigned /*size*/, unsigned /*value*/,
                                             unsigned char /*styleFlags*/)
  {
    return {};
  }
  virtual void registerStream(HxSrRndSgStream*) {}
  virtual void unregisterStream(HxSrRndSgStream*) {}
  // The rendition's state branches, or null when it offers none.
  virtual HxSrRndStateBranchClientInterface* stateBranchClientInterface() { return nullptr; }
};
