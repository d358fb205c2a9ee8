#pragma once

#include "dbroot/HxDbBaseHatchPE.h"

class HxDbBaseHostAppServices;
class HxGiDrawable;
class HxRxObject;

// What the graphics system asks of a drawing's drawables through the database's
// protocol extensions: whether one is a hatch, places a block or is a layout; and of a
// database, its host services.
class HxGsDbRootLinkage
{
public:
  // True when the drawable's class carries the hatch extension.
  static bool isHatchDrawable(const HxGiDrawable* pDrawable);
  // The drawable's hatch extension; null for a drawable that is no hatch.
  static HxDbBaseHatchPEPtr getDbBaseHatchPE(const HxGiDrawable* pDrawable);
  // True for a drawable that places a block (a block reference).
  static bool isBlockRefDrawable(const HxGiDrawable* pDrawable);
  // True for a drawable that is a layout itself: its class carries the layout extension.
  static bool isLayoutDrawable(const HxGiDrawable* pDrawable);
  // The host-application services of a database, as its database extension gives them;
  // null for no database or one without the extension.
  static HxDbBaseHostAppServices* getDatabaseDbBaseHostAppServices(HxRxObject* pDb);
};
