/*
 * Checks the generated shader tables, the collection that builds shaders and programs from them on
 * demand, and the lookup tree with a small responder of its own. The table tests look at names,
 * defaults, usage masks and the source text produced. The collection tests count builds and drops
 * through overridden hooks, so that sharing, splitting and dropping show as numbers. Objects are
 * found by option bits, of which only the ones they test count, and are dropped when a value they
 * were built from changes.
 */
#include "shaders/HxSrGL2ScShadersCollection.h"
#include "ShaderOptionBits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

using S = HxSrGL2ScGeneratedShaders;

namespace {

// Counts builds and drops, so the tests can see what the collection did.
class CountingCollection : public HxSrGL2ScShadersCollection
{
public:
  // Dropping has to happen here: once this destructor is done, virtual calls no longer reach the
  // delete hooks of this class.
  ~CountingCollection() override { dropEverything(); }
  int shadersBuilt = 0, programsBuilt = 0, shadersDropped = 0, programsDropped = 0;

protected:
  // The build hooks count first and then let the base class do the work, so a build that throws is
  // counted too.
  void onCreateShaderNode(unsigned stage, ShaderDefNode& node, const MoveableValues& values) override
  {
    ++shadersBuilt;
    HxSrGL2ScShadersCollection::onCreateShaderNode(stage, node, values);
  }
  void onCreateProgramNode(ProgramDefNode& node, const MoveableValues& values) override
  {
    ++programsBuilt;
    HxSrGL2ScShadersCollection::onCreateProgramNode(node, values);
  }
  // The delete hooks only count and do not call the base class.
  void onDeleteShaderNode(unsigned, ShaderDefNode&) override { ++shadersDropped; }
  void onDeleteProgramNode(ProgramDefNode&) override { ++programsDropped; }
};

const std::uint64_t kLit = bits({S::desktop, S::lighting, S::fragmentLighting});

} // namespace

TEST(HxSrGL2ScGeneratedShaders, VocabularyNamesAndDefaults)
{
  EXPECT_STREQ(S::getShaderName(0), "vertex");
  EXPECT_STREQ(S::getShaderName(5), "compute");
  // Stages run from 0 to 5; the first index past them gives an empty string, not null.
  EXPECT_STREQ(S::getShaderName(6), "");
  EXPECT_STREQ(S::getOptionName(S::desktop), "desktop");
  EXPECT_STREQ(S::getUniformName(S::u_OITAccumUnits), "u_OITAccumUnits");
  EXPECT_STREQ(S::getAttribName(S::a_Selection), "a_Selection");
  // A null entry closes the name table, so it can be walked without knowing the count.
  EXPECT_EQ(S::g_OptionNames[S::kNumOptions], nullptr);
  EXPECT_EQ(S::getOptionsDefault(), bits({S::fragmentLighting, S::twoSidedMtl}));

  S::MoveableValues values;
  S::setValuesDefault(values);
  // The defaults are written into a separate value set and handed over, which checks
  // setMoveableValues along with them.
  S shaders;
  shaders.setMoveableValues(values);
  const std::int32_t ints[] = {2, 1, 1, 6, 0, 0, 32, 2, 0, 2};
  for (unsigned i = 0; i < 10; ++i)
    EXPECT_EQ(shaders.getValueInt(S::Value(i)), ints[i]) << S::getValueName(S::Value(i));
  EXPECT_FLOAT_EQ(shaders.getValueFloat(S::blurMinVal), 0.1f);
  EXPECT_FLOAT_EQ(shaders.getValueFloat(S::blurPower), 1.0f);
  EXPECT_EQ(shaders.getValueInt(S::selectionLevel), 0);
  for (const std::string& text : values.texts)
    EXPECT_TRUE(text.empty());
}

