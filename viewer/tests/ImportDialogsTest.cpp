/*
 * Drives the import dialogs through their widgets and compares three places that must agree: the
 * switches on screen, the parameter object and the stored settings. A dialog loads the settings
 * into its parameters when it is built, and applyParams, Ok or Reset carries the result back. The
 * settings outlive a single dialog, so one built later in a test sees what an earlier one stored,
 * and the first checks count on starting with none stored. The later tests build dialogs through
 * the factory and show them to check Enter, sizes, alignment and tips.
 */
#include "ViewerTestSupport.h"

#include "common/ViewerSettings.h"
#include "lumiste/params/HxSkImportParams.h"
#include "params/import/HxSkImportParametersContainer.h"
#include "params/import/HxSkUIIfcImportParameters.h"
#include "params/import/HxSkUIImportOptionsDialog.h"
#include "params/import/HxSkUIObjImportParameters.h"
#include "params/import/HxSkUIRcsImportParameters.h"
#include "params/import/HxSkUIStlImportParameters.h"
#include "params/import/HxSkUITabControl.h"
#include "params/options/HxSkUIGeneralOptions.h"
#include "params/options/HxSkUIPerformanceOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QTest>

namespace {

using ImportDialogsTest = ViewerTest;

// An absent key gives an invalid QVariant. Tests call isValid() to tell "never written" from a
// stored 0, since toInt() gives 0 for both.
QVariant stored(const QString& key)
{
  return ViewerSettings().value(key);
}
void store(const QString& key, const QVariant& v)
{
  ViewerSettings().setValue(key, v);
}
// The visible label is the lookup key, so a changed label in a dialog has to be changed in these
// tests too.
QCheckBox* box(QWidget* w, const char* text)
{
  return findButton<QCheckBox>(w, text);
}

TEST_F(ImportDialogsTest, StlLoadsSdkDefaultsAndStoresOnlyChanges)
{
  HxSkStlImportParams params;
  // Set to the opposite of the default, so that the true expected below can only come from the
  // dialog's constructor.
  params.setFixNormals(false);
  HxSkUIStlImportParameters dialog(params, false, false);
  // Nothing stored: the SDK's defaults, pushed into the parameter object at once.
  EXPECT_TRUE(params.getFixNormals());
  EXPECT_TRUE(box(&dialog, "Fix normals")->isChecked());
  EXPECT_FALSE(box(&dialog, "Calculate normals at vertices")->isChecked());
  // Applying an untouched dialog must leave the key absent; a default value is not written out as
  // if the user had chosen it.
  dialog.applyParams();
  EXPECT_FALSE(stored("settings/import_params/stl/flag").isValid());

  box(&dialog, "Calculate normals at vertices")->setChecked(true);
  box(&dialog, "Don't show this dialog again")->setChecked(true);
  dialog.setColor(0x112233);
  dialog.applyParams();
  // The default word 3 gains 4 for the vertex normals and 8 for the "Don't show" box: 3 + 4 + 8 =
  // 15. The colour has a key of its own and adds no bit.
  EXPECT_EQ(stored("settings/import_params/stl/flag").toInt(), 1 | 2 | 4 | 8);
  EXPECT_EQ(stored("settings/import_params/stl/default_color").toULongLong(), 0x112233u);
  EXPECT_TRUE(params.getCalcNormalsAtVertices());
  EXPECT_EQ(params.getDefaultColor(), 0x112233u);

  // A new parameter object and a second dialog share nothing with the first pair but the settings,
  // so these checks cover the whole round trip.
  HxSkStlImportParams fresh;
  HxSkUIStlImportParameters again(fresh, false, false);
  EXPECT_TRUE(fresh.getCalcNormalsAtVertices());
  EXPECT_EQ(fresh.getDefaultColor(), 0x112233u);
  EXPECT_TRUE(again.getDontShowCheckState());
}

TEST_F(ImportDialogsTest, ResetRemovesTheGroupButKeepsVectorization)
{
  // The word 4 lacks the bit for fixing normals, so the dialog loads with that switch off. This
  // differs from the default, which makes the effect of Reset visible.
  store("settings/import_params/stl/flag", 4);
  store("settings/general/selectability/Stl", "Default");
  HxSkStlImportParams params;
  HxSkUIStlImportParameters dialog(params, false, false);
  EXPECT_FALSE(params.getFixNormals());
  // Reset takes effect at once: the key, the parameter object and the check box are all back at
  // their defaults with no applyParams in between.
  dialog.buttonBox()->button(QDialogButtonBox::Reset)->click();
  EXPECT_FALSE(stored("settings/import_params/stl/flag").isValid());
  EXPECT_TRUE(params.getFixNormals());
  EXPECT_TRUE(box(&dialog, "Fix normals")->isChecked());
  // This value sits under settings/general, outside the import_params group that Reset clears.
  EXPECT_EQ(stored("settings/general/selectability/Stl").toString(), "Default");
}

TEST_F(ImportDialogsTest, ObjStartsWithEverythingOffAndKeepsItsBits)
{
  HxSkObjImportParams params;
  // Guards the next check: a new parameter object starts with normals on, so finding them off
  // shows that the dialog overwrote the object's own default.
  ASSERT_TRUE(params.getCalculateNormals());
  HxSkUIObjImportParameters dialog(params, true, false);
  EXPECT_FALSE(params.getCalculateNormals() || params.getBrepFlipUVCoordinates() || params.getImportBrepAsBrep());
  box(&dialog, "Calculate normals at vertices")->setChecked(true);
  dialog.applyParams();
  // Bit 3 stands for the normals, giving 8. The "Don't show" mark is bit 0 here, so ticking it
  // gives 8 + 1 = 9; the STL word keeps that mark in bit 3 instead.
  EXPECT_EQ(stored("settings/import_params/obj/flag").toInt(), 8);
  box(&dialog, "Don't show this dialog again")->setChecked(true);
  dialog.applyParams();
  EXPECT_EQ(stored("settings/import_params/obj/flag").toInt(), 9);
  // A colour change alone rewrites the word too, with its bits unchanged.
  ViewerSettings().remove("settings/import_params/obj/flag");
  store("settings/import_params/obj/flag", 9);
  dialog.setColor(0x0000FF);
  dialog.applyParams();
  EXPECT_EQ(stored("settings/import_params/obj/flag").toInt(), 9);
  EXPECT_EQ(params.getDefaultColor(), 0x0000FFu);
}

TEST_F(ImportDialogsTest, StoredObjBitsReachTheirSwitches)
{
  // Ties each bit to its switch text and its getter, so one loop can check the parameter object
  // and the widget together.
  const struct
  {
    int bit;
    const char* text;
    bool (HxSkObjImportParams::*get)() const;
  } cases[] = {{1, "Flip UV coordinate system", &HxSkObjImportParams::getBrepFlipUVCoordinates},
               {2, "Import Brep As Brep", &HxSkObjImportParams::getImportBrepAsBrep},
               {3, "Calculate normals at vertices", &HxSkObjImportParams::getCalculateNormals}};
  for (const auto& c : cases) {
    store("settings/import_params/obj/flag", 1 << c.bit);
    HxSkObjImportParams params;
    HxSkUIObjImportParameters dialog(params, false, false);
    // Looks at all three switches for each stored bit, so a bit that also turns on a neighbour is
    // caught. With 1 << 2 = 4 stored, only "Import Brep As Brep" may be on.
    for (const auto& other : cases) {
      const bool on = other.bit == c.bit;
      EXPECT_EQ((params.*other.get)(), on) << c.bit << " " << other.text;
      EXPECT_EQ(box(&dialog, other.text)->isChecked(), on) << c.bit << " " << other.text;
    }
    // The words 2, 4 and 8 all have bit 0 clear, and that is the bit of the "Don't show" mark.
    EXPECT_FALSE(dialog.getDontShowCheckState()) << c.bit;
    // Ok with nothing changed keeps the word as it is.
    dialog.applyParams();
    EXPECT_EQ(stored("settings/import_params/obj/flag").toInt(), 1 << c.bit);
  }
}

TEST_F(ImportDialogsTest, RcsPointSizeSelectabilityAndSpatialTree)
{
  store("settings/import_params/rcs/pointsize", 7);
  HxSkRcsImportParams params;
  HxSkUIRcsImportParameters dialog(params, false);
  // The combo boxes are taken by position: 0 is the point size and 1 the selectability. A combo
  // box added ahead of them in the dialog would shift both indexes.
  auto* size = dialog.findChildren<QComboBox*>().at(0);
  // The stored 7 reaches the parameter object unchanged while the combo box shows 3. Only
  // applyParams brings them together, by writing the shown 3 to the object and the settings.
  EXPECT_EQ(size->currentText(), "3");
  EXPECT_EQ(params.getPointSize(), 7);
  // The SDK imports RCS point clouds by default: the tree and selectability are off.
  EXPECT_FALSE(box(&dialog, "Use spatial tree for selection")->isEnabled());
  box(&dialog, "Import as RCS point cloud")->setChecked(false);
  box(&dialog, "Use spatial tree for selection")->setChecked(true);
  dialog.findChildren<QComboBox*>().at(1)->setCurrentText("Points");
  dialog.applyParams();
  EXPECT_EQ(params.getPointSize(), 3);
  EXPECT_EQ(stored("settings/import_params/rcs/pointsize").toInt(), 3);
  // 4 is the word with the point cloud box off and the spatial tree box on.
  EXPECT_EQ(stored("settings/import_params/rcs/flag").toInt(), 4);
  EXPECT_TRUE(params.getUseSpatialTreeForSelection());
  EXPECT_EQ(stored("settings/general/selectability/Rcs").toString(), "Points");
}

TEST_F(ImportDialogsTest, VectorizationValuesLiveInTheOptionSetsUnderTheSuffix)
{
  HxSkStlImportParams params;
  HxSkUIStlImportParameters dialog(params, false, false);
  auto* selectability = dialog.findChildren<QComboBox*>().at(0);
  EXPECT_EQ(selectability->currentText(), "Geometries");
  {
    // The closer has to exist before the signal is sent, because the message is modal and would
    // otherwise hold up the test.
    ModalCloser closer;
    selectability->setCurrentIndex(0);
    // Qt sends activated() only for a user's choice, not for setCurrentIndex(), so the test sends
    // it by hand to bring up the message.
    emit selectability->activated(0);
    EXPECT_EQ(closer.texts(), QStringList("In this mode it will be impossible to select a separate geometries."));
  }
  dialog.applyParams();
  HxSkUIGeneralOptions general;
  // Reads the value back through the general options with the suffix "Stl", the same name that
  // ends the settings key. The key without a suffix must stay absent, so an import choice does not
  // alter the viewer's own selectability.
  general.loadFromRegister("Stl", false);
  EXPECT_EQ(general.m_selectability, "Default");
  EXPECT_FALSE(stored("settings/general/selectability").isValid());
}

TEST_F(ImportDialogsTest, ImportOptionsDialogAppliesAndResetsEveryPage)
{
  store("settings/import_params/obj/flag", 8);
  HxSkImportParametersContainer container;
  HxSkUIImportOptionsDialog dialog(&container, false);
  // Building the outer dialog is enough to load each page's settings: the stored 8 is the OBJ
  // normals bit.
  EXPECT_TRUE(container.objParams.getCalculateNormals());
  EXPECT_GE(dialog.tabControl()->count(), 3);
  EXPECT_EQ(dialog.tabControl()->tabBar()->tabRect(0).size(), QSize(50, 25));

  auto* stl = dialog.findChild<HxSkUIStlImportParameters*>();
  box(stl, "Don't show this dialog again")->setChecked(true);
  // The pages have button boxes of their own, so the outer dialog's box is taken as the last one
  // found.
  auto* buttons = dialog.findChildren<QDialogButtonBox*>().last();
  buttons->button(QDialogButtonBox::Ok)->click();
  // Masks out the other bits, as only the "Don't show" bit matters here.
  EXPECT_EQ(stored("settings/import_params/stl/flag").toInt() & 8, 8);

  // A turned-off IFC dialog is brought back here, as for the other formats.
  store("settings/import_params/ifc/dontshow", true);
  HxSkUIImportOptionsDialog again(&container, false);
  auto* ifc = again.findChild<HxSkUIIfcImportParameters*>();
  ASSERT_NE(ifc, nullptr);
  EXPECT_TRUE(box(ifc, "Don't show this dialog again")->isChecked());
  box(ifc, "Don't show this dialog again")->setChecked(false);
  again.findChildren<QDialogButtonBox*>().last()->button(QDialogButtonBox::Ok)->click();
  EXPECT_FALSE(stored("settings/import_params/ifc/dontshow").toBool());

  // These buttons belong to the first dialog, which Ok has closed but not destroyed. Its Reset
  // clears the groups of several pages, not just the visible one, and reloads the container's
  // parameters.
  buttons->button(QDialogButtonBox::Reset)->click();
  EXPECT_FALSE(stored("settings/import_params/stl/flag").isValid());
  EXPECT_FALSE(stored("settings/import_params/obj/flag").isValid());
  EXPECT_FALSE(container.objParams.getCalculateNormals());
}

} // namespace

