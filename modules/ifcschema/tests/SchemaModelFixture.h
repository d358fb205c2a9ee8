#pragma once
// The schema module linked into a test binary (HFN_TEST_SCHEMA_MODULE names
// it), and a fixture that gives each test a read-write model of its schema.
#include <gtest/gtest.h>

#include "IfcSchemaModuleSupport.h"
#include "kit/HxRxDynamicLinker.h"
#include "sdai/HxDAIInstanceFactory.h"
#include "sdai/HxDAIModel.h"
#include "sdai/HxDAISchema.h"

extern "C" HxRxModule* hxrxCreateModuleObject(void* sysData, const wchar_t* moduleName);

inline HxExpSchemaModule& moduleObject()
{
  return *static_cast<HxExpSchemaModule*>(hxrxCreateModuleObject(nullptr, HFN_TEST_SCHEMA_MODULE));
}

class SchemaModelTest : public testing::Test
{
protected:
  static void SetUpTestSuite() { moduleObject().initApp(); }
  static void TearDownTestSuite() { moduleObject().uninitApp(); }

  void SetUp() override
  {
    model = HxDAI::Model::create(moduleObject().getSchemaDef());
    model->openReadWrite();
  }

  template <class T>
  HxSmartPtr<T> create()
  {
    HxSmartPtr<T> object = T::createObject(model.get());
    EXPECT_TRUE(object);
    return object;
  }

  HxSmartPtr<HxDAI::Model> model;
};

// Asks the module's factory for every class of a class table by its
// lower-case name, directly and through the creator it hands out for the
// name: an instance of exactly that class for an instantiable entity, none
// for an abstract one. Answers how many it made.
template <class Classes>
std::size_t expectFactoryMakesEveryInstantiableClass(const Classes& classes)
{
  HxSmartPtr<HxDAI::InstanceFactory> factory = moduleObject().getInstanceFactory();
  std::size_t created = 0;
  for (const auto& cls : classes) {
    HxSmartPtr<HxDAI::ApplicationInstance> instance = factory->createEntityInstance(cls.lowerName);
    EXPECT_EQ(bool(instance), !cls.abstract) << cls.name;
    const HxDAI::InstanceFactory::Creator creator = factory->creatorOf(cls.lowerName);
    EXPECT_EQ(creator != nullptr, !cls.abstract) << cls.name;
    if (instance) {
      EXPECT_EQ(instance->isA(), cls.desc()) << cls.name;
      if (creator) {
        EXPECT_EQ(creator()->isA(), cls.desc()) << cls.name;
      }
      ++created;
    }
  }
  return created;
}
