/*
 * Checks how a file name alone is turned into an import format, and what that format then answers
 * about its dialog and about opening. Every lookup goes through forFile with names the tests never
 * create on disk. The first test fixes the table of groups and settings keys, the second reads the
 * "Don't show" mark through those keys, and the third holds the open dialog's filter to the same
 * answers as opensHere.
 */
#include "ViewerTestSupport.h"

#include "common/ViewerSettings.h"
#include "params/import/ImportFormat.h"

#include <QFileInfo>

namespace {

using ImportFormatTest = ViewerTest;

TEST_F(ImportFormatTest, DispatchesByExtension)
{
  // A bit of 0 or more is a position in the flag word under the key. A bit of -1 goes with a key
  // of its own that holds a plain true or false.
  struct Case { const char* file; const char* group; const char* suffix; const char* key; int bit; };
  // Group, suffix and key need not share a name: a.u3d has its own group but uses the suffix and
  // word of PRC. "dir.x/A.OBJ" shows that a dot in the folder name is ignored and that case does
  // not matter.
  const Case cases[] = {
    {"a.stl", "STL", "Stl", "settings/import_params/stl/flag", 3},
    {"dir.x/A.OBJ", "OBJ", "Obj", "settings/import_params/obj/flag", 0},
    {"a.rcp", "RCP", "", "settings/import_params/rcs/flag", 0},
    {"a.xyz", "XYZ", "", "settings/import_params/upc/flag", 0},
    {"a.dxf", "DRW", "Dwg", "settings/import_params/dwg/flag", 2},
    {"a.ksf", "DRW", "Dwg", "", 2},
    {"a.u3d", "U3D", "Prc", "settings/import_params/prc/flag", 2},
    {"a.rfa", "BIM", "Bim", "settings/import_params/bim/flag", 2},
    {"a.nwc", "NW", "Nw", "settings/import_params/nw/dontshow", -1},
    {"a.ifc", "IFC", "IFC", "settings/import_params/ifc/dontshow", -1},
    {"a.dwfx", "DWFX", "Dwf", "settings/import_params/dwf/flag", 2},
    {"a.step", "STEP", "", "settings/import_params/dtk/flag", 2},
    {"a.lsf", "LSF", "", "", 0},
  };
  for (const Case& c : cases) {
    const ImportFormat f = ImportFormat::forFile(c.file);
    EXPECT_TRUE(f.isKnown()) << c.file;
    EXPECT_EQ(f.group, c.group) << c.file;
    EXPECT_EQ(f.optionSuffix, c.suffix) << c.file;
    EXPECT_EQ(f.dontShowKey, c.key) << c.file;
    EXPECT_EQ(f.dontShowBit, c.bit) << c.file;
  }
  EXPECT_FALSE(ImportFormat::forFile("notes.txt").isKnown());
  EXPECT_FALSE(ImportFormat::forFile("noextension").isKnown());
}

TEST_F(ImportFormatTest, DontShowMarkReadsTheFormatsBit)
{
  // Only the STL mark has a non-zero default word (3), whose bit 3 is clear.
  EXPECT_FALSE(ImportFormat::forFile("a.stl").dontShowDialog());
  EXPECT_FALSE(ImportFormat::forFile("a.obj").dontShowDialog());
  EXPECT_FALSE(ImportFormat::forFile("a.ifc").dontShowDialog());
  // The marks are looked up again for each new format. For STL 8 is bit 3, so its mark is set; for
  // OBJ 14 = 2 + 4 + 8 leaves bit 0 clear, so its dialog still shows; for DWG 4 is bit 2.
  ViewerSettings().setValue("settings/import_params/stl/flag", 8);
  ViewerSettings().setValue("settings/import_params/obj/flag", 14);
  ViewerSettings().setValue("settings/import_params/ifc/dontshow", true);
  ViewerSettings().setValue("settings/import_params/dwg/flag", 4);
  EXPECT_TRUE(ImportFormat::forFile("a.stl").dontShowDialog());
  EXPECT_FALSE(ImportFormat::forFile("a.obj").dontShowDialog());
  EXPECT_TRUE(ImportFormat::forFile("a.ifc").dontShowDialog());
  EXPECT_TRUE(ImportFormat::forFile("a.dwg").dontShowDialog());
  // This format has no settings key, and its dialog counts as turned off although nothing was
  // stored.
  EXPECT_TRUE(ImportFormat::forFile("a.lsf").dontShowDialog());
}

// The open dialog's "All supported" filter lists exactly the formats that open; the closed
// ones are turned away with their names.
TEST_F(ImportFormatTest, OnlyFormatsThatOpenAreOffered)
{
  const QString filter = ImportFormat::openDialogFilter();
  const QString all = filter.section(";;", 0, 0);
  ASSERT_TRUE(all.startsWith("All supported files (")) << all.toStdString();
  // Takes what follows the opening bracket, drops the closing one and splits at the spaces,
  // leaving patterns such as "*.dxf".
  const QStringList offered = all.mid(all.indexOf('(') + 1).chopped(1).split(' ');
  // The exact count catches a pattern added or lost; it changes together with the set of formats
  // that open.
  EXPECT_EQ(offered.size(), 12);
  // Dropping the star turns "*.dxf" into ".dxf", so forFile is asked about "a.dxf".
  for (const QString& pattern : offered)
    EXPECT_TRUE(ImportFormat::forFile("a" + pattern.mid(1)).opensHere()) << pattern.toStdString();
  for (const char* kept : {"*.dxf", "*.step", "*.stp", "*.iges", "*.igs", "*.ifc", "*.ksf"})
    EXPECT_TRUE(offered.contains(kept)) << kept;
  struct Case
  {
    const char* file;
    const char* text;
  };
  // Some texts use the extension in capitals, as for a.dwg, and others a name that cannot be
  // derived from it, as for a.rfa.
  const Case closed[] = {
      {"a.dwg", "Opening DWG files is not supported by this build."},
      {"a.DGN", "Opening DGN files is not supported by this build."},
      {"a.dwfx", "Opening DWFX files is not supported by this build."},
      {"a.nwc", "Opening NWC files is not supported by this build."},
      {"a.rfa", "Opening Revit files is not supported by this build."},
      {"a.u3d", "Opening U3D files is not supported by this build."},
      {"a.jt", "Opening JT files is not supported by this build."},
      {"a.x_b", "Opening Parasolid files is not supported by this build."},
      {"a.iam", "Opening Inventor files is not supported by this build."},
      {"a.3dm", "Opening Rhino files is not supported by this build."},
      {"a.sat", "Opening ACIS files is not supported by this build."},
  };
  for (const Case& c : closed) {
    const ImportFormat f = ImportFormat::forFile(c.file);
    EXPECT_FALSE(f.opensHere()) << c.file;
    EXPECT_EQ(f.notSupportedText(), c.text);
    // Searches the whole filter, so a closed format may not appear in a later entry either. The
    // suffix is put in lower case because the search is case-sensitive and "a.DGN" would otherwise
    // never match.
    EXPECT_FALSE(filter.contains(QString("*.") + QFileInfo(c.file).suffix().toLower())) << c.file;
  }
  // An unknown type has isKnown() false yet opensHere() true, so the two answers are not
  // interchangeable.
  EXPECT_TRUE(ImportFormat::forFile("notes.txt").opensHere()) << "the SDK answers for unknown types";
}

} // namespace
