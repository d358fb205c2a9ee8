/*
 * Exercises the SrGL2 render module from two sides: its exported entry points, called raw through
 * dlopen and dlsym, and its rendering contexts, reached through a harness that loads it by name. A
 * harness client stands for the output: it carries the size, named properties and an error list,
 * and keeps a log of the properties written to it. A context made for a client publishes its frame
 * buffer by writing ExternalFBO, so tests learn from that log whether a renderer was made, and
 * check drawing by reading pixels back through the client. GL state is queried from whichever
 * context is current, so makeCurrentContext has to come before drawing or glGet calls.
 */
#include "HxRenderHarnessClient.h"
#include "HxRenderHarnessModule.h"
#include "HxRenderHarnessRenditionClient.h"
#include "kit/HxRxObjectImpl.h"
#include "srvis/HxSrRndLocalContextStub.h"
#include "srvis/HxSrVisRendition.h"

#include <GL/gl.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// Searches the space-separated extension list for a whole name. Both list and name are padded with
// spaces, so "GL_EXT_foo" is not found inside "GL_EXT_foo_bar", and the first and last entries
// still match. A GL context must be current: without one glGetString may return null, which can't
// be appended to a string.
bool hasExtension(const char* name)
{
  const std::string list = std::string(" ") + reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)) + " ";
  return list.find(std::string(" ") + name + " ") != std::string::npos;
}

} // namespace

