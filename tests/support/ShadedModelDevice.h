#pragma once

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"

#include <gtest/gtest.h>

namespace hfn::test {

// What an import of 3D models leaves in its database for the first view: one device, the
// active one, whose active view shows every model shaded.
inline void expectOneShadedModelDevice(const HxSkDatabaseId& db)
{
  const HxSkSmartPtr<HxSkDatabase> database = db.openObject();
  ASSERT_EQ(database->getGsDevices().size(), 1u);
  const HxSkGsDeviceId device = database->getActiveGsDevice();
  EXPECT_EQ(device, database->getGsDevices().front());
  const HxSkGsViewId view = device.openObject()->getActiveView();
  ASSERT_FALSE(view.isNull());
  EXPECT_EQ(view.openObject()->getRenderMode(), HxSkGsView::kGouraudShaded);
  EXPECT_EQ(view.openObject()->getModels(), database->getModels());
}

} // namespace hfn::test
