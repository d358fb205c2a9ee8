#pragma once
#include <cstdint>
#include <vector>

#include "kit/HxAnsiString.h"
#include "kit/HxRxObject.h"
#include "kit/HxSmartPtr.h"
#include "sdai/HxDAIInstanceTable.h"
#include "sdai/HxDAIObjectId.h"
#include "sdai/HxDAIOpenMode.h"

namespace HxDAI {

class ApplicationInstance;
class Schema;

// An SDAI model: the population of entity instances of one schema, with its
// access mode. Instances are kept in the order of their numbers.
class Model : public HxRxObject
{
public:
  static HxRxClass* g_pDesc;
  static HxRxClass* desc();
  HxRxClass* isA() const override;
  HxRxObject* queryX(const HxRxClass* cls) const override;

  static HxSmartPtr<Model> create(const HxSmartPtr<Schema>& schema, const HxAnsiString& name = HxAnsiString());
  ~Model() override;

  const HxAnsiString& name() const noexcept { return m_name; }
  HxSmartPtr<Schema> underlyingSchema() const;

  // 0 no access, 1 read-only, 2 read-write.
  int mode() const noexcept { return m_mode; }
  void openReadOnly() noexcept { m_mode = kReadOnly; }
  void openReadWrite() noexcept { m_mode = kReadWrite; }
  void close() noexcept { m_mode = kNoAccess; }

  // Adds the instance under the next free number (needs read-write access).
  HxDAIObjectId appendEntityInstance(HxSmartPtr<ApplicationInstance> instance);
  // Adds the instance under a given number, as a STEP file names it; a
  // number in use is refused (the null id comes back).
  HxDAIObjectId appendEntityInstance(HxSmartPtr<ApplicationInstance> instance, std::uint64_t number);
  // Room for this many more instances, made at once rather than grown: a
  // reader knows how many records it is about to add.
  void reserveInstances(std::size_t count);
  // Removes the instance; its ids answer isErased() afterwards.
  bool eraseEntityInstance(const HxDAIObjectId& id);

  HxDAIObjectId findInstance(std::uint64_t number) const;
  std::size_t instanceCount() const noexcept { return m_instances.size(); }
  // Visits every instance in ascending number order.
  template <class F>
  void forEachInstance(F&& visit) const
  {
    m_instances.forEach(visit);
  }
  // Ids of all instances in ascending number order.
  std::vector<HxDAIObjectId> instanceIds() const;

  // Runs the inverse resolution of every instance (after reading).
  void setInverseCounterParts();

  void addRef() override;
  void release() override;
  long numRefs() const override;

private:
  friend class HxSpfReader;

  Model();
  void checkReadWrite(const char* operation) const;
  // appendEntityInstance's work, handing back the instance's stub (null when
  // refused) without an id: the reader adds millions of instances, and an
  // id would count each stub up and at once down again.
  HxDbStub* insertInstance(HxSmartPtr<ApplicationInstance> instance, std::uint64_t number);

  std::atomic<long> m_refs{0};
  HxAnsiString m_name;
  HxSmartPtr<Schema> m_schema;
  int m_mode = kNoAccess;
  std::uint64_t m_nextNumber = 1;
  HxDAIInstanceTable m_instances;
};

// Throws 190 "SDAI-model access not defined" when the instance's model has no
// access, naming the operation; no model means no check.
void checkReadAccess(const ApplicationInstance* instance, const char* operation);
// Throws 180 "SDAI-model access not read-write" unless the model is read-write.
void checkWriteAccess(const ApplicationInstance* instance, const char* operation);

} // namespace HxDAI