#include "ge/HxGeMatrix3d.h"
#include "lumiste/params/HxSkBaseAppendParams.h"

namespace {

// STL parameters that append to a database, as the append dialogs expect.
class StlAppendParams : public HxSkStlImportParams, public HxSkBaseAppendParams
{};

// Reaches the transform table's reading, which the transform dialog runs on Ok.
class TransformProbe : public HxSkUIStlAppendParameters
{
public:
  using HxSkUIStlAppendParameters::applyTransformTexts;
  using HxSkUIStlAppendParameters::HxSkUIStlAppendParameters;
};

TEST_F(ImportDialogsTest, AppendTransformKeepsAnAffineLastRow)
{
  StlAppendParams params;
  HxGeMatrix3d start;
  start.setToIdentity();
  // Indexes are row, then column, so (0, 3) is the shift along x. A value other than 0 shows that
  // the dialog starts from the transform it is given.
  start(0, 3) = 5;
  params.setTransform(start);
  TransformProbe dialog(params, false, false);
  EXPECT_EQ(dialog.transform()(0, 3), 5.0);
  // The append form of the dialog hides the "Don't show" box.
  EXPECT_FALSE(dialog.dontShowCheckBox()->isVisibleTo(&dialog));

  // The texts run row by row, so cell (r, c) is text 4 * r + c. "abc" is text 5, cell (1, 1), and
  // reads as 0. The last four texts, 1 2 3 4, are ignored, and the bottom row stays 0 0 0 1.
  dialog.applyTransformTexts({"2", "0", "0", "1", "0", "abc", "0", "0", "0", "0", "1", "0", "1", "2", "3", "4"});
  const HxGeMatrix3d& m = dialog.transform();
  EXPECT_EQ(m(0, 0), 2.0);
  EXPECT_EQ(m(1, 1), 0.0);
  EXPECT_EQ(m(3, 0), 0.0);
  EXPECT_EQ(m(3, 3), 1.0);
  dialog.applyParams();
  EXPECT_EQ(params.getTransform()(0, 0), 2.0);
  // Text 3, the "1", has replaced the starting shift of 5.
  EXPECT_EQ(params.getTransform()(0, 3), 1.0);
}

} // namespace

