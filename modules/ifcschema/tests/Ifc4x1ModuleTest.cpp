// The IfcSchema4x1 module in process: start-up against the IFC core's host
// module, the schema binding, the factory over every entity, the classes'
// registration, kind and type answers, and the unset state of new instances.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Ifc4x1ClassTable.h"
#include "Ifc4x1Entities.h"
#include "Ifc4x1Module.h"
#include "Ifc4x1RxInit.h"
#include "Ifc4x1SchemaBinding.h"
#include "RegistrationFailure.h"
#include "UnsetValues.h"
#include "IfcSchemaModuleSupport.h"
#include "ifchub/HxIfcEntity.h"
#include "ifchub/HxIfcRxDisplayAsAttribute.h"
#include "kit/HxError.h"
#include "kit/HxRxDynamicLinker.h"
#include "sdai/HxDAIErrors.h"
#include "sdai/HxDAISchema.h"
#include "sdai/HxSpfFilerBase.h"

// Declared by hand with C linkage, so the tests can call the module's entry point directly,
// without the dynamic linker.
extern "C" HxRxModule* hxrxCreateModuleObject(void* sysData, const wchar_t* moduleName);

namespace {
using HxIfc4x1::entityClasses;

HxExpSchemaModule& moduleObject()
{
  // Created once and never deleted here, so the reference stays valid for all tests. The cast is
  // unchecked and relies on the entry point returning a schema module.
  static HxRxModule* module = hxrxCreateModuleObject(nullptr, L"IfcSchema4x1");
  return *static_cast<HxExpSchemaModule*>(module);
}

// Turns a thrown kit error into its code and gives 0 when nothing was thrown, so a test can
// compare one value. Exceptions that are not an HxError pass through.
template <class F>
HxResult kitErrorOf(F&& action)
{
  try {
    action();
  } catch (const HxError& error) {
    return error.code();
  }
  return static_cast<HxResult>(0);
}

class Ifc4x1Module : public testing::Test
{
protected:
  // Started once for the whole suite, not for each test. The tests share the registered classes
  // and the parsed schema, so one that changes a class has to put it back.
  static void SetUpTestSuite() { moduleObject().initApp(); }
  static void TearDownTestSuite() { moduleObject().uninitApp(); }
};

TEST_F(Ifc4x1Module, NamesItselfAndItsHost)
{
  EXPECT_EQ(moduleObject().schemaName(), "IfcSchema4x1");
  EXPECT_EQ(moduleObject().hostModuleName(), "IfcHub.dll");
  // Compares addresses: the name is returned as a reference to one lasting object, not to a
  // temporary.
  EXPECT_EQ(&moduleObject().schemaName(), &moduleObject().schemaName());
  EXPECT_EQ(hxrxCreateModuleObject(nullptr, L"other"), &moduleObject()) << "one module object";
  EXPECT_TRUE(hxrxDynamicLinker()->isModuleLoaded(HxString(L"IfcHub.dll")));
}

TEST_F(Ifc4x1Module, EmbedsThePublishedSchemaTextWithLineFeeds)
{
  // Built from pointer and length, so the size check below measures the stated length and does not
  // depend on a terminating null.
  const std::string text(HxIfc4x1::g_schema, HxIfc4x1::g_schemaLength);
  EXPECT_EQ(text.size(), 367246u);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(text.compare(0, 2, "(*"), 0);
  EXPECT_NE(text.find("\nSCHEMA IFC4X1;\n"), std::string::npos);
  // The last 12 characters are the 11 of END_SCHEMA; and one line feed, so the text ends right
  // after its closing line.
  EXPECT_EQ(text.substr(text.size() - 12), "END_SCHEMA;\n");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 12630);
}

