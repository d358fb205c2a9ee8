#pragma once

class HxGiContext;
class HxGiPathNode;
class HxGiSubEntityTraits;
class HxGsViewImpl;
struct HxGiDrawableDesc;

// The state of the vectorization that feeds a conveyor geometry: its traits, the view
// and drawing context, and where in the drawable tree it stands.
class HxGiConveyorContext
{
public:
  virtual ~HxGiConveyorContext();

  virtual HxGiSubEntityTraits& subEntityTraits() const = 0;
  // True once the user asked to stop the regeneration.
  virtual bool regenAbort() const = 0;
  // The view being vectorized, or null outside a view.
  virtual const HxGsViewImpl* gsView() const = 0;
  virtual const HxGiContext* giContext() const = 0;
  // Both null while no drawable is being vectorized.
  virtual const HxGiDrawableDesc* currentDrawableDesc() const = 0;
  virtual const HxGiPathNode* currentGiPath() const = 0;
};
