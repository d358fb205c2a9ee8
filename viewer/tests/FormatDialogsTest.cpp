/*
 * Builds the import dialogs without showing them, works their controls from code, and checks what
 * reaches the parameter object and what reaches ViewerSettings. Both are looked at because a
 * dialog takes its starting state from the stored settings and hands changes on when applyParams
 * runs or Ok is clicked, while some controls write to the parameters at once. A second dialog,
 * often over a fresh parameter object, then shows whether the stored state is read back. Settings
 * are therefore shared state within a test, and several checks rely on what an earlier step or
 * loop round left there. The point cloud tests write a small text file first and check the columns
 * guessed from it.
 */
#include "ViewerTestSupport.h"

#include "common/StringConversion.h"
#include "common/ViewerSettings.h"
#include "params/import/HxSkImportParametersContainer.h"
#include "params/import/HxSkUIDwfImportParameters.h"
#include "params/import/HxSkUIDwgImportParameters.h"
#include "params/import/HxSkUIIfcImportParameters.h"
#include "params/import/HxSkUINwImportParameters.h"
#include "params/import/HxSkUIIfcMKParameters.h"
#include "params/import/HxSkUIImportDialogFactory.h"
#include "params/import/HxSkUIPointCloudImportParameters.h"
#include "params/import/ImportFormat.h"
#include "params/options/HxSkUIGeneralOptions.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

using FormatDialogsTest = ViewerTest;

// Returns the names below the format's group, without the group prefix, so
// "settings/import_params/bim/threads" comes back as "threads". An empty list means nothing is
// stored for that format. The group is opened on a local object, so it does not carry over to
// other settings objects.
QStringList groupKeys(const QString& fmt)
{
  ViewerSettings s;
  s.beginGroup("settings/import_params/" + fmt);
  return s.allKeys();
}

// Finds a check box by its label. Tests also compare the result with nullptr to prove that a
// dialog does not offer an option, so check it before use where the option depends on the mode.
QCheckBox* box(QWidget* w, const char* text)
{
  return findButton<QCheckBox>(w, text);
}

// The flag-word dialogs share one scheme: reading stores nothing, applying without
// changes writes nothing of the group, the don't-show mark set with Ok stops the next
// import's dialog, and Reset empties the group and reloads the dialog.
TEST_F(FormatDialogsTest, FlagWordDialogsShareTheStoredScheme)
{
  // The three names must belong together: group picks the dialog in the factory, fmt is the
  // settings group that dialog writes, and file is a name whose ImportFormat reads the same group.
  // They can differ, as with "STEP", which stores under "dtk".
  struct Case
  {
    const char* group;
    const char* fmt;
    const char* file;
  };
  const Case cases[] = {{"DRW", "dwg", "a.dwg"}, {"DGN", "dgn", "a.dgn"},   {"PRC", "prc", "a.prc"},
                        {"BIM", "bim", "a.rvt"}, {"STEP", "dtk", "a.step"}, {"DWF", "dwf", "a.dwf"},
                        {"NW", "nw", "a.nwd"},   {"STL", "stl", "a.stl"},   {"OBJ", "obj", "a.obj"},
                        {"RCS", "rcs", "a.rcs"}};
  for (bool pxm : {false, true}) {
    for (const Case& c : cases) {
      // Starts each round from an empty store. Without this, the second pass over a format would
      // begin with whatever the first had left, and the check for an empty group would depend on
      // Reset having worked.
      ViewerSettings().clear();
      // Declared before the dialogs, so it is destroyed after them; both dialogs of a round are
      // built over this one container.
      HxSkImportParametersContainer container;
      std::unique_ptr<HxSkUIImportParameters> dialog(
          HxSkUIImportDialogFactory::create(c.group, container, pxm, nullptr));
      ASSERT_NE(dialog, nullptr) << c.group;
      EXPECT_TRUE(groupKeys(c.fmt).isEmpty()) << c.group;
      // Applying an untouched dialog must leave the group empty. If it wrote the values it shows,
      // defaults would be frozen into the settings the first time a user pressed Ok.
      dialog->applyParams();
      EXPECT_TRUE(groupKeys(c.fmt).isEmpty()) << c.group << " " << groupKeys(c.fmt).join(',').toStdString();
      EXPECT_FALSE(ImportFormat::forFile(c.file).dontShowDialog()) << c.group;

      // Ok applies through the dialog's own wiring.
      dialog->dontShowCheckBox()->setChecked(true);
      dialog->buttonBox()->button(QDialogButtonBox::Ok)->click();
      // Read through ImportFormat rather than the dialog, because this is the answer that decides
      // whether the next import of such a file asks again.
      EXPECT_TRUE(ImportFormat::forFile(c.file).dontShowDialog()) << c.group;
      std::unique_ptr<HxSkUIImportParameters> again(
          HxSkUIImportDialogFactory::create(c.group, container, pxm, nullptr));
      // The NW mark is a key of its own, which its dialog does not read back.
      if (QString(c.fmt) != "nw") {
        EXPECT_TRUE(again->getDontShowCheckState()) << c.group;
      }

      // Reset is clicked on the second dialog, which opened with the stored mark. It must empty
      // the store and also untick its own box, or a following Ok would store the mark again.
      again->buttonBox()->button(QDialogButtonBox::Reset)->click();
      EXPECT_TRUE(groupKeys(c.fmt).isEmpty()) << c.group;
      EXPECT_FALSE(again->getDontShowCheckState()) << c.group;
    }
  }
}

TEST_F(FormatDialogsTest, DwgKeepsSourceInPxmModeAndRemembersAdvancedTessellation)
{
  HxSkDwgImportParams params;
  // In PXM mode the dialog has no "Store source" box and sets the parameter on by itself while it
  // is being built, together with the PXM tree flag; no applyParams is needed for either.
  HxSkUIDwgImportParameters pxmDialog(params, true, false);
  EXPECT_EQ(box(&pxmDialog, "Store source"), nullptr);
  EXPECT_TRUE(params.getStoreSourceObjects());
  EXPECT_TRUE(params.getNeedPXMTree());

  // Built over the same parameters as the PXM dialog, so this also proves that a plain dialog
  // switches the tree flag back off instead of leaving the earlier value.
  HxSkUIDwgImportParameters dialog(params, false, false);
  EXPECT_FALSE(params.getNeedPXMTree());
  QCheckBox* advanced = box(&dialog, "Use advanced tess");
  advanced->setChecked(true);
  // Ticking Brep import disables and unticks "Use advanced tess", but the earlier choice is
  // remembered. The box then shows false while applyParams still hands over true, so the box alone
  // must not be taken as the value to store.
  box(&dialog, "Import Brep as Brep")->setChecked(true);
  EXPECT_FALSE(advanced->isEnabled());
  EXPECT_FALSE(advanced->isChecked());
  EXPECT_TRUE(dialog.findChildren<QLineEdit*>().first()->isEnabled());
  dialog.applyParams();
  EXPECT_TRUE(params.getUseAdvancedTess());
  EXPECT_TRUE(params.getImportBrepAsBrep());
  // 0x20 is advanced tessellation and 0x40 is Brep import, so both set gives 32 + 64 = 96. The
  // mask leaves the other bits of the word out of the check.
  EXPECT_EQ(ViewerSettings().value("settings/import_params/dwg/flag").toUInt() & (32u | 64u), 96u);
}

