// The IfcSchema2x3 module in process: its names and embedded text, every
// class registered under its supertype, bound to its definition and made
// unset, every provider bound, the factory making every instantiable entity.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "Ifc2x3ClassTable.h"
#include "Ifc2x3Entities.h"
#include "Ifc2x3InstanceFactory.h"
#include "Ifc2x3SchemaBinding.h"
#include "Ifc2x3SelectTypes.h"
#include "RegistrationFailure.h"
#include "SchemaModelFixture.h"
#include "kit/HxRxClass.h"
#include "sdai/HxDAIInstanceFactory.h"

namespace {
using namespace HxIfc2x3;

using Ifc2x3Module = SchemaModelTest;

// Whether a fill-style select wrapper offers a test of IfcColour itself.
template <class W, class = void>
struct TestsIfcColour : std::false_type
{};
template <class W>
struct TestsIfcColour<W, std::void_t<decltype(std::declval<W&>().isIfcColour())>> : std::true_type
{};

// A select nested in another is flattened into its members: the fill style's
// wrapper tests the two kinds of colour that IfcColour holds, not IfcColour,
// each by the name of the entity that the item refers to.
TEST_F(Ifc2x3Module, ANestedSelectIsTestedThroughItsMembers)
{
  static_assert(!TestsIfcColour<IfcFillStyleSelect>::value, "IfcColour is a select, not a member type");
  HxSmartPtr<IfcFillAreaStyleHatching> hatching = create<IfcFillAreaStyleHatching>();
  HxDAI::Select item = IfcFillStyleSelect::createEmptySelect();
  IfcFillStyleSelect(item).setIfcFillAreaStyleHatching(hatching.get());
  IfcFillStyleSelect wrapper(item);
  EXPECT_TRUE(wrapper.isIfcFillAreaStyleHatching());
  EXPECT_FALSE(wrapper.isIfcColourSpecification());
  EXPECT_FALSE(wrapper.isIfcPreDefinedColour());
}

TEST_F(Ifc2x3Module, NamesItselfAndEmbedsThePublishedTextWithLineFeeds)
{
  EXPECT_EQ(moduleObject().schemaName(), "IfcSchema2x3");
  EXPECT_EQ(moduleObject().hostModuleName(), "IfcHub.dll");
  const std::string text(g_schema, g_schemaLength);
  EXPECT_EQ(text.size(), 257080u);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_NE(text.find("\nSCHEMA IFC2X3;\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 12), "\nEND_SCHEMA;") << "no line feed after the last line";
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 9568);
}

// The programmatic filler names its schema as the module does and adds nothing
// else; it is destroyed through its base.
TEST(Ifc2x3SchemaFiller, NamesTheSchemaAsTheModuleDoes)
{
  std::unique_ptr<HxDAI::SchemaFiller> filler = std::make_unique<HxIfc2x3SchemaFiller>();
  EXPECT_TRUE(filler->name().isEmpty());
  filler->process();
  EXPECT_STREQ(filler->name().c_str(), "IfcSchema2x3");
}

TEST_F(Ifc2x3Module, EveryClassIsRegisteredUnderItsSupertypeBoundAndMadeUnset)
{
  moduleObject().getSchemaDef();
  const auto& classes = entityClasses();
  ASSERT_EQ(classes.size(), 653u);
  for (const EntityClassInfo& cls : classes) {
    SCOPED_TRACE(cls.name);
    ASSERT_TRUE(cls.desc());
    EXPECT_EQ(HxAnsiString(cls.desc()->name()), HxAnsiString("HxIfc2x3::") + cls.name);
    HxRxClass* parent = *cls.supertype ? nullptr : HxIfc::HxIfcEntity::desc();
    for (const EntityClassInfo& other : classes) {
      if (!std::strcmp(other.name, cls.supertype))
        parent = other.desc();
    }
    EXPECT_EQ(cls.desc()->myParent(), parent);
    ASSERT_TRUE(*cls.entityDef);
    EXPECT_STREQ((*cls.entityDef)->lowerName().c_str(), cls.lowerName);
    EXPECT_TRUE(cls.allUnset());
    EXPECT_EQ(cls.make()->type(), cls.code);
  }
}

TEST_F(Ifc2x3Module, ProvidersAreBoundAndTheFactoryMakesEveryInstantiableEntity)
{
  HxSmartPtr<HxDAI::Schema> schema = moduleObject().getSchemaDef();
  std::size_t providers = 0;
  for (const auto* list : {&enumerationProviders(), &selectProviders()}) {
    for (const auto& provider : *list) {
      EXPECT_EQ(provider.schemaType(), static_cast<const void*>(schema->findType(provider.lowerName))) << provider.name;
      EXPECT_NE(provider.schemaType(), nullptr) << provider.name;
      ++providers;
    }
  }
  EXPECT_EQ(providers, 210u);
  EXPECT_EQ(expectFactoryMakesEveryInstantiableClass(entityClasses()), 556u);
}

TEST(Ifc2x3ModuleLifecycle, AStartUpThatMeetsATakenClassStopsThereAndKeepsTheClassesBeforeIt)
{
  RegistrationFailure::expectWalksStopAtTheTakenRoot(moduleObject(), entityClasses(),
                                                     {[] { HxIfc2x3::IfcRoot::rxInit(); },
                                                      [] { HxIfc2x3::IfcRoot::rxUninit(); },
                                                      [] { HxIfc2x3InstanceFactory::rxUninit(); }});
}
} // namespace
