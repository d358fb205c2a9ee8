/*
 * Works the PDF, XML, DWG and NWD export dialogs through their widgets, as a user would, and
 * checks what ends up in the parameter record and in the stored settings. A dialog is built over a
 * database and a record: building it suggests a path and takes up stored choices, and accept()
 * hands the final ones to the record. Widgets are found by object name, title or button text, so
 * renaming one in a dialog breaks the tests here. Further tests cover the box that reports a
 * written file, and the sizes and tips of the dialogs.
 */
#include "ViewerTestSupport.h"

#include "common/ViewerSettings.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/params/HxSkDwgExportParams.h"
#include "lumiste/params/HxSkPdfExportParams.h"
#include "lumiste/params/HxSkXmlExportParams.h"
#include "tools/HxSkUIDwgExportParameters.h"
#include "tools/HxSkUIExportStatisticDialog.h"
#include "tools/HxSkUINwdExportParameters.h"
#include "tools/HxSkUIPdfExportParameters.h"
#include "tools/HxSkUIXmlExportParameters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QLayout>

#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// A database with the devices named, each active unless its name is in the inactive list.
class ExportDialogsTest : public ViewerTest
{
protected:
  void SetUp() override
  {
    ViewerTest::SetUp();
    hxSkInitialize();
    databaseId = hxSkGetFactory().createDatabase();
    // The dialogs join this folder with the base name of the record's file and their own
    // extension, so /models/a.b.dwg is suggested as /tmp/out/a.b.pdf.
    ViewerSettings().setValue(QStringLiteral("settings/export_path"), QStringLiteral("/tmp/out"));
  }
  void TearDown() override { hxSkUninitialize(); }

  // The database and the device are open for write only inside this call, so a dialog built
  // afterwards finds neither still held open by the test.
  void addDevice(const wchar_t* name, bool active = true)
  {
    auto device = databaseId.openObject(HxSk::kForWrite)->createGsDevice(HxString(name)).openObject(HxSk::kForWrite);
    device->setActive(active);
  }

  static QString pathOf(QDialog& dialog)
  {
    return dialog.findChild<QLineEdit*>(QStringLiteral("ExportPathEdit"))->text();
  }
  // Clicks the dialog's own Reset button instead of calling a handler, so the button's connection
  // is tested as well.
  static void pressReset(QDialog& dialog)
  {
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Reset)->click();
  }

  HxSkDatabaseId databaseId;
};

// Searches nested children too and compares the title exactly. Gives the first match, or null when
// no group has that title.
QGroupBox* groupTitled(QWidget* root, const QString& title)
{
  for (QGroupBox* group : root->findChildren<QGroupBox*>())
    if (group->title() == title)
      return group;
  return nullptr;
}