TEST_F(Ifc4x1Module, SchemaIsParsedOnceAndBindsEveryClassAndProvider)
{
  // Also binds the classes: asking for the schema fills the definition slots and provider types
  // that the rest of the test reads.
  HxSmartPtr<HxDAI::Schema> schema = moduleObject().getSchemaDef();
  ASSERT_TRUE(schema);
  EXPECT_EQ(moduleObject().getSchemaDef(), schema) << "the second call does not parse again";
  for (const auto& cls : entityClasses()) {
    // Asserted because the next two lines read through the slot.
    ASSERT_NE(*cls.entityDef, nullptr) << cls.name;
    EXPECT_EQ((*cls.entityDef)->lowerName(), cls.lowerName);
    EXPECT_EQ((*cls.entityDef)->isAbstract(), cls.abstract) << cls.name;
  }
  // Each table entry was found bound above. Equal counts add that the schema has no further entity
  // without a class.
  EXPECT_EQ(entityClasses().size(), schema->entities().size());
  std::size_t providers = 0;
  // Takes the two lists by pointer, so enumerations and selects go through the same checks.
  for (const auto* list : {&HxIfc4x1::enumerationProviders(), &HxIfc4x1::selectProviders()}) {
    for (const auto& provider : *list) {
      // Enumeration and select types are different classes, so they are compared as plain
      // addresses.
      const void* type = provider.schemaType();
      EXPECT_EQ(type, static_cast<const void*>(schema->findType(provider.lowerName))) << provider.name;
      EXPECT_NE(type, nullptr) << provider.name;
      ++providers;
    }
  }
  EXPECT_EQ(providers, 270u);
  // The cast serves only to compare two addresses and nothing is read through it. Two providers
  // must not end up with the same type.
  EXPECT_NE(HxIfc4x1::IfcValueTypeProvider::SchemaType(),
            reinterpret_cast<const HxDAI::SelectType*>(HxIfc4x1::IfcUnitTypeProvider::SchemaType()));
}

TEST_F(Ifc4x1Module, FactoryCreatesEveryInstantiableEntityByItsName)
{
  HxSmartPtr<HxDAI::Schema> schema = moduleObject().getSchemaDef();
  HxSmartPtr<HxDAI::InstanceFactory> factory = moduleObject().getInstanceFactory();
  ASSERT_TRUE(factory);
  EXPECT_EQ(moduleObject().getInstanceFactory(), factory);
  std::size_t created = 0;
  for (const auto& cls : entityClasses()) {
    HxSmartPtr<HxDAI::ApplicationInstance> instance = factory->createEntityInstance(cls.lowerName);
    // The factory answers an abstract entity with null, not with an exception.
    if (cls.abstract) {
      EXPECT_FALSE(instance) << cls.name;
      continue;
    }
    ASSERT_TRUE(instance) << cls.name;
    ++created;
    EXPECT_EQ(instance->isA(), cls.desc()) << cls.name;
    // One reference, held by the local pointer: the factory keeps none for itself, and the
    // instance belongs to no model.
    EXPECT_EQ(instance->numRefs(), 1);
    EXPECT_EQ(instance->owningModel(), nullptr);
    // The second way to create, from the bound definition and not from the name.
    EXPECT_TRUE(factory->createEntityInstance(*cls.entityDef)) << cls.name;
  }
  // Counted from the schema and not from the class table, as an independent check. Of the 801
  // entities 671 can be created, which leaves 130 abstract ones.
  std::size_t instantiable = 0;
  for (const HxDAI::Entity* entity : schema->entities())
    instantiable += entity->isAbstract() ? 0 : 1;
  EXPECT_EQ(created, instantiable);
  EXPECT_EQ(created, 671u);
}

TEST_F(Ifc4x1Module, FactoryRefusesEveryOtherName)
{
  HxSmartPtr<HxDAI::InstanceFactory> factory = moduleObject().getInstanceFactory();
  // Has to outlive the list below, which keeps a pointer to its characters.
  const std::string fortyLetters(40, 'a');
  // Only the exact lower-case name of a concrete entity is accepted. The list tries other case, a
  // trailing space, cut and lengthened names, an empty string, a defined type and abstract
  // entities.
  const char* refused[] = {
      "IfcWall",
      "IFCWALL",
      "ifcwall ",
      "ifcwal",
      "",
      "ifc",
      "ifclabel",
      "ifcroot",
      "ifcproduct",
      "ifcbuildingelementx",
      fortyLetters.c_str(),
      "ifccartesiantransformationoperator3dnonuniformx",
  };
  for (const char* name : refused)
    EXPECT_FALSE(factory->createEntityInstance(name)) << '"' << name << '"';
  // The casts choose between the overloads for a name and for a definition; a bare nullptr would
  // fit both.
  EXPECT_FALSE(factory->createEntityInstance(static_cast<const char*>(nullptr)));
  EXPECT_FALSE(factory->createEntityInstance(static_cast<const HxDAI::Entity*>(nullptr)));
}

