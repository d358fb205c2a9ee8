/*
 * Checks how the performance page keeps three things apart: what its controls show, the working
 * options they edit and the committed options. Edits reach the working copy at once, while okSl()
 * moves them to the committed copy and signals only when something differs. A device that lacks an
 * option changes the display of its box and leaves the working value alone.
 */
#include "ViewerTestSupport.h"

#include "params/options/HxSkUIPerformanceParamsPage.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QSpinBox>

namespace {

using PerformancePageTest = ViewerTest;

TEST_F(PerformancePageTest, ThreadCountFollowsMultithreading)
{
  HxSkUIPerformanceOptions options;
  options.m_maxRegenThreads = 8;
  HxSkUIPerformanceParamsPage page(options);
  auto* spin = page.findChild<QSpinBox*>();
  EXPECT_FALSE(spin->isEnabled());
  // The spin box shows blank while multithreading is off, yet the 8 is kept and appears once the
  // box is ticked.
  EXPECT_EQ(spin->text().trimmed(), "");
  findButton(&page, "Enable Multithread")->click();
  EXPECT_TRUE(spin->isEnabled());
  EXPECT_EQ(spin->value(), 8);
  spin->setValue(6);
  EXPECT_EQ(page.workingOptions().m_maxRegenThreads, 6);
}

TEST_F(PerformancePageTest, DeviceKindDisablesUnsupportedOptionsButKeepsTheirValues)
{
  HxSkUIPerformanceOptions options;
  options.m_discardBackFaces = true;
  options.m_useCompositeMetafiles = true;
  HxSkUIPerformanceParamsPage page(options);
  struct Case { const char* device; bool backFaces, composite, shaders; };
  // Runs from the device with the fewest options to the one with the most. Back-face culling is
  // thus shown unchecked for GDI and must come back checked for OpenGL, which works only if the
  // stored value was not overwritten.
  const Case cases[] = {{"GDI", false, false, false},
                        {"OpenGL", true, false, false},
                        {"OpenGLES2", true, true, true}};
  for (const Case& c : cases) {
    page.checkDeviceOptions(c.device);
    for (auto [text, expected] : {std::pair{"Back-face culling", c.backFaces},
                                  std::pair{"Use Composite Metafiles", c.composite},
                                  std::pair{"Use Geometry Shaders", c.shaders}}) {
      QAbstractButton* box = findButton(&page, text);
      EXPECT_EQ(box->isEnabled(), expected) << c.device << " " << text;
      // An unsupported option is shown unchecked as well as disabled, so both states share one
      // expected value.
      EXPECT_EQ(box->isChecked(), expected) << c.device << " " << text;
    }
    EXPECT_TRUE(page.workingOptions().m_discardBackFaces);
    EXPECT_TRUE(page.workingOptions().m_useCompositeMetafiles);
  }
}

TEST_F(PerformancePageTest, CommitsOnlyChangesAndResetRestoresDefaults)
{
  HxSkUIPerformanceOptions options;
  options.m_pxmMode = true;
  options.m_useTTFCache = true;
  HxSkUIPerformanceParamsPage page(options);
  // These options have no button on the page, so their values must pass through a commit
  // untouched.
  EXPECT_EQ(findButton(&page, "Blocks Cache"), nullptr);
  EXPECT_EQ(findButton(&page, "Use TTF Cache"), nullptr);
  QSignalSpy committed(&page, &HxSkUIPerformanceParamsPage::okBtnDownSg);
  page.okSl();
  EXPECT_EQ(committed.count(), 0);

  findButton(&page, "Fixed frame rate")->click();
  page.okSl();
  page.okSl();
  // One signal for two calls: the first okSl() commits the change, and the second finds nothing
  // new.
  EXPECT_EQ(committed.count(), 1);
  EXPECT_TRUE(page.committedOptions().m_fixedFrameRate);
  EXPECT_TRUE(page.committedOptions().m_useTTFCache);

  page.resetSl();
  EXPECT_FALSE(page.workingOptions().m_fixedFrameRate);
  EXPECT_FALSE(page.workingOptions().m_useTTFCache);
  EXPECT_TRUE(page.workingOptions().m_pxmMode);
  // Reset touches the working copy alone; the committed options keep the fixed frame rate until
  // the next okSl().
  EXPECT_TRUE(page.committedOptions().m_fixedFrameRate);
}

} // namespace