// The DWG dialog reads back the stored word, threads and facet resolution through its
// controls; partial and low-memory import are never offered for drawings.
TEST_F(FormatDialogsTest, DwgDialogReadsBackItsOptions)
{
  const QString group = "settings/import_params/dwg/";
  // Each tested bit is set in exactly one of the words 0x149, 0x892 and 0x420, so a getter that
  // reads a wrong bit fails in at least one round. Advanced tessellation (0x020) and Brep import
  // (0x040) stand in different words because ticking the second unticks the first. The zero word
  // covers everything off.
  const unsigned words[] = {0x000u, 0x001u | 0x008u | 0x040u | 0x100u, 0x002u | 0x010u | 0x080u | 0x800u,
                            0x020u | 0x400u};
  for (const unsigned word : words) {
    for (const bool pxm : {false, true}) {
      // The settings are written before the dialog is built, since the constructor is where the
      // dialog loads them.
      ViewerSettings().setValue(group + "flag", word);
      ViewerSettings().setValue(group + "threads", 7u);
      ViewerSettings().setValue(group + "facetres", 2.5);
      HxSkDwgImportParams params;
      HxSkUIDwgImportParameters dialog(params, pxm, false);
      const QString at = QString("word %1, pxm %2").arg(word).arg(pxm);
      EXPECT_EQ(dialog.getObjectNaming(), bool(word & 0x001u)) << at.toStdString();
      // The stored bit counts in plain mode alone: the PXM dialog has no such box and its getter
      // reports false, even though the parameter object is forced to true there. With 0x892 the
      // result is true for pxm false and false for pxm true.
      EXPECT_EQ(dialog.getStoreSourceObjects(), !pxm && (word & 0x002u)) << at.toStdString();
      EXPECT_EQ(dialog.getClearEmptyOpjects(), bool(word & 0x008u)) << at.toStdString();
      EXPECT_EQ(dialog.getMultithreading(), bool(word & 0x010u)) << at.toStdString();
      EXPECT_EQ(dialog.getUseAdvancedTess(), bool(word & 0x020u)) << at.toStdString();
      EXPECT_EQ(dialog.getImportBrepAsBrep(), bool(word & 0x040u)) << at.toStdString();
      EXPECT_EQ(dialog.getConvertIndexedToRGB(), bool(word & 0x080u)) << at.toStdString();
      EXPECT_EQ(dialog.getCustomDevState(), bool(word & 0x100u)) << at.toStdString();
      // The reverse of "Store source": property caching is offered in PXM mode, so 0x420 gives
      // true there and false in the plain dialog although the bit is stored.
      EXPECT_EQ(dialog.getNeedCollectPXMProperties(), pxm && (word & 0x400u)) << at.toStdString();
      EXPECT_EQ(dialog.getImportFrozenLayers(), bool(word & 0x800u)) << at.toStdString();
      EXPECT_EQ(dialog.getCountOfThreads(), 7u) << at.toStdString();
      EXPECT_DOUBLE_EQ(dialog.getFacetRes(), 2.5) << at.toStdString();
      EXPECT_FALSE(dialog.getLowMemoryImport());
      EXPECT_TRUE(dialog.getPartialImportFileName().isEmpty());
    }
  }
  HxSkDwgImportParams params;
  HxSkUIDwgImportParameters dialog(params, false, false);
  // The box is flipped away from its loaded state first, so a slot that reloaded or reset the
  // options would be noticed by the comparison below.
  box(&dialog, "Clear empty objects")->setChecked(!dialog.getClearEmptyOpjects());
  const bool clear = dialog.getClearEmptyOpjects();
  dialog.partialImportChanged(Qt::Checked);
  dialog.partialImportFilePressed();
  EXPECT_EQ(dialog.getClearEmptyOpjects(), clear) << "the partial-import slots change nothing";
  // The word is still 0x420 from the last round of the loop above. The flipped box has not been
  // applied, so the store must not show it.
  EXPECT_EQ(ViewerSettings().value(group + "flag").toUInt(), 0x020u | 0x400u);
}

