#pragma once
// A small schema with hand-written entity classes, standing in for a
// generated schema module in the reader and writer tests.
#include <vector>

#include "kit/HxRxObject.h"
#include "sdai/HxDAIApplicationInstance.h"
#include "sdai/HxDAIEnum.h"
#include "sdai/HxDAIInstanceFactory.h"
#include "sdai/HxDAISchema.h"
#include "sdai/HxDAISelect.h"
#include "sdai/HxSpfFilerBase.h"

namespace SdaiTest {

extern const char* const kSchemaText;

// The parsed test schema, shared by all tests.
const HxSmartPtr<HxDAI::Schema>& testSchema();

class TestEntity : public HxDAI::ApplicationInstance {
public:
  const HxDAI::Entity* getInstanceType() const override;

protected:
  explicit TestEntity(const char* lowerName);

private:
  const HxDAI::Entity* m_entity;
};

// TRoot: GlobalId (STRING(22) FIXED), Name (OPTIONAL TLabel).
class TRoot : public TestEntity {
public:
  HxResult inFields(HxDAI::HxSpfFilerBase* filer) override;
  HxResult outFields(HxDAI::HxSpfFilerBase* filer) const override;

  char globalId[23];
  HxAnsiString name;

protected:
  explicit TRoot(const char* lowerName);
};

// TPoint: X, Y (TLength), Flag (BOOLEAN), Weights (OPTIONAL LIST OF REAL).
class TPoint : public TRoot {
public:
  TPoint() : TPoint("tpoint") {}
  HxResult inFields(HxDAI::HxSpfFilerBase* filer) override;
  HxResult outFields(HxDAI::HxSpfFilerBase* filer) const override;

  double x;
  double y;
  HxDAI::Boolean flag = HxDAI::kBooleanUnset;
  std::vector<double> weights;
  bool weightsSet = false;

protected:
  explicit TPoint(const char* lowerName);
  HxResult readOwn(HxDAI::HxSpfFilerBase* filer, bool deriveY);
  HxResult writeOwn(HxDAI::HxSpfFilerBase* filer, bool deriveY) const;
};

// TFixedPoint: a TPoint whose Y is redeclared as DERIVE.
class TFixedPoint : public TPoint {
public:
  TFixedPoint() : TPoint("tfixedpoint") {}
  HxResult inFields(HxDAI::HxSpfFilerBase* filer) override;
  HxResult outFields(HxDAI::HxSpfFilerBase* filer) const override;
};

// TNode: Kind (TKind), Target (OPTIONAL TPoint), Value (OPTIONAL TValue),
// Count (INTEGER), Known (LOGICAL), Data (OPTIONAL BINARY).
class TNode : public TRoot {
public:
  TNode();
  HxResult inFields(HxDAI::HxSpfFilerBase* filer) override;
  HxResult outFields(HxDAI::HxSpfFilerBase* filer) const override;

  HxDAI::Enum kind;
  HxDAIObjectId target;
  HxDAI::Select value;
  int count;
  HxDAI::Logical known = HxDAI::kLogicalUnset;
  HxAnsiString data;
};

class TestFactory : public HxDAI::InstanceFactory {
public:
  HxSmartPtr<HxDAI::ApplicationInstance> createEntityInstance(const char* lowerName) const override;
  HxSmartPtr<HxDAI::ApplicationInstance> createEntityInstance(const HxDAI::Entity* entity) const override;

  void addRef() override {}
  void release() override {}
};

}  // namespace SdaiTest