TEST_F(ExportDialogsTest, PdfDialogListsEveryDeviceAndHandsCheckedOnesWithTheirPapers)
{
  addDevice(L"A");
  addDevice(L"B");
  addDevice(L"$C", false);
  HxSkPdfExportParams params;
  params.setFilePath(HxString(L"/models/a.b.dwg"));
  HxSkUIPdfExportParameters dialog(databaseId, &params, nullptr);
  ASSERT_TRUE(dialog.isReady());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("PDF export parameters"));
  EXPECT_EQ(pathOf(dialog), QStringLiteral("/tmp/out/a.b.pdf"));
  auto* combo = groupTitled(&dialog, QStringLiteral("PDF export"))->findChild<QComboBox*>();
  EXPECT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(0), QStringLiteral("OpenGL"));
  EXPECT_EQ(combo->itemText(1), QStringLiteral("OpenGLES2"));
  EXPECT_EQ(combo->itemText(2), QStringLiteral("Bitmap"));
  // With nothing stored the dialog offers entry 1. The test leaves it alone, which is why no
  // device key may be in the settings at the end.
  EXPECT_EQ(combo->currentIndex(), 1);

  auto* tree = dialog.findChild<QTreeWidget*>(QStringLiteral("PdfDeviceTree"));
  ASSERT_EQ(tree->topLevelItemCount(), 3) << "names beginning with $ are listed too";
  EXPECT_EQ(tree->topLevelItem(2)->text(0), QStringLiteral("$C"));
  auto* width = dialog.findChild<QLineEdit*>(QStringLiteral("PaperWidthEdit"));
  auto* widthApply = dialog.findChild<QPushButton*>(QStringLiteral("PaperWidthEditApply"));
  EXPECT_FALSE(widthApply->icon().pixmap(16, 16).isNull()) << "the apply button shows its tick";
  EXPECT_EQ(width->text(), QStringLiteral("210"));
  EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("PaperHeightEdit"))->text(), QStringLiteral("297"));

  // B gets 420 through its apply button; typing alone for A changes nothing.
  tree->setCurrentItem(tree->topLevelItem(1));
  // Apply stores the field's text for the current device, and selecting a device loads the field
  // from what is stored. So 420 outlasts the switch to A and back, while the 999 typed for A is
  // lost on leaving it.
  width->setText(QStringLiteral("420"));
  widthApply->click();
  tree->setCurrentItem(tree->topLevelItem(0));
  EXPECT_EQ(width->text(), QStringLiteral("210"));
  width->setText(QStringLiteral("999"));
  tree->setCurrentItem(tree->topLevelItem(1));
  EXPECT_EQ(width->text(), QStringLiteral("420"));

  // Zoom off greys out the paper, yet the papers still go into the record.
  groupTitled(&dialog, QStringLiteral("PDF export"))
      ->findChild<QCheckBox*>(QStringLiteral("ZoomToExtentsBox"))
      ->setChecked(false);
  EXPECT_FALSE(groupTitled(&dialog, QStringLiteral("Paper size"))->isEnabled());
  dialog.accept();
  // The third device is listed but not handed over: it was added inactive, and nothing here has
  // checked it.
  ASSERT_EQ(params.deviceNames().length(), 2u);
  EXPECT_EQ(params.deviceNames()[0], HxString(L"A"));
  EXPECT_EQ(params.deviceNames()[1], HxString(L"B"));
  // Papers lie flat as width and height, pair by pair in the order of the device names: A keeps
  // 210 by 297, B has its applied 420 beside the untouched 297.
  const std::vector<double> papers(params.paperSizes().begin(), params.paperSizes().end());
  EXPECT_EQ(papers, (std::vector<double>{210, 297, 420, 297}));
  EXPECT_EQ(params.getFilePath(), HxString(L"/tmp/out/a.b.pdf"));
  EXPECT_FALSE(params.getZoomToExtents());
  ViewerSettings settings;
  EXPECT_FALSE(settings.value(QStringLiteral("settings/export_params/pdf/zoom_to_extents")).toBool());
  EXPECT_FALSE(settings.contains(QStringLiteral("settings/export_params/pdf/device"))) << "unchanged, not written";
}

TEST_F(ExportDialogsTest, PdfPaperFieldRefusesAnEmptyText)
{
  addDevice(L"A");
  HxSkPdfExportParams params;
  HxSkUIPdfExportParameters dialog(databaseId, &params, nullptr);
  auto* height = dialog.findChild<QLineEdit*>(QStringLiteral("PaperHeightEdit"));
  height->clear();
  dialog.findChild<QPushButton*>(QStringLiteral("PaperHeightEditApply"))->click();
  EXPECT_EQ(height->text(), QStringLiteral("297")) << "the last accepted text comes back";
  dialog.accept();
  // The refused text must not reach the record either, as a 0 for instance.
  const std::vector<double> papers(params.paperSizes().begin(), params.paperSizes().end());
  EXPECT_EQ(papers, (std::vector<double>{210, 297}));
}