TEST_F(FormatDialogsTest, NwExtensionIsTheUpperCasedTextAfterTheLastDot)
{
  // The path is handled as plain text, without regard to directory separators. For "/m/a.b/site"
  // the last dot is in the folder name, so the result is "B/SITE"; with no dot the whole text is
  // returned, and a trailing dot gives an empty result.
  const struct
  {
    const wchar_t* path;
    const char* extension;
  } cases[] = {{L"/m/site.nwf", "NWF"}, {L"/m/a.b/site.Nwd", "NWD"}, {L"/m/a.b/site", "B/SITE"},
               {L"site", "SITE"},       {L"/m/site.", ""},           {L"", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(GetExtensionFromFile(HxString(c.path)).toStdString(), c.extension) << c.extension;
}

// An NWF file offers "Replace by Nwc"; the dialog reads back the stored word and colour.
TEST_F(FormatDialogsTest, NwDialogReadsBackItsOptions)
{
  const QString group = "settings/import_params/nw/";
  // The second word is 0x0B and the third 0x04, so each of the four option bits is seen both set
  // and clear. Store source (0x04) counts in plain mode and property caching (0x01) in PXM mode,
  // as in the DWG dialog.
  for (const unsigned word : {0x00u, 0x01u | 0x02u | 0x08u, 0x04u}) {
    for (const bool pxm : {false, true}) {
      ViewerSettings().setValue(group + "flag", word);
      ViewerSettings().setValue(group + "default_nw_color", qulonglong(0x00336699u));
      HxSkNwImportParams params;
      // The path has to be set before the dialog is built, because its extension decides the
      // window title and whether "Replace by Nwc" is offered.
      params.setFilePath(HxString(L"/models/site.nwf"));
      HxSkUINwImportParameters dialog(params, pxm);
      const std::string at = QString("word %1, pxm %2").arg(word).arg(pxm).toStdString();
      EXPECT_EQ(dialog.windowTitle(), "Nwf import parameters");
      EXPECT_EQ(dialog.getNeedCollectPXMProperties(), pxm && (word & 0x01u)) << at;
      EXPECT_EQ(dialog.getReplaceByNwc(), bool(word & 0x02u)) << at;
      EXPECT_EQ(dialog.getStoreSourceObjects(), !pxm && (word & 0x04u)) << at;
      EXPECT_EQ(dialog.getImportCuttingPlanes(), bool(word & 0x08u)) << at;
      EXPECT_EQ(dialog.getDefaultNwColor(), 0x00336699u) << at;
    }
  }
  HxSkNwImportParams params;
  params.setFilePath(HxString(L"/models/site.nwd"));
  HxSkUINwImportParameters dialog(params, false);
  EXPECT_EQ(dialog.windowTitle(), "Nwd import parameters");
  // For an NWD file the box is missing altogether, and the getter must cope with that and report
  // false.
  EXPECT_EQ(box(&dialog, "Replace by Nwc"), nullptr);
  EXPECT_FALSE(dialog.getReplaceByNwc());
  // "Import cutting planes" heads the left column.
  QCheckBox* planes = box(&dialog, "Import cutting planes");
  QCheckBox* store = box(&dialog, "Store source");
  ASSERT_TRUE(planes && store);
  // The first item of the parent's layout is the left column, itself a layout. Positions are
  // checked inside it because the order in which children are found says nothing about where they
  // are placed.
  QLayout* left = planes->parentWidget()->layout()->itemAt(0)->layout();
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->indexOf(planes), 0);
  EXPECT_EQ(left->indexOf(store), 1);
}

// Each option of the DWG and DWF dialogs explains itself; "Store source" has no tip.
// The custom device rectangle's bit belongs to the "Deviation" group, which the append
// dialog does not have: appending keeps what the import dialog stored.
TEST_F(FormatDialogsTest, DwfAppendKeepsTheCustomRectangleBit)
{
  const QString key = "settings/import_params/dwf/flag";
  // 0x42 is the custom rectangle (0x40) plus "Store source" (0x02). Unticking the box takes 0x02
  // away and leaves 0x40, which shows that the append dialog changes single bits in the stored
  // word instead of rebuilding it from its own controls.
  ViewerSettings().setValue(key, 0x40u | 0x02u);
  HxSkDwfImportParams params;
  HxSkUIDwfAppendParameters append(params, false, true);
  box(&append, "Store source")->setChecked(false);
  append.applyParams();
  EXPECT_EQ(ViewerSettings().value(key).toUInt(), 0x40u) << "the changed bit follows, the custom bit stays";
}

// The DWF dialog reads back what its boxes and its rectangle choice say, as stored.
TEST_F(FormatDialogsTest, DwfDialogReadsBackItsOptions)
{
  const QString key = "settings/import_params/dwf/flag";
  // The words are 0x00, 0x49 and 0x22, which set each tested bit once. Unlike the DWG loop this
  // one stays in plain mode, so "Store source" follows its bit directly.
  for (const unsigned word : {0x00u, 0x01u | 0x08u | 0x40u, 0x02u | 0x20u}) {
    ViewerSettings().setValue(key, word);
    HxSkDwfImportParams params;
    HxSkUIDwfImportParameters dialog(params, false, false);
    EXPECT_EQ(dialog.getObjectNaming(), bool(word & 0x01u)) << word;
    EXPECT_EQ(dialog.getStoreSourceObjects(), bool(word & 0x02u)) << word;
    EXPECT_EQ(dialog.getClearEmptyOpjects(), bool(word & 0x08u)) << word;
    EXPECT_EQ(dialog.getConvertIndexedToRGB(), bool(word & 0x20u)) << word;
    EXPECT_EQ(dialog.getCustomDevState(), bool(word & 0x40u)) << word;
    // Flips the box after loading, to show that the getter follows the control and not the word
    // read at construction. Nothing is applied, so the store keeps its word.
    box(&dialog, "Store source")->setChecked(!(word & 0x02u));
    EXPECT_EQ(dialog.getStoreSourceObjects(), !(word & 0x02u)) << "the box as it stands now";
  }
  HxSkDwfImportParams params;
  HxSkUIDwfAppendParameters append(params, false, true);
  EXPECT_FALSE(append.getCustomDevState()) << "no rectangle choice in the append dialog";
}

TEST_F(FormatDialogsTest, DwgAndDwfOptionsCarryTheirToolTips)
{
  HxSkDwgImportParams dwg;
  // Two DWG dialogs are needed: "PXM: cache properties" exists in PXM mode and "Store source" in
  // the plain one.
  HxSkUIDwgImportParameters pxmDwg(dwg, true, false);
  HxSkUIDwgImportParameters plainDwg(dwg, false, false);
  HxSkDwfImportParams dwf;
  HxSkUIDwfImportParameters plainDwf(dwf, false, false);
  const struct
  {
    QWidget* dialog;
    const char* option;
    // The ending the tip must have; text before it is left free. A null string means the option
    // must have no tip at all.
    QString tip;
  } cases[] = {
      {&pxmDwg, "PXM: cache properties", "It will significantly increase a memory usage."},
      {&pxmDwg, "Clear empty objects", "Cleans empty objects."},
      {&pxmDwg, "Object naming", "(for example, AcDbCircle, etc)."},
      {&pxmDwg, "Enable multithreading", "Enables (or disables) multi-threading mode."},
      {&pxmDwg, "Import Brep as Brep", "Import B-Reps as HxSkBrepData."},
      {&pxmDwg, "Use advanced tess", "Uses facet tessellation."},
      {&pxmDwg, "Indexed to RGB", "Converted indexed colors to RGB during import."},
      {&pxmDwg, "Import frozen layers", "Import objects on frozen layers."},
      {&plainDwg, "Store source", QString()},
      {&plainDwf, "Clear empty objects", "Cleans empty objects."},
      {&plainDwf, "Object naming", "(for example, AcDbCircle, etc)."},
      {&plainDwf, "Indexed to RGB", "Converted indexed colors to RGB during import"},
      {&plainDwf, "Store source", QString()},
  };
  for (const auto& c : cases) {
    QCheckBox* option = box(c.dialog, c.option);
    ASSERT_NE(option, nullptr) << c.option;
    if (c.tip.isEmpty())
      EXPECT_TRUE(option->toolTip().isEmpty()) << c.option;
    else
      EXPECT_TRUE(option->toolTip().endsWith(c.tip)) << c.option << ": " << option->toolTip().toStdString();
  }
  // The spin box and the facet field share their labels' tips.
  const auto tipOf = [&](const QString& label) {
    for (QLabel* found : pxmDwg.findChildren<QLabel*>())
      if (found->text() == label)
        return found->toolTip();
    // A text no tip uses, so a missing label fails the comparison instead of passing as a label
    // with an empty tip.
    return QString("no label");
  };
  EXPECT_EQ(tipOf("Max. Threads:"), "Quantity of threads for multi-threading mode.");
  EXPECT_EQ(pxmDwg.findChildren<QSpinBox*>().first()->toolTip(), tipOf("Max. Threads:"));
  const QString facet = "Value of the facet resolution using during triangulation.";
  EXPECT_EQ(tipOf("Facet res:"), facet);
  const QList<QLineEdit*> edits = pxmDwg.findChildren<QLineEdit*>();
  // The facet field is recognised by its tip, and the count of exactly one also makes sure no
  // other edit carries the same text by mistake.
  EXPECT_EQ(std::count_if(edits.begin(), edits.end(), [&](QLineEdit* e) { return e->toolTip() == facet; }), 1);
}

TEST_F(FormatDialogsTest, IfcStoresModelerThreadsAndPxmCollection)
{
  HxSkImportParametersContainer container;
  {
    // The inner scope ends the first dialog before the settings are read, so what follows rests on
    // what was stored and not on a living dialog.
    HxSkUIIfcImportParameters dialog(container.ifcParams, true, false);
    EXPECT_TRUE(container.ifcParams.getNeedPXMTree());
    findButton<QRadioButton>(&dialog, "HFN Solid Kernel")->click();
    // The kernel choice reaches the parameters on the click, before applyParams.
    EXPECT_EQ(container.ifcParams.getModelerType(), 2);
    auto* threads = dialog.findChildren<QComboBox*>().last();
    threads->setCurrentIndex(4);
    // Changing the index from code does not emit activated, which Qt keeps for a choice made by
    // the user. The signal is therefore sent by hand; without it the thread count would not reach
    // the parameters. Index 4 stands for 6 threads here.
    emit threads->activated(4);
    EXPECT_EQ(container.ifcParams.getThreadsCount(), 6);
    {
      // Ticking the caching box raises one modal message. The closer has to be alive before the
      // tick, because setChecked would not return while the message stays open.
      ModalCloser closer;
      box(&dialog, "PXM: cache properties")->setChecked(true);
      EXPECT_EQ(closer.texts().size(), 1);
    }
    dialog.applyParams();
  }
  EXPECT_EQ(ViewerSettings().value("settings/import_params/ifc/modeler_type").toInt(), 2);
  EXPECT_TRUE(ViewerSettings().value("settings/import_params/ifc/need_collect_pxm_prop").toBool());
  // A fresh parameter object proves that the values come from the settings, since nothing else
  // links it to the first dialog.
  HxSkIfcImportParams fresh;
  HxSkUIIfcImportParameters again(fresh, true, false);
  EXPECT_EQ(fresh.getModelerType(), 2);
  EXPECT_TRUE(fresh.getNeedCollectPropertiesInPXM());
  EXPECT_TRUE(findButton<QRadioButton>(&again, "HFN Solid Kernel")->isChecked());
}

// Accepted as it opens, the IFC dialog stores the scene graph it offers by default, so the view
// of an IFC file opened through it draws through the scene graph.
TEST_F(FormatDialogsTest, AnIfcDialogAcceptedAsItOpensTurnsTheSceneGraphOnForIfcFiles)
{
  const QString suffix = ImportFormat::forFile(QStringLiteral("a.ifc")).optionSuffix;
  // The same suffix is used for both loads below, so a wrong one would make them look in a place
  // the IFC dialog does not write to.
  ASSERT_EQ(suffix, QStringLiteral("IFC"));
  HxSkUIGeneralOptions before;
  before.loadFromRegister(suffix, false);
  EXPECT_FALSE(before.m_useSceneGraph) << "nothing stored yet";
  HxSkImportParametersContainer container;
  {
    HxSkUIIfcImportParameters dialog(container.ifcParams, false, false);
    EXPECT_TRUE(box(&dialog, "Use Scene Graph")->isChecked());
    dialog.applyParams();
  }
  // Loaded into a new object after the dialog has been accepted, so the value can come from the
  // settings alone and not from the state of the earlier object.
  HxSkUIGeneralOptions opened;
  opened.loadFromRegister(suffix, false);
  EXPECT_TRUE(opened.m_useSceneGraph);
}

TEST_F(FormatDialogsTest, IfcAccessorsFollowTheControlsAndTheAppendDialogAddsATransform)
{
  HxSkImportParametersContainer container;
  HxSkIfcImportParams& params = container.ifcParams;
  HxSkUIIfcImportParameters dialog(params, true, false);
  // click toggles, so the results below also depend on the starting states: the background colour
  // begins off and ends on, multi-threading begins on and ends off.
  box(&dialog, "Use custom background color")->click();
  box(&dialog, "Multi-threaded Loading")->click();
  box(&dialog, "Enable logging")->setChecked(true);
  {
    ModalCloser closer;
    box(&dialog, "PXM: cache properties")->setChecked(true);
  }
  EXPECT_TRUE(dialog.getEnableBGColor());
  EXPECT_FALSE(dialog.getEnableMultithreading());
  EXPECT_TRUE(dialog.getLogOn());
  // Logging is in the parameters already, although applyParams has not run in this test.
  EXPECT_TRUE(params.getIsLogOn());
  EXPECT_TRUE(dialog.getNeedCollectPXMProperties());
  EXPECT_EQ(dialog.getBGColor(), params.getBGColor());
  HxSkIfcImportParams other;
  // Without PXM mode there is no box to read, and the getter answers false.
  EXPECT_FALSE(HxSkUIIfcImportParameters(other, false, false).getNeedCollectPXMProperties()) << "no PXM box";

  // The current page is the mesh kernel's: its held values reach the parameters.
  auto* mesh = dialog.findChild<HxSkUIIfcMKParameters*>();
  ASSERT_NE(mesh, nullptr);
  // Sets the value the page holds. applyModelerParams then passes the current page's values to the
  // parameters and stores them, without a full applyParams.
  mesh->setMaxPerCircle(64);
  dialog.applyModelerParams();
  EXPECT_EQ(params.getMaxPerCircle(), 64);
  EXPECT_EQ(ViewerSettings().value("settings/import_params/ifc/maxpercircle").toInt(), 64);

  HxSkUIIfcAppendParameters append(params, true, false);
  EXPECT_EQ(append.windowTitle(), "Ifc appending parameters");
  EXPECT_NE(findButton(&append, "..."), nullptr);
  const QList<QLabel*> labels = append.findChildren<QLabel*>();
  EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* l) { return l->text() == "Transform:"; }));
}

