#include "sdai/HxDAIModel.h"

#include "kit/HxAllocArena.h"
#include "sdai/HxDAIApplicationInstance.h"
#include "sdai/HxDAIDaiException.h"
#include "sdai/HxDAIInversePass.h"
#include "sdai/HxDAISchema.h"

namespace HxDAI {

namespace {

// The mode is read without taking a reference: an instance's model outlives
// it, and every attribute read comes here, on all reading and writing threads
// at once, where one shared count would be fought over.
int modeOf(Model* model)
{
  return model->mode();
}

} // namespace

void checkReadAccess(const ApplicationInstance* instance, const char* operation)
{
  Model* model = instance ? instance->owningModel() : nullptr;
  if (model && modeOf(model) == kNoAccess)
    throw DaiException(Errors::kModelAccessNotDefined, Errors::kTextModelAccessNotDefined, operation);
}

// A write is no hot path: the model is held while its mode is read, so that a model
// released on another thread meanwhile stays whole until the check is done.
void checkWriteAccess(const ApplicationInstance* instance, const char* operation)
{
  const HxSmartPtr<Model> model = instance ? instance->owningModel() : nullptr;
  if (model && model->mode() != kReadWrite)
    throw DaiException(Errors::kModelAccessNotReadWrite, Errors::kTextModelAccessNotReadWrite, operation);
}

Model::Model() = default;

Model::~Model()
{
  // Ids outliving the model must not reach it through their stubs.
  m_instances.forEach([](ApplicationInstance& instance) { instance.id()->setModel(nullptr); });
}

HxSmartPtr<Model> Model::create(const HxSmartPtr<Schema>& schema, const HxAnsiString& name)
{
  HxSmartPtr<Model> model(new Model());
  model->m_schema = schema;
  model->m_name = name;
  return model;
}

HxSmartPtr<Schema> Model::underlyingSchema() const
{
  return m_schema;
}

void Model::checkReadWrite(const char* operation) const
{
  if (m_mode == kNoAccess)
    throw DaiException(Errors::kModelAccessNotDefined, Errors::kTextModelAccessNotDefined, operation);
  if (m_mode != kReadWrite)
    throw DaiException(Errors::kModelAccessNotReadWrite, Errors::kTextModelAccessNotReadWrite, operation);
}

HxDAIObjectId Model::appendEntityInstance(HxSmartPtr<ApplicationInstance> instance)
{
  while (m_instances.contains(m_nextNumber))
    ++m_nextNumber;
  return appendEntityInstance(std::move(instance), m_nextNumber);
}

HxDAIObjectId Model::appendEntityInstance(HxSmartPtr<ApplicationInstance> instance, std::uint64_t number)
{
  return HxDAIObjectId(insertInstance(std::move(instance), number));
}

HxDbStub* Model::insertInstance(HxSmartPtr<ApplicationInstance> instance, std::uint64_t number)
{
  checkReadWrite("appendEntityInstance");
  if (instance.isNull() || number == 0 || m_instances.contains(number))
    return nullptr;
  HxDbStub* stub = instance->ownId().stub();
  if (stub->model() && stub->model() != this)
    return nullptr; // an instance belongs to one model
  if (stub->model() == this)
    m_instances.take(stub->number());
  stub->setModel(this);
  stub->setNumber(number);
  if (number >= m_nextNumber)
    m_nextNumber = number + 1;
  m_instances.insert(number, std::move(instance));
  return stub;
}

void Model::reserveInstances(std::size_t count)
{
  m_instances.reserve(count);
}

bool Model::eraseEntityInstance(const HxDAIObjectId& id)
{
  checkReadWrite("eraseEntityInstance");
  HxDbStub* stub = id.stub();
  if (!stub || stub->model() != this || stub->isErased())
    return false;
  if (!m_instances.contains(stub->number()))
    return false;
  stub->markErased();
  stub->setModel(nullptr);
  m_instances.take(stub->number()); // may destroy the instance; the stub lives on in ids
  return true;
}

HxDAIObjectId Model::findInstance(std::uint64_t number) const
{
  ApplicationInstance* instance = m_instances.find(number);
  return instance ? HxDAIObjectId(instance->id()) : HxDAIObjectId();
}

std::vector<HxDAIObjectId> Model::instanceIds() const
{
  std::vector<HxDAIObjectId> ids;
  ids.reserve(m_instances.size());
  m_instances.forEach([&ids](const ApplicationInstance& instance) { ids.emplace_back(instance.id()); });
  return ids;
}

void Model::setInverseCounterParts()
{
  checkReadWrite("setInverseCounterParts");
  // Every level of an instance's supertype chain checks the access of the
  // instance's model, taking and dropping a reference on it. The model was
  // found read-write just above: each instance leaves it while its inverses
  // are reset and set, and names it again right after (all of them when a
  // pass fails).
  try {
    m_instances.forEach([](ApplicationInstance& instance) {
      instance.resetInverseCounterParts();
      instance.ownId().stub()->setModel(nullptr);
    });
    // The inverse storage lives as long as the instances: it is cut from an
    // arena, like the instances the reader made.
    const HxAllocArenaScope arena;
    const InversePass pass(*this);
    m_instances.forEach([this](ApplicationInstance& instance) {
      instance.setInverseCounterParts();
      instance.ownId().stub()->setModel(this);
    });
  } catch (...) {
    m_instances.forEach([this](ApplicationInstance& instance) { instance.id()->setModel(this); });
    throw;
  }
}

void Model::addRef()
{
  m_refs.fetch_add(1);
}

void Model::release()
{
  if (m_refs.fetch_sub(1) == 1)
    delete this;
}

long Model::numRefs() const
{
  return m_refs.load();
}

} // namespace HxDAI
