#include "sdai/HxDAIAggr.h"

namespace HxDAI {

namespace {

[[noreturn]] void throwNoInstance(const char* function) {
  throw DaiException(Errors::kAggregateInstanceNotExist, Errors::kTextAggregateInstanceNotExist, function);
}

}  // namespace

Aggr::Aggr(const Aggr& other) : m_pImpl(other.m_pImpl) {
  if (!other.ownsInstance())
    return;
  m_pImpl = other.m_pImpl->createEmpty();
  if (!m_pImpl) {
    m_pImpl = other.m_pImpl->defaultInstance();  // no copy to be had: unset
    return;
  }
  try {
    m_pImpl->copyFrom(other.m_pImpl);
  } catch (...) {
    delete m_pImpl;
    throw;
  }
}

Aggr& Aggr::operator=(const Aggr& other) {
  if (this != &other) {
    Aggr copy(other);
    std::swap(m_pImpl, copy.m_pImpl);
  }
  return *this;
}

Aggr::~Aggr() {
  if (ownsInstance())
    delete m_pImpl;
}

bool Aggr::ownsInstance() const noexcept {
  return m_pImpl && m_pImpl->defaultInstance() != m_pImpl;
}

void Aggr::setInstance(AggrInstance* instance) {
  if (instance == m_pImpl)
    return;
  if (ownsInstance())
    delete m_pImpl;
  m_pImpl = instance;
}

bool Aggr::isNil() const noexcept { return !ownsInstance(); }

bool Aggr::empty() const noexcept { return isNil() || m_pImpl->getMemberCount() == 0; }

bool Aggr::createEmpty() {
  if (!m_pImpl)
    return false;
  AggrInstance* created = m_pImpl->createEmpty();
  if (!created)
    return false;
  setInstance(created);
  return true;
}

void Aggr::clear() {
  if (ownsInstance())
    setInstance(m_pImpl->defaultInstance());
}

AggrType Aggr::aggrType() const {
  if (!m_pImpl)
    throwNoInstance("aggrType");
  return m_pImpl->aggrType();
}

std::int32_t Aggr::getLowerBound() const { return m_pImpl ? m_pImpl->getLowerBound() : 0; }
std::int32_t Aggr::getUpperBound() const { return m_pImpl ? m_pImpl->getUpperBound() : 0; }
std::uint32_t Aggr::getMemberCount() const { return m_pImpl ? m_pImpl->getMemberCount() : 0; }

HxSharedPtr<Iterator> Aggr::createIterator() {
  if (!m_pImpl)
    throwNoInstance("createIterator");
  return m_pImpl->createIterator(*this);
}

HxSharedPtr<ConstIterator> Aggr::createConstIterator() const {
  if (!m_pImpl)
    throwNoInstance("createConstIterator");
  return m_pImpl->createConstIterator(*this);
}

bool Aggr::operator==(const Aggr& other) const {
  if (m_pImpl == other.m_pImpl)
    return true;
  if (!m_pImpl || !other.m_pImpl)
    return false;
  return m_pImpl->compareTo(other.m_pImpl);
}

}  // namespace HxDAI