TEST_F(FormatDialogsTest, IfcThreadCountOutsideTheListIsClampedIntoIt)
{
  // A stored count the list does not offer shows as the nearest entry, and Ok keeps a
  // count of at least two threads.
  const struct
  {
    unsigned stored;
    const char* shown;
  } cases[] = {{0, "2"}, {1, "2"}, {4, "4"}, {9, "6"}};
  for (const auto& c : cases) {
    // Must be stored before the dialog is built, because the list entry is chosen during
    // construction.
    ViewerSettings().setValue("settings/import_params/ifc/threadscount", c.stored);
    HxSkImportParametersContainer container;
    HxSkUIIfcImportParameters dialog(container.ifcParams, false, false);
    auto* threads = dialog.findChildren<QComboBox*>().last();
    EXPECT_EQ(threads->currentText(), c.shown) << c.stored;
    dialog.applyParams();
    // The parameters must hold exactly the count on show: a stored 9 shows "6" and hands over 6,
    // while 4 lies within the list and stays 4.
    EXPECT_EQ(container.ifcParams.getThreadsCount(), QString(c.shown).toUInt()) << c.stored;
    EXPECT_GE(ViewerSettings().value("settings/import_params/ifc/threadscount").toUInt(), 2u) << c.stored;
  }
}

TEST_F(FormatDialogsTest, IfcMeshKernelPageHandsItsEditsToTheParameters)
{
  HxSkImportParametersContainer container;
  HxSkUIIfcImportParameters dialog(container.ifcParams, false, false);
  auto* page = dialog.findChild<HxSkUIIfcMKParameters*>();
  ASSERT_NE(page, nullptr);
  const QList<QLineEdit*> edits = page->findChildren<QLineEdit*>();
  ASSERT_EQ(edits.size(), 3);
  // The same number goes into the three edits, so the test does not depend on the order in which
  // findChildren returns them.
  for (QLineEdit* edit : edits)
    edit->setText("7");
  // A separate object from the one the dialog was built over, which shows that the page fills
  // whatever parameters it is given.
  HxSkIfcImportParams params;
  page->getParamsFromDialog(&params);
  EXPECT_EQ(params.getDeviation(), 7.0);
  EXPECT_EQ(params.getMinPerCircle(), 7);
  EXPECT_EQ(params.getMaxPerCircle(), 7);
}

