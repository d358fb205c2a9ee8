#pragma once

#include "gl/HxEglOffscreenContext.h"
#include "kit/HxRxDynamicLinker.h"
#include "lumiste/HxSkLumiste.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A test that draws imported drawings through the Lumiste device into an offscreen GL
// context of its size; skipped where the machine has no offscreen GL.
class DxfOffscreenFixture : public ::testing::Test
{
protected:
  DxfOffscreenFixture(unsigned width, unsigned height) : m_width(width), m_height(height) {}

  void SetUp() override
  {
    std::string error;
    m_gl = hfn::gl::HxEglOffscreenContext::create(m_width, m_height, &error);
    if (!m_gl)
      GTEST_SKIP() << "no offscreen GL: " << error;
    ASSERT_EQ(hxSkInitialize(), eHxSkOk);
    m_module = hxrxDynamicLinker()->loadModule(HxString(L"ExLumisteDevice.sxv"), false);
  }
  void TearDown() override
  {
    if (!m_gl)
      return;
    m_module = nullptr;
    hxrxDynamicLinker()->unloadModule(HxString(L"ExLumisteDevice.sxv"));
    hxSkUninitialize();
  }

  unsigned m_width, m_height;
  std::unique_ptr<hfn::gl::HxEglOffscreenContext> m_gl;
  HxRxModulePtr m_module;
};
