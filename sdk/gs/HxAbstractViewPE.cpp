// The camera extension and its form for graphics-system views.
#include "gs/HxAbstractViewPE.h"

#include "ge/HxGeContext.h"
#include "gs/HxGsView.h"
#include "kit/HxError.h"
#include "kit/HxRxObjectImpl.h"

HX_NO_CONS_DEFINE_MEMBERS(HxAbstractViewPE, HxRxObject)

HxSmartPtr<HxAbstractViewPE> HxAbstractViewPE::of(const HxRxObject* pObject)
{
  // The lookup goes by the object's class, so one registered extension serves all objects of that
  // class.
  HxRxClass* pClass = pObject ? pObject->isA() : nullptr;
  HxRxClass* pExtension = desc();
  return pClass && pExtension ? cast(pClass->getX(pExtension).get()) : HxSmartPtr<HxAbstractViewPE>();
}

namespace {
// Holds no state: the view comes in as an argument, so a single instance can serve many views.
class GsViewAbstractViewPE : public HxAbstractViewPE
{
public:
  void setView(HxRxObject* pObject, const HxGePoint3d& target, const HxGeVector3d& direction,
               const HxGeVector3d& upVector, double fieldWidth, double fieldHeight, bool isPerspective,
               const HxGeVector2d& viewOffset) const override
  {
    // A null object fails the cast too and raises the same error.
    HxGsView* pView = dynamic_cast<HxGsView*>(pObject);
    if (!pView)
      throw HxError(kNotThatKindOfClass);
    // With up (0,1,0) and direction (0,0,1) this gives (1,0,0). It has no length when the up
    // vector is zero or parallel to the direction, so the check must come before normalizing.
    const HxGeVector3d right = upVector.crossProduct(direction);
    if (direction.isZeroLength() || right.isZeroLength())
      throw HxError(kInvalidInput);
    const HxGeVector3d shift = right.normal() * viewOffset.x + upVector.normal() * viewOffset.y;
    const HxGePoint3d shiftedTarget = target + shift;
    pView->setView(shiftedTarget + direction, shiftedTarget, upVector, fieldWidth, fieldHeight,
                   isPerspective ? HxGsView::kPerspective : HxGsView::kParallel);
  }
};
} // namespace

void hxgsRegisterViewPE()
{
  // Both class descriptors must exist before one is attached to the other.
  HxGsView::rxInit();
  HxAbstractViewPE::rxInit();
  HxGsView::desc()->addX(HxAbstractViewPE::desc(), HxRxObjectImpl<GsViewAbstractViewPE>::createObject().get());
}

void hxgsUnregisterViewPE()
{
  // Detached first, while both descriptors still exist.
  HxGsView::desc()->delX(HxAbstractViewPE::desc());
  HxAbstractViewPE::rxUninit();
  HxGsView::rxUninit();
}