TEST_F(FormatDialogsTest, IfcMeshKernelEmptiedEditKeepsItsValueOnOk)
{
  // Each edit emptied in turn: Ok leaves that value and its key as they were, the others
  // typed as "3" reach both.
  const char* keys[] = {"deviation", "maxpercircle", "minpercircle"};
  for (int emptied = 0; emptied < 3; ++emptied) {
    // Clears the keys of the previous round; otherwise a "3" stored there would make the emptied
    // field's key look as if it had just been written.
    ViewerSettings().remove("settings/import_params/ifc");
    HxSkIfcImportParams params;
    // The three starting values differ from the typed 3, so a kept value cannot be confused with a
    // typed one.
    params.setDeviation(0.25);
    params.setMaxPerCircle(40);
    params.setMinPerCircle(6);
    HxSkUIIfcImportParameters dialog(params, false, false);
    auto* page = dialog.findChild<HxSkUIIfcMKParameters*>();
    ASSERT_NE(page, nullptr);
    auto* grid = qobject_cast<QGridLayout*>(page->layout());
    for (int row = 0; row < 3; ++row)
      qobject_cast<QLineEdit*>(grid->itemAtPosition(row, 1)->widget())->setText(row == emptied ? "" : "3");
    dialog.applyParams();
    // In the round with emptied = 1 this is 3, 40, 3: the blank maximum keeps its 40 and gets no
    // key, while its neighbours are taken over and stored. The fields are handled one by one, and
    // a blank one does not hold back the rest.
    const double held[] = {params.getDeviation(), double(params.getMaxPerCircle()), double(params.getMinPerCircle())};
    const double before[] = {0.25, 40, 6};
    for (int row = 0; row < 3; ++row) {
      const QVariant stored = ViewerSettings().value(QString("settings/import_params/ifc/") + keys[row]);
      if (row == emptied) {
        EXPECT_EQ(held[row], before[row]) << keys[row];
        EXPECT_FALSE(stored.isValid()) << keys[row];
      } else {
        EXPECT_EQ(held[row], 3.0) << keys[row];
        EXPECT_EQ(stored.toDouble(), 3.0) << keys[row];
      }
    }
  }
}

// ----- XYZ preview -----

class XyzPreviewTest : public ViewerTest
{
protected:
  // Writes the text to a file and opens a dialog on it. The file is closed before the dialog is
  // built so that its content is on disk when the preview reads it. Later calls in a test
  // overwrite the same file and reuse the same parameters, so a test should be done with one
  // dialog before opening the next. The caller owns the result.
  std::unique_ptr<HxSkUIPointCloudImportParameters> open(const QByteArray& text)
  {
    const QString path = dir.filePath("cloud.xyz");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    file.close();
    params.setFilePath(toHxString(path));
    return std::make_unique<HxSkUIPointCloudImportParameters>(params, true, false);
  }
  // Reads the chosen role of each column, left to right. Row 0 of the preview holds the role
  // choosers, so the text lines start at row 1.
  static QStringList roles(HxSkUIPointCloudImportParameters& d)
  {
    QStringList list;
    for (int c = 0; c < d.previewTable()->columnCount(); ++c)
      list << qobject_cast<QComboBox*>(d.previewTable()->cellWidget(0, c))->currentText();
    return list;
  }
  QTemporaryDir dir;
  HxSkPointCloudImportParams params;
};

TEST_F(XyzPreviewTest, GuessesSeparatorAndColumnRoles)
{
  struct Case
  {
    QByteArray text;
    const char* roles;
    char separator;
  };
  // Three columns with values from 0 to 255 after the coordinates are taken as colours, and a
  // whole-number column ahead of three fractional ones as a plain number. The comment line and the
  // blank line in the fourth text must not disturb the guess.
  const Case cases[] = {
      {"1.0 2.0 3.0 255 128 0\n4.5 5.5 6.5 0 10 20\n", "X,Y,Z,Red,Green,Blue", ' '},
      {"7 1.5 2.5 3.5\n8 1.6 2.6 3.6\n", "Number,X,Y,Z", ' '},
      {"1;2;3\n4;5;6\n", "X,Y,Z", ';'},
      {"1.5,2.5,3.5\n// note\n\n1.6,2.6,3.6\n", "X,Y,Z", ','},
      // A column is of bytes only when every value is: 300 is not, whatever follows.
      {"1 2 3 300 10 20\n4 5 6 100 40 50\n", "X,Y,Z,Number,Number,Number", ' '},
  };
  for (const Case& c : cases) {
    auto dialog = open(c.text);
    EXPECT_EQ(roles(*dialog).join(','), c.roles) << c.text.constData();
    EXPECT_EQ(dialog->getSeparator(), QChar(c.separator)) << c.text.constData();
    // The title goes on with an estimated point count, so just its fixed beginning is compared.
    EXPECT_TRUE(dialog->windowTitle().startsWith("XYZ import parameters (approx. number of points = "));
  }
}

