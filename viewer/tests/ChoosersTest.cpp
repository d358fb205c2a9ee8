/*
 * Tests the combo boxes that offer colours and the names held in a database. The colour tests pick
 * an entry by setting the index and emitting activated, then read the signal and the current
 * colour. The dynamic combo tests work on a list cache shared by the whole class, so they call
 * reset before reading to keep lists of one database from reaching the next.
 */
#include "ViewerTestSupport.h"

#include "common/HxSkUIColorComboBox.h"
#include "common/HxSkUIDynamicComboBox.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkFactory.h"

#include <QSignalSpy>

namespace {

using ChoosersTest = ViewerTest;

TEST_F(ChoosersTest, ColorComboListsEntriesAndAddsCustomColorsBeforeTheLastTwo)
{
  HxSkUIColorComboBox plain(HxSkGsDeviceId(), HxSkColorDef(10, 20, 30), true);
  EXPECT_EQ(plain.findText("ByBlock"), -1);
  EXPECT_EQ(plain.currentText(), "10,20,30");
  // Two fixed entries close the list, so a custom colour lands at count - 3.
  EXPECT_EQ(plain.currentIndex(), plain.count() - 3);
  EXPECT_EQ(plain.itemText(plain.count() - 1), "Select color...");

  HxSkUIColorComboBox full(HxSkGsDeviceId(), HxSkColorDef::byLayer(), false);
  EXPECT_EQ(full.currentText(), "ByLayer");
  QSignalSpy picked(&full, qOverload<const HxSkColorDef&>(&HxSkUIColorComboBox::colorChanged));
  const int red = full.findText("Red");
  full.setCurrentIndex(red);
  // setCurrentIndex does not emit activated, which Qt keeps for user choices, so the test emits it
  // itself.
  emit full.activated(red);
  ASSERT_EQ(picked.count(), 1);
  EXPECT_EQ(full.currentColor(), HxSkColorDef(255, 0, 0));
  full.setColorToComboBox(HxSkColorDef::indexed(7));
  EXPECT_EQ(full.currentText(), "7");
  EXPECT_EQ(full.currentColor().getType(), HxSkColorDef::kIndexed);

  full.setReadOnly(true);
  EXPECT_EQ(full.objectName(), "ReadOnlyComboBox");
}

TEST_F(ChoosersTest, RgbColorComboEmitsRgbColors)
{
  HxSkUIColorComboBox box(HxSkGsDeviceId(), HxSkRGBColorDef(), true);
  EXPECT_EQ(box.currentText(), "");
  QSignalSpy picked(&box, qOverload<const HxSkRGBColorDef&>(&HxSkUIColorComboBox::colorChanged));
  const int blue = box.findText("Blue");
  box.setCurrentIndex(blue);
  emit box.activated(blue);
  ASSERT_EQ(picked.count(), 1);
  EXPECT_EQ(picked.at(0).at(0).value<HxSkRGBColorDef>(), HxSkRGBColorDef(0, 0, 255));
}

TEST_F(ChoosersTest, DynamicComboReadsTheDatabaseListOnceAndSharesIt)
{
  hxSkInitialize();
  HxSkDatabaseId database = hxSkGetFactory().createDatabase();
  database.openObject(HxSk::kForWrite)->createLayer(L"Walls");
  HxSkUIDynamicComboBox::reset();
  EXPECT_EQ(HxSkUIDynamicComboBox::entries(database, HxSkUIDynamicComboBox::Layers),
            QStringList({"", "0", "Walls"}));
  const QStringList materials = HxSkUIDynamicComboBox::entries(database, HxSkUIDynamicComboBox::Materials);
  EXPECT_EQ(materials.mid(0, 4), QStringList({"", "ByBlock", "ByLayer", "Global"}));
  EXPECT_EQ(HxSkUIDynamicComboBox::entries(database, HxSkUIDynamicComboBox::Linetypes).size(), 12 + 1);

  database.openObject(HxSk::kForWrite)->createLayer(L"Doors");
  // Still the empty entry, 0 and Walls: Doors shows up only after reset, as the fourth.
  EXPECT_EQ(HxSkUIDynamicComboBox::entries(database, HxSkUIDynamicComboBox::Layers).size(), 3);
  HxSkUIDynamicComboBox::reset();
  EXPECT_EQ(HxSkUIDynamicComboBox::entries(database, HxSkUIDynamicComboBox::Layers).size(), 4);
  // Dropped before the database goes, so the cache keeps no list read from it.
  HxSkUIDynamicComboBox::reset();
  hxSkGetFactory().removeDatabase(database);
  hxSkUninitialize();
}

} // namespace

namespace {

TEST_F(ChoosersTest, DynamicComboReportsAnUnreadableDatabaseInsteadOfThrowing)
{
  hxSkInitialize();
  HxSkDatabaseId database = hxSkGetFactory().createDatabase();
  // The copy still names the removed database, which makes the read in showPopup fail.
  const HxSkDatabaseId stale = database;
  hxSkGetFactory().removeDatabase(database);
  HxSkUIDynamicComboBox::reset();
  HxSkUIDynamicComboBox box(stale, HxSkUIDynamicComboBox::Layers);
  box.addItem("kept");
  // Must exist before showPopup, because it collects the text of the message that opens there.
  ModalCloser closer;
  box.showPopup();
  ASSERT_EQ(closer.texts().size(), 1);
  EXPECT_TRUE(closer.texts().first().startsWith("Error: "));
  EXPECT_EQ(box.itemText(0), "kept");
  hxSkUninitialize();
}

} // namespace
