#pragma once

#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector2d.h"
#include "ge/HxGeVector3d.h"
#include "kit/HxRxClass.h"

// Sets the camera of an object that shows the drawing (a view), registered as a protocol
// extension of the object's class; the graphics system registers one for its views.
class HxAbstractViewPE : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxAbstractViewPE);

public:
  // The camera looks at the target from `direction` (target towards camera; its length is
  // the camera's distance), with the field's width and height at the target. The view
  // offset moves camera and target together across the view plane: x along the view's
  // right, y along its up vector. HxError 4 for an object this extension cannot set, 5 for
  // a direction of no length or an up vector along it.
  virtual void setView(HxRxObject* pView, const HxGePoint3d& target, const HxGeVector3d& direction,
                       const HxGeVector3d& upVector, double fieldWidth, double fieldHeight, bool isPerspective,
                       const HxGeVector2d& viewOffset = HxGeVector2d()) const = 0;

  // The extension of the object's class; null when the class has none or the extension's
  // class is not registered.
  static HxSmartPtr<HxAbstractViewPE> of(const HxRxObject* pObject);
};

using HxAbstractViewPEPtr = HxSmartPtr<HxAbstractViewPE>;

// Registers the extension that sets the camera of graphics-system views, and removes it.
void hxgsRegisterViewPE();
void hxgsUnregisterViewPE();
