#include "sdai/HxDAIObjectId.h"

#include <functional>

#include "sdai/HxDAIApplicationInstance.h"

const HxDAIObjectId HxDAIObjectId::kNull;

HxDAIObjectId::HxDAIObjectId(HxDbStub* stub) noexcept : m_stub(stub) {
  if (m_stub)
    m_stub->addRef();
}

HxDAIObjectId::HxDAIObjectId(const HxDAIObjectId& other) noexcept : HxDAIObjectId(other.m_stub) {}

HxDAIObjectId::HxDAIObjectId(HxDAIObjectId&& other) noexcept : m_stub(other.m_stub) {
  other.m_stub = nullptr;
}

HxDAIObjectId::~HxDAIObjectId() {
  if (m_stub)
    m_stub->release();
}

HxDAIObjectId& HxDAIObjectId::operator=(const HxDAIObjectId& other) noexcept {
  if (other.m_stub)
    other.m_stub->addRef();
  if (m_stub)
    m_stub->release();
  m_stub = other.m_stub;
  return *this;
}

HxDAIObjectId& HxDAIObjectId::operator=(HxDAIObjectId&& other) noexcept {
  if (this != &other) {
    if (m_stub)
      m_stub->release();
    m_stub = other.m_stub;
    other.m_stub = nullptr;
  }
  return *this;
}

bool HxDAIObjectId::isErased() const noexcept { return m_stub && m_stub->isErased(); }

bool HxDAIObjectId::isValid() const noexcept {
  return m_stub && !m_stub->isErased() && m_stub->object();
}

HxDAI::ApplicationInstance* HxDAIObjectId::instance() const noexcept {
  return m_stub ? m_stub->object() : nullptr;
}

HxSmartPtr<HxRxObject> HxDAIObjectId::openObject(HxDAI::OpenMode, bool openErased) const {
  if (!m_stub || !m_stub->object() || (m_stub->isErased() && !openErased))
    return HxSmartPtr<HxRxObject>();
  return HxSmartPtr<HxRxObject>(static_cast<const HxRxObject*>(m_stub->object()));
}

std::uint64_t HxDAIObjectId::handle() const noexcept { return m_stub ? m_stub->number() : 0; }

bool HxDAIObjectId::operator<(const HxDAIObjectId& other) const noexcept {
  if (!m_stub || !other.m_stub)
    return !m_stub && other.m_stub;  // the null id comes first
  if (m_stub->number() != other.m_stub->number())
    return m_stub->number() < other.m_stub->number();
  // Equal numbers happen only across models: any fixed tie-break keeps the order strict.
  return std::less<const HxDbStub*>()(m_stub, other.m_stub);
}