TEST(HxSrGL2ScGeneratedShaders, StageUsagesCoverEveryOption)
{
  std::uint64_t all = 0;
  for (unsigned stage = 0; stage < S::kNumShaders; ++stage)
    all |= S::getShaderUsages(stage).options;
  // The shift leaves the lowest kNumOptions bits set, so this fails if some option is used by no
  // stage or a stage claims a bit beyond the last option.
  EXPECT_EQ(all, ~std::uint64_t(0) >> (64 - S::kNumOptions));
  // The vertex stage uses bits 0 to 24 of the uniforms and bits 0 to 12 of the attributes, without
  // a gap.
  EXPECT_EQ(S::getShaderUsages(S::vertex).uniforms, (std::uint64_t(1) << 25) - 1);
  EXPECT_EQ(S::getShaderUsages(S::vertex).attribs, (std::uint64_t(1) << 13) - 1);
  EXPECT_EQ(S::getShaderUsages(S::fragment).attribs, 0u);
  const std::uint64_t layered = bits({S::layeredRender});
  EXPECT_EQ(S::getShaderUsages(S::geometry).options & layered, layered);
  EXPECT_EQ((S::getShaderUsages(S::vertex).options | S::getShaderUsages(S::fragment).options) & layered, 0u);
  // The last three stages have no source: even with every option bit set they give an empty text
  // and report no usages.
  for (unsigned stage = 3; stage < 6; ++stage) {
    EXPECT_EQ(S::getShaderUsages(stage), HxSrVisScOps::Usages{});
    S::MoveableValues values;
    HxSrVisScOps::Usages usages;
    EXPECT_EQ(S::buildShaderSource(stage, ~std::uint64_t(0), values, nullptr, &usages), "");
    EXPECT_EQ(usages, HxSrVisScOps::Usages{});
  }
}

TEST(HxSrGL2ScGeneratedShaders, VersionLineFollowsDesktopAndSelection)
{
  S::MoveableValues values;
  S::setValuesDefault(values);
  // Captures values by reference, so the selectionLevel set further down changes what the later
  // calls build.
  auto firstLine = [&](unsigned stage, std::uint64_t options) {
    const std::string source = S::buildShaderSource(stage, options, values, nullptr);
    return source.substr(0, source.find('\n'));
  };
  const std::uint64_t withGeometry = bits({S::desktop, S::geometryShader});
  EXPECT_EQ(firstLine(S::vertex, bits({S::desktop})), "#version 120");
  // A geometry stage does not change the version of the stages around it; it is 1.50 itself.
  EXPECT_EQ(firstLine(S::vertex, withGeometry), "#version 120");
  EXPECT_EQ(firstLine(S::fragment, withGeometry), "#version 120");
  EXPECT_EQ(firstLine(S::geometry, withGeometry), "#version 150 compatibility");
  // Without the desktop option the source does not open with a version line but with a test for
  // GL_ES.
  EXPECT_EQ(firstLine(S::vertex, 0), "#ifdef GL_ES");
  values.numbers[S::selectionLevel] = 2;
  EXPECT_EQ(firstLine(S::vertex, bits({S::desktop})), "#version 150 compatibility");
  EXPECT_EQ(firstLine(S::fragment, bits({S::desktop})), "#version 150 compatibility");
  EXPECT_EQ(firstLine(S::geometry, withGeometry), "#version 150 compatibility");
}

TEST(HxSrGL2ScGeneratedShaders, LoopsNumberTheShadowMapVaryings)
{
  S::MoveableValues values;
  S::setValuesDefault(values);
  values.numbers[S::numLights] = 3;
  const std::string source = S::buildShaderSource(S::vertex, kLit | bits({S::shadowMaps}), values, nullptr);
  for (const char* name :
       {"varying vec4 v_ShadowMapDepth0;", "varying vec4 v_ShadowMapDepth2;", "u_ShadowMapTransforms[3]"})
    EXPECT_NE(source.find(name), std::string::npos) << name;
  // Three lights number the varyings 0 to 2, so a 3 would mean that the loop ran once too often.
  EXPECT_EQ(source.find("v_ShadowMapDepth3"), std::string::npos);
}

