#include "sdai/HxDAIObjectSDAI.h"

#include <cctype>
#include <string>

#include "sdai/HxDAIApplicationInstance.h"
#include "sdai/HxDAIText.h"

namespace HxDAI {

HxDAIObjectSDAI::~HxDAIObjectSDAI()
{
  // The id's count goes with the member; ids held elsewhere see no instance.
  if (HxDbStub* stub = m_id.stub())
    stub->detach();
}

HxRxClass* HxDAIObjectSDAI::isA() const
{
  return HxRxObject::isA();
}

void HxDAIObjectSDAI::worldDraw(HxGiWorldDraw* /*pWorldDraw*/) const
{}

bool HxDAIObjectSDAI::isPersistent() const
{
  return id() != nullptr;
}

HxDbStub* HxDAIObjectSDAI::id() const
{
  return m_id.stub();
}

HxRxValue HxDAIObjectSDAI::getAttrCaseInsensitive(const char* name) const
{
  return static_cast<const ApplicationInstance*>(this)->getAttr(lowerCopy(name ? name : "").c_str());
}

} // namespace HxDAI
