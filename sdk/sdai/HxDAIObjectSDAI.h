#pragma once
#include "gi/HxGiDrawable.h"
#include "kit/HxRxObject.h"
#include "kit/HxRxValue.h"
#include "sdai/HxDAIObjectId.h"
#include "sdai/HxDbStub.h"

namespace HxDAI {

// The persistent-object part of an entity instance: its id record. An instance is a
// drawable too, so that the graphics system can hold its cache on it; an instance
// holds data, not geometry, and draws nothing of its own.
class HxDAIObjectSDAI : public HxRxObject, public HxGiDrawable
{
public:
  ~HxDAIObjectSDAI() override;

  using HxRxObject::desc;
  HxRxClass* isA() const override;
  void worldDraw(HxGiWorldDraw* pWorldDraw) const override;

  // True once the instance has an id (it always has one after construction).
  virtual bool isPersistent() const;
  // The instance's id record; never null while the instance lives.
  virtual HxDbStub* id() const;
  // The instance's own id, held as long as the instance: work that enters it
  // into other instances takes it without counting its stub up and down.
  const HxDAIObjectId& ownId() const noexcept { return m_id; }

  // The late-bound read with the attribute name in any case.
  HxRxValue getAttrCaseInsensitive(const char* name) const;

protected:
  HxDAIObjectSDAI() = default;

  HxDAIObjectId m_id; // made by the instance base; holds the stub's first count
};

} // namespace HxDAI