TEST(HxSrGL2ScGeneratedShaders, BlurKernelWeightsAreComputedIntoTheSource)
{
  S::MoveableValues values;
  S::setValuesDefault(values);
  const std::uint64_t blur = bits({S::desktop, S::texture, S::textureBlur});
  // Collects the number after each ") * " in the source, 4 characters on. std::stod throws if no
  // number follows, so in this shader the pattern may only stand before a weight.
  auto weights = [&](std::int32_t radius) {
    // The slot is unsigned, so a negative radius is stored as its bit pattern: -1 becomes
    // 0xFFFFFFFF.
    values.numbers[S::blurRadius] = std::uint32_t(radius);
    const std::string source = S::buildShaderSource(S::fragment, blur, values, nullptr);
    std::vector<double> found;
    for (std::size_t at = source.find(") * "); at != std::string::npos; at = source.find(") * ", at + 1))
      found.push_back(std::stod(source.substr(at + 4)));
    return found;
  };
  // Radius 2 gives offsets -2 to 2, hence five weights. They mirror around index 2, the largest is
  // in the middle, and together they make 1 so that blurring keeps the brightness.
  const std::vector<double> gaussian = weights(2);
  ASSERT_EQ(gaussian.size(), 5u);
  EXPECT_NEAR(gaussian[0], gaussian[4], 1e-8);
  EXPECT_NEAR(gaussian[1], gaussian[3], 1e-8);
  EXPECT_GT(gaussian[2], gaussian[1]);
  EXPECT_NEAR(gaussian[0] + gaussian[1] + gaussian[2] + gaussian[3] + gaussian[4], 1.0, 1e-6);
  // Radius -1: the centre and the cell (1, 0) standing for its four rotations; (1, 1) is too far.
  const std::vector<double> radial = weights(-1);
  ASSERT_EQ(radial.size(), 2u);
  // The cell's weight is written once but applies to four texels, so it counts four times in the
  // sum.
  EXPECT_NEAR(radial[0] + 4 * radial[1], 1.0, 1e-6);
}

TEST(HxSrGL2ScShadersCollection, OptionsAShaderIgnoresShareOneProgram)
{
  CountingCollection collection;
  auto* first = collection.getProgram(bits({S::desktop, S::textureTransform}));
  const int built = collection.shadersBuilt;
  auto* second = collection.getProgram(bits({S::desktop}));
  EXPECT_EQ(first, second);
  EXPECT_EQ(collection.shadersBuilt, built);
  EXPECT_EQ(collection.programsBuilt, 1);
  // The key keeps only the options that were tested. Without texture the transform option is not
  // among them, so both requests lead to this one program.
  EXPECT_EQ(first->key & bits({S::textureTransform}), 0u);
}

TEST(HxSrGL2ScShadersCollection, ADifferingTestedOptionSplitsTheLeaf)
{
  CountingCollection collection;
  auto* plain = collection.getShader(S::vertex, bits({S::desktop}));
  auto* colored = collection.getShader(S::vertex, bits({S::desktop, S::colors}));
  EXPECT_NE(plain, colored);
  // Adding the second shader must not lose the first: both option sets still lead to their own
  // object.
  EXPECT_EQ(collection.getShader(S::vertex, bits({S::desktop})), plain);
  EXPECT_EQ(collection.getShader(S::vertex, bits({S::desktop, S::colors})), colored);
  const std::uint64_t options = bits({S::desktop});
  EXPECT_EQ(collection.getExistShader(S::vertex, &options), plain);
}