TEST_F(XyzPreviewTest, HeaderNamesRowsAndOkHandOverTheIndexes)
{
  auto dialog = open("x y z r g b\n1 2 3 10 20 30\n4 5 6 40 50 60\n");
  // One row of choosers plus three lines, the header line included.
  EXPECT_EQ(dialog->previewTable()->rowCount(), 4);
  // The spin box holds the number of lines to skip. Setting it to 1 rebuilds the preview at once,
  // without the header, and leaves 1 + 2 = 3 rows.
  dialog->findChild<QSpinBox*>()->setValue(1);
  EXPECT_EQ(roles(*dialog).join(','), "X,Y,Z,Red,Green,Blue");
  EXPECT_EQ(dialog->previewTable()->rowCount(), 3);
  dialog->applyParams();
  int x, y, z, r, g, b;
  params.getXYZIndexes(x, y, z);
  params.getRGBIndexes(r, g, b);
  // The indexes are zero-based file columns, so the roles X to Blue in file order give 0 to 5.
  EXPECT_EQ(std::vector<int>({x, y, z, r, g, b}), std::vector<int>({0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(params.getSkipLinesCount(), 1u);
  EXPECT_EQ(toQString(params.getSeparator()), " ");
}

TEST_F(XyzPreviewTest, AShorterLineKeepsNoCellsOfTheEarlierPreview)
{
  auto dialog = open("1 2 3 10 20 30\n4 5 6\n7 8 9 40 50 60\n");
  QTableWidget* table = dialog->previewTable();
  ASSERT_NE(table->item(1, 3), nullptr);
  // Before skipping, row 1 shows the first line with six values. After skipping one line the same
  // row shows "4 5 6", and its cells from column 3 on must lose the old 10, 20 and 30.
  EXPECT_EQ(table->item(1, 3)->text(), "10");
  dialog->findChild<QSpinBox*>()->setValue(1);
  EXPECT_EQ(table->item(1, 0)->text(), "4");
  // A cell counts as cleared whether its item is gone or merely has no text.
  for (int c = 3; c < table->columnCount(); ++c)
    EXPECT_TRUE(!table->item(1, c) || table->item(1, c)->text().isEmpty()) << "column " << c;
  EXPECT_EQ(table->item(2, 3)->text(), "40");
}

TEST_F(XyzPreviewTest, ChoosingXFillsTheNextColumnsAndOkFollowsTheRoles)
{
  auto dialog = open("a 1 2 3\nb 4 5 6\nc 7 8 9\n");
  QPushButton* ok = dialog->buttonBox()->button(QDialogButtonBox::Ok);
  // Fetches the chooser from the table on each call, so no pointer is kept across a change that
  // might replace the widgets.
  auto chooser = [&](int c) { return qobject_cast<QComboBox*>(dialog->previewTable()->cellWidget(0, c)); };
  EXPECT_EQ(dialog->columnStates()[0], HxSkUIPointCloudImportParameters::NoRole);
  // A text column without a role does not block Ok as long as the remaining columns supply the
  // coordinates.
  EXPECT_TRUE(ok->isEnabled());
  // The role constants serve as the indexes of the chooser's entries. Giving X to the text column
  // must disable Ok.
  chooser(0)->setCurrentIndex(HxSkUIPointCloudImportParameters::X);
  EXPECT_FALSE(ok->isEnabled());
  // The columns are set to Number first, so that Y and Z seen afterwards come from the single
  // choice of X in column 1 and not from the first guess.
  chooser(0)->setCurrentIndex(HxSkUIPointCloudImportParameters::Number);
  for (int c = 1; c < 4; ++c)
    chooser(c)->setCurrentIndex(HxSkUIPointCloudImportParameters::Number);
  chooser(1)->setCurrentIndex(HxSkUIPointCloudImportParameters::X);
  EXPECT_EQ(roles(*dialog).join(','), "Number,X,Y,Z");
  EXPECT_TRUE(ok->isEnabled());
}

// A text in the first line is taken for a title; further down it greys its cell and leaves its
// column without a role.
TEST_F(XyzPreviewTest, TextBelowTheFirstLineGreysItsCellAndLeavesItsColumnWithoutARole)
{
  {
    auto dialog = open("1 2 3\n4 5 6\n7 abc 9\n");
    QTableWidget* table = dialog->previewTable();
    // The column has no role in the dialog's state, yet its chooser shows "Number" below. Use
    // columnStates to tell the two apart; the shown text does not. The guess then carries on past
    // it, so Y lands on the third column.
    EXPECT_EQ(dialog->columnStates()[1], HxSkUIPointCloudImportParameters::NoRole);
    // "abc" is on the third line, and with the chooser row on top that is table row 3.
    EXPECT_EQ(table->item(3, 1)->background().color(), QColor(160, 160, 160));
    EXPECT_EQ(roles(*dialog).join(','), "X,Number,Y");
  }
  auto dialog = open("a b c\n1 2 3\n4 5 6\n");
  EXPECT_EQ(roles(*dialog).join(','), "X,Y,Z") << "the first line holds titles";
  // Titles are greyed in the same way as other text, but the columns beneath them keep their
  // roles.
  EXPECT_EQ(dialog->previewTable()->item(1, 0)->background().color(), QColor(160, 160, 160));
}

} // namespace

#include "params/import/HxSkUIAcisImportParameters.h"

namespace {

TEST_F(FormatDialogsTest, AcisTriangulationRectangleAndFacetResolution)
{
  HxSkUIAcisImportParams params;
  params.m_xMax = 800;
  params.m_yMax = 600;
  HxSkUIAcisImportParameters dialog(params);
  // The tests below rely on this order: the facet edit comes first and the edit showing m_xMax
  // second.
  auto edits = dialog.findChildren<QLineEdit*>();
  QLineEdit* facet = edits[0];
  QLineEdit* width = edits[1];
  EXPECT_TRUE(findButton<QRadioButton>(&dialog, "Triangulation")->isChecked());
  EXPECT_TRUE(findButton<QRadioButton>(&dialog, "From application")->isChecked());
  EXPECT_EQ(facet->text(), "1");
  EXPECT_EQ(width->text(), "800");
  // The size comes from the application at first, so the edit shows it but cannot be changed until
  // "Custom" is chosen.
  EXPECT_FALSE(width->isEnabled());

  findButton<QRadioButton>(&dialog, "Brep")->setChecked(true);
  EXPECT_FALSE(findButton(&dialog, "Custom")->isEnabled());
  // "Custom" is disabled while "Brep" is chosen, so triangulation has to be selected again before
  // the rectangle can be switched.
  findButton<QRadioButton>(&dialog, "Triangulation")->setChecked(true);
  findButton<QRadioButton>(&dialog, "Custom")->setChecked(true);
  EXPECT_TRUE(width->isEnabled());

  // Differs from the loaded 1 by 0.0000005, which counts as unchanged: applyParams stores no facet
  // key for it, while the new width is taken over.
  facet->setText("1.0000005");
  width->setText("1024");
  dialog.applyParams();
  EXPECT_FALSE(ViewerSettings().contains("settings/import_params/acis/facetres"));
  EXPECT_EQ(params.m_xMax, 1024);
  // 4 is the word for triangulation with the custom rectangle chosen.
  EXPECT_EQ(ViewerSettings().value("settings/import_params/acis/flag").toInt(), 4);
  // Has no width set by the test, so the 1024 and the custom choice must both come from the
  // settings.
  HxSkUIAcisImportParams fresh;
  HxSkUIAcisImportParameters again(fresh);
  EXPECT_TRUE(again.getCustomDevState());
  EXPECT_EQ(fresh.m_xMax, 1024);
}

} // namespace

#include "params/import/HxSkUIIfcMKParameters.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

TEST_F(FormatDialogsTest, IfcMeshKernelPageRowsInOrderWithNarrowEdits)
{
  HxSkIfcImportParams params;
  HxSkUIIfcImportParameters dialog(params, false, false);
  auto* page = dialog.findChild<HxSkUIIfcMKParameters*>();
  ASSERT_NE(page, nullptr);
  auto* grid = qobject_cast<QGridLayout*>(page->layout());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->alignment(), Qt::AlignTop);
  struct Row
  {
    const char* label;
    const char* text;
  };
  // The row order matters beyond the looks: the test that empties one edit at a time finds the
  // fields by these row numbers.
  const Row rows[] = {{"Deviation:", "0.5"}, {"Max per circle:", "128"}, {"Min per circle:", "8"}};
  ASSERT_EQ(grid->rowCount(), 3);
  for (int r = 0; r < 3; ++r) {
    auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(r, 0)->widget());
    auto* edit = qobject_cast<QLineEdit*>(grid->itemAtPosition(r, 1)->widget());
    ASSERT_TRUE(label && edit) << r;
    EXPECT_EQ(label->text(), rows[r].label);
    EXPECT_EQ(edit->text(), rows[r].text) << rows[r].label;
    // Equal minimum and maximum fix the width at 60, so the edit does not stretch with the page.
    EXPECT_EQ(edit->minimumWidth(), 60) << rows[r].label;
    EXPECT_EQ(edit->maximumWidth(), 60) << rows[r].label;
    // The three edits share one object name, so a lookup by name cannot tell them apart; the grid
    // position can.
    EXPECT_EQ(edit->objectName(), "IfcDeviationLineEdit");
  }
}

} // namespace