TEST_F(ExportDialogsTest, PdfStoredChoicesLoadIntoTheRecordAndResetRemovesOnlyThePdfGroup)
{
  // The choices are stored before the dialog is built, since it loads them while being built. The
  // xml flag belongs to another format and is there only to show that Reset leaves it alone.
  ViewerSettings settings;
  settings.setValue(QStringLiteral("settings/export_params/pdf/ispublish"), true);
  settings.setValue(QStringLiteral("settings/export_params/pdf/device"), 2);
  settings.setValue(QStringLiteral("settings/export_params/pdf/background"), qulonglong(0x000000FF));
  settings.setValue(QStringLiteral("settings/export_params/xml/flag"), 3);
  HxSkPdfExportParams params;
  HxSkUIPdfExportParameters dialog(databaseId, &params, nullptr);
  ASSERT_TRUE(dialog.isReady()) << "a database without devices is fine";
  // The record names no file, so the base name is empty and only the extension follows the folder.
  EXPECT_EQ(pathOf(dialog), QStringLiteral("/tmp/out/.pdf"));
  EXPECT_FALSE(groupTitled(&dialog, QStringLiteral("PDF export"))->isEnabled());
  // Nothing has been accepted yet: building the dialog alone has put the stored values into the
  // record.
  EXPECT_TRUE(params.getPublish3D());
  EXPECT_EQ(params.getDeviceKind(), 2);
  EXPECT_EQ(params.getBackgroundColor(), 0x000000FFu);
  // The number keeps red in its low byte, while the style sheet writes red first, so 0x000000FF
  // shows as #ff0000.
  EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("BackgroundButton"))->styleSheet(),
            QStringLiteral("background-color: #ff0000"));

  dialog.setBackgroundColor(0x00FF0000);
  pressReset(dialog);
  EXPECT_TRUE(groupTitled(&dialog, QStringLiteral("PDF export"))->isEnabled());
  EXPECT_EQ(dialog.getBackgroundColor(), 0x000000FFu) << "an unconfirmed colour is dropped";
  EXPECT_FALSE(ViewerSettings().contains(QStringLiteral("settings/export_params/pdf/device")));
  EXPECT_EQ(ViewerSettings().value(QStringLiteral("settings/export_params/xml/flag")).toInt(), 3);
  EXPECT_EQ(ViewerSettings().value(QStringLiteral("settings/export_path")).toString(), QStringLiteral("/tmp/out"));
  dialog.accept();
  EXPECT_TRUE(params.deviceNames().isEmpty());
}

TEST_F(ExportDialogsTest, DialogsWithADatabaseThatDoesNotOpenAreNotReady)
{
  const HxSkDatabaseId stale = hxSkGetFactory().createDatabase();
  // The removal gets a copy, so whatever it does to its argument, the first id still names the
  // database that is gone. That is another case than a null id: the XML dialog is ready with a
  // null id but not with this one.
  HxSkDatabaseId removed = stale;
  hxSkGetFactory().removeDatabase(removed);
  HxSkPdfExportParams pdf;
  HxSkXmlExportParams xml;
  HxSkDwgExportParams dwg;
  EXPECT_FALSE(HxSkUIPdfExportParameters(stale, &pdf, nullptr).isReady());
  EXPECT_FALSE(HxSkUIPdfExportParameters(HxSkDatabaseId(), &pdf, nullptr).isReady());
  EXPECT_FALSE(HxSkUIXmlExportParameters(stale, &xml, nullptr).isReady());
  EXPECT_FALSE(HxSkUIDwgExportParameters(stale, &dwg, nullptr).isReady());
  // Without a database the other formats simply list nothing.
  EXPECT_TRUE(HxSkUIXmlExportParameters(HxSkDatabaseId(), &xml, nullptr).isReady());
}

