#pragma once
// Saving and loading the viewport definitions through the graphics filer, with the rules of
// the other rendition definitions (HxSrVisDefPersistence.h).

#include "persistence/HxSrVisDefPersistence.h"
#include "persistence/HxSrVisRenditionDefs.h"
#include "srvis/HxSrVisDeviceDefs.h"

// A viewport definition with the view, line style, fading, lineweights, shading and clip it
// is drawn with: what a saved rendition state keeps of each viewport.
struct HxSrVisViewportData
{
  HxSrVisViewportDef def;
  HxSrVisViewParamsDef viewParams;
  HxSrVisViewportLineStyleDef lineStyle;
  HxSrVisViewportFadingDef fading;
  HxSrVisViewportLineweightsDef lineweights;
  HxSrVisViewportShadingDef shading;
  HxSrVisViewportClipDef clip;
};

HX_SR_VIS_DEF_PERSISTENCE(ViewportDef);
HX_SR_VIS_DEF_PERSISTENCE(ViewportLineStyleDef);
HX_SR_VIS_DEF_PERSISTENCE(ViewportFadingDef);
HX_SR_VIS_DEF_PERSISTENCE(ViewportLineweightsDef);
// The five flag bytes are saved in one word: the first as it is, OR 2, 4, 8 and 16 for each
// of the other four that is set. The load gives the four back as 0 or 1 and the first from
// the bits the others do not use.
HX_SR_VIS_DEF_PERSISTENCE(ViewportShadingDef);
// The clip and border flags, the clip region's loop lengths and points, then the border's
// colour and weight.
HX_SR_VIS_DEF_PERSISTENCE(ViewportClipDef);
// The parts of the viewport data in turn, each as its own save writes it.
HX_SR_VIS_DEF_PERSISTENCE(ViewportData);