#include "params/import/HxSkUIBimImportParameters.h"
#include "params/import/HxSkUIMCADImportParameters.h"

namespace {

// Sorted so that the comparison does not depend on the order in which the settings list their
// keys. Expected lists must therefore be written in alphabetical order.
QStringList sortedGroupKeys(const QString& fmt)
{
  QStringList keys = groupKeys(fmt);
  keys.sort();
  return keys;
}

// Views multithreading starts off whatever the SDK says; the thread count and the 3D view
// keep keys of their own, and the multithreading key is written only with the flag word.
TEST_F(FormatDialogsTest, BimDialogKeepsThreadsAnd3DViewApartFromItsFlagWord)
{
  HxSkBimImportParams params;
  // Set to true on purpose: the checks below pass only if the dialog itself turns the value off in
  // the parameters.
  params.setUseMTforViewsImport(true);
  {
    HxSkUIBimImportParameters dialog(params, false, false);
    EXPECT_FALSE(dialog.getUseMTforViewsImport());
    EXPECT_FALSE(params.getUseMTforViewsImport());
    EXPECT_FALSE(dialog.findChildren<QSpinBox*>().first()->isEnabled());
    EXPECT_FALSE(findButton<QLabel>(&dialog, "Max. Threads:")->isEnabled());
    // Compared with a default-constructed object instead of fixed numbers, so the test holds when
    // the SDK changes its defaults.
    EXPECT_EQ(dialog.getCreate3DView(), HxSkBimImportParams().getCreate3DView());
    EXPECT_EQ(dialog.getCountOfThreads(), HxSkBimImportParams().getViewsImportThreads());
    EXPECT_EQ(dialog.getClearEmptyOpjects(), HxSkBimImportParams().getClearEmptyObjects());
  }

  struct Case
  {
    const char* name;
    std::function<void(HxSkUIBimImportParameters&)> change;
    QStringList keys;
  };
  // Each change touches one control of a fresh dialog, and keys lists exactly what Ok may write.
  // The thread count can be set from code although its box is disabled. Ticking silhouettes
  // changes the flag word, and that also brings the multithreading key along. Keep the silhouettes
  // case last, since the end of this test reads back what it stored.
  const Case cases[] = {
      {"threads", [](auto& d) { d.template findChildren<QSpinBox*>().first()->setValue(7); }, {"threads"}},
      {"views multithreading",
       [](auto& d) { box(&d, "Use MT for views import")->setChecked(true); },
       {"flag", "usemtforviewsimport"}},
      {"3D view", [](auto& d) { box(&d, "Create 3D view")->toggle(); }, {"create3dview"}},
      {"silhouettes", [](auto& d) { box(&d, "Use silhouettes")->setChecked(true); }, {"flag", "usemtforviewsimport"}},
  };
  for (const Case& c : cases) {
    ViewerSettings().clear();
    HxSkBimImportParams fresh;
    HxSkUIBimImportParameters dialog(fresh, false, false);
    c.change(dialog);
    dialog.applyParams();
    EXPECT_EQ(sortedGroupKeys("bim"), c.keys) << c.name;
  }

  // A stored count past the box's 99 stays in the object until Ok writes the 99 shown.
  ViewerSettings().setValue("settings/import_params/bim/threads", 150u);
  HxSkBimImportParams many;
  HxSkUIBimImportParameters clamped(many, false, false);
  // The dialog's getter reads the box, which stops at 99, while the parameter object still holds
  // the loaded 150. The two agree again after applyParams.
  EXPECT_EQ(clamped.getCountOfThreads(), 99);
  EXPECT_EQ(many.getViewsImportThreads(), 150);
  clamped.applyParams();
  EXPECT_EQ(many.getViewsImportThreads(), 99);
  EXPECT_EQ(ViewerSettings().value("settings/import_params/bim/threads").toUInt(), 99u);

  // What was accepted comes back through the readers of a new dialog.
  HxSkBimImportParams again;
  HxSkUIBimImportParameters reopened(again, false, false);
  // Comes from the last round of the loop above, whose settings were not cleared afterwards.
  EXPECT_TRUE(reopened.getUseSilhouettes());
  EXPECT_TRUE(again.getUseSilhouettes());
  EXPECT_FALSE(reopened.getIgnoreEdgesColors());
  EXPECT_FALSE(reopened.getUseAlternativePXMTree());
}

TEST_F(FormatDialogsTest, BimDialogInPxmModeAlwaysKeepsTheSourceAndTheShortAppendLayoutHidesMore)
{
  HxSkBimImportParams params;
  HxSkUIBimImportParameters pxmDialog(params, true, false);
  EXPECT_EQ(box(&pxmDialog, "Store source"), nullptr);
  // The getter reports the missing box as false while the parameter is forced to true, so code
  // that needs the real value in PXM mode has to ask the parameters.
  EXPECT_FALSE(pxmDialog.getStoreSourceObjects());
  EXPECT_TRUE(params.getStoreSourceObjects());
  EXPECT_TRUE(params.getNeedPXMTree());
  {
    ModalCloser warning;
    box(&pxmDialog, "PXM: cache properties")->setChecked(true);
  }
  EXPECT_TRUE(pxmDialog.getNeedCollectPXMProperties());
  // Reuses the parameters of the PXM dialog, so the tree flag must be switched back off and not
  // just left at a default.
  HxSkUIBimImportParameters plain(params, false, false);
  EXPECT_FALSE(plain.getNeedCollectPXMProperties());
  EXPECT_FALSE(params.getNeedPXMTree());

  for (bool full : {true, false}) {
    HxSkUIBimAppendParameters append(params, false, full);
    EXPECT_EQ(append.windowTitle(), "Bim appending parameters");
    // isHidden tells whether a widget was hidden explicitly. isVisible would be false for each box
    // here, because the dialog itself is not shown.
    EXPECT_TRUE(box(&append, "Create 3D view")->isHidden());
    EXPECT_TRUE(box(&append, "Clear empty objects")->isHidden());
    EXPECT_EQ(box(&append, "Use silhouettes")->isHidden(), !full) << full;
    EXPECT_EQ(box(&append, "Ignore edge's colors")->isHidden(), !full) << full;
    EXPECT_FALSE(box(&append, "Object naming")->isHidden());
  }
}

TEST_F(FormatDialogsTest, McadDialogKeepsItsFlagWordAndFacetAndSharesOnlyThePrcRectangle)
{
  HxSkMCADImportParams params;
  // Starts on, so the checks below prove that opening the dialog resets it to the unticked state
  // of the box.
  params.setNeedCollectPropertiesInPXM(true);
  HxSkUIMCADImportParameters dialog(params, true, false);
  QCheckBox* brep = box(&dialog, "Import Brep as Brep");
  QLineEdit* facet = dialog.findChildren<QLineEdit*>().first();
  EXPECT_EQ(dialog.getImportBrepAsBrep(), HxSkMCADImportParams().getImportBrepAsBrep());
  EXPECT_FALSE(dialog.getNeedCollectPXMProperties());
  EXPECT_FALSE(params.getNeedCollectPropertiesInPXM());
  for (bool on : {true, false}) {
    // The facet field is usable while Brep import is ticked. The loop ends with it unticked, which
    // is the state applied further down.
    brep->setChecked(on);
    EXPECT_EQ(facet->isEnabled(), on);
  }

  // Gives the PRC group one known key. After applyParams it must still be the single key there,
  // since the rectangle has not been changed.
  ViewerSettings().setValue("settings/import_params/prc/flag", 0u);
  {
    ModalCloser warning;
    box(&dialog, "PXM: cache properties")->setChecked(true);
  }
  // Text that is not a number reads as 0.0. The valid value typed next replaces it before anything
  // is applied.
  facet->setText("abc");
  EXPECT_EQ(dialog.getBrepFacetRes(), 0.0);
  facet->setText("0.5");
  EXPECT_EQ(dialog.getBrepFacetRes(), 0.5);
  dialog.applyParams();
  EXPECT_EQ(params.getBrepFacetRes(), 0.5);
  // 64 is property caching with Brep import off. Bits have their own meaning per format: in the
  // DWG word the same bit is Brep import.
  EXPECT_EQ(ViewerSettings().value("settings/import_params/dtk/flag").toUInt(), 64u);
  EXPECT_EQ(sortedGroupKeys("prc"), QStringList({"flag"}));

  // A changed rectangle is the one key of the PRC group the dialog writes.
  HxSkMCADImportParams fresh;
  HxSkUIMCADImportParameters again(fresh, true, false);
  EXPECT_TRUE(again.getNeedCollectPXMProperties());
  EXPECT_EQ(again.getBrepFacetRes(), 0.5);
  // The third edit is the right edge of the rectangle, as the check of m_xMax shows. The facet
  // edit comes first in the list.
  again.findChildren<QLineEdit*>().at(2)->setText("640");
  again.applyParams();
  EXPECT_EQ(sortedGroupKeys("prc"), QStringList({"dcrect", "flag"}));
  EXPECT_EQ(fresh.getDCRect().m_xMax, 640);

  // The object still has PXM collection on from the previous dialog, and applying a plain dialog
  // must clear both that and the tree flag.
  HxSkUIMCADImportParameters plain(fresh, false, false);
  EXPECT_EQ(box(&plain, "PXM: cache properties"), nullptr);
  EXPECT_FALSE(plain.getNeedCollectPXMProperties());
  plain.applyParams();
  EXPECT_FALSE(fresh.getNeedPXMTree());
  EXPECT_FALSE(fresh.getNeedCollectPropertiesInPXM());
}

// The STEP/IGES dialog keeps its terse labels, and each of its options says in its tip what
// it does.
TEST_F(FormatDialogsTest, EveryOptionOfTheStepIgesDialogSaysWhatItDoes)
{
  HxSkMCADImportParams params;
  // PXM mode is needed here, because the caching option checked below is not offered otherwise.
  HxSkUIMCADImportParameters dialog(params, true, false);
  QGroupBox* rect = nullptr;
  for (QGroupBox* group : dialog.findChildren<QGroupBox*>())
    if (group->title() == QLatin1String("DCRect"))
      rect = group;
  ASSERT_NE(rect, nullptr);
  QLabel* facetLabel = nullptr;
  for (QLabel* label : dialog.findChildren<QLabel*>())
    if (label->text() == QLatin1String("Facet res:"))
      facetLabel = label;
  ASSERT_NE(facetLabel, nullptr);
  const std::pair<const char*, QWidget*> options[] = {
      {"Import Brep as Brep", box(&dialog, "Import Brep as Brep")},
      {"PXM: cache properties", box(&dialog, "PXM: cache properties")},
      {"DCRect", rect},
      {"Facet res:", facetLabel},
  };
  for (const auto& [text, widget] : options) {
    ASSERT_NE(widget, nullptr) << text;
    // More than 30 characters is a rough test for a real explanation rather than a repeated label;
    // the wording itself stays free.
    EXPECT_GT(widget->toolTip().size(), 30) << text << ": " << widget->toolTip().toStdString();
  }
}

} // namespace