TEST_F(ExportDialogsTest, XmlFlagsSwitchTheExtensionAndAreWrittenOnlyWhenChanged)
{
  // The XML dialog leaves this name out, unlike the PDF tree. Main is thus entry 0 in the box but
  // device 1 in the database, and the check of the record's device below would catch a box index
  // used as a database index.
  addDevice(L"$Preview");
  addDevice(L"Main");
  HxSkXmlExportParams params;
  // The record starts with both flags opposite to what the dialog loads, so the checks below can
  // tell that loading overwrote them.
  params.setBinary(true);
  params.setComposite(false);
  params.setFilePath(HxString(L"model.ifc"));
  HxSkUIXmlExportParameters dialog(databaseId, &params, nullptr);
  auto* combo = dialog.findChild<QComboBox*>();
  ASSERT_EQ(combo->count(), 1);
  EXPECT_EQ(combo->itemText(0), QStringLiteral("Main"));
  auto* binary = findButton<QCheckBox>(&dialog, QStringLiteral("Is binary"));
  auto* composite = findButton<QCheckBox>(&dialog, QStringLiteral("Is composite"));
  EXPECT_FALSE(binary->isChecked());
  EXPECT_TRUE(composite->isChecked());
  EXPECT_FALSE(params.getBinary()) << "loading writes the stored flags into the record";
  EXPECT_TRUE(params.getComposite());
  EXPECT_EQ(pathOf(dialog), QStringLiteral("/tmp/out/model.xml"));

  // The typed folder must survive the switch of the extension, from model.xml to model.tgs, and
  // accept() then remembers it as the new export folder.
  dialog.findChild<QLineEdit*>(QStringLiteral("ExportPathEdit"))->setText(QStringLiteral("/data/xml/model.xml"));
  binary->setChecked(true);
  EXPECT_EQ(pathOf(dialog), QStringLiteral("/data/xml/model.tgs"));
  binary->setChecked(false);
  binary->setChecked(true);
  dialog.accept();
  EXPECT_TRUE(params.getBinary());
  EXPECT_EQ(ViewerSettings().value(QStringLiteral("settings/export_params/xml/flag")).toUInt(), 3u);
  EXPECT_EQ(params.getDevice(), databaseId.openObject()->getGsDevices()[1]);
  EXPECT_EQ(ViewerSettings().value(QStringLiteral("settings/export_path")).toString(), QStringLiteral("/data/xml"));

  HxSkUIXmlExportParameters again(databaseId, &params, nullptr);
  // The key is taken away behind the dialog's back. Had accept() written the flag regardless, the
  // key would be there again; as no box was touched, it stays away.
  ViewerSettings().remove(QStringLiteral("settings/export_params/xml/flag"));
  again.accept();
  EXPECT_FALSE(ViewerSettings().contains(QStringLiteral("settings/export_params/xml/flag"))) << "nothing changed";
  // With the key gone Reset finds no stored flag, so the binary box goes back to its default, off,
  // although the record still says binary.
  pressReset(again);
  EXPECT_FALSE(findButton<QCheckBox>(&again, QStringLiteral("Is binary"))->isChecked());
}