#include "params/import/HxSkUIImportDialogFactory.h"

#include <QApplication>
#include <QTest>
#include <memory>

namespace {

// Enter accepts an import dialog wherever the focus is: where the dialog puts it, and on
// each of its push buttons (Reset, the colour buttons, "...").
TEST_F(ImportDialogsTest, EnterAcceptsEveryImportDialog)
{
  for (const char* group : {"STL", "OBJ", "RCS", "PTS", "DRW", "DGN", "PRC", "BIM", "NW", "IFC", "DWF", "STEP"}) {
    HxSkImportParametersContainer container;
    std::unique_ptr<HxSkUIImportParameters> dialog(HxSkUIImportDialogFactory::create(group, container, true, nullptr));
    QPushButton* ok = dialog->buttonBox()->button(QDialogButtonBox::Ok);
    // The null entry means that no focus is set, which tests the place where the dialog itself
    // puts it.
    QList<QWidget*> focusTargets{nullptr};
    // isVisibleTo() works before the dialog is shown, when isVisible() would be false for every
    // button. Ok is left out, since Enter on it would prove nothing about the others.
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
      if (button != ok && button->isVisibleTo(dialog.get()))
        focusTargets << button;
    // A button that takes Enter for itself may open a dialog of its own: close it.
    ModalCloser closer(false);
    // One dialog serves all targets: Enter hides it, and the next pass shows it again. It must be
    // the active window before a key is sent, or setFocus() gives it no keyboard focus.
    for (QWidget* target : focusTargets) {
      dialog->show();
      QApplication::setActiveWindow(dialog.get());
      ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get())) << group;
      if (target)
        target->setFocus();
      // The key goes to the focused widget, which may use it up before the dialog sees it. With no
      // focus widget, the dialog gets it directly.
      QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : dialog.get();
      QTest::keyClick(focused, Qt::Key_Return);
      const auto* button = qobject_cast<QAbstractButton*>(focused);
      EXPECT_EQ(dialog->result(), QDialog::Accepted) << group << " focus on " << focused->metaObject()->className()
                                                     << " " << (button ? button->text().toStdString() : std::string());
      EXPECT_FALSE(dialog->isVisible()) << group;
      // An Accepted left over from this pass would satisfy the next check even if Enter did
      // nothing.
      dialog->setResult(QDialog::Rejected);
    }
  }
}