TEST_F(Ifc4x1Module, ClassesHangUnderTheirSupertypes)
{
  std::set<std::string> names;
  for (const auto& cls : entityClasses()) {
    ASSERT_NE(cls.desc(), nullptr) << cls.name;
    EXPECT_EQ(HxAnsiString(cls.desc()->name()), HxAnsiString("HxIfc4x1::") + cls.name);
    // Stays in force when no table entry bears the supertype's name, which is the case for the
    // classes at the top of a chain.
    HxRxClass* parent = HxIfc::HxIfcEntity::desc();
    for (const auto& other : entityClasses()) {
      if (std::string(other.name) == cls.supertype)
        parent = other.desc();
    }
    EXPECT_EQ(cls.desc()->myParent(), parent) << cls.name;
    names.insert(cls.name);
  }
  // The set drops duplicates, so reaching 801 means that many different names.
  EXPECT_EQ(names.size(), 801u);
}

TEST_F(Ifc4x1Module, KindAndTypeFollowTheSupertypeChain)
{
  // Called for its effect only: it binds the classes to their definitions before instances are
  // made.
  moduleObject().getSchemaDef();
  HxSmartPtr<HxDAI::InstanceFactory> factory = moduleObject().getInstanceFactory();
  HxSmartPtr<HxIfc::HxIfcEntity> wall(factory->createEntityInstance("ifcwallstandardcase"));
  ASSERT_TRUE(wall);
  EXPECT_EQ(wall->type(), 1059);
  // 1059 is the instance's own code, and 1057, 105 and 822 are answered with true as well. 1058
  // lies between two of these and is still false, so kind has to follow the chain and cannot be a
  // range of numbers. 0 and -1 match nothing.
  const struct
  {
    int code;
    bool kind;
  } cases[] = {{1059, true}, {1057, true}, {105, true}, {822, true},   {1058, false},
               {74, false},  {2, false},   {-1, false}, {1079, false}, {0, false}};
  for (const auto& c : cases)
    EXPECT_EQ(wall->isKindOf(static_cast<HxIfc::HxIfcEntityType>(c.code)), c.kind) << c.code;
  for (const auto& cls : entityClasses()) {
    if (cls.abstract)
      continue;
    HxSmartPtr<HxIfc::HxIfcEntity> instance(factory->createEntityInstance(cls.lowerName));
    EXPECT_EQ(instance->type(), cls.code) << cls.name;
    EXPECT_TRUE(instance->isKindOf(cls.code)) << cls.name;
    EXPECT_TRUE(instance->isKindOf(cls.lowerName)) << cls.name;
  }
}

TEST_F(Ifc4x1Module, CastsAnswerClassByClassNearestFirst)
{
  HxSmartPtr<HxDAI::ApplicationInstance> wall =
      moduleObject().getInstanceFactory()->createEntityInstance("ifcwallstandardcase");
  HxRxClass* root = HxIfc4x1::IfcRoot::desc();
  HxRxClass* element = HxIfc4x1::IfcBuildingElement::desc();
  // Two separate objects, so the answer to a cast shows which class supplied it.
  HxRxObjectPtr onRoot = HxIfcRxDisplayAsAttribute::createObject(false, true);
  HxRxObjectPtr onElement = HxIfcRxDisplayAsAttribute::createObject(true, false);
  // The root gets extensions for IfcWall and for HxRxAttribute, the building element one for
  // HxRxAttribute only. A cast climbs from the instance's class: asked for HxRxAttribute it meets
  // the element before the root, and asked for IfcWall it finds the wall's own level first.
  root->addX(HxIfc4x1::IfcWall::desc(), onRoot.get());
  root->addX(HxRxAttribute::desc(), onRoot.get());
  element->addX(HxRxAttribute::desc(), onElement.get());

  const struct
  {
    HxRxClass* asked;
    HxRxObject* expected;
  } cases[] = {
      {HxIfc4x1::IfcWall::desc(), wall.get()},  // the wall's own level answers before the root's extension
      {HxRxAttribute::desc(), onElement.get()}, // the nearer extension wins
      {HxIfc4x1::IfcWallStandardCase::desc(), wall.get()},
      {HxIfc4x1::IfcBeam::desc(), nullptr},
      {nullptr, nullptr},
  };
  for (const auto& c : cases) {
    // The answer comes with a reference of its own, which is released below, while null has
    // nothing to release.
    HxRxObject* answer = wall->queryX(c.asked);
    EXPECT_EQ(answer, c.expected);
    if (answer)
      answer->release();
  }
  // The class descriptors are shared by the whole suite, so extensions left here would change the
  // casts of later tests.
  root->delX(HxIfc4x1::IfcWall::desc());
  root->delX(HxRxAttribute::desc());
  element->delX(HxRxAttribute::desc());
}

