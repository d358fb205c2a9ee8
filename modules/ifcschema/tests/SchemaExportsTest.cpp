// What each schema module offers the programs that link it: the three static
// operations and the run-time type information of every type provider, and the
// empty common text; the providers' objects stay the module's own.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <ostream>
#include <string>

#include "kit/HxAnsiString.h"
#include "kit/HxRxDynamicLinker.h"
#include "sdai/HxDAISchema.h"
#include "sdai/HxExpSchemaModule.h"

namespace {
struct ModuleExports
{
  const wchar_t* module;
  const char* nameSpace;
  const char* enumeration;
  const char* select;
};

void PrintTo(const ModuleExports& row, std::ostream* out)
{
  *out << row.nameSpace;
}

const ModuleExports kModules[] = {
    {L"IfcSchema4x1", "HxIfc4x1", "IfcKnotType", "IfcAxis2Placement"},
    {L"IfcSchema2x3", "HxIfc2x3", "IfcWallTypeEnum", "IfcActorSelect"},
    {L"IfcSchema2xFinal", "HxIfc2x_final", "IfcSurfaceSideEnum", "IfcUnit"},
};

std::string sourceName(const std::string& name)
{
  return std::to_string(name.size()) + name;
}

// The symbol of a member of a class of the namespace.
std::string memberSymbol(const char* nameSpace, const std::string& cls, const std::string& member)
{
  return "_ZN" + sourceName(nameSpace) + sourceName(cls) + member;
}

std::string lowerCase(std::string name)
{
  for (char& c : name)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

class SchemaExports : public testing::TestWithParam<ModuleExports>
{
protected:
  void SetUp() override
  {
    const ModuleExports& row = GetParam();
    HxRxModulePtr loaded = hxrxDynamicLinker()->loadModule(HxString(row.module), false);
    m_module = HxSmartPtr<HxExpSchemaModule>(loaded);
    ASSERT_TRUE(m_module);
    const HxString file = hxrxDynamicLinker()->findModuleFile(HxString(row.module));
    m_handle = dlopen(file.toStdString().c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(m_handle, nullptr) << dlerror();
  }
  // The module stays loaded, as in a program that links it: its bound schema holds the
  // aggregates' shared defaults for the rest of the process.
  void TearDown() override
  {
    if (m_handle)
      dlclose(m_handle);
    m_module = nullptr;
  }
  void* symbol(const std::string& name) const { return dlsym(m_handle, name.c_str()); }

  // Checks the exports of one provider and answers the type it is bound to.
  const void* checkProvider(const std::string& typeName, const char* singleton)
  {
    const char* ns = GetParam().nameSpace;
    const std::string cls = typeName + "TypeProvider";
    using Instance = void* (*)();
    auto instance = reinterpret_cast<Instance>(symbol(memberSymbol(ns, cls, "8instanceEv")));
    auto schemaType = reinterpret_cast<const void* (*)()>(symbol(memberSymbol(ns, cls, "10SchemaTypeEv")));
    EXPECT_NE(symbol(memberSymbol(ns, cls, "4initERK10HxSmartPtrI14HxRxDictionaryE")), nullptr) << cls;
    EXPECT_NE(symbol("_ZTIN" + sourceName(ns) + sourceName(cls) + "E"), nullptr) << cls << " run-time type";
    EXPECT_EQ(symbol("_ZZN" + sourceName(ns) + sourceName(cls) + "8instanceEvE" + sourceName(singleton)), nullptr)
        << cls << " keeps its object to itself";
    if (!instance || !schemaType) {
      ADD_FAILURE() << cls << " offers no instance or SchemaType";
      return nullptr;
    }
    EXPECT_NE(instance(), nullptr);
    EXPECT_EQ(instance(), instance());
    return schemaType();
  }

  HxSmartPtr<HxExpSchemaModule> m_module;
  void* m_handle = nullptr;
};

TEST_P(SchemaExports, ProvidersAndTheCommonTextAreOfferedToLinkingPrograms)
{
  const ModuleExports& row = GetParam();
  HxSmartPtr<HxDAI::Schema> schema = m_module->getSchemaDef();
  ASSERT_TRUE(schema);
  EXPECT_EQ(checkProvider(row.enumeration, "enumProvider"),
            static_cast<const void*>(schema->findType(lowerCase(row.enumeration).c_str())));
  EXPECT_EQ(checkProvider(row.select, "selectProvider"),
            static_cast<const void*>(schema->findType(lowerCase(row.select).c_str())));
  const auto* common = static_cast<const HxAnsiString*>(symbol("_ZN" + sourceName(row.nameSpace) + "12sCommonUnsetE"));
  ASSERT_NE(common, nullptr);
  EXPECT_EQ(*common, "");
}

INSTANTIATE_TEST_SUITE_P(Modules, SchemaExports, testing::ValuesIn(kModules),
                         [](const testing::TestParamInfo<ModuleExports>& info) {
                           return std::string(info.param.nameSpace);
                         });
} // namespace
