/*
 * Tests symbol lookup against the real GL library and against replacements that find nothing. A
 * replacement holds for the whole process, so the test that sets one puts the real function back
 * with null before it ends.
 */
#include "gl/NSAddImage.h"

#include <gtest/gtest.h>

using namespace hfn::gl;

namespace {

// Both steps use the return-on-error option, so a failure comes back as null instead of ending the
// test process.
void* lookUp(const char* linkerName)
{
  const NSImage* image = NSAddImage(kOpenGLImage, NSADDIMAGE_OPTION_RETURN_ON_ERROR);
  NSSymbol symbol = NSLookupSymbolInImage(image, linkerName, NSLOOKUPSYMBOLINIMAGE_OPTION_RETURN_ON_ERROR);
  return NSAddressOfSymbol(symbol);
}

} // namespace

TEST(NSAddImage, FindsCoreAndExtensionEntryPointsByTheirLinkerNames)
{
  ASSERT_NE(NSAddImage(kOpenGLImage, NSADDIMAGE_OPTION_RETURN_ON_ERROR), nullptr);
  EXPECT_EQ(NSAddImage(kOpenGLImage, 0), NSAddImage(kOpenGLImage, 0)) << "one image per library";
  EXPECT_NE(lookUp("_glClear"), nullptr);
  EXPECT_NE(lookUp("_glGenFramebuffers"), nullptr);
  EXPECT_EQ(lookUp("glClear"), nullptr) << "no C function has a linker name without the underscore";
  EXPECT_EQ(lookUp("_"), nullptr);
  EXPECT_EQ(lookUp(nullptr), nullptr);
  EXPECT_EQ(NSLookupSymbolInImage(nullptr, "_glClear", NSLOOKUPSYMBOLINIMAGE_OPTION_RETURN_ON_ERROR), nullptr);
}

TEST(NSAddImage, ALibraryThatDoesNotOpenIsNullWithTheReturnOnErrorOption)
{
  EXPECT_EQ(NSAddImage("libNoSuchLibrary.so.7", NSADDIMAGE_OPTION_RETURN_ON_ERROR), nullptr);
  EXPECT_EQ(NSAddImage(nullptr, NSADDIMAGE_OPTION_RETURN_ON_ERROR), nullptr);
  // EXPECT_DEATH runs the call in a child process, so the abort does not end the test run.
  EXPECT_DEATH(NSAddImage("libNoSuchLibrary.so.7", 0), "library not loaded");
}

TEST(NSAddImage, TheResolverAndOpenerCanBeReplacedAndRestored)
{
  setSymbolResolver([](void*, const char*) -> void* { return nullptr; });
  EXPECT_EQ(lookUp("_glClear"), nullptr);
  // The library still opens here; only the symbol lookup fails, which the message confirms.
  EXPECT_DEATH(NSLookupSymbolInImage(NSAddImage(kOpenGLImage, 0), "_glClear", 0), "symbol not found");
  setSymbolResolver(nullptr);
  EXPECT_NE(lookUp("_glClear"), nullptr);

  setImageOpener([](const char*) -> void* { return nullptr; });
  EXPECT_EQ(NSAddImage(kOpenGLImage, NSADDIMAGE_OPTION_RETURN_ON_ERROR), nullptr);
  setImageOpener(nullptr);
  EXPECT_NE(NSAddImage(kOpenGLImage, NSADDIMAGE_OPTION_RETURN_ON_ERROR), nullptr);
}