TEST_F(Ifc4x1Module, NewInstancesHoldOnlyUnsetValues)
{
  moduleObject().getSchemaDef();
  // Takes in the abstract classes too, since the check is made by the table entry and not through
  // the factory.
  for (const auto& cls : entityClasses())
    EXPECT_TRUE(cls.allUnset()) << cls.name;
}

TEST_F(Ifc4x1Module, CreationInAModelChecksTheModelsSchema)
{
  HxSmartPtr<HxDAI::Schema> schema = moduleObject().getSchemaDef();
  HxSmartPtr<HxDAI::Model> model = HxDAI::Model::create(schema);
  model->openReadWrite();
  HxSmartPtr<HxIfc4x1::IfcWall> wall = HxIfc4x1::IfcWall::createObject(model.get());
  ASSERT_TRUE(wall);
  EXPECT_EQ(wall->owningModel(), model.get());
  EXPECT_EQ(model->instanceCount(), 1u);
  EXPECT_FALSE(HxIfc4x1::IfcWall::createObject(nullptr));
  // A model without any schema. The class compares the model's schema with the one it is bound to,
  // so this model is refused, and its count of 0 shows that nothing was added before the refusal.
  HxSmartPtr<HxDAI::Model> foreign = HxDAI::Model::create(HxSmartPtr<HxDAI::Schema>());
  foreign->openReadWrite();
  EXPECT_FALSE(HxIfc4x1::IfcWall::createObject(foreign.get()));
  EXPECT_EQ(foreign->instanceCount(), 0u);
}

// The abstract classes with no attribute anywhere in their chain keep the instance base's
// record reading and writing: nothing is read or written, and the answer is 3.
TEST_F(Ifc4x1Module, ClassesWithoutAttributesReadAndWriteNoRecord)
{
  HxSmartPtr<HxDAI::Schema> schema = moduleObject().getSchemaDef();
  HxSmartPtr<HxDAI::Model> model = HxDAI::Model::create(schema);
  model->openReadWrite();
  HxSmartPtr<HxIfc4x1::IfcColourRgb> colour = HxIfc4x1::IfcColourRgb::createObject(model.get());
  HxSmartPtr<HxIfc4x1::IfcConnectionPointGeometry> point =
      HxIfc4x1::IfcConnectionPointGeometry::createObject(model.get());
  HxSmartPtr<HxIfc4x1::IfcClassification> source = HxIfc4x1::IfcClassification::createObject(model.get());
  ASSERT_TRUE(colour && point && source);
  std::string out;
  HxDAI::HxSpfFilerBase writer, reader;
  writer.setOutput(&out, model.get());
  // Naming the class in the call bypasses virtual dispatch, so the supertype's own version runs. A
  // plain call would reach the version of IfcColourRgb.
  EXPECT_EQ(unsigned(colour->IfcPresentationItem::outFields(&writer)), 3u);
  EXPECT_EQ(unsigned(point->IfcConnectionGeometry::outFields(&writer)), 3u);
  EXPECT_EQ(unsigned(source->IfcExternalInformation::outFields(&writer)), 3u);
  // The reader was never given any input, which is enough because these versions read nothing.
  EXPECT_EQ(unsigned(colour->IfcPresentationItem::inFields(&reader)), 3u);
  EXPECT_EQ(unsigned(point->IfcConnectionGeometry::inFields(&reader)), 3u);
  EXPECT_EQ(unsigned(source->IfcExternalInformation::inFields(&reader)), 3u);
  EXPECT_TRUE(out.empty()) << out;
  // Their subtypes still write their own attributes.
  EXPECT_EQ(unsigned(colour->outFields(&writer)), 0u);
  EXPECT_FALSE(out.empty());
}

