#include "sdai/HxDAIObjectSDAI.h"

#include <cctype>
#include <string>

#include "sdai/HxDAIApplicationInstance.h"

namespace HxDAI {

HxDAIObjectSDAI::~HxDAIObjectSDAI() {
  if (m_stub) {
    m_stub->detach();
    m_stub->release();
  }
}

bool HxDAIObjectSDAI::isPersistent() const { return m_stub != nullptr; }

HxDbStub* HxDAIObjectSDAI::id() const { return m_stub; }

HxRxValue HxDAIObjectSDAI::getAttrCaseInsensitive(const char* name) const {
  std::string lower = name ? name : "";
  for (char& c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return static_cast<const ApplicationInstance*>(this)->getAttr(lower.c_str());
}

}  // namespace HxDAI
