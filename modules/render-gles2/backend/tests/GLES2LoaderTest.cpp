#include "GlTestContext.h"
#include "gl/GLES2EntryPoints.h"
#include "gl/GLES2Loader.h"
#include "gl/NSAddImage.h"
#include "kit/HxSrVisInfoString.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char* g_extensions = nullptr;
const char* fakeExtensions()
{
  return g_extensions;
}

const char* kEverything =
    "GL_ARB_ES2_compatibility GL_ARB_vertex_shader GL_ARB_fragment_shader GL_ARB_shader_objects "
    "GL_ARB_vertex_buffer_object GL_ARB_framebuffer_object GL_ARB_multisample GL_ARB_multitexture "
    "GL_ARB_texture_compression GL_ARB_texture_cube_map GL_ARB_texture_env_add GL_ARB_texture_mirrored_repeat "
    "GL_EXT_texture_edge_clamp GL_EXT_blend_color GL_EXT_blend_equation_separate GL_EXT_blend_func_separate "
    "GL_EXT_blend_subtract GL_ATI_separate_stencil";

std::string without(std::initializer_list<const char*> names)
{
  std::string list = std::string(" ") + kEverything + " ";
  for (const char* name : names) {
    const std::size_t at = list.find(std::string(" ") + name + " ");
    if (at != std::string::npos)
      list.erase(at, std::strlen(name) + 1);
  }
  return list;
}

// The entry points the fake lookup does not find.
std::vector<std::string> g_missingFunctions;
void* lookupWithout(void* library, const char* name)
{
  const bool missing =
      std::find(g_missingFunctions.begin(), g_missingFunctions.end(), name) != g_missingFunctions.end();
  return missing ? nullptr : hfn::gl::resolveSymbol(library, name);
}

class GLES2LoaderTest : public ::testing::Test
{
protected:
  void TearDown() override
  {
    hfn::gl::setSymbolResolver(nullptr);
    hfn::gl::setImageOpener(nullptr);
    hfn::gles2::resetLoaderState();
    g_missingFunctions.clear();
  }

  bool initialize(const std::string& extensions, bool reportAsError = true)
  {
    m_text = extensions;
    g_extensions = m_text.c_str();
    return hfn::gles2::initializeExtensions(&sink, reportAsError, fakeExtensions);
  }

  RecordingSink sink;
  std::string m_text;
};

} // namespace

