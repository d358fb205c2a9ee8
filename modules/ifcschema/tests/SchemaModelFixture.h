#pragma once
// The schema module linked into a test binary (HFN_TEST_SCHEMA_MODULE names
// it), and a fixture that gives each test a read-write model of its schema.
#include <gtest/gtest.h>

#include "IfcSchemaModuleSupport.h"
#include "kit/HxRxDynamicLinker.h"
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