// Every import dialog, shown at its own size, is wide enough for its whole title in a bold
// title-bar font, and keeps that size (a window manager then draws no resize strip along its
// bottom edge); in the IFC dialog the vectorization boxes line up with the column's other
// boxes instead of standing indented under "Enable logging", and a change of kernel page
// resizes it to its new contents.
TEST_F(ImportDialogsTest, EveryImportDialogShowsItsTitleWholeAndTheIfcColumnLinesUp)
{
  for (const char* group : {"STL", "OBJ", "RCS", "PTS", "DRW", "DGN", "PRC", "BIM", "NW", "IFC", "DWF", "STEP"}) {
    SCOPED_TRACE(group);
    HxSkImportParametersContainer container;
    std::unique_ptr<HxSkUIImportParameters> dialog(HxSkUIImportDialogFactory::create(group, container, true, nullptr));
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    QFont bold = dialog->font();
    bold.setBold(true);
    // Asks for 100 pixels beyond the width of the bold title text, as a title bar holds more than
    // the text.
    EXPECT_GT(dialog->width(), QFontMetrics(bold).horizontalAdvance(dialog->windowTitle()) + 100)
        << dialog->windowTitle().toStdString();
    // Equal minimum and maximum sizes are what make a Qt window fixed in size.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << "the dialog cannot be resized";
    EXPECT_EQ(dialog->size(), dialog->minimumSize());
    if (QLatin1String(group) != QLatin1String("IFC"))
      continue;
    {
      // The size on first showing is the reference: switching to the solid kernel and back must
      // restore it exactly.
      const QSize mesh = dialog->size();
      findButton<QRadioButton>(dialog.get(), "HFN Solid Kernel")->click();
      // Layout changes are handled through posted events, so the event loop has to run before the
      // new size can be read.
      QTest::qWait(60);
      EXPECT_EQ(dialog->size(), dialog->minimumSize()) << "the solid kernel's page";
      findButton<QRadioButton>(dialog.get(), "HFN Mesh Kernel")->click();
      QTest::qWait(60);
      EXPECT_EQ(dialog->size(), mesh) << "back on the mesh kernel's page";
    }
    // Gives the left edge in the dialog's coordinates. The boxes may have different parents, and a
    // plain x() would then not be comparable. A box that is not found gives -1.
    const auto left = [&](const char* text) {
      QWidget* w = findButton<QCheckBox>(dialog.get(), text);
      return w ? w->mapTo(dialog.get(), QPoint()).x() : -1;
    };
    EXPECT_EQ(left("Use Scene Graph"), left("Enable logging"));
    EXPECT_EQ(left("Multi-threaded Loading"), left("Enable logging"));
    QComboBox* selectability = nullptr;
    // Finds the selectability list by its "Geometries" entry, so the order of the combo boxes does
    // not matter.
    for (QComboBox* combo : dialog->findChildren<QComboBox*>())
      if (combo->findText(QStringLiteral("Geometries")) >= 0)
        selectability = combo;
    ASSERT_NE(selectability, nullptr);
    EXPECT_EQ(selectability->mapTo(dialog.get(), QPoint()).x(), left("Enable logging"));
  }
}

} // namespace