TEST(HxSrVisInfoString, FindsWholeWordsOnly)
{
  struct Case
  {
    const char* list;
    const char* name;
    bool found;
  };
  const Case cases[] = {
      {"GL_EXT_bgra GL_ARB_x", "GL_EXT_bgra", true},
      {"GL_EXT_bgra", "GL_EXT_bgr", false},
      {"GL_A GL_EXT_bgra", "GL_EXT_bgra", true},
      {"XGL_EXT_bgra", "GL_EXT_bgra", false},
      {"GL_EXT_bgr GL_EXT_bgra", "GL_EXT_bgra", true},
      {"GL_A GL_B", "GL_A GL_B", false},
      {"GL_A", "", false},
      {"", "GL_A", false},
      {nullptr, "GL_A", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HxSrVisInfoString::checkExtensionExternal(c.list, c.name), c.found) << c.name << " in " << c.list;
}

TEST(GLES2Version, ParsesWithoutFixedBuffers)
{
  struct Case
  {
    const char* text;
    bool parsed;
    int major;
    int minor;
  };
  const std::string longText = std::string(40, '9') + "." + std::string(40, '1') + " vendor";
  const Case cases[] = {
      {"4.5 (Compatibility Profile) Mesa 22.3.6", true, 4, 5},
      {"2.1 Vendor text", true, 2, 1},
      {"4.1", true, 4, 1},
      {"no version", false, 0, 0},
      {nullptr, false, 0, 0},
      {longText.c_str(), true, -1, -1},
  };
  for (const Case& c : cases) {
    int major = 7, minor = 7;
    EXPECT_EQ(hfn::gles2::parseVersion(c.text, major, minor), c.parsed) << (c.text ? c.text : "null");
    if (c.major >= 0) {
      EXPECT_EQ(major, c.major);
      EXPECT_EQ(minor, c.minor);
    }
  }
}

class GLES2CurrentVersionTest : public GlTestContext
{};

TEST_F(GLES2CurrentVersionTest, IsVersionGEQComparesTheRightWayRound)
{
  hfn::gles2::resetLoaderState();
  const int major = GLES2_GetMajorVersion();
  const int minor = GLES2_GetMinorVersion();
  ASSERT_GT(major, 0);
  struct Case
  {
    int major;
    int minor;
    bool atLeast;
  };
  const Case cases[] = {{major, minor, true},
                        {major, minor + 1, false},
                        {major - 1, minor + 9, true},
                        {major + 1, 0, false},
                        {major, 0, true}};
  for (const Case& c : cases)
    EXPECT_EQ(GLES2_IsVersionGEQ(c.major, c.minor), c.atLeast) << c.major << "." << c.minor;
}

TEST_F(GLES2LoaderTest, AlternativeExtensionSatisfiesItsRow)
{
  EXPECT_TRUE(initialize(without({"GL_ARB_framebuffer_object"}) + " GL_EXT_framebuffer_object"));
  EXPECT_TRUE(sink.errors.empty());
  EXPECT_TRUE(sink.warnings.empty());
}

TEST_F(GLES2LoaderTest, OptionalExtensionsWarnAndSilentOnesSayNothing)
{
  EXPECT_TRUE(initialize(without({"GL_ARB_multisample", "GL_EXT_blend_color"})));
  EXPECT_EQ(sink.warnings, (std::vector<std::string>{"GL_ARB_multisample extension not found"}));
  EXPECT_TRUE(initialize(without({"GL_ARB_multisample"}), false));
  EXPECT_EQ(sink.warnings.size(), 1u) << "warnings are dropped when not reported as errors";
}

TEST_F(GLES2LoaderTest, MissingRequiredExtensionsStopWithOneText)
{
  const std::string list = without({"GL_ARB_vertex_shader", "GL_ARB_multitexture"});
  EXPECT_FALSE(initialize(list));
  EXPECT_EQ(sink.errors, (std::vector<std::string>{"GL_ARB_vertex_shader extension not found;\n"
                                                   "GL_ARB_multitexture extension not found"}));
  EXPECT_FALSE(initialize(list, false));
  EXPECT_EQ(sink.warnings.size(), 1u) << "reported as a warning when not as an error";
  EXPECT_EQ(g_entryPoints.glBindFramebuffer, nullptr) << "nothing is looked up";
}

TEST_F(GLES2LoaderTest, MissingEntryPointsAreReportedAndNeverCalled)
{
  g_missingFunctions = {"glBindFramebuffer", "glBindFramebufferEXT"};
  hfn::gl::setSymbolResolver(lookupWithout);
  EXPECT_TRUE(initialize(kEverything));
  EXPECT_EQ(sink.warnings, (std::vector<std::string>{"glBindFramebuffer function not found"}));
  EXPECT_EQ(g_entryPoints.glBindFramebuffer, nullptr);
  EXPECT_NE(g_entryPoints.glGenFramebuffers, nullptr);
  glBindFramebuffer_hfn_(GL_FRAMEBUFFER, 0); // does nothing instead of calling through null

  g_missingFunctions = {"glCheckFramebufferStatus", "glCheckFramebufferStatusEXT"};
  hfn::gles2::resetLoaderState();
  EXPECT_TRUE(initialize(kEverything));
  EXPECT_EQ(glCheckFramebufferStatus_hfn_(GL_FRAMEBUFFER), 0u);
}

TEST_F(GLES2LoaderTest, FramebufferFunctionsFallBackToTheirExtNames)
{
  g_missingFunctions = {"glBindFramebuffer", "glGenRenderbuffers"};
  hfn::gl::setSymbolResolver(lookupWithout);
  EXPECT_TRUE(initialize(without({"GL_ARB_framebuffer_object"}) + " GL_EXT_framebuffer_object"));
  EXPECT_TRUE(sink.warnings.empty()) << "the EXT entry points stand in without a warning";
  ASSERT_NE(g_entryPoints.glBindFramebuffer, nullptr);
  EXPECT_EQ(reinterpret_cast<void*>(g_entryPoints.glBindFramebuffer), GLES2_GetProcAddress("glBindFramebufferEXT"));
  EXPECT_EQ(reinterpret_cast<void*>(g_entryPoints.glGenRenderbuffers), GLES2_GetProcAddress("glGenRenderbuffersEXT"));
  EXPECT_EQ(reinterpret_cast<void*>(g_entryPoints.glGenFramebuffers), GLES2_GetProcAddress("glGenFramebuffers"))
      << "a core entry point that exists is preferred";
}

TEST_F(GLES2LoaderTest, DepthFunctionsFallBackToDoublePrecisionSilently)
{
  EXPECT_TRUE(initialize(kEverything));
  EXPECT_EQ(reinterpret_cast<void*>(g_entryPoints.glDepthRangef), GLES2_GetProcAddress("glDepthRangef"));
  hfn::gles2::resetLoaderState();
  EXPECT_TRUE(initialize(without({"GL_ARB_ES2_compatibility"})));
  ASSERT_NE(g_entryPoints.glDepthRangef, nullptr);
  EXPECT_NE(reinterpret_cast<void*>(g_entryPoints.glDepthRangef), GLES2_GetProcAddress("glDepthRangef"));
  EXPECT_NE(reinterpret_cast<void*>(g_entryPoints.glClearDepthf), GLES2_GetProcAddress("glClearDepthf"));
  EXPECT_TRUE(sink.warnings.empty());
}

namespace {

// Fails the first opening of the GL library, then opens it; counts the openings.
int g_openings = 0;
void* openSecondTime(const char* path)
{
  return ++g_openings == 1 ? nullptr : dlopen(path, RTLD_NOW | RTLD_GLOBAL);
}

} // namespace

TEST_F(GLES2LoaderTest, AGlLibraryThatDidNotOpenIsOpenedAgainOnTheNextLookup)
{
  hfn::gles2::resetLoaderState();
  g_openings = 0;
  hfn::gl::setImageOpener(openSecondTime);
  EXPECT_EQ(GLES2_GetProcAddress("glClear"), nullptr) << "no library, no entry point";
  EXPECT_NE(GLES2_GetProcAddress("glClear"), nullptr);
  EXPECT_NE(GLES2_GetProcAddress("glGenFramebuffers"), nullptr);
  EXPECT_EQ(g_openings, 2) << "the library once opened is kept";
}