namespace {

// A field whose label names no unit says in its tip what it is and in which unit; the IFC
// deviation also shows its unit beside the edit.
TEST_F(FormatDialogsTest, FieldsWhoseLabelNamesNoUnitSayItInTheirTips)
{
  HxSkIfcImportParams ifc;
  HxSkUIIfcImportParameters ifcDialog(ifc, false, false);
  HxSkMCADImportParams mcad;
  HxSkUIMCADImportParameters mcadDialog(mcad, false, false);
  // The edit beside a label of that text in the dialog.
  const auto editBeside = [](QWidget& dialog, const QString& text) -> QWidget* {
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
      auto* grid = label->parentWidget() ? qobject_cast<QGridLayout*>(label->parentWidget()->layout()) : nullptr;
      const int at = grid && label->text() == text ? grid->indexOf(label) : -1;
      if (at < 0)
        continue;
      int row, column, rows, columns;
      grid->getItemPosition(at, &row, &column, &rows, &columns);
      return grid->itemAtPosition(row, column + 1)->widget();
    }
    return nullptr;
  };
  const struct
  {
    // A reference, so one table can hold fields of both dialogs without copying them; widgets
    // cannot be copied.
    QWidget& dialog;
    const char* label;
    const char* unit;
  } cases[] = {{ifcDialog, "Deviation:", "millimetres"},
               {ifcDialog, "Max per circle:", "segments"},
               {ifcDialog, "Min per circle:", "segments"},
               {mcadDialog, "X min:", "pixels"},
               {mcadDialog, "X max:", "pixels"},
               {mcadDialog, "Y min:", "pixels"},
               {mcadDialog, "Y max:", "pixels"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    QWidget* edit = editBeside(c.dialog, QString::fromLatin1(c.label));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->toolTip().contains(QLatin1String(c.unit))) << edit->toolTip().toStdString();
  }
  QWidget* deviation = editBeside(ifcDialog, QStringLiteral("Deviation:"));
  ASSERT_NE(deviation, nullptr);
  auto* grid = qobject_cast<QGridLayout*>(deviation->parentWidget()->layout());
  ASSERT_NE(grid, nullptr);
  // Row 0 is the deviation, with the label, edit and unit in columns 0, 1 and 2.
  ASSERT_NE(grid->itemAtPosition(0, 2), nullptr);
  auto* unit = qobject_cast<QLabel*>(grid->itemAtPosition(0, 2)->widget());
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->text(), "mm");
  ASSERT_NE(mcadDialog.findChild<QGroupBox*>(), nullptr);
}

} // namespace
