/*
 * Checks how the snapshot parameters travel between the stored settings, the data set and the
 * widget. Loading fills the data, the widget edits it, and applyParams writes it back, so results
 * are read through a second data set or the settings themselves.
 */
#include "ViewerTestSupport.h"

#include "common/ViewerSettings.h"
#include "tools/HxSkUIBcfParameters.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>

namespace {

using BcfParametersTest = ViewerTest;

TEST_F(BcfParametersTest, DefaultsWithoutStoredKeysAndAClampedWidth)
{
  HxSkUIBcfParametersData data;
  data.loadFromRegister();
  EXPECT_EQ(data.m_author, QStringLiteral("HFN Viewer user"));
  EXPECT_TRUE(data.m_bCreateSnapshot);
  EXPECT_EQ(data.m_snapshotWidth, 640);
  EXPECT_EQ(data.m_snapshotHeight, 480);

  // The stored width of 100 is too small: once loaded, shown and applied, it comes back as 320.
  ViewerSettings().setValue(QStringLiteral("settings/bcf/snapshot_width"), 100);
  ViewerSettings().setValue(QStringLiteral("settings/bcf/create_snapshot"), false);
  data.loadFromRegister();
  HxSkUIBcfParameters widget(data);
  // Snapshots off: the sizes start disabled, yet are still copied and written.
  EXPECT_FALSE(widget.findChild<QSpinBox*>(QStringLiteral("BcfShapshotWidthBox"))->isEnabled());
  EXPECT_TRUE(widget.findChild<QLineEdit*>(QStringLiteral("BcfAuthorEdit"))->isEnabled());
  widget.findChild<QLineEdit*>(QStringLiteral("BcfAuthorEdit"))->setText(QStringLiteral("Ann"));
  widget.applyParams();
  // A fresh data set shows what was stored, not what the first one holds in memory.
  HxSkUIBcfParametersData stored;
  stored.loadFromRegister();
  EXPECT_EQ(stored.m_snapshotWidth, 320);
  EXPECT_EQ(stored.m_author, QStringLiteral("Ann"));
  EXPECT_FALSE(stored.m_bCreateSnapshot);
}

TEST_F(BcfParametersTest, ResetChangesTheSetButNotTheSettings)
{
  HxSkUIBcfParametersData data;
  data.m_author = QStringLiteral("Bo");
  // Storing Bo first lets the end tell the two apart: the reset changes data through the widget,
  // while the stored author stays.
  data.writeInRegister();
  HxSkUIBcfParameters widget(data);
  widget.resetParams();
  EXPECT_EQ(data.m_author, QStringLiteral("HFN Viewer user"));
  EXPECT_EQ(widget.findChild<QLineEdit*>(QStringLiteral("BcfAuthorEdit"))->text(), QStringLiteral("HFN Viewer user"));
  EXPECT_EQ(ViewerSettings().value(QStringLiteral("settings/bcf/author")).toString(), QStringLiteral("Bo"));
  widget.findChild<QCheckBox*>(QStringLiteral("CreateSnapshotsBox"))->setChecked(false);
  EXPECT_FALSE(widget.findChild<QSpinBox*>(QStringLiteral("BcfShapshotHeightBox"))->isEnabled());
}

} // namespace
