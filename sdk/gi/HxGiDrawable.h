#pragma once

#include "gi/HxGiDeviation.h"
#include "gi/HxGiGeometry.h"
#include "gi/HxGiSubEntityTraits.h"

class HxRxClass;
class HxGiDrawable;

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
  // Registers the class (an error when it is registered already); rxUninit removes it
  // with the extensions registered on it (an error when it is not registered).
  static void rxInit();
  static void rxUninit();
};