TEST(HxSrGL2ScShadersCollection, ChangingAValueDropsExactlyItsUsers)
{
  CountingCollection collection;
  collection.getProgram(kLit);
  collection.getProgram(bits({S::desktop}));
  const int shaders = collection.shadersBuilt;
  // Neither call is a change. The float sum rounds back to exactly 1.0f, the default of blurPower,
  // as 1e-11 is far below the precision of a float near 1.
  collection.setValueInt(S::numLights, 2);
  collection.setValueFloat(S::blurPower, 1.0f + 1e-11f);
  EXPECT_EQ(collection.shadersDropped + collection.programsDropped, 0);

  // Told through the generated tables' interface, the collection still drops.
  HxSrGL2ScGeneratedShaders& tables = collection;
  tables.setValueInt(S::numLights, 4);
  EXPECT_EQ(collection.programsDropped, 1) << "only the lit program uses numLights";
  EXPECT_EQ(collection.getExistProgram(&kLit), nullptr);
  const std::uint64_t unlit = bits({S::desktop});
  EXPECT_NE(collection.getExistProgram(&unlit), nullptr);
  collection.getProgram(kLit);
  // Building the lit program again compiles exactly as many shaders as were dropped, so those that
  // do not depend on numLights were kept and found again.
  EXPECT_EQ(collection.shadersBuilt - shaders, collection.shadersDropped);
}

TEST(HxSrGL2ScShadersCollection, MoveableValuesDropOnlyWhatChanged)
{
  CountingCollection collection;
  const std::uint64_t blur = bits({S::desktop, S::texture, S::textureBlur});
  // Set before the program is built, as changing the radius afterwards would itself drop the
  // program and spoil the counts. A negative radius picks the radial kernel, for which blurMinVal
  // matters.
  collection.setValueInt(S::blurRadius, -2);
  collection.getProgram(blur);
  collection.getProgram(bits({S::desktop}));
  S::MoveableValues values = collection.getMoveableValues();
  // Handing back an unchanged copy drops nothing, because the values are compared and not just
  // replaced.
  collection.setMoveableValues(values);
  EXPECT_EQ(collection.programsDropped, 0);
  HxSrGL2ScMoveableValuesAdaptor adaptor(values);
  const float minVal = adaptor.valueFloat(S::blurMinVal) + 0.2f;
  // The slot holds the bits of the float. A plain assignment would convert the number instead and
  // turn 0.1 + 0.2 into 0.
  std::memcpy(&values.numbers[S::blurMinVal], &minVal, sizeof minVal);
  collection.setMoveableValues(values);
  // Only the blur program goes; the plain one was built without blurMinVal.
  EXPECT_EQ(collection.programsDropped, 1);
  EXPECT_FLOAT_EQ(collection.getValueFloat(S::blurMinVal), minVal);
}

TEST(HxSrGL2ScShadersCollection, AFifthProgramRecyclesTheOldestRecentEntry)
{
  CountingCollection collection;
  const std::uint64_t sets[] = {bits({S::desktop}), bits({S::desktop, S::colors}), bits({S::desktop, S::texture}),
                                bits({S::desktop, S::fog}), bits({S::desktop, S::crease})};
  std::map<std::uint64_t, void*> programs;
  for (std::uint64_t set : sets)
    programs[set] = collection.getProgram(set);
  // The first set has left the recent entries by now, so it has to be found through the tree. The
  // final count of 5 shows that no program was built twice.
  for (std::uint64_t set : sets)
    EXPECT_EQ(collection.getExistProgram(&set), programs[set]);
  EXPECT_EQ(collection.programsBuilt, 5);
}

TEST(HxSrGL2ScShadersCollection, AnOpStreamErrorThrowsItsText)
{
  CountingCollection collection;
  try {
    // This option set is contradictory on purpose: the error comes up while the source is being
    // built and has to pass out through getProgram.
    collection.getProgram(bits({S::desktop, S::ssaoPostprocess}));
    FAIL() << "no error";
  } catch (const HxError& error) {
    // A kit error: the view reports its description rather than an unexpected failure.
    EXPECT_STREQ(error.what(), "[:texture] option must be enabled for SSAO postprocessing too.");
    EXPECT_EQ(error.description(), HxString("[:texture] option must be enabled for SSAO postprocessing too."));
  }
  // The failed build must leave nothing behind that gets in the way of the next request.
  const std::uint64_t plain = bits({S::desktop});
  EXPECT_NE(collection.getProgram(plain), nullptr) << "the collection stays usable";
}

