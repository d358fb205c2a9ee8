#pragma once
#include "kit/HxRxObject.h"
#include "kit/HxRxValue.h"
#include "sdai/HxDbStub.h"

namespace HxDAI {

// The persistent-object part of an entity instance: its id record.
class HxDAIObjectSDAI : public HxRxObject {
public:
  ~HxDAIObjectSDAI() override;

  // True once the instance has an id (it always has one after construction).
  virtual bool isPersistent() const;
  // The instance's id record; never null while the instance lives.
  virtual HxDbStub* id() const;

  // The late-bound read with the attribute name in any case.
  HxRxValue getAttrCaseInsensitive(const char* name) const;

protected:
  HxDAIObjectSDAI() = default;

  HxDbStub* m_stub = nullptr;  // made by the instance base
};

}  // namespace HxDAI
