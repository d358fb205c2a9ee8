// The IfcSchema2xFinal module in process: its names and embedded text, its
// classes in the text's declaration order, every class registered under its
// supertype, bound and made unset, every provider bound, the factory making
// every instantiable entity under the schema's own spelling of its name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Ifc2x_FinalClassTable.h"
#include "Ifc2x_FinalEntities.h"
#include "Ifc2x_FinalInstanceFactory.h"
#include "Ifc2x_FinalSchemaBinding.h"
#include "RegistrationFailure.h"
#include "SchemaModelFixture.h"
#include "kit/HxRxClass.h"
#include "sdai/HxDAIInstanceFactory.h"

namespace {
using namespace HxIfc2x_final;

using Ifc2xFinalModule = SchemaModelTest;

// Holds the generated class table against four other sources: the embedded schema text, the
// registered class objects, the bound schema definition and the instance factory. The table's rows
// drive the loops, and classNamed turns a supertype's name back into its row so that parents can
// be compared by class object. The entity counts hang together: 370 classes, of which 45 are
// abstract and 325 can be made by the factory. The last test runs without the model fixture and
// hands the module to a registration failure check.
const EntityClassInfo& classNamed(const char* name)
{
  const auto& classes = entityClasses();
  auto found = std::find_if(classes.begin(), classes.end(),
                            [&](const EntityClassInfo& cls) { return !std::strcmp(cls.name, name); });
  EXPECT_NE(found, classes.end()) << name;
  return *found;
}

TEST_F(Ifc2xFinalModule, NamesItselfAndEmbedsThePublishedTextUnchanged)
{
  EXPECT_EQ(moduleObject().schemaName(), "IfcSchema2xFinal");
  EXPECT_EQ(moduleObject().hostModuleName(), "IfcHub.dll");
  // The length is passed explicitly, so the size checked below does not depend on where a
  // terminator stands.
  const std::string text(g_schema, g_schemaLength);
  // Size and line count together pin the text: turning its line ends into CR LF would keep the
  // 6138 newlines but grow the size to 191625.
  EXPECT_EQ(text.size(), 185487u);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6138);
  EXPECT_NE(text.find("\nSCHEMA IFC2X_FINAL;\n"), std::string::npos);
}

TEST_F(Ifc2xFinalModule, ClassesFollowTheDeclarationOrderOfTheText)
{
  const auto& classes = entityClasses();
  ASSERT_EQ(classes.size(), 370u);
  const std::string text(g_schema, g_schemaLength);
  std::size_t previous = 0;
  for (const EntityClassInfo& cls : classes) {
    // An entity's name is followed by a line end when a clause comes next, or by a semicolon when
    // none does. Searching with that character keeps a name from matching the start of a longer
    // one.
    const std::size_t at = text.find("ENTITY " + std::string(cls.name) + "\n");
    const std::size_t atWithSemicolon = text.find("ENTITY " + std::string(cls.name) + ";");
    // npos is the largest size_t, so min picks whichever form was found and stays npos when
    // neither was.
    const std::size_t declared = std::min(at, atWithSemicolon);
    ASSERT_NE(declared, std::string::npos) << cls.name;
    // Strictly greater also catches a class listed twice, since both rows would find the same
    // position.
    EXPECT_GT(declared, previous) << cls.name;
    previous = declared;
  }
  EXPECT_STREQ(classes.front().name, "IfcOrganization");
  EXPECT_STREQ(classes.back().name, "IfcDamper");
}

// The providers are laid out and bound in the order the text declares their types.
TEST_F(Ifc2xFinalModule, ProvidersFollowTheDeclarationOrderOfTheText)
{
  const std::string text(g_schema, g_schemaLength);
  struct Family
  {
    const std::vector<TypeProviderInfo>& providers;
    const char* first;
    const char* last;
  };
  for (const Family& family : {Family{enumerationProviders(), "IfcRoleEnum", "IfcDamperSizingMethodEnum"},
                               Family{selectProviders(), "IfcActorSelect", "IfcFMStandardSelect"}}) {
    ASSERT_FALSE(family.providers.empty());
    // The position starts again for each family, so order is checked among the enumerations and
    // among the selects, but not between the two.
    std::size_t previous = 0;
    for (const auto& provider : family.providers) {
      const std::size_t declared = text.find("TYPE " + std::string(provider.name) + " =");
      ASSERT_NE(declared, std::string::npos) << provider.name;
      EXPECT_GT(declared, previous) << provider.name;
      previous = declared;
    }
    EXPECT_STREQ(family.providers.front().name, family.first);
    EXPECT_STREQ(family.providers.back().name, family.last);
  }
}

