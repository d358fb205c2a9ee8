#pragma once

#include "gl/HxEglOffscreenContext.h"
#include "srvis/HxSrVisMessageSink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A current offscreen GL context for a test suite.
class GlTestContext : public ::testing::Test
{
protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  static std::unique_ptr<hfn::gl::HxEglOffscreenContext> s_context;
};

// Collects what the renderer reports, for the tests to read.
class RecordingSink : public HxSrVisMessageSink
{
public:
  void emitError(const char* text) override { errors.emplace_back(text); }
  void emitWarning(const char* text) override { warnings.emplace_back(text); }
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
};