// A class whose own attributes are all inverse has a record reader and writer of its
// own: it reads and writes no field, but checks the model's access mode like every
// other, and so do the subtypes that use it (IfcVertex's record is empty).
TEST_F(Ifc4x1Module, InverseOnlyClassesCheckAccessAndHandleAnEmptyRecord)
{
  HxSmartPtr<HxDAI::Schema> schema = moduleObject().getSchemaDef();
  HxSmartPtr<HxDAI::Model> model = HxDAI::Model::create(schema);
  model->openReadWrite();
  HxSmartPtr<HxIfc4x1::IfcVertex> vertex = HxIfc4x1::IfcVertex::createObject(model.get());
  HxSmartPtr<HxIfc4x1::IfcLocalPlacement> placement = HxIfc4x1::IfcLocalPlacement::createObject(model.get());
  ASSERT_TRUE(vertex && placement);
  std::string out;
  HxDAI::HxSpfFilerBase writer, reader;
  writer.setOutput(&out, model.get());
  // The answer is 0 here, for a record handled and found empty, and not the 3 of a class that
  // leaves records to the instance base.
  EXPECT_EQ(unsigned(vertex->inFields(&reader)), 0u);
  EXPECT_EQ(unsigned(vertex->IfcRepresentationItem::inFields(&reader)), 0u);
  EXPECT_EQ(unsigned(placement->IfcObjectPlacement::inFields(&reader)), 0u);
  EXPECT_EQ(unsigned(vertex->outFields(&writer)), 0u);
  EXPECT_EQ(unsigned(placement->IfcObjectPlacement::outFields(&writer)), 0u);
  EXPECT_TRUE(out.empty()) << out;
  model->openReadOnly();
  // Reading a record fills the instance and so counts as a change, which a read-only model refuses
  // with 180. Writing the record out only needs read access and still succeeds below.
  for (const auto& read : std::vector<std::function<void()>>{
           [&] { vertex->inFields(&reader); }, [&] { placement->IfcObjectPlacement::inFields(&reader); }}) {
    try {
      read();
      ADD_FAILURE() << "a read-only model took a record";
    } catch (const HxDAI::DaiException& error) {
      EXPECT_EQ(error.code(), 180u);
      EXPECT_STREQ(error.function(), "inFields");
    }
  }
  EXPECT_EQ(unsigned(placement->IfcObjectPlacement::outFields(&writer)), 0u) << "a read-only model is written";
  // A closed model allows no reading either, so writing the record out now fails, with 190.
  model->close();
  try {
    vertex->outFields(&writer);
    ADD_FAILURE() << "a closed model wrote a record";
  } catch (const HxDAI::DaiException& error) {
    EXPECT_EQ(error.code(), 190u);
    EXPECT_STREQ(error.function(), "outFields");
  }
}

TEST_F(Ifc4x1Module, InverseAttributesLiveInTheDynamicHolder)
{
  moduleObject().getSchemaDef();
  HxSmartPtr<HxDAI::ApplicationInstance> wall = moduleObject().getInstanceFactory()->createEntityInstance("ifcwall");
  const HxDAI::AttributeKeyCollection* keys = wall->getDynamicAttributesKeyData();
  ASSERT_NE(keys, nullptr);
  HxDAI::DynamicAttributeHolder& holder = wall->dynamicAttributes();
  // A null name and the name of an explicit attribute are no keys. Both must answer null without
  // making the holder's storage, which is checked before the first real key is used.
  EXPECT_EQ(holder.getTypedAttr<HxDAIObjectId>(nullptr, *keys), nullptr);
  EXPECT_EQ(holder.getTypedAttr<HxDAIObjectId>("globalid", *keys), nullptr) << "explicit attributes are no keys";
  EXPECT_FALSE(holder.hasStorage());
  auto* decomposed = holder.getTypedAttr<HxDAI::Set<HxDAIObjectId>>("isdecomposedby", *keys);
  ASSERT_NE(decomposed, nullptr);
  EXPECT_TRUE(isUnset(*decomposed)) << "an inverse SET starts on the module's shared default instance";
  // The same address on the second request: the attribute is made once, and later requests find it
  // again.
  EXPECT_EQ(holder.getTypedAttr<HxDAI::Set<HxDAIObjectId>>("isdecomposedby", *keys), decomposed);
  // Added through the pointer obtained earlier, which must remain usable once the set has items of
  // its own.
  EXPECT_TRUE(decomposed->add(HxDAIObjectId(wall->id())));
  EXPECT_EQ(decomposed->getMemberCount(), 1u);
}

TEST_F(Ifc4x1Module, RegisteringTwiceFailsOnTheFirstClass)
{
  // The suite's start has already registered the classes, so a second round fails on the first
  // name. The class checked next must keep its descriptor, because the other tests still need it.
  EXPECT_EQ(kitErrorOf([] { HxIfc4x1::Ifc4x1RxClassesInit(); }), kExtendedError);
  EXPECT_NE(HxIfc4x1::IfcActorRole::desc(), nullptr);
  EXPECT_EQ(kitErrorOf([] { HxIfc4x1InstanceFactory::rxInit(); }), kExtendedError);
}