#include "shaders/HxSrVisScShadersCollectionTree.h"

namespace {

// Objects whose match depends on the options of `masks` (by key), with a recent list of two,
// counting the objects it is told are destroyed.
// Its objects test the options of their mask and are built from the values of the same bits.
class MaskedResponder : public HxSrVisScShadersCollectionTree::TreeInterface
{
public:
  struct Node : HxSrVisScShadersCollectionTree::ObjectNode
  {
    // One mask serves as both the tested options and the used values, so deleteByOpt and
    // deleteByVal can be checked with the same objects.
    std::uint64_t valueUsage() const override { return mask; }
  };
  std::unique_ptr<HxSrVisScShadersCollectionTree::ObjectNode> createNewObjectNode(std::uint64_t) override
  {
    return std::make_unique<Node>();
  }
  // The tree passes on the userData given to createObject, here the address of a mask. Cutting the
  // key down to the mask makes the object match any options that agree with it in those bits.
  void onObjectCreate(HxSrVisScShadersCollectionTree::ObjectNode& node, const void* userData) override
  {
    node.mask = *static_cast<const std::uint64_t*>(userData);
    node.key &= node.mask;
  }
  void onObjectDestroy(HxSrVisScShadersCollectionTree::ObjectNode&) override { ++destroyed; }
  // Two entries for three objects, so that deletion has to deal with objects both inside and
  // outside the recent list.
  unsigned numOptimizationEntries() const override { return 2; }
  bool isResorteable() const override { return false; }
  int destroyed = 0;
};

} // namespace

TEST(HxSrVisScShadersCollectionTree, DeletingByOptionOrObjectDropsExactlyThoseAndForgetsThem)
{
  struct Case
  {
    const char* name;
    std::uint64_t optionMask; // 0: delete the second object itself
    int left;
    bool byValue = false; // the mask names values
  };
  // With the masks 0x3, 0x6 and 0x9, option 0x2 hits the first two and leaves one object, while
  // value 0x4 hits only the second and leaves two. The bits 0x100 and 0x10 are in no mask.
  const Case cases[] = {
      {"an option no object tests", 0x100, 3},
      {"an option two objects test", 0x2, 1},
      {"the second object", 0, 2},
      {"a value one object is built from", 0x4, 2, true},
      {"a value no object is built from", 0x10, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the tree, which holds a pointer to it, so that it outlives the tree.
    MaskedResponder responder;
    HxSrVisScShadersCollectionTree tree(&responder);
    const std::uint64_t masks[3] = {0x3, 0x6, 0x9};
    // Each option set matches only its own object. For example, 0x4 gives 0x4 under mask 0x6, but
    // 0 under 0x3 and 0x9, whose keys are 0x1 and 0x8.
    const std::uint64_t options[3] = {0x1, 0x4, 0x8};
    HxSrVisScShadersCollectionTree::ObjectNode* objects[3];
    for (int i = 0; i < 3; ++i)
      objects[i] = tree.createObject(options[i], &masks[i]);
    if (c.byValue)
      tree.deleteByVal(c.optionMask);
    else if (c.optionMask)
      tree.deleteByOpt(c.optionMask);
    else
      tree.deleteByObj(objects[1]);
    int left = 0;
    // Returning true carries the walk on to the next object, so all that remain are counted.
    tree.traverse([&left](HxSrVisScShadersCollectionTree::ObjectNode&) { return ++left, true; });
    EXPECT_EQ(left, c.left);
    // Checked while the tree still exists, so the count covers just the objects that the deletion
    // dropped.
    EXPECT_EQ(responder.destroyed, 3 - c.left);
    for (int i = 0; i < 3; ++i) {
      const bool kept = c.optionMask ? !(masks[i] & c.optionMask) : i != 1;
      // A deleted object still held in the recent list would be found here, even though the tree
      // itself no longer has it.
      EXPECT_EQ(tree.findObject(options[i]) != nullptr, kept) << "object " << i << ", the recent list included";
    }
  }
}
