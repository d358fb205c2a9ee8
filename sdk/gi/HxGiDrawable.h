#pragma once

#include "gi/HxGiDeviation.h"
#include "gi/HxGiGeometry.h"
#include "gi/HxGiSubEntityTraits.h"

#include "kit/HxResult.h"
#include "kit/HxTypes.h"

class HxRxClass;
class HxGiDrawable;
class HxGiDrawableTraits;
class HxGiViewportDraw;
class HxGsCache;
class HxGeExtents3d;

// What a drawable draws with.
class HxGiWorldDraw
{
public:
  virtual ~HxGiWorldDraw();
  virtual HxGiGeometry& geometry() = 0;
  virtual HxGiSubEntityTraits& subEntityTraits() = 0;
  // Draws a drawable placed by the one drawing now (a block reference's), so that the
  // vectorizer sees it as a drawable of its own; here it simply draws.
  virtual void draw(const HxGiDrawable* pDrawable);
  // How far a drawable that breaks a curve into pieces may stray from it at a point, in
  // its own units; 0 when nothing tells: the drawable then chooses.
  virtual double deviation(HxGiDeviationType /*type*/, const HxGePoint3d& /*at*/) const { return 0.0; }
};

// Anything that can draw itself. Drawables have a run-time class, on which protocol
// extensions of drawables are registered; it exists while the graphics system is
// initialised.
class HxGiDrawable
{
public:
  virtual ~HxGiDrawable();
  virtual void worldDraw(HxGiWorldDraw* pWorldDraw) const = 0;

  // The drawable class, or null while it is not registered.
  static HxRxClass* desc();
  // This drawable's class: the drawable class unless a subclass registers one of its own.
  virtual HxRxClass* isA() const;
  // Whether the drawable places a block: its layer is the reference's, not its entities'.
  virtual bool isBlockReference() const { return false; }

  // What kind of drawable this is; 0 is plain geometry.
  virtual HxUInt32 drawableType() const { return 0; }
  // The graphics system's cache of the drawable. A drawable that keeps no cache ignores
  // the node it is given and answers null.
  virtual void setGsNode(HxGsCache* /*pNode*/) {}
  virtual HxGsCache* gsNode() const { return nullptr; }
  // The drawable's extents when it knows them without drawing; a drawable that must draw
  // to know them answers kNotImplementedYet and leaves the extents as they were.
  virtual HxResult getGeomExtents(HxGeExtents3d& extents) const;
  // Sets the traits the drawable is drawn with and answers how it may be regenerated
  // (0: no flags); a drawable that sets none leaves the traits as they are.
  virtual HxUInt32 subSetAttributes(HxGiDrawableTraits* /*pTraits*/) const { return 0; }
  // The viewport-dependent part of the drawing; a drawable whose world drawing says
  // everything draws nothing here and asks for no viewport flags.
  virtual void subViewportDraw(HxGiViewportDraw* /*pViewportDraw*/) const {}
  virtual HxUInt32 subViewportDrawLogicalFlags(HxGiViewportDraw* /*pViewportDraw*/) const { return 0; }
  // The regeneration kinds the drawable supports beyond the default (0: none).
  virtual HxUInt32 subRegenSupportFlags() const { return 0; }
  // Registers the class (an error when it is registered already); rxUninit removes it
  // with the extensions registered on it (an error when it is not registered).
  static void rxInit();
  static void rxUninit();
};