TEST(Ifc4x1ModuleLifecycle, UninitForgetsEverythingAndInitStartsAfresh)
{
  // A plain test without the suite's fixture, since it starts and stops the module itself. It
  // calls each twice and leaves the module stopped.
  HxExpSchemaModule& module = moduleObject();
  module.initApp();
  // Held until the end of the test, so the released schema stays in memory. The schema parsed
  // later therefore cannot get the same address, and comparing the two is meaningful.
  HxSmartPtr<HxDAI::Schema> first = module.getSchemaDef();
  HxSmartPtr<HxDAI::ApplicationInstance> survivor = module.getInstanceFactory()->createEntityInstance("ifcwall");
  module.uninitApp();

  // An instance that outlives its class answers casts without its descriptors.
  EXPECT_EQ(survivor->isA(), nullptr);
  EXPECT_EQ(survivor->queryX(nullptr), nullptr);
  // This class belongs to the SDAI layer and not to the stopped module, so its descriptor is still
  // there and the cast succeeds. The answer carries a reference that has to be released.
  HxRxObject* asInstance = survivor->queryX(HxDAI::ApplicationInstance::desc());
  EXPECT_EQ(asInstance, survivor.get());
  if (asInstance)
    asInstance->release();
  survivor = nullptr;
  for (const auto& cls : entityClasses()) {
    EXPECT_EQ(cls.desc(), nullptr) << cls.name;
    EXPECT_EQ(*cls.entityDef, nullptr) << cls.name;
  }
  for (const auto* list : {&HxIfc4x1::enumerationProviders(), &HxIfc4x1::selectProviders()}) {
    for (const auto& provider : *list)
      EXPECT_EQ(provider.schemaType(), nullptr) << provider.name << " keeps a type of the released schema";
  }
  EXPECT_EQ(HxIfc4x1InstanceFactory::desc(), nullptr);
  EXPECT_EQ(kitErrorOf([&] { module.getInstanceFactory(); }), kNotInitializedYet);
  // A second removal is reported as an error and not passed over.
  EXPECT_EQ(kitErrorOf([] { HxIfc4x1::Ifc4x1RxClassesUninit(); }), kNotInitializedYet);

  module.initApp();
  // Made for the schema of the first run, while the classes registered again by the restart are
  // not bound to any schema yet.
  HxSmartPtr<HxDAI::Model> model = HxDAI::Model::create(first);
  model->openReadWrite();
  EXPECT_FALSE(HxIfc4x1::IfcWall::createObject(model.get())) << "an unbound class refuses every model";
  // Binds the classes, now to the new schema. The old model is refused before this for want of a
  // binding and after it because its schema is another object.
  HxSmartPtr<HxDAI::Schema> second = module.getSchemaDef();
  ASSERT_TRUE(second);
  EXPECT_NE(second, first) << "the schema is parsed again";
  EXPECT_NE(*entityClasses().front().entityDef, nullptr);
  EXPECT_FALSE(HxIfc4x1::IfcWall::createObject(model.get())) << "a model of the released schema is foreign";
  EXPECT_EQ(model->instanceCount(), 0u);
  module.uninitApp();
}

TEST(Ifc4x1ModuleLifecycle, StartUpRefusesAMissingOrForeignHost)
{
  try {
    // No module of this name can be loaded. The error is recognised by its description, so a
    // change of that text has to be made here too.
    HxIfcSchema::loadHostModule(HxAnsiString("NoSuchHostModule.dll"));
    ADD_FAILURE() << "a missing host module was accepted";
  } catch (const HxError& error) {
    EXPECT_EQ(HxAnsiString(error.description()), "Host module for schema is not initialized.");
  }
  // This name leads to a different error than a missing module: what is found is not of the host's
  // class.
  EXPECT_THROW(HxIfcSchema::loadHostModule(HxAnsiString("IfcSchemaNotAHost")), HxError_NotThatKindOfClass);
}

TEST(Ifc4x1ModuleLifecycle, AStartUpThatMeetsATakenClassStopsThereAndKeepsTheClassesBeforeIt)
{
  // The helper works on the module and the class table. The root's registration and removal and
  // the factory's removal are static functions of their classes, so they are passed in as calls.
  RegistrationFailure::expectWalksStopAtTheTakenRoot(moduleObject(), entityClasses(),
                                                     {[] { HxIfc4x1::IfcRoot::rxInit(); },
                                                      [] { HxIfc4x1::IfcRoot::rxUninit(); },
                                                      [] { HxIfc4x1InstanceFactory::rxUninit(); }});
}
} // namespace