TEST_F(ExportDialogsTest, DwgAndNwdShareTheConvertFlagAndResetShowsTheActiveDevice)
{
  // The active device stands in the middle on purpose: the entry the dialog starts on (0), the one
  // picked by hand (2) and the one Reset chooses (1) are then all different.
  addDevice(L"Aux", false);
  addDevice(L"Main");
  addDevice(L"Zed", false);
  HxSkDwgExportParams params;
  params.setFilePath(HxString(L"/x/plan.v2.dxf"));
  {
    HxSkUIDwgExportParameters dwg(databaseId, &params, nullptr);
    auto* combo = dwg.findChild<QComboBox*>();
    EXPECT_EQ(combo->currentText(), QStringLiteral("Aux")) << "starts on the first entry";
    // Only the last extension is replaced, so the dot inside plan.v2 stays.
    EXPECT_EQ(pathOf(dwg), QStringLiteral("/tmp/out/plan.v2.dwg"));
    combo->setCurrentIndex(2);
    pressReset(dwg);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Main"));
    dwg.accept();
    EXPECT_FALSE(params.getConvertNurbsToSpline());
    EXPECT_EQ(params.getDevice(), databaseId.openObject()->getGsDevices()[1]);
  }
  {
    HxSkUINwdExportParameters nwd(databaseId, &params, nullptr);
    EXPECT_EQ(nwd.windowTitle(), QStringLiteral("NWD export parameters"));
    EXPECT_EQ(pathOf(nwd), QStringLiteral("/tmp/out/plan.v2.nwd"));
    nwd.accept();
    EXPECT_TRUE(params.getConvertNurbsToSpline());
  }
  // The first DWG dialog handed the flag over as off and the NWD one as on. A DWG dialog built now
  // starts with its box checked, so it takes up what the NWD dialog left.
  HxSkUIDwgExportParameters dwg(databaseId, &params, nullptr);
  EXPECT_TRUE(findButton<QCheckBox>(&dwg, QStringLiteral("Convert Nurbs to Spline"))->isChecked());
  // No devices: the record gets a null device.
  HxSkUIDwgExportParameters empty(HxSkDatabaseId(), &params, nullptr);
  empty.accept();
  EXPECT_TRUE(params.getDevice().isNull());
}

// A long path shows whole: in the PDF export's field, typed or suggested, and in the box that
// reports the written file, its start as well as its end.
TEST_F(ExportDialogsTest, PathFieldsShowTheWholePath)
{
  const QString folder = QStringLiteral("/home/someone/harbour-extension/exports/sheets");
  ViewerSettings().setValue(QStringLiteral("settings/export_path"), folder);
  addDevice(L"A");
  HxSkPdfExportParams params;
  params.setFilePath(HxString(L"/models/terminal-east.ifc"));
  HxSkUIPdfExportParameters pdf(databaseId, &params, nullptr);
  HxSkUIExportStatisticDialog done(HxString((folder + QStringLiteral("/terminal.pdf")).toStdWString().c_str()), 10,
                                   nullptr);
  // Up to most of the screen: a longer path is whole in the tip.
  const auto shownWhole = [](QDialog& dialog, const char* name) {
    // The field has its real width only once the dialog is shown and its layout has run, so both
    // come before the measuring.
    dialog.show();
    dialog.layout()->activate();
    auto* edit = dialog.findChild<QLineEdit*>(QLatin1String(name));
    EXPECT_NE(edit, nullptr) << name;
    if (!edit)
      return;
    // The field must be as wide as its text, or 0.7 of the usable screen width if the text is
    // longer. On a screen 1000 wide, a text of 500 needs 500 and a text of 900 needs 700.
    const int most = int(QGuiApplication::primaryScreen()->availableGeometry().width() * 0.7);
    EXPECT_GE(edit->contentsRect().width(), std::min(most, edit->fontMetrics().horizontalAdvance(edit->text())))
        << name << ": " << edit->text().toStdString();
    EXPECT_EQ(edit->toolTip(), edit->text()) << name;
    dialog.hide();
  };
  ASSERT_TRUE(pathOf(pdf).startsWith(folder));
  shownWhole(pdf, "ExportPathEdit");
  // The longer path is set after the dialog was shown once, so the field has to grow with its text
  // and not just start out wide enough.
  pdf.findChild<QLineEdit*>(QStringLiteral("ExportPathEdit"))->setText(folder + folder + QStringLiteral("/x.pdf"));
  shownWhole(pdf, "ExportPathEdit");
  shownWhole(done, "StatisticPathEdit");
}

