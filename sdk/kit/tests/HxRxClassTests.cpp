#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "kit/HxRxClass.h"
#include "kit/HxSharedPtr.h"

namespace kittest {

// A small class tree: Animal (abstract) <- Dog <- Puppy, and Cat beside Dog; Barker
// is a protocol registered on classes as an extension.
class Animal : public HxRxObject {
  HX_DECLARE_MEMBERS(Animal);

public:
  virtual const char* sound() const = 0;
};

class Dog : public Animal {
  HX_DECLARE_MEMBERS(Dog);

public:
  const char* sound() const override { return "woof"; }
};

class Puppy : public Dog {
  HX_DECLARE_MEMBERS(Puppy);

public:
  const char* sound() const override { return "yip"; }
};

class Cat : public Animal {
  HX_DECLARE_MEMBERS(Cat);

public:
  const char* sound() const override { return "meow"; }
};

class Barker : public HxRxObject {
  HX_DECLARE_MEMBERS(Barker);
};

HX_NO_CONS_DEFINE_MEMBERS(Animal, HxRxObject)
HX_CONS_DEFINE_MEMBERS(Dog, Animal)
HX_DEFINE_MEMBERS_IMPL(Puppy, Dog, Puppy, L"Test::Puppy")
HX_CONS_DEFINE_MEMBERS(Cat, Animal)
HX_CONS_DEFINE_MEMBERS(Barker, HxRxObject)

} // namespace kittest

namespace {

using namespace kittest;

class HxRxClassTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    Animal::rxInit();
    Dog::rxInit();
    Puppy::rxInit();
    Cat::rxInit();
    Barker::rxInit();
  }
  void TearDown() override
  {
    Barker::rxUninit();
    Cat::rxUninit();
    Puppy::rxUninit();
    Dog::rxUninit();
    Animal::rxUninit();
  }
};

HxResult codeOf(const std::function<void()>& op)
{
  try {
    op();
  } catch (const HxError& e) {
    return e.code();
  }
  return kOk;
}

TEST_F(HxRxClassTest, DictionaryHoldsClassesWithTheirParentChains)
{
  EXPECT_EQ(hxrxFindClass(L"Dog"), Dog::desc());
  EXPECT_EQ(hxrxFindClass(L"Test::Puppy"), Puppy::desc());
  EXPECT_EQ(Puppy::desc()->name(), HxString(L"Test::Puppy"));

  std::vector<HxString> chain;
  for (HxRxClass* c = Puppy::desc(); c; c = c->myParent())
    chain.push_back(c->name());
  EXPECT_EQ(chain, (std::vector<HxString>{L"Test::Puppy", L"Dog", L"Animal", L"HxRxObject"}));

  EXPECT_TRUE(Puppy::desc()->isDerivedFrom(Animal::desc()));
  EXPECT_TRUE(Puppy::desc()->isDerivedFrom(Puppy::desc()));
  EXPECT_FALSE(Dog::desc()->isDerivedFrom(Puppy::desc()));
  EXPECT_FALSE(Cat::desc()->isDerivedFrom(Dog::desc()));
  EXPECT_EQ(HxRxObject::desc()->myParent(), nullptr);
  EXPECT_EQ(HxRxClass::desc()->myParent(), HxRxObject::desc());
  EXPECT_EQ(Dog::desc()->isA(), HxRxClass::desc()) << "descriptors are objects of class HxRxClass";
}

TEST_F(HxRxClassTest, RegistrationCodes)
{
  EXPECT_EQ(codeOf([] { Dog::rxInit(); }), kExtendedError);
  EXPECT_EQ(codeOf([] {
              newHxRxClass(L"Dog", HxRxObject::desc(), nullptr, 0, 0, 0, HxString::kEmpty, HxString::kEmpty, nullptr,
                           0, nullptr, nullptr);
            }),
            kExtendedError);
  EXPECT_EQ(hxrxFindClass(L"Dog"), Dog::desc()) << "a refused registration changes nothing";
  EXPECT_EQ(codeOf([] { deleteHxRxClass(nullptr); }), kNotInitializedYet);
  EXPECT_EQ(codeOf([] { hxrxCreateObject(L"NoSuchClass"); }), kNotInitializedYet);

  Cat::rxUninit();
  EXPECT_EQ(codeOf([] { Cat::rxUninit(); }), kNotInitializedYet);
  EXPECT_EQ(codeOf([] { Cat::createObject(); }), kNotInitializedYet);
  EXPECT_EQ(hxrxFindClass(L"Cat"), nullptr);
  Cat::rxInit();
}

TEST_F(HxRxClassTest, CreatesObjectsByClass)
{
  HxRxObjectPtr byName = hxrxCreateObject(L"Test::Puppy");
  ASSERT_FALSE(byName.isNull());
  EXPECT_EQ(byName->isA(), Puppy::desc());
  EXPECT_EQ(byName->numRefs(), 1);
  EXPECT_STREQ(Dog::createObject()->sound(), "woof");
  EXPECT_TRUE(Animal::desc()->create().isNull()) << "an abstract class creates nothing";
  EXPECT_TRUE(hxrxCreateObject(L"Animal").isNull());
}