TEST_F(Ifc2xFinalModule, EveryClassIsRegisteredUnderItsSupertypeBoundAndMadeUnset)
{
  // The result is dropped; the call is made for its effect, ahead of the checks on the entity
  // definitions below.
  moduleObject().getSchemaDef();
  const auto& classes = entityClasses();
  std::size_t abstract = 0;
  for (const EntityClassInfo& cls : classes) {
    SCOPED_TRACE(cls.name);
    ASSERT_TRUE(cls.desc());
    EXPECT_EQ(HxAnsiString(cls.desc()->name()), HxAnsiString("HxIfc2x_final::") + cls.name);
    // A row with no supertype name is a root of the schema, and its class hangs under HxIfcEntity.
    HxRxClass* parent = *cls.supertype ? classNamed(cls.supertype).desc() : HxIfc::HxIfcEntity::desc();
    EXPECT_EQ(cls.desc()->myParent(), parent);
    ASSERT_TRUE(*cls.entityDef);
    EXPECT_STREQ((*cls.entityDef)->lowerName().c_str(), cls.lowerName);
    EXPECT_TRUE(cls.allUnset());
    // make() is called on abstract classes too, unlike the factory, which refuses them.
    EXPECT_EQ(cls.make()->type(), cls.code);
    abstract += cls.abstract;
  }
  EXPECT_EQ(abstract, 45u);
}

TEST_F(Ifc2xFinalModule, ProvidersAreBoundAndTheFactoryMakesEveryInstantiableEntity)
{
  HxSmartPtr<HxDAI::Schema> schema = moduleObject().getSchemaDef();
  EXPECT_EQ(enumerationProviders().size(), 116u);
  EXPECT_EQ(selectProviders().size(), 23u);
  for (const auto* list : {&enumerationProviders(), &selectProviders()}) {
    for (const auto& provider : *list) {
      // Provider and schema must hold the very same type object, so addresses are compared. Two
      // nulls would also be equal, which is why the next check is needed.
      EXPECT_EQ(provider.schemaType(), static_cast<const void*>(schema->findType(provider.lowerName))) << provider.name;
      EXPECT_NE(provider.schemaType(), nullptr) << provider.name;
    }
  }
  // 370 classes less the 45 abstract ones leave 325.
  EXPECT_EQ(expectFactoryMakesEveryInstantiableClass(entityClasses()), 325u);
  HxSmartPtr<HxDAI::InstanceFactory> factory = moduleObject().getInstanceFactory();
  // The factory matches whole lower-case names: mixed case, a trailing blank, a bare prefix, an
  // empty name and an extra letter are all refused, and so is ifcroot, which is abstract.
  for (const char* refused : {"IfcFan", "ifcfan ", "ifc", "", "ifcroot", "ifcishapeprofiledefx"}) {
    EXPECT_FALSE(factory->createEntityInstance(refused)) << '"' << refused << '"';
    EXPECT_EQ(factory->creatorOf(refused), nullptr) << '"' << refused << '"';
  }
}

// Each entity makes an instance of exactly its own class, held once, outside any model.
TEST_F(Ifc2xFinalModule, AnEntityCreatesAnInstanceTypedToItsOwnClass)
{
  HxSmartPtr<IfcFan> fan = IfcFan::createObject();
  ASSERT_TRUE(fan);
  EXPECT_EQ(fan->isA(), IfcFan::desc()) << "its own class, not a supertype's";
  // A count of 2 would mean that the reference from creation was kept beside the smart pointer's,
  // and the instance would outlive it.
  EXPECT_EQ(fan->numRefs(), 1);
  HxSmartPtr<IfcWall> wall = IfcWall::createObject();
  ASSERT_TRUE(wall);
  EXPECT_EQ(wall->isA(), IfcWall::desc());
  EXPECT_NE(static_cast<HxRxObject*>(wall.get()), static_cast<HxRxObject*>(fan.get()));
}

// The schema's own spellings are kept: the I-shape profile is the older
// entity, with its own code beside the later IfcIShapeProfileDef.
TEST_F(Ifc2xFinalModule, OlderNamesKeepTheirSpellingAndCodes)
{
  const EntityClassInfo& profile = classNamed("IfcIshapeProfileDef");
  EXPECT_EQ(static_cast<int>(profile.code), 484);
  EXPECT_EQ(static_cast<int>(HxIfc::kIfcIShapeProfileDef), 483);
  // Both spellings give this same lower-case name, so the class of the instance made is what tells
  // the older entity from the later one.
  HxSmartPtr<HxDAI::ApplicationInstance> made =
      moduleObject().getInstanceFactory()->createEntityInstance("ifcishapeprofiledef");
  ASSERT_TRUE(made);
  EXPECT_EQ(made->isA(), IfcIshapeProfileDef::desc());
  EXPECT_TRUE(classNamed("IfcAssessory").desc());
  // Attribute names keep the schema's spelling as well; changing a letter here or in the table
  // breaks the lookup by name.
  const auto& occupant = classNamed("IfcOccupant").attributes;
  EXPECT_TRUE(std::any_of(occupant.begin(), occupant.end(),
                          [](const AttributeInfo& a) { return !std::strcmp(a.lowerName, "leeseorrentalperiod"); }));
}

TEST(Ifc2xFinalModuleLifecycle, AStartUpThatMeetsATakenClassStopsThereAndKeepsTheClassesBeforeIt)
{
  // The three steps are passed by position: start IfcRoot, stop IfcRoot, stop the instance
  // factory.
  RegistrationFailure::expectWalksStopAtTheTakenRoot(moduleObject(), entityClasses(),
                                                     {[] { HxIfc2x_final::IfcRoot::rxInit(); },
                                                      [] { HxIfc2x_final::IfcRoot::rxUninit(); },
                                                      [] { HxIfc2x_FinalInstanceFactory::rxUninit(); }});
}
} // namespace
