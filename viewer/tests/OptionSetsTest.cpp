/*
 * Checks how the general, performance and appearance option sets travel to the settings store and
 * back, without any widgets. A typical test fills an options object, calls writeInRegister, loads
 * a second object with loadFromRegister and compares the two, or plants raw values in the store
 * and checks what the load makes of them. Switches are packed as bits into shared integers, so the
 * tests pin bit positions as well as values. Some keys take a suffix and others are shared by all
 * suffixes. Tests of defaults and of the key count need a store that starts out empty.
 */
#include "ViewerTestSupport.h"

#include "common/ViewerSettings.h"
#include "params/options/HxSkUIAppearanceOptions.h"
#include "params/options/HxSkUIGeneralOptions.h"
#include "params/options/HxSkUIPerformanceOptions.h"

#include <cmath>
#include <limits>

namespace {

// Reads through a new ViewerSettings object, so a test can check the raw stored form apart from
// what loadFromRegister makes of it.
QVariant stored(const QString& key) { return ViewerSettings().value(key); }
void store(const QString& key, const QVariant& value) { ViewerSettings().setValue(key, value); }

using OptionSetsTest = ViewerTest;

// ----- general options -----

TEST_F(OptionSetsTest, GeneralEmptyStoreGivesStoreDefaults)
{
  for (bool sceneGraph : {false, true}) {
    HxSkUIGeneralOptions o;
    // The second argument is the scene graph setting to use when nothing is stored, so the loop
    // tries both values and expects each one back.
    o.loadFromRegister(QString(), sceneGraph);
    EXPECT_TRUE(o.m_mtOpen && o.m_isolateHide && o.m_useAnimation && o.m_enableWcs &&
                o.m_enableFps && o.m_enableViewCube);
    EXPECT_FALSE(o.m_enableGrid || o.m_partialIndexes || o.m_partialOpen || o.m_useGPUForSelection);
    EXPECT_EQ(o.m_selectability, "Geometries");
    EXPECT_EQ(o.m_propertiesType, 1);
    EXPECT_EQ(o.m_zoomStep, 2.0);
    EXPECT_EQ(o.m_device, 0);
    EXPECT_TRUE(o.m_doubleBufferEnabled && o.m_enableSoftwareHLR && o.m_useVisualStyles &&
                o.m_useOverlayBuffers && o.m_blocksCacheInSceneGraph && o.m_ttfCacheInSceneGraph);
    EXPECT_EQ(o.m_useSceneGraph, sceneGraph);
  }
}

TEST_F(OptionSetsTest, GeneralWriteReadRoundTripKeepsUnstoredFields)
{
  HxSkUIGeneralOptions written;
  written.m_reserved = true;
  written.m_enableGrid = true;
  written.m_partialOpen = false;
  written.m_selectability = "Faces";
  written.m_zoomStep = 3.5;
  written.m_device = HxSkUIGeneralOptions::kGDI;
  written.m_useSceneGraph = true;
  written.m_ttfCacheInSceneGraph = false;
  written.m_propertiesType = 0;
  written.writeInRegister("Dwg");

  HxSkUIGeneralOptions read;
  // These two fields are set only on the reading side. The load must leave them alone and the
  // comparison must ignore them, as they are not stored.
  read.m_pxmMode = true;
  read.m_newViewRenderMode = 5;
  // The false passed here is only a fallback: the stored scene graph switch is on and has to win,
  // or the comparison below would fail.
  read.loadFromRegister("Dwg", false);
  EXPECT_FALSE(read != written);
  EXPECT_TRUE(read.m_pxmMode);
  EXPECT_EQ(read.m_newViewRenderMode, 5);
  EXPECT_EQ(stored("settings/general/selectability/Dwg").toString(), "Faces");
  EXPECT_EQ(stored("settings/general/device").toString(), "GDI");
  // 0x7D has bits 0 and 2 to 6 set. Bit 7 is clear because the TTF cache was switched off above,
  // and no switch tested in this file uses bit 1 of this word.
  EXPECT_EQ(stored("settings/general/flag_device/Dwg").toUInt(), 0x7Du);
}

TEST_F(OptionSetsTest, GeneralEachSwitchHasItsOwnStoredBit)
{
  using G = HxSkUIGeneralOptions;
  // The table fixes the storage format: moving a switch to another bit would change the meaning of
  // words already saved. For example, the view cube alone must store 1 << 10, which is 1024.
  const struct { bool G::*member; const char* key; int bit; } cases[] = {
    {&G::m_reserved, "flag", 0}, {&G::m_mtOpen, "flag", 1}, {&G::m_isolateHide, "flag", 2},
    {&G::m_useAnimation, "flag", 3}, {&G::m_enableWcs, "flag", 4}, {&G::m_enableGrid, "flag", 5},
    {&G::m_enableFps, "flag", 6}, {&G::m_partialIndexes, "flag", 7}, {&G::m_partialOpen, "flag", 8},
    {&G::m_useGPUForSelection, "flag", 9}, {&G::m_enableViewCube, "flag", 10},
    {&G::m_doubleBufferEnabled, "flag_device", 0}, {&G::m_enableSoftwareHLR, "flag_device", 2},
    {&G::m_useVisualStyles, "flag_device", 3}, {&G::m_useOverlayBuffers, "flag_device", 4},
    {&G::m_useSceneGraph, "flag_device", 5}, {&G::m_blocksCacheInSceneGraph, "flag_device", 6},
    {&G::m_ttfCacheInSceneGraph, "flag_device", 7}};
  for (const auto& c : cases) {
    G written;
    // Both words are cleared first because several switches are on by default and would add their
    // own bits to the stored value.
    written.unpackFlags(0);
    written.unpackDeviceFlags(0);
    written.*c.member = true;
    written.writeInRegister(QString());
    EXPECT_EQ(stored(QStringLiteral("settings/general/") + c.key).toUInt(), 1u << c.bit) << c.key << c.bit;
    G read;
    read.loadFromRegister(QString(), false);
    EXPECT_TRUE(read.*c.member) << c.key << c.bit;
    EXPECT_FALSE(read != written) << c.key << c.bit;
  }
}

TEST_F(OptionSetsTest, GeneralSuffixedWriteStoresSharedKeysWithoutSuffix)
{
  HxSkUIGeneralOptions bim;
  bim.m_selectability = "Edges";
  bim.m_useSceneGraph = true;
  bim.m_zoomStep = 7.0;
  bim.m_device = HxSkUIGeneralOptions::kDirectX;
  bim.m_propertiesType = 0;
  bim.writeInRegister("Bim");

  HxSkUIGeneralOptions plain;
  // Loading without a suffix shows which keys are shared. Selectability and the scene graph switch
  // written under "Bim" stay there, while zoom step, device and properties type come through.
  plain.loadFromRegister(QString(), false);
  EXPECT_EQ(plain.m_selectability, "Geometries");
  EXPECT_FALSE(plain.m_useSceneGraph);
  EXPECT_EQ(plain.m_zoomStep, 7.0);
  EXPECT_EQ(plain.m_device, HxSkUIGeneralOptions::kDirectX);
  EXPECT_EQ(plain.m_propertiesType, 0);
}

TEST_F(OptionSetsTest, GeneralDeviceNames)
{
  struct Case { const char* name; int kind; const char* written; };
  // Names are matched with their exact case, and a name that is not recognised counts as OpenGL:
  // both "opengles2" and "Vulkan" give kind 1.
  const Case cases[] = {{"OpenGLES2", 0, "OpenGLES2"}, {"OpenGL", 1, "OpenGL"},
                        {"DirectX", 3, "DirectX"},     {"GDI", 4, "GDI"},
                        {"opengles2", 1, "OpenGL"},    {"Vulkan", 1, "OpenGL"}};
  for (const Case& c : cases) {
    EXPECT_EQ(HxSkUIGeneralOptions::deviceFromString(c.name), c.kind) << c.name;
    HxSkUIGeneralOptions o;
    o.m_device = c.kind;
    EXPECT_EQ(o.deviceToString(), c.written) << c.name;
  }
  HxSkUIGeneralOptions two;
  // Kind 2 does not survive storage: after one write and load it has become 1, the OpenGL kind.
  two.m_device = 2;
  two.writeInRegister(QString());
  two.loadFromRegister(QString(), false);
  EXPECT_EQ(two.m_device, 1);
}

TEST_F(OptionSetsTest, GeneralComparisonSkipsUnstoredFieldsAndTreatsNaNAsDifferent)
{
  HxSkUIGeneralOptions a, b;
  b.m_pxmMode = true;
  b.m_newViewRenderMode = 3;
  EXPECT_FALSE(a != b);
  // NaN is unequal even to itself, so two option sets that hold the same NaN still count as
  // changed.
  b.m_zoomStep = std::numeric_limits<double>::quiet_NaN();
  a.m_zoomStep = b.m_zoomStep;
  EXPECT_TRUE(a != b);
}

// ----- performance options -----

TEST_F(OptionSetsTest, PerformanceEmptyStoreGivesDefaults)
{
  HxSkUIPerformanceOptions o;
  // Both fields are moved off their defaults so that the load has to restore them; a load that
  // skipped absent keys would fail here.
  o.m_blocksCache = false;
  o.m_maxRegenThreads = 1;
  o.loadFromRegister(QString());
  EXPECT_TRUE(o == HxSkUIPerformanceOptions());
  EXPECT_TRUE(o.m_blocksCache && o.m_geometryShaderUsage);
  EXPECT_EQ(o.m_maxRegenThreads, 4);
  EXPECT_EQ(o.m_fixedFrameRateValue, 15.0);
}

TEST_F(OptionSetsTest, PerformanceSuffixedWordAndSharedFrameRate)
{
  // 524299 is 8 * 65536 + 11. The high half gives 8 threads, and 11 has bits 0, 1 and 3 set:
  // blocks cache, multithreading and TTF cache. The frame rate key below has no suffix, yet the
  // "Bim" load uses it.
  store("settings/performanceflag/Bim", qlonglong(524299));
  store("settings/performancefps", 30.0);
  HxSkUIPerformanceOptions bim;
  bim.loadFromRegister("Bim");
  EXPECT_TRUE(bim.m_blocksCache && bim.m_enableMultithread && bim.m_useTTFCache);
  EXPECT_FALSE(bim.m_discardBackFaces || bim.m_geometryShaderUsage || bim.m_fixedFrameRate);
  EXPECT_EQ(bim.m_maxRegenThreads, 8);
  EXPECT_EQ(bim.m_fixedFrameRateValue, 30.0);

  HxSkUIPerformanceOptions plain;
  plain.loadFromRegister(QString());
  EXPECT_FALSE(plain.m_enableMultithread);
  EXPECT_EQ(plain.m_maxRegenThreads, 4);
}

TEST_F(OptionSetsTest, PerformanceEachSwitchHasItsOwnStoredBit)
{
  using P = HxSkUIPerformanceOptions;
  const std::pair<bool P::*, int> cases[] = {
    {&P::m_blocksCache, 0},           {&P::m_enableMultithread, 1}, {&P::m_discardBackFaces, 2},
    {&P::m_useTTFCache, 3},           {&P::m_useCompositeMetafiles, 4},
    {&P::m_geometryShaderUsage, 5},   {&P::m_fixedFrameRate, 6}};
  for (const auto& [member, bit] : cases) {
    P written;
    // Clearing every switch first leaves one bit per round in the low half. With bit 3 and 12
    // threads the stored word is 786432 + 8 = 786440.
    for (const auto& other : cases)
      written.*other.first = false;
    written.*member = true;
    written.m_maxRegenThreads = 12;
    written.writeInRegister(QString());
    // The thread count sits in the high half.
    EXPECT_EQ(stored("settings/performanceflag").toLongLong(), (12 << 16) | (1 << bit)) << bit;
    P read;
    read.loadFromRegister(QString());
    EXPECT_FALSE(read != written) << bit;
    EXPECT_EQ(read.m_maxRegenThreads, 12) << bit;
  }
}

TEST_F(OptionSetsTest, PerformanceRoundTripAndUnreadableWord)
{
  HxSkUIPerformanceOptions written;
  written.m_discardBackFaces = true;
  written.m_fixedFrameRate = true;
  written.m_fixedFrameRateValue = 45.0;
  written.m_maxRegenThreads = 12;
  // This flag is not stored, so the loaded object has it off and must still compare equal to the
  // written one.
  written.m_pxmMode = true;
  written.writeInRegister("Stl");
  HxSkUIPerformanceOptions read;
  read.loadFromRegister("Stl");
  EXPECT_TRUE(read == written);
  EXPECT_FALSE(read.m_pxmMode);

  // Text that is no number reads as 0, which is not the same as a missing key: the zero word is
  // unpacked, giving no switches and 0 threads instead of the default 4.
  store("settings/performanceflag", "garbage");
  read.loadFromRegister(QString());
  EXPECT_FALSE(read.m_blocksCache || read.m_geometryShaderUsage);
  EXPECT_EQ(read.m_maxRegenThreads, 0);
}

// ----- appearance options -----

TEST_F(OptionSetsTest, AppearanceEmptyStoreGivesConstructorDefaults)
{
  HxSkUIAppearanceOptions o;
  // Values other than the defaults are planted first, so the comparison shows that the load really
  // resets them.
  o.m_bgColor = 0;
  o.m_ssaoPower = 9.0;
  o.loadFromRegister();
  EXPECT_FALSE(o != HxSkUIAppearanceOptions());
  EXPECT_EQ(o.m_highlightColor, 0x8000E300u);
}

TEST_F(OptionSetsTest, AppearanceRoundTripUnderEveryKey)
{
  HxSkUIAppearanceOptions w;
  w.m_bgColor = 0x123456;
  w.m_markupColor = 0x00FF00;
  w.m_markupWeight = 9;
  w.m_highlightType = 0;
  w.m_highlightColor = 0x40112233;
  w.m_highlightTransparency = 0.75;
  w.m_useDynamicSubEntHlt = false;
  w.m_transparencyMode = 1;
  w.m_antiAliasing3dFor2d = true;
  w.m_antiAliasing2d = true;
  w.m_antiAliasing2dLevel = 5.5;
  w.m_antiAliasing2dLevelExt = 0.5;
  w.m_antiAliasing = false;
  w.m_antiAliasingQuality = 2;
  w.m_shadowParameters = 5;
  w.m_shadowVsm = 0.4;
  w.m_shadowSoftnessOverride = 1;
  w.m_shadowMapSizeOverride = 1024;
  w.m_ssaoEnable = true;
  w.m_ssaoDynRadius = false;
  w.m_ssaoLoops = 64;
  w.m_ssaoRadius = 3.0;
  w.m_ssaoPower = 4.0;
  w.m_ssaoBlurRadius = 8;
  w.writeInRegister();
  // One key is expected for each of the 24 fields set above. The count covers the whole store, so
  // a field that is not written, or a key left from elsewhere, would break it.
  EXPECT_EQ(ViewerSettings().allKeys().size(), 24);
  EXPECT_EQ(stored("settings/appearance/ssaopower_2").toDouble(), 4.0);
  HxSkUIAppearanceOptions r;
  r.loadFromRegister();
  EXPECT_FALSE(r != w);
}

TEST_F(OptionSetsTest, AppearanceIntegersAreCutToTheirFieldWidth)
{
  // Stored integers wrap to the width of their field and are not limited to its maximum: 300 - 256
  // = 44 in 8 bits, 70000 - 65536 = 4464 in 16 bits, and the colour keeps its low 32 bits.
  store("settings/appearance/markup/weight", 300);
  store("settings/appearance/shadowmapsizeoverride", 70000);
  store("settings/appearance/bgcolor", qulonglong(0x1FF00FF00ull));
  HxSkUIAppearanceOptions o;
  o.loadFromRegister();
  EXPECT_EQ(o.m_markupWeight, 44);
  EXPECT_EQ(o.m_shadowMapSizeOverride, 4464);
  EXPECT_EQ(o.m_bgColor, 0xFF00FF00u);
}

TEST_F(OptionSetsTest, AppearanceDoublesWithinToleranceCompareEqual)
{
  HxSkUIAppearanceOptions a, b;
  a.m_ssaoRadius = 0.0;
  // The tolerance is absolute and includes its limit: a difference of 1e-10 is equal and 1.1e-10
  // is not. Starting from 0.0 keeps rounding out of the difference.
  b.m_ssaoRadius = 1e-10;
  b.m_shadowVsm = a.m_shadowVsm - 0.5e-10;
  EXPECT_FALSE(a != b);
  b.m_ssaoRadius = 1.1e-10;
  EXPECT_TRUE(a != b);
}

TEST_F(OptionSetsTest, AppearanceTransparencyModeNames)
{
  // Modes 0 to 2 have names of their own. Mode 3 and the out-of-range values 7 and -1 share the
  // last name, so a damaged setting still yields a usable text.
  const std::pair<int, const char*> cases[] = {
    {0, "None"}, {1, "Sorted"}, {2, "Multi-pass OIT"}, {3, "Single-pass OIT"},
    {7, "Single-pass OIT"}, {-1, "Single-pass OIT"}};
  for (const auto& c : cases) {
    HxSkUIAppearanceOptions o;
    o.m_transparencyMode = c.first;
    EXPECT_EQ(o.transparencyModeToString(), c.second) << c.first;
  }
}

} // namespace