TEST_F(HxRxClassTest, QueryXCastsAlongTheChainWithAReference)
{
  HxSmartPtr<Puppy> puppy = Puppy::createObject();
  struct Case {
    HxRxClass* asked;
    bool answers;
  };
  const Case cases[] = {{Puppy::desc(), true}, {Dog::desc(), true},    {Animal::desc(), true},
                        {HxRxObject::desc(), true}, {Cat::desc(), false}, {Barker::desc(), false},
                        {nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked ? c.asked->name().toStdString() : "null");
    HxRxObject* answer = puppy->queryX(c.asked);
    EXPECT_EQ(answer != nullptr, c.answers);
    if (answer) {
      EXPECT_EQ(answer, puppy.get());
      EXPECT_EQ(puppy->numRefs(), 2);
      answer->release();
    }
    EXPECT_EQ(puppy->isKindOf(c.asked), c.answers);
  }
  EXPECT_EQ(puppy->numRefs(), 1);
}

TEST_F(HxRxClassTest, CheckedCastsThrowNotThatKindOfClass)
{
  HxRxObjectPtr object = Dog::createObject();
  HxSmartPtr<Animal> animal = object; // checked downcast that succeeds
  EXPECT_STREQ(animal->sound(), "woof");
  EXPECT_EQ(object->numRefs(), 2);

  try {
    HxSmartPtr<Cat> cat = animal;
    ADD_FAILURE() << "a dog is no cat";
  } catch (const HxError_NotThatKindOfClass& e) {
    EXPECT_EQ(e.objectClass(), Dog::desc());
    EXPECT_EQ(e.askedClass(), Cat::desc());
    EXPECT_EQ(e.code(), kNotThatKindOfClass);
    EXPECT_NE(e.description().find(L"Dog"), -1);
    EXPECT_NE(e.description().find(L"Cat"), -1);
  }
  EXPECT_EQ(object->numRefs(), 2) << "a failed cast takes no reference";
  EXPECT_TRUE(Cat::cast(object.get()).isNull()) << "cast answers null instead of throwing";
  EXPECT_THROW(object->x(Cat::desc()), HxError_NotThatKindOfClass);
  HxSmartPtr<Dog> none = static_cast<HxRxObject*>(nullptr);
  EXPECT_TRUE(none.isNull());
}

TEST_F(HxRxClassTest, ProtocolExtensionsAnswerForTheirClassAndTheClassesBelow)
{
  HxSmartPtr<Barker> barker = Barker::createObject();
  EXPECT_TRUE(Dog::desc()->addX(Barker::desc(), barker.get()).isNull());
  HxSmartPtr<Puppy> puppy = Puppy::createObject();
  HxSmartPtr<Cat> cat = Cat::createObject();

  HxSmartPtr<Barker> found = Barker::cast(puppy.get());
  EXPECT_EQ(found.get(), barker.get());
  EXPECT_TRUE(Barker::cast(cat.get()).isNull());
  EXPECT_EQ(Puppy::desc()->getX(Barker::desc()).get(), barker.get());
  EXPECT_TRUE(Animal::desc()->getX(Barker::desc()).isNull());

  EXPECT_EQ(Dog::desc()->delX(Barker::desc()).get(), barker.get());
  EXPECT_TRUE(Barker::cast(puppy.get()).isNull());
}

TEST(HxRxObjectTest, ObjectsLiveAsLongAsTheirReferences)
{
  struct Probe : HxRxObject {
    bool* destroyed = nullptr;
    ~Probe() override { *destroyed = true; }
  };
  bool destroyed = false;
  {
    HxSmartPtr<Probe> a = HxRxObjectImpl<Probe>::createObject();
    a->destroyed = &destroyed;
    HxSmartPtr<Probe> b = a;
    HxRxObjectPtr c(a);
    EXPECT_EQ(a->numRefs(), 3);
    b = nullptr;
    c.release();
    EXPECT_EQ(a->numRefs(), 1);
    Probe* raw = a.detach();
    EXPECT_TRUE(a.isNull());
    a.attach(raw);
    EXPECT_EQ(raw->numRefs(), 1);
  }
  EXPECT_TRUE(destroyed);
}

} // namespace

namespace {

TEST(HxSharedPtrTest, TheLastHolderDeletesTheObject)
{
  struct Owned {
    int* deletions;
    ~Owned() { ++*deletions; }
  };
  int deletions = 0;
  {
    HxSharedPtr<Owned> a(new Owned{&deletions});
    HxSharedPtr<Owned> b = a;
    HxSharedPtr<Owned> c;
    c = b;
    EXPECT_EQ(a.refCount(), 3);
    a.release();
    b = nullptr;
    EXPECT_EQ(c.refCount(), 1);
    EXPECT_EQ(deletions, 0);
  }
  EXPECT_EQ(deletions, 1);
}

} // namespace
