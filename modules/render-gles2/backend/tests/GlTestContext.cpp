#include "GlTestContext.h"

std::unique_ptr<hfn::gl::HxEglOffscreenContext> GlTestContext::s_context;

void GlTestContext::SetUpTestSuite()
{
  std::string error;
  s_context = hfn::gl::HxEglOffscreenContext::create(64, 64, &error);
  if (!s_context)
    std::fprintf(stderr, "no offscreen GL context: %s\n", error.c_str());
}

void GlTestContext::TearDownTestSuite()
{
  s_context.reset();
}

void GlTestContext::SetUp()
{
  ASSERT_TRUE(s_context) << "an offscreen GL context is required";
  ASSERT_TRUE(s_context->makeCurrent());
}
