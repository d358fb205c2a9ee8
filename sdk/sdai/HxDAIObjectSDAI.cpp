#include "sdai/HxDAIObjectSDAI.h"

#include <cctype>
#include <string>

#include "sdai/HxDAIApplicationInstance.h"
#include "sdai/HxDAIText.h"

namespace HxDAI {

HxDAIObjectSDAI::~HxDAIObjectSDAI()
{
  if (m_stub) {
    m_stub->detach();
    m_stub->release();
  }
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
  return m_stub;
}

HxRxValue HxDAIObjectSDAI::getAttrCaseInsensitive(const char* name) const
{
  return static_cast<const ApplicationInstance*>(this)->getAttr(lowerCopy(name ? name : "").c_str());
}

} // namespace HxDAI