TEST_F(ExportDialogsTest, StatisticsGroupDigitsAndReportTimeAndSize)
{
  // Groups of three are counted from the right, so the first group may be shorter, as in 1 000. A
  // length that divides by three, as in 123456, must not begin with a space.
  const std::pair<const char*, const char*> groups[] = {
      {"1234567", "1 234 567"}, {"123456", "123 456"}, {"123", "123"}, {"1000", "1 000"}, {"0", "0"}};
  for (const auto& [in, out] : groups) {
    QString text = QString::fromLatin1(in);
    EXPECT_EQ(insertSpaces(text), QString::fromLatin1(out));
  }

  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("out.pdf"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(1000, 'x'));
  file.close();
  // Gathers the texts of all labels in the box, so comparing the whole list also fails if a label
  // is added or the order changes.
  const auto labels = [](const QString& p, int ms) {
    HxSkUIExportStatisticDialog dialog(HxString(p.toStdWString().c_str()), ms, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Completed"));
    QStringList texts;
    for (QLabel* label : dialog.findChildren<QLabel*>())
      texts << label->text();
    return texts;
  };
  // The time comes in milliseconds, so 1234 reads as 1.234 s, and the size has its digits grouped.
  // A file that does not exist counts as 0 bytes, and the box still comes up.
  EXPECT_EQ(labels(path, 1234), (QStringList{QStringLiteral("Time: 1.234 s"), QStringLiteral("Size: 1 000 bytes")}));
  EXPECT_EQ(labels(path + QStringLiteral(".gone"), 0),
            (QStringList{QStringLiteral("Time: 0 s"), QStringLiteral("Size: 0 bytes")}));
}

} // namespace

#include "common/DialogSizing.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "params/import/HxSkUIViewsChooseDialog.h"

#include <QLabel>
#include <QTreeWidget>

namespace {

// Each device's paper shows as the export will lay it: a view of a drawing wider than high on
// A4 landscape, a higher one on A4 portrait, and Ok hands the papers so.
TEST_F(ExportDialogsTest, PdfDialogShowsEachPaperAsItsPageWillLie)
{
  const struct
  {
    const wchar_t* device;
    double width, height;
    const char* shownWidth;
    const char* shownHeight;
  } cases[] = {{L"Wide", 10, 2, "297", "210"}, {L"Tall", 2, 10, "210", "297"}};
  for (const auto& c : cases) {
    // This and the other opened objects live for one pass of the loop only, so they are closed
    // again before the dialog is built.
    auto db = databaseId.openObject(HxSk::kForWrite);
    const HxSkModelId model = db->createModel(HxString(c.device));
    model.openObject(HxSk::kForWrite)
        ->appendEntity(HxString(L"outline"))
        .openObject(HxSk::kForWrite)
        ->appendPolyline({{0, 0, 0}, {c.width, 0, 0}, {c.width, c.height, 0}, {0, c.height, 0}, {0, 0, 0}});
    auto device = db->createGsDevice(HxString(c.device)).openObject(HxSk::kForWrite);
    device->setActive(true);
    const HxSkGsViewId view = device->createView();
    device->setActiveView(view);
    auto gs = view.openObject(HxSk::kForWrite);
    gs->addModel(model);
    // The eye stands over the middle of the outline and the field has the outline's own size. Its
    // shape decides how the paper lies: 10 by 2 gives 297 by 210, and 2 by 10 gives 210 by 297.
    gs->setView({c.width / 2, c.height / 2, 10}, {c.width / 2, c.height / 2, 0}, {0, 1, 0}, c.width, c.height);
  }
  HxSkPdfExportParams params;
  HxSkUIPdfExportParameters dialog(databaseId, &params, nullptr);
  auto* tree = dialog.findChild<QTreeWidget*>(QStringLiteral("PdfDeviceTree"));
  auto* width = dialog.findChild<QLineEdit*>(QStringLiteral("PaperWidthEdit"));
  auto* height = dialog.findChild<QLineEdit*>(QStringLiteral("PaperHeightEdit"));
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    tree->setCurrentItem(tree->topLevelItem(i));
    EXPECT_EQ(width->text(), cases[i].shownWidth);
    EXPECT_EQ(height->text(), cases[i].shownHeight);
  }
  // No apply button was pressed, so the papers in the record are the ones the dialog worked out
  // itself.
  dialog.accept();
  const std::vector<double> papers(params.paperSizes().begin(), params.paperSizes().end());
  EXPECT_EQ(papers, (std::vector<double>{297, 210, 210, 297}));
}

