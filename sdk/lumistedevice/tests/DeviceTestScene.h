#pragma once

#include "lumiste/HxSkLumiste.h"

#include <gtest/gtest.h>

// A scene database with a device "Model" and one view, the scene SDK initialised for the
// length of the test.
class DeviceTestScene : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_EQ(hxSkInitialize(), eHxSkOk);
    db = hxSkGetFactory().createDatabase();
    device = db.openObject(HxSk::kForWrite)->createGsDevice(L"Model");
    view = device.openObject(HxSk::kForWrite)->createView();
  }
  void TearDown() override { hxSkUninitialize(); }

  HxSkDatabaseId db;
  HxSkGsDeviceId device;
  HxSkGsViewId view;
};
