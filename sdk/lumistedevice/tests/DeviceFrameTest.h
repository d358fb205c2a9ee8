#pragma once
// The base of the tests that look at the frame the device draws through SrGL2: an offscreen GL
// context of a square size, the scene SDK, a database with a model "Model" and a device
// "Model" whose one view shows that model over the whole context, and the device module loaded
// for the length of the test. Tests without an offscreen context are skipped.

#include "gl/HxEglOffscreenContext.h"
#include "kit/HxRxDynamicLinker.h"
#include "lumiste/HxSkLumiste.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

template <class TestBase>
class DeviceFrameTest : public TestBase
{
protected:
  // Makes the context and the scene; false, with the reason in m_glError, where no context
  // can be made (the caller skips the test).
  bool openFrame(unsigned size, std::uint32_t background, bool sceneGraph = false)
  {
    m_gl = hfn::gl::HxEglOffscreenContext::create(size, size, &m_glError);
    if (!m_gl)
      return false;
    m_size = size;
    EXPECT_EQ(hxSkInitialize(), eHxSkOk);
    db = hxSkGetFactory().createDatabase();
    auto database = db.openObject(HxSk::kForWrite);
    model = database->createModel(L"Model");
    device = database->createGsDevice(L"Model");
    auto d = device.openObject(HxSk::kForWrite);
    d->setBackgroundColor(background);
    // The device draws into the context the test keeps current.
    d->setOption(HxSkGsDevice::CreateGLContext, false);
    d->setOption(HxSkGsDevice::UseSceneGraph, sceneGraph);
    view = d->createView();
    auto v = view.openObject(HxSk::kForWrite);
    v->addModel(model);
    v->setDeviceRect(HxSkDCRect(0, int(size), 0, int(size)));
    m_module = hxrxDynamicLinker()->loadModule(HxString(L"ExLumisteDevice.sxv"), false);
    return true;
  }
  void TearDown() override
  {
    if (!m_gl)
      return;
    m_module = nullptr;
    hxrxDynamicLinker()->unloadModule(HxString(L"ExLumisteDevice.sxv"));
    hxSkUninitialize();
  }

  // Has the device draw the frame (a large model's first in steps, as a view does) and reads
  // it back.
  void draw(bool inSteps = false)
  {
    m_gl->makeCurrent();
    if (inSteps)
      device.openObject(HxSk::kForWrite)->updateInSteps();
    else
      device.openObject(HxSk::kForWrite)->update();
    m_pixels.assign(std::size_t(m_size) * m_size * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, GLsizei(m_size), GLsizei(m_size), GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data());
  }
  // Rows from the top, as the device counts them.
  std::array<int, 3> pixel(unsigned x, unsigned y) const
  {
    const std::uint8_t* p = m_pixels.data() + ((m_size - 1 - y) * m_size + x) * 4;
    return {p[0], p[1], p[2]};
  }

  std::unique_ptr<hfn::gl::HxEglOffscreenContext> m_gl;
  std::string m_glError;
  HxRxModulePtr m_module;
  std::vector<std::uint8_t> m_pixels;
  unsigned m_size = 0;
  HxSkDatabaseId db;
  HxSkModelId model;
  HxSkGsDeviceId device;
  HxSkGsViewId view;
};
