#include "ViewerTestSupport.h"

#include "app/ViewerSettings.h"
#include "params/import/ImportFormat.h"

namespace {

using ImportFormatTest = ViewerTest;

TEST_F(ImportFormatTest, DispatchesByExtension)
{
  struct Case { const char* file; const char* group; const char* suffix; const char* key; int bit; };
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
  ViewerSettings().setValue("settings/import_params/stl/flag", 8);
  ViewerSettings().setValue("settings/import_params/obj/flag", 14);
  ViewerSettings().setValue("settings/import_params/ifc/dontshow", true);
  ViewerSettings().setValue("settings/import_params/dwg/flag", 4);
  EXPECT_TRUE(ImportFormat::forFile("a.stl").dontShowDialog());
  EXPECT_FALSE(ImportFormat::forFile("a.obj").dontShowDialog());
  EXPECT_TRUE(ImportFormat::forFile("a.ifc").dontShowDialog());
  EXPECT_TRUE(ImportFormat::forFile("a.dwg").dontShowDialog());
  EXPECT_TRUE(ImportFormat::forFile("a.lsf").dontShowDialog());
}

} // namespace