// A window manager draws a resize strip under a window that can be resized: the dialogs of
// fields and buttons keep the size their contents ask for, not less than their own minimum.
TEST_F(ExportDialogsTest, DialogsOfFieldsCannotBeResized)
{
  addDevice(L"A");
  HxSkPdfExportParams pdf;
  HxSkXmlExportParams xml;
  HxSkDwgExportParams dwg;
  HxSkFilerFeedbackForChooseObject layouts;
  layouts.getFilerFeedbackItemForChooseArrayPtr()->push_back(HxSkFilerFeedbackItemForChoose(HxString(L"Model"), true));
  // The dialogs are declared after the records, so they are destroyed first and never hold a
  // pointer to a record that is gone.
  std::vector<std::unique_ptr<QDialog>> dialogs;
  dialogs.emplace_back(new HxSkUIPdfExportParameters(databaseId, &pdf, nullptr));
  dialogs.emplace_back(new HxSkUIXmlExportParameters(databaseId, &xml, nullptr));
  dialogs.emplace_back(new HxSkUIDwgExportParameters(databaseId, &dwg, nullptr));
  dialogs.emplace_back(new HxSkUIExportStatisticDialog(HxString(L"/tmp/out/a.pdf"), 1200, nullptr));
  dialogs.emplace_back(new HxSkUIViewsChooseDialog(layouts, nullptr));
  for (const std::unique_ptr<QDialog>& dialog : dialogs) {
    SCOPED_TRACE(dialog->windowTitle().toStdString());
    dialog->show();
    // Showing a dialog posts events that may still lay it out or resize it, so these are handled
    // before its sizes are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << "the dialog can be resized";
    // expandedTo takes the larger width and the larger height, so the result equals the size only
    // if the hint exceeds it in neither. A size of 400 by 300 with a hint of 380 by 320 would give
    // 400 by 320 and fail.
    EXPECT_TRUE(dialog->size().expandedTo(dialog->sizeHint()) == dialog->size())
        << "its contents fit: " << dialog->metaObject()->className();
    dialog->hide();
  }
}

// The path row of every export dialog says what its field holds and what Browse does.
TEST_F(ExportDialogsTest, EveryExportDialogsPathRowHasItsTips)
{
  addDevice(L"A");
  HxSkPdfExportParams pdf;
  HxSkXmlExportParams xml;
  HxSkDwgExportParams dwg;
  std::vector<std::unique_ptr<QDialog>> dialogs;
  dialogs.emplace_back(new HxSkUIPdfExportParameters(databaseId, &pdf, nullptr));
  dialogs.emplace_back(new HxSkUIXmlExportParameters(databaseId, &xml, nullptr));
  dialogs.emplace_back(new HxSkUIDwgExportParameters(databaseId, &dwg, nullptr));
  // The NWD dialog works on the same type of record as the DWG one. Both can share this one here,
  // because neither is accepted.
  dialogs.emplace_back(new HxSkUINwdExportParameters(databaseId, &dwg, nullptr));
  for (const std::unique_ptr<QDialog>& dialog : dialogs) {
    SCOPED_TRACE(dialog->windowTitle().toStdString());
    EXPECT_FALSE(dialog->findChild<QLineEdit*>(QStringLiteral("ExportPathEdit"))->toolTip().isEmpty());
    QPushButton* browse = findButton<QPushButton>(dialog.get(), QStringLiteral("Browse"));
    // The button is found by its text, and a null result must end the test here, before its tip is
    // read.
    ASSERT_NE(browse, nullptr);
    EXPECT_FALSE(browse->toolTip().isEmpty());
  }
}

} // namespace
