#include "ge/HxGeExtents3d.h"
#include "gi/HxGiDrawable.h"
#include "gi/HxGiDrawableSelectPE.h"
#include "gi/HxGiInitialize.h"
#include "kit/HxError.h"
#include "kit/HxRxClass.h"
#include "kit/HxString.h"

#include <gtest/gtest.h>

namespace {
class NullDrawable : public HxGiDrawable
{
public:
  void worldDraw(HxGiWorldDraw*) const override {}
};

HxResult thrownCode(void (*f)())
{
  try {
    f();
  } catch (const HxError& e) {
    return e.code();
  }
  return kOk;
}

// The drawable class and its selection extension exist from initialisation to
// uninitialisation; a drawable answers the drawable class.
TEST(HxGiInitialize, RegistersTheDrawableClassesUntilUninitialised)
{
  const NullDrawable drawable;
  ASSERT_EQ(HxGiDrawable::desc(), nullptr);
  EXPECT_EQ(drawable.isA(), nullptr);
  hxgiInitialize();
  ASSERT_NE(HxGiDrawable::desc(), nullptr);
  EXPECT_EQ(hxrxFindClass(L"HxGiDrawable"), HxGiDrawable::desc());
  EXPECT_EQ(HxGiDrawable::desc()->myParent(), HxRxObject::desc());
  EXPECT_EQ(drawable.isA(), HxGiDrawable::desc());
  EXPECT_EQ(hxrxFindClass(L"HxGiDrawableSelectPE"), HxGiDrawableSelectPE::desc());
  EXPECT_NE(thrownCode(hxgiInitialize), kOk);
  EXPECT_NE(HxGiDrawable::desc(), nullptr);
  hxgiUninitialize();
  EXPECT_EQ(hxrxFindClass(L"HxGiDrawable"), nullptr);
  EXPECT_EQ(hxrxFindClass(L"HxGiDrawableSelectPE"), nullptr);
  EXPECT_EQ(drawable.isA(), nullptr);
  EXPECT_EQ(thrownCode(hxgiUninitialize), kNotInitializedYet);
}

// A drawable that overrides none of them keeps no cache node, knows no extents before it
// draws, and asks for no viewport drawing or regeneration flags.
TEST(HxGiDrawable, DefaultsKeepNoCacheAndKnowNoExtents)
{
  NullDrawable drawable;
  int node = 0;
  drawable.setGsNode(reinterpret_cast<HxGsCache*>(&node));
  EXPECT_EQ(drawable.gsNode(), nullptr);
  EXPECT_EQ(drawable.drawableType(), 0u);
  HxGeExtents3d extents(HxGePoint3d(0, 0, 0), HxGePoint3d(1, 1, 1));
  EXPECT_EQ(drawable.getGeomExtents(extents), kNotImplementedYet);
  EXPECT_EQ(extents.maxPoint(), HxGePoint3d(1, 1, 1));
  EXPECT_EQ(drawable.subSetAttributes(nullptr), 0u);
  EXPECT_EQ(drawable.subViewportDrawLogicalFlags(nullptr), 0u);
  EXPECT_EQ(drawable.subRegenSupportFlags(), 0u);
}

// When one class is already registered the initialisation fails without leaving the
// drawable class behind.
TEST(HxGiInitialize, AFailedInitialisationRegistersNothing)
{
  HxGiDrawableSelectPE::rxInit();
  EXPECT_NE(thrownCode(hxgiInitialize), kOk);
  EXPECT_EQ(HxGiDrawable::desc(), nullptr);
  EXPECT_EQ(hxrxFindClass(L"HxGiDrawable"), nullptr);
  HxGiDrawableSelectPE::rxUninit();
  hxgiInitialize();
  hxgiUninitialize();
}
} // namespace