#include "params/import/IfcImportDefaults.h"

#include <QLabel>

namespace {

// "Spatial ACIS", a kernel this build lacks, is offered disabled with a tip that says so; a
// stored choice of it is read as the default kernel, in the dialog and without it, and Ok
// stores the kernel the import takes.
TEST_F(ImportDialogsTest, SpatialAcisIsOfferedDisabledAndNeverTaken)
{
  HxSkImportParametersContainer container;
  // 1 is the stored number of the kernel that is not offered, while 0 and 2 can be taken. The loop
  // variable hides the stored() helper, so the body uses ViewerSettings directly.
  for (const int stored : {1, 0, 2}) {
    SCOPED_TRACE(stored);
    ViewerSettings().setValue("settings/import_params/ifc/modeler_type", stored);
    // A stored 1 must turn into whatever kernel a new parameter object has; 0 and 2 pass through
    // unchanged.
    const int taken = stored == 1 ? int(HxSkIfcImportParams().getModelerType()) : stored;
    // Covers the path without a dialog, which has to settle on the same kernel as the dialog built
    // next.
    EXPECT_EQ(storedIfcImportParams(true).getModelerType(), taken) << "the dialog turned off";
    HxSkUIIfcImportParameters dialog(container.ifcParams, true, false);
    QRadioButton* acis = findButton<QRadioButton>(&dialog, "Spatial ACIS");
    ASSERT_NE(acis, nullptr);
    EXPECT_FALSE(acis->isEnabled());
    EXPECT_FALSE(acis->isChecked());
    EXPECT_TRUE(acis->toolTip().contains(QLatin1String("not part of this build"))) << acis->toolTip().toStdString();
    EXPECT_EQ(container.ifcParams.getModelerType(), taken);
    dialog.applyParams();
    // For a stored 1, Ok replaces the number with that of the default kernel, so the unusable
    // choice does not stay in the settings.
    EXPECT_EQ(ViewerSettings().value("settings/import_params/ifc/modeler_type").toInt(), taken);
  }
}

// Every import dialog's "Don't show this dialog again" says what it does and how the dialog
// comes back; a terse label beside a field with a tip ("X min:") shares the field's tip.
TEST_F(ImportDialogsTest, ImportDialogsTellWhatTheirBoxesAndTerseLabelsMean)
{
  HxSkImportParametersContainer container;
  for (const char* group : {"STL", "OBJ", "RCS", "PTS", "DRW", "DGN", "PRC", "BIM", "NW", "DWF", "STEP"}) {
    SCOPED_TRACE(group);
    std::unique_ptr<HxSkUIImportParameters> dialog(HxSkUIImportDialogFactory::create(group, container, true, nullptr));
    ASSERT_NE(dialog, nullptr);
    QCheckBox* dontShow = findButton<QCheckBox>(dialog.get(), "Don't show this dialog again");
    ASSERT_NE(dontShow, nullptr);
    EXPECT_FALSE(dontShow->toolTip().isEmpty());
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
      // Only a label whose buddy field has a tip is compared; labels with no buddy, or with a
      // buddy lacking a tip, are passed over.
      if (label->buddy() && !label->buddy()->toolTip().isEmpty()) {
        EXPECT_EQ(label->toolTip(), label->buddy()->toolTip()) << label->text().toStdString();
      }
    }
  }
  std::unique_ptr<HxSkUIImportParameters> cad(HxSkUIImportDialogFactory::create("STEP", container, true, nullptr));
  int rectangleLabels = 0;
  for (QLabel* label : cad->findChildren<QLabel*>())
    if (label->text().endsWith(QLatin1String("min:")) || label->text().endsWith(QLatin1String("max:"))) {
      ++rectangleLabels;
      EXPECT_FALSE(label->toolTip().isEmpty()) << label->text().toStdString();
    }
  // Without this count, renamed labels would match nothing and the loop would pass with no check
  // made.
  EXPECT_EQ(rectangleLabels, 4);
}

} // namespace