TEST(SrGL2Module, ExportsTheKitApiVersion)
{
  void* library = dlopen(HFN_MODULE_DIR "/SrGL2.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  // dlsym returns an untyped address, so the parameter list written here must match the exported
  // function by hand; the compiler can't check it.
  auto getVersion = reinterpret_cast<void (*)(int&, int&, int&, int&)>(dlsym(library, "hxrxGetAPIVersion"));
  ASSERT_NE(getVersion, nullptr);
  // Starting from -1 makes a component that the function leaves unwritten fail the comparison.
  int version[4] = {-1, -1, -1, -1};
  getVersion(version[0], version[1], version[2], version[3]);
  EXPECT_EQ(std::vector<int>(version, version + 4), (std::vector<int>{22, 8, 0, 0}));
  EXPECT_NE(dlsym(library, "hxrxCreateModuleObject"), nullptr);
  EXPECT_NE(dlsym(library, "deleteModuleObject"), nullptr);
  EXPECT_NE(dlsym(library, "glBindFramebuffer_hfn_"), nullptr);
  dlclose(library);
}

// Drives the two entry points through a create, forget, create cycle. Creation hands back the same
// object until deleteModuleObject is called; after that a new object is made while the old one
// stays usable.
TEST(SrGL2Module, EntryPointsKeepOneModuleObjectUntilForgotten)
{
  void* library = dlopen(HFN_MODULE_DIR "/SrGL2.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto create = reinterpret_cast<HxRxModule* (*)(void*, const wchar_t*)>(dlsym(library, "hxrxCreateModuleObject"));
  auto forget = reinterpret_cast<void (*)()>(dlsym(library, "deleteModuleObject"));
  ASSERT_TRUE(create && forget);
  int systemData = 0;
  HxRxModule* first = create(&systemData, L"SrGL2");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(create(nullptr, L"Other"), first) << "later calls ignore their arguments";
  EXPECT_EQ(first->moduleName(), HxString(L"SrGL2"));
  // The pointer given to the first call is kept as it is; the null passed by the second call has
  // not replaced it.
  EXPECT_EQ(first->sysData(), &systemData);
  first->addRef();
  first->release();
  // One release more than there were addRefs. The object is still read after this, so releasing
  // must not delete it.
  first->release();
  EXPECT_EQ(first->numRefs(), -1) << "the count never ends the module object's life";
  forget();
  HxRxModule* second = create(nullptr, L"Second");
  EXPECT_NE(second, first);
  EXPECT_EQ(first->moduleName(), HxString(L"SrGL2")) << "the forgotten object lives until deleteModule";
  // Both objects go before dlclose, because their code lives in the library and a virtual call
  // after unloading would jump into unmapped memory.
  first->deleteModule();
  second->deleteModule();
  dlclose(library);
}

// The stub reports itself created although no GL stands behind it, so isContextCreated alone
// doesn't promise working GL calls. Queries answer with false, null or zero, and nothing is
// reported to the client.
TEST(SrGL2Module, AContextWithoutGlIsCreatedAndAnswersNothing)
{
  HxSmartPtr<HxSrRndLocalContext> context =
      HxRxObjectImpl<HxSrRndLocalContextStub, HxSrRndLocalContext>::createObject();
  HxRenderHarnessClient client(4, 4);
  context->createContext(&client);
  EXPECT_TRUE(context->isContextCreated());
  context->makeCurrentContext();
  context->presentContext();
  EXPECT_FALSE(context->pushCurrentContext());
  EXPECT_FALSE(context->isExtensionSupported("GL_EXT_framebuffer_object"));
  EXPECT_EQ(context->acquireExtensionFunctionPtr("glGenFramebuffers"), nullptr);
  EXPECT_EQ(context->extensionsRegistry(), nullptr);
  EXPECT_EQ(context->noglGetString(GL_VERSION), nullptr);
  EXPECT_EQ(context->noglGetError(), 0u);
  EXPECT_TRUE(client.errors().empty());
  context->destroyContext();
}

class SrGL2ModuleTest : public ::testing::Test
{
protected:
  // A fatal failure in SetUp keeps the test body from running, so the bodies use harness.module()
  // without checking it for null.
  void SetUp() override { ASSERT_NE(harness.module(), nullptr) << "SrGL2 did not load as a render module"; }

  // The context gets the client's address. Tests declare the client before the context, so that
  // the context, destroyed in reverse order, goes first.
  HxSmartPtr<HxSrRndLocalContext> createContext(HxRenderHarnessClient& client)
  {
    return harness.module()->createLocalContext(&client);
  }

  // As a fixture member it outlives the contexts held as locals in the test bodies.
  HxRenderHarnessModule harness;
};

TEST_F(SrGL2ModuleTest, LoadsByNameAndKeepsItsName)
{
  EXPECT_EQ(harness.rxModule()->moduleName(), HxString(L"SrGL2"));
}

TEST_F(SrGL2ModuleTest, OffscreenContextDrawsIntoItsFrameBufferAndReadsBack)
{
  HxRenderHarnessClient client(8, 6);
  // A value of 0 leaves the frame buffer to the module, which writes its own name over it; a
  // nonzero value, as in the property table test below, is left alone.
  client.defineProperty(L"ExternalFBO", 0u);
  HxSmartPtr<HxSrRndLocalContext> context = createContext(client);
  ASSERT_TRUE(context);
  EXPECT_TRUE(context->isContextCreated());
  EXPECT_TRUE(client.errors().empty()) << client.errors().front();
  EXPECT_NE(client.property<unsigned>(L"ExternalFBO"), 0u);
  EXPECT_EQ(context->numRefs(), 1);

  context->makeCurrentContext();
  context->noglViewport(0, 0, 8, 6);
  context->noglClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  context->noglClear(GL_COLOR_BUFFER_BIT);
  context->noglEnable(GL_SCISSOR_TEST);
  // Limits the second clear to the single pixel at x 2, y 1. That pixel must read back yellow and
  // its neighbour at x 3 blue. GL counts rows from the bottom, and so does pixel(): counted from
  // the top, row 1 of 6 would be GL row 4, which is blue.
  context->noglScissor(2, 1, 1, 1);
  context->noglClearColor(1.0f, 1.0f, 0.0f, 1.0f);
  context->noglClear(GL_COLOR_BUFFER_BIT);
  context->noglDisable(GL_SCISSOR_TEST);
  context->presentContext();
  unsigned width = 0, height = 0;
  ASSERT_TRUE(client.getDirectRenderBuffer(nullptr, &width, &height, nullptr, nullptr, nullptr));
  EXPECT_EQ(width, 8u);
  ASSERT_TRUE(client.readBack());
  EXPECT_EQ(client.pixel(2, 1), (std::array<std::uint8_t, 4>{255, 255, 0, 255}));
  EXPECT_EQ(client.pixel(3, 1), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
  EXPECT_EQ(context->noglGetError(), 0u);
}

TEST_F(SrGL2ModuleTest, ExtensionRegistryReportsWhatMesaOffers)
{
  HxRenderHarnessClient client(4, 4);
  HxSmartPtr<HxSrRndLocalContext> context = createContext(client);
  ASSERT_TRUE(context && context->isContextCreated());
  // Needed before the registry comparison too, since hasExtension asks the current context.
  context->makeCurrentContext();
  EXPECT_TRUE(context->isExtensionBasedEmulation());
  HxSrRndNoGLExtensionsRegistry* registry = context->extensionsRegistry();
  ASSERT_NE(registry, nullptr);
  using R = HxSrRndNoGLExtensionsRegistry;
  // Built into desktop GL.
  for (R::ExtensionName builtIn : {R::Depth32, R::Stencil8, R::FragDepth, R::StandardDerivatives, R::ElementIndexUint})
    EXPECT_TRUE(registry->isExtensionSupported(builtIn)) << builtIn;
  // An extension counts as supported when either name is listed; second is null where there is
  // only one name.
  struct Case { R::ExtensionName number; const char* first; const char* second; };
  const Case cases[] = {
    {R::ES2Compatibility, "GL_ARB_ES2_compatibility", nullptr},
    {R::DrawBuffers, "GL_ARB_draw_buffers", "GL_ATI_draw_buffers"},
    {R::GeometryShader, "GL_ARB_geometry_shader4", "GL_EXT_geometry_shader4"},
    {R::TextureFloat, "GL_ARB_texture_float", "GL_ATI_texture_float"},
    {R::PackedDepthStencil, "GL_EXT_packed_depth_stencil", "GL_NV_packed_depth_stencil"},
    {R::ColorBufferFloat, "GL_ARB_color_buffer_float", nullptr},
  };
  // The expected answer comes from the driver's own list, so the test holds whether or not the
  // driver offers an extension. GeometryShader, for example, must be reported if the ARB or the
  // EXT name is present, and must not be if both are missing.
  for (const Case& c : cases)
    EXPECT_EQ(registry->isExtensionSupported(c.number), hasExtension(c.first) || (c.second && hasExtension(c.second)))
      << c.first;
  EXPECT_TRUE(registry->isFunctionAvailable(R::DrawBuffersFunc));
  EXPECT_TRUE(registry->isFunctionAvailable(R::ProgramParameteriFunc));
}

namespace {

// A rendition whose context the version check makes current through it.
class ContextRendition : public HxSrVisRendition
{
public:
  // Keeps a plain pointer without owning it, so the context must outlive the rendition. Null is
  // allowed and stands for a rendition without a context.
  explicit ContextRendition(HxSrRndLocalContext* context) : m_context(context) {}
  // Counting does nothing because the tests keep this object on the stack, where a release must
  // never delete it.
  void addRef() override {}
  void release() override {}
  // Guards makeCurrentContext, which uses m_context unchecked: callers have to ask here first, and
  // a null context answers false.
  bool isContextCreated() const override { return m_context && m_context->isContextCreated(); }
  void makeCurrentContext(HxSrVisRenderClient*) override
  {
    ++calls;
    m_context->makeCurrentContext();
  }
  void finalizeCurrentContext(HxSrVisRenderClient*) override { ++calls; }
  // Shared by makeCurrentContext and finalizeCurrentContext, so one round of both gives 2.
  int calls = 0;

private:
  HxSrRndLocalContext* m_context;
};

} // namespace

TEST_F(SrGL2ModuleTest, RendererVersionCheckUsesTheRenditionsContext)
{
  HxRenderHarnessClient client(4, 4);
  HxSmartPtr<HxSrRndLocalContext> context = createContext(client);
  ContextRendition rendition(context.get());
  EXPECT_EQ(harness.module()->checkRendererVersion(&client, 0, &rendition), 2);
  EXPECT_EQ(rendition.calls, 2) << "made current and finalized";
  ContextRendition withoutContext(nullptr);
  EXPECT_EQ(harness.module()->checkRendererVersion(&client, 0, &withoutContext), 2) << "falls back to a temporary context";
  // With isContextCreated false neither hook may be called; makeCurrentContext would otherwise go
  // through the null pointer.
  EXPECT_EQ(withoutContext.calls, 0);
}

TEST_F(SrGL2ModuleTest, RendererVersionCheckUsesATemporaryContext)
{
  HxRenderHarnessClient offscreen(16, 16);
  EXPECT_EQ(harness.module()->checkRendererVersion(&offscreen, 0, nullptr), 2);
  // An onscreen client without a window reports an error while the context is made.
  HxRenderHarnessClient windowless(16, 16, false);
  // The answer is 0 where the context can't be made, against 2 where it can.
  EXPECT_EQ(harness.module()->checkRendererVersion(&windowless, 0, nullptr), 0);
  EXPECT_TRUE(windowless.errors().empty()) << "the test client keeps the errors to itself";
}

TEST_F(SrGL2ModuleTest, ClientPropertiesDecideWhetherAContextIsMade)
{
  // hasCreate false leaves CreateContext undefined, and createContext is then not used.
  struct Case { const char* name; bool createContext; bool hasCreate; unsigned externalFbo; bool expectRenderer; };
  const Case cases[] = {
    {"own context", true, true, 0, true},
    {"CreateContext false", false, true, 0, false},
    {"external frame buffer", true, true, 7, false},
    {"external frame buffer, no CreateContext", false, false, 7, false},
  };
  for (const Case& c : cases) {
    HxRenderHarnessClient client(4, 4);
    if (c.hasCreate)
      client.defineProperty(L"CreateContext", c.createContext);
    client.defineProperty(L"ExternalFBO", c.externalFbo);
    HxSmartPtr<HxSrRndLocalContext> context = createContext(client);
    // True in the cases without a renderer as well, so the write to ExternalFBO is what tells them
    // apart. Defining a property is not logged as a write.
    EXPECT_TRUE(context->isContextCreated()) << c.name;
    const bool wroteFbo = !client.writes().empty() && client.writes().front() == L"ExternalFBO";
    EXPECT_EQ(wroteFbo, c.expectRenderer) << c.name;
    if (!c.expectRenderer) {
      EXPECT_EQ(client.property<unsigned>(L"ExternalFBO"), c.externalFbo) << c.name;
    }
  }
}

TEST_F(SrGL2ModuleTest, ResizingRemakesTheOffscreenRendererInOrder)
{
  HxRenderHarnessClient client(4, 4);
  client.defineProperty(L"ExternalFBO", 0u);
  client.defineProperty(L"SaveContextData", false);
  HxSmartPtr<HxSrRndLocalContext> context = createContext(client);
  // Empties the log of the writes made while the context was created, so that the checks below see
  // those of updateContext alone.
  client.clearMessages();
  context->updateContext(&client);
  EXPECT_TRUE(client.writes().empty()) << "an unchanged size remakes nothing";
  client.resize(10, 3);
  context->updateContext(&client);
  // SaveContextData is written on both sides of the new frame buffer and must end at the false it
  // started with.
  EXPECT_EQ(client.writes(), (std::vector<std::wstring>{L"SaveContextData", L"ExternalFBO", L"SaveContextData"}));
  EXPECT_FALSE(client.property<bool>(L"SaveContextData", true));
  context->makeCurrentContext();
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  unsigned width = 0, height = 0;
  EXPECT_TRUE(client.getDirectRenderBuffer(nullptr, &width, &height, nullptr, nullptr, nullptr));
  EXPECT_EQ(width, 10u);
  EXPECT_EQ(height, 3u);
}

// Destroying one context must not disturb another that is current. After dropped is destroyed,
// kept draws without being made current again, and its red pixel shows that the drawing still
// reached its own frame buffer.
TEST_F(SrGL2ModuleTest, OffscreenRendererKeepsDepthAndStencilAndLeavesOtherContextsCurrent)
{
  HxRenderHarnessClient keptClient(4, 4), droppedClient(4, 4);
  keptClient.defineProperty(L"ExternalFBO", 0u);
  droppedClient.defineProperty(L"ExternalFBO", 0u);
  HxSmartPtr<HxSrRndLocalContext> kept = createContext(keptClient);
  HxSmartPtr<HxSrRndLocalContext> dropped = createContext(droppedClient);
  ASSERT_TRUE(kept && dropped);

  // The second context was made later, so kept is made current explicitly before its depth and
  // stencil sizes are queried.
  kept->makeCurrentContext();
  GLint depthBits = 0, stencilBits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
  EXPECT_EQ(depthBits, 24);
  EXPECT_EQ(stencilBits, 8);
  dropped->destroyContext();
  kept->noglClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  kept->noglClear(GL_COLOR_BUFFER_BIT);
  ASSERT_TRUE(keptClient.readBack());
  EXPECT_EQ(keptClient.pixel(1, 1), (std::array<std::uint8_t, 4>{255, 0, 0, 255}))
      << "the context current before another one was destroyed stays current";
  EXPECT_EQ(kept->noglGetError(), 0u);
}

TEST_F(SrGL2ModuleTest, AnEmptyOutputDropsTheOffscreenRendererUntilItHasASizeAgain)
{
  HxRenderHarnessClient client(4, 4);
  client.defineProperty(L"ExternalFBO", 0u);
  HxSmartPtr<HxSrRndLocalContext> context = createContext(client);
  client.resize(0, 0);
  context->updateContext(&client);
  // The second argument differs from the expected 0, so a fallback value can't pass for a written
  // one.
  EXPECT_EQ(client.property<unsigned>(L"ExternalFBO", 1u), 0u) << "no renderer for an empty output";
  // A second update while the output is still empty has no renderer to drop and must leave the
  // context able to recover.
  context->updateContext(&client);
  client.resize(6, 5);
  context->updateContext(&client);
  EXPECT_NE(client.property<unsigned>(L"ExternalFBO"), 0u);
  context->makeCurrentContext();
  context->noglClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  context->noglClear(GL_COLOR_BUFFER_BIT);
  unsigned width = 0, height = 0;
  // GL's default pack alignment is 4, so 8 would show a read-back that reset the state to the
  // default instead of restoring it.
  context->noglPixelStorei(GL_PACK_ALIGNMENT, 8);
  ASSERT_TRUE(client.getDirectRenderBuffer(nullptr, &width, &height, nullptr, nullptr, nullptr));
  ASSERT_TRUE(client.readBack());
  GLint alignment = 0;
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  EXPECT_EQ(alignment, 8) << "the read-back leaves the renderer's pixel-store state alone";
  EXPECT_EQ(width, 6u);
  EXPECT_EQ(height, 5u);
  // The last pixel of the 6 by 5 output, which lies outside the first 4 by 4 size.
  EXPECT_EQ(client.pixel(5, 4), (std::array<std::uint8_t, 4>{0, 255, 0, 255}));
  context->destroyContext();
  client.clearMessages();
  // The client still has a valid size here; it is the earlier destroyContext that keeps a renderer
  // from being made.
  context->updateContext(&client);
  EXPECT_TRUE(client.writes().empty()) << "a destroyed context stays without renderer";
}

// A failed start is reported through the client's error list, in order, and not by the context's
// state: isContextCreated stays true until destroyContext.
TEST_F(SrGL2ModuleTest, OnscreenContextWithoutAWindowReportsTheErrors)
{
  HxRenderHarnessClient client(4, 4, false);
  HxSmartPtr<HxSrRndLocalContext> context = createContext(client);
  EXPECT_TRUE(context->isContextCreated());
  ASSERT_EQ(client.errors().size(), 3u);
  EXPECT_EQ(client.errors()[0], "No window specified to attach OpenGL context.");
  EXPECT_EQ(client.errors()[1], "Can't initialize onscreen renderer.");
  // Without any GL context current the extension check finds nothing required.
  EXPECT_EQ(client.errors()[2].rfind("GL_ARB_vertex_shader extension not found;\nGL_ARB_fragment_shader", 0), 0u);
  context->destroyContext();
  EXPECT_FALSE(context->isContextCreated());
}

TEST_F(SrGL2ModuleTest, RenditionClientMakesContextsThroughTheModule)
{
  HxRenderHarnessRenditionClient renditionClient(harness.module());
  HxRenderHarnessClient client(4, 4);
  HxSmartPtr<HxSrRndLocalContext> context = renditionClient.createLocalContext(&client);
  ASSERT_TRUE(context);
  EXPECT_TRUE(context->isContextCreated());
  EXPECT_EQ(renditionClient.contextsCreated(), 1);
  std::vector<std::uint8_t> texture;
  // A refused request returns false and leaves the caller's vector empty.
  EXPECT_FALSE(renditionClient.generateLinetypeTexture(nullptr, texture, 1));
  EXPECT_TRUE(texture.empty());
  // Without a module the client returns an empty pointer instead of a context.
  HxRenderHarnessRenditionClient detached(nullptr);
  EXPECT_FALSE(detached.createLocalContext(&client));
}
