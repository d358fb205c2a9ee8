// Late-bound access of IfcSchema4x1 instances by attribute name and by
// attribute code: every explicit attribute of every sample instance read,
// tested and put back; the model access checks; the test rules; the put
// routes and the all-or-nothing aggregate puts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "Ifc4x1ClassTable.h"
#include "Ifc4x1Entities.h"
#include "IfcSchemaModuleSupport.h"
#include "sdai/HxDAIDaiException.h"
#include "sdai/HxDAIInstanceFactory.h"
#include "sdai/HxDAISchema.h"
#include "sdai/HxSpfReader.h"
#include "sdai/HxSpfWriter.h"

extern "C" HxRxModule* hxrxCreateModuleObject(void* sysData, const wchar_t* moduleName);

namespace
{
using namespace HxIfc4x1;

HxExpSchemaModule& moduleObject()
{
  return *static_cast<HxExpSchemaModule*>(hxrxCreateModuleObject(nullptr, L"IfcSchema4x1"));
}

const EntityClassInfo& classInfo(const std::string& name)
{
  static const std::map<std::string, const EntityClassInfo*> byName = [] {
    std::map<std::string, const EntityClassInfo*> map;
    for (const auto& cls : entityClasses())
      map[cls.name] = &cls;
    return map;
  }();
  return *byName.at(name);
}

const EntityClassInfo& classInfo(HxIfc::HxIfcEntityType code)
{
  static const std::map<HxIfc::HxIfcEntityType, const EntityClassInfo*> byCode = [] {
    std::map<HxIfc::HxIfcEntityType, const EntityClassInfo*> map;
    for (const auto& cls : entityClasses())
      map[cls.code] = &cls;
    return map;
  }();
  return *byCode.at(code);
}

// Every explicit attribute of a class in record order: the root's first.
std::vector<const AttributeInfo*> recordAttributes(const EntityClassInfo& cls)
{
  std::vector<const AttributeInfo*> attributes;
  if (*cls.supertype)
    attributes = recordAttributes(classInfo(cls.supertype));
  for (const auto& a : cls.attributes)
    attributes.push_back(&a);
  return attributes;
}

// The top-level fields of each record of a written file, by instance number.
std::map<std::uint64_t, std::vector<std::string>> recordFields(const std::string& text)
{
  std::map<std::uint64_t, std::vector<std::string>> records;
  std::size_t at = text.find("DATA;");
  while ((at = text.find("\n#", at)) != std::string::npos)
  {
    const std::uint64_t number = std::stoull(text.substr(at + 2));
    std::size_t i = text.find('(', at);
    std::vector<std::string>& fields = records[number];
    std::string field;
    int depth = 0;
    bool quoted = false;
    for (++i; i < text.size(); ++i)
    {
      const char c = text[i];
      if (quoted)
        quoted = c != '\'';
      else if (c == '\'')
        quoted = true;
      else if (c == '(')
        ++depth;
      else if (c == ')' && depth-- == 0)
        break;
      else if (c == ',' && depth == 0)
      {
        fields.push_back(field);
        field.clear();
        continue;
      }
      field += c;
    }
    fields.push_back(field);
    at = i;
  }
  return records;
}

class Ifc4x1LateBound : public testing::Test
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

  std::string written()
  {
    HxDAI::HxSpfWriter writer;
    return writer.write(*model, header);
  }

  HxSmartPtr<HxDAI::Model> model;
  HxDAI::HxSpfHeader header;
};

class Ifc4x1LateBoundSamples : public Ifc4x1LateBound, public testing::WithParamInterface<const char*>
{
};

TEST_P(Ifc4x1LateBoundSamples, EveryAttributeReadsTestsAndPutsBackAsTheTypedAccessorsHoldIt)
{
  HxDAI::HxSpfReader reader;
  ASSERT_TRUE(reader.openFile(std::string(HFN_SAMPLES_DIR) + "/ifc/" + GetParam()));
  ASSERT_TRUE(reader.readHeader());
  header = reader.header();
  ASSERT_EQ(reader.readData(*model, *moduleObject().getInstanceFactory()), 0u);
  const std::string before = written();
  const auto records = recordFields(before);
  std::size_t checked = 0;
  for (const HxDAIObjectId& id : model->instanceIds())
  {
    auto* instance = dynamic_cast<HxIfc::HxIfcEntity*>(id.instance());
    ASSERT_TRUE(instance);
    const EntityClassInfo& cls = classInfo(instance->type());
    const auto attributes = recordAttributes(cls);
    const std::vector<std::string>& fields = records.at(id.handle());
    ASSERT_EQ(fields.size(), attributes.size()) << cls.name << " #" << id.handle();
    for (std::size_t i = 0; i < attributes.size(); ++i)
    {
      const AttributeInfo& a = *attributes[i];
      SCOPED_TRACE(std::string(cls.name) + "." + a.lowerName + " #" + std::to_string(id.handle()));
      const bool set = fields[i] != "$" && fields[i] != "*";
      EXPECT_EQ(instance->testAttr(a.lowerName), set);
      EXPECT_EQ(instance->testAttr(a.code), set);
      if (fields[i] != "*")
      {
        // A subtype's DERIVE redeclaration answers by name with the derived
        // value and by code with the empty value.
        EXPECT_TRUE(a.readsAsAccessor(*instance, instance->getAttr(a.lowerName)));
        EXPECT_TRUE(a.readsAsAccessor(*instance, instance->getAttr(a.code)));
        const bool byName = instance->putAttr(a.lowerName, instance->getAttr(a.lowerName));
        const bool byCode = instance->putAttr(a.code, instance->getAttr(a.code));
        EXPECT_TRUE((byName && byCode) || !set);
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 0u);
  EXPECT_EQ(written(), before);
}

INSTANTIATE_TEST_SUITE_P(All, Ifc4x1LateBoundSamples,
                         testing::Values("IFC4--Advanced_geometric_shape--Basin_tessellation.ifc",
                                         "IFC4--Basic_geometric_shape--Brep_model.ifc",
                                         "IFC4--Basic_geometric_shape--Extruded_solid.ifc",
                                         "IFC4--Basic_geometric_shape--Tessellated_item.ifc",
                                         "IFC4--Building_element_configuration--Wall_with_opening_and_window.ifc",
                                         "IFC4--Building_element_standard_case--Column_extruded_solid.ifc",
                                         "IFC4--Building_element_standard_case--Slab_standard_case.ifc",
                                         "IFC4--Mapped_geometric_shape--Mapped_shape_with_transformation.ifc",
                                         "IFC4--Placements_and_GIS_referencing--Grid_placement.ifc",
                                         "IFC4X1--Alignment--Horizontal_Alignment.ifc",
                                         "IFC4X1--Alignment--Sectioned_Solid.ifc",
                                         "IFC4X1--Alignment--Vertical_Alignment.ifc"));
}
