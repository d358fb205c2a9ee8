// The properties an imported IFC entity shows as the file holds them: the instance found
// again through the link the import left on the entity, read through the schema module's
// reflection properties, kept per open database.
#include "document/InstanceLinks.h"
#include "document/NativeProperties.h"
#include "document/PropertyValues.h"
#include "io/TextConversion.h"

#include "ifchub/HxIfcModelFile.h"
#include "kit/HxRxDynamicLinker.h"
#include "lumiste/HxSkLumiste.h"
#include "lumiste/HxSkNativePropertySource.h"
#include "sdai/HxDAIConsts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

const char* const kWallSample = "IFC4--Building_element_configuration--Wall_with_opening_and_window.ifc";
// The id is 22 characters long, and the last test replaces exactly that many in a copy of the
// file, so a different id must keep this length.
const char* const kWallGlobalId = "3ZYW59sxj8lei475l7EhLU";

std::string sample(const std::string& name)
{
  return std::string(HFN_SAMPLES_DIR) + "/ifc/" + name;
}

// Returns the first property of that name, or null. The pointer goes into the caller's vector and
// holds only while that vector lives unchanged, so it must not be taken from a temporary.
const PropertyInfo* find(const std::vector<PropertyInfo>& properties, const wchar_t* name)
{
  for (const PropertyInfo& p : properties)
    if (p.name == name)
      return &p;
  return nullptr;
}

std::string text(const std::vector<PropertyInfo>& properties, const wchar_t* name)
{
  const PropertyInfo* p = find(properties, name);
  return p ? ifcimport::toUtf8(p->value.toString()) : std::string("<none>");
}

class NativeProperties : public ::testing::Test
{
protected:
  // gtest runs this once, before the first SetUp of the suite and so before any import of these
  // tests can load a schema module.
  static void SetUpTestSuite()
  {
    // The host asks for properties before the first schema module starts.
    ifcimport::askForReflectionProperties();
  }
  // A fatal failure here skips the test body, so no test runs on a kit that did not start.
  void SetUp() override { ASSERT_EQ(hxSkInitialize(), eHxSkOk); }
  void TearDown() override
  {
    // Databases go before the kit is shut down, since the factory that removes them belongs to it.
    for (HxSkDatabaseId& db : m_databases)
      hxSkGetFactory().removeDatabase(db);
    hxSkUninitialize();
  }

  // Imports the file and hands the database to TearDown for removal. A failed import is reported
  // without ending the test, and the caller then gets a null id.
  HxSkDatabaseId import(const std::string& path)
  {
    HxSkResult result = eHxSkOk;
    m_databases.push_back(hxSkGetFactory().importFile(ifcimport::toHxString(path), nullptr, nullptr, &result));
    EXPECT_FALSE(m_databases.back().isNull()) << path;
    return m_databases.back();
  }

  // The entity drawn for the instance of that GlobalId.
  static HxSkEntityId entityOf(const HxSkDatabaseId& db, const std::string& globalId)
  {
    // Takes the first match in model order and passes over entities without a link. With no match
    // the id is null, which callers check before they use it.
    for (const HxSkModelId& model : db.openObject()->getModels())
      for (const HxSkEntityId& id : model.openObject()->getEntities())
        if (const auto link = ifcimport::instanceLinkOf(id); link && link->globalId == globalId)
          return id;
    return HxSkEntityId();
  }

  // Databases that TearDown still has to remove. A test that removes one itself must also take it
  // out of here, or it would be removed twice.
  std::vector<HxSkDatabaseId> m_databases;
};

TEST(PropertyValues, UnsetValuesAreEmptyAndTheOthersReadAsTheFileWritesThem)
{
  using ifcimport::propertyVariantOf;
  // Every type marks "unset" with its own special value, so each one needs its own check that it
  // becomes an empty variant and not, say, a NaN or a very large integer.
  EXPECT_TRUE(propertyVariantOf(HxRxValue(HxDAI::Consts::HxNan)).isEmpty());
  EXPECT_TRUE(propertyVariantOf(HxRxValue(HxDAI::Consts::HxIntUnset)).isEmpty());
  EXPECT_TRUE(propertyVariantOf(HxRxValue(HxDAI::Consts::AnsiStringUnset)).isEmpty());
  EXPECT_TRUE(propertyVariantOf(HxRxValue(HxString(HxDAI::Consts::HxStringUnset, CP_UTF_8))).isEmpty());
  EXPECT_TRUE(propertyVariantOf(HxRxValue(HxDAIObjectId())).isEmpty());
  EXPECT_TRUE(propertyVariantOf(HxRxValue(HxDAI::kBooleanUnset)).isEmpty());
  EXPECT_TRUE(propertyVariantOf(HxRxValue(HxDAI::kLogicalUnset)).isEmpty());

  // Values that are set keep their type: a real stays a double, an integer an int, a boolean a
  // bool.
  EXPECT_EQ(propertyVariantOf(HxRxValue(2.5)).getDouble(), 2.5);
  EXPECT_EQ(propertyVariantOf(HxRxValue(7)).getInt(), 7);
  EXPECT_TRUE(propertyVariantOf(HxRxValue(HxDAI::kBooleanTrue)).getBool());
  // An unknown logical is a value and reads UNKNOWN, unlike the unset one above. In a list an
  // unset element keeps its place as $, so {1.0, unset, -0.5} gives "(1, $, -0.5)". Strings are
  // quoted inside a list but not on their own.
  const struct
  {
    HxRxValue value;
    const char* text;
  } kTexts[] = {{HxRxValue(HxAnsiString("Wall")), "Wall"},
                {HxRxValue(HxDAI::kLogicalUnknown), "UNKNOWN"},
                {HxRxValue(HxArray<double>{1.0, HxDAI::Consts::HxNan, -0.5}), "(1, $, -0.5)"},
                {HxRxValue(HxArray<double>{0.1, 1e20}), "(0.1, 1e+20)"},
                {HxRxValue(HxArray<HxAnsiString>{HxAnsiString("a"), HxDAI::Consts::AnsiStringUnset}), "('a', $)"}};
  for (const auto& c : kTexts)
    EXPECT_EQ(ifcimport::toUtf8(propertyVariantOf(c.value).toString()), c.text) << c.text;
}

TEST_F(NativeProperties, TheImportLinksEachEntityToItsInstance)
{
  const HxSkDatabaseId db = import(sample(kWallSample));
  const HxSkEntityId wall = entityOf(db, kWallGlobalId);
  ASSERT_FALSE(wall.isNull());
  // 45 is the number of the wall's record in the sample file.
  EXPECT_EQ(ifcimport::instanceLinkOf(wall)->label, 45u);

  // A database made by hand does not pass through import(), so it is registered here for TearDown.
  const HxSkDatabaseId plain = hxSkGetFactory().createDatabase();
  m_databases.push_back(plain);
  const HxSkEntityId drawn =
      plain.openObject(HxSk::kForWrite)->createModel(L"m").openObject(HxSk::kForWrite)->appendEntity(L"e");
  EXPECT_FALSE(ifcimport::instanceLinkOf(drawn));
  EXPECT_TRUE(ifcimport::NativeProperties().of(drawn).empty()) << "an entity no IFC import made";
}

TEST_F(NativeProperties, AWallShowsItsAttributesBySectionThroughTheImporterModule)
{
  const HxSkEntityId wall = entityOf(import(sample(kWallSample)), kWallGlobalId);
  ASSERT_FALSE(wall.isNull());
  // The module pointer has to stay in scope for the whole test, because source below is a raw
  // pointer to the same object.
  HxRxModulePtr module = hxrxDynamicLinker()->loadModule(HxString(L"Ifc2Lumiste"), false);
  auto* source = dynamic_cast<HxSkNativePropertySource*>(module.get());
  ASSERT_NE(source, nullptr);

  const std::vector<PropertyInfo> properties = source->getNativeProperties(wall);
  EXPECT_EQ(text(properties, L"GlobalId"), kWallGlobalId);
  EXPECT_EQ(text(properties, L"Name"), "Wall for Test Example");
  EXPECT_EQ(text(properties, L"Description"), "Description of Wall");
  // A reference shows as the number of the record it points to; the record itself is not expanded.
  EXPECT_EQ(text(properties, L"ObjectPlacement"), "#46");
  EXPECT_EQ(text(properties, L"Representation"), "#48");
  ASSERT_NE(find(properties, L"ObjectPlacement"), nullptr);
  EXPECT_EQ(ifcimport::toUtf8(find(properties, L"ObjectPlacement")->sectionName), "IfcProduct");
  EXPECT_EQ(ifcimport::toUtf8(find(properties, L"GlobalId")->sectionName), "IfcRoot");

  // Sections come one after the other, the topmost class first; a section's properties by weight.
  std::vector<std::string> sections;
  // The first property always opens a section, so properties[i - 1] is never read at i = 0. A
  // section that resumes later fails the count: IfcRoot, IfcProduct, IfcRoot stops matching at the
  // third. Equal weights within a section are allowed.
  for (std::size_t i = 0; i < properties.size(); ++i) {
    const std::string section = ifcimport::toUtf8(properties[i].sectionName);
    ASSERT_FALSE(section.empty());
    if (sections.empty() || sections.back() != section) {
      EXPECT_EQ(std::count(sections.begin(), sections.end(), section), 0) << section << " comes twice";
      sections.push_back(section);
    } else
      EXPECT_LE(properties[i - 1].weight, properties[i].weight) << section;
  }
  ASSERT_GE(sections.size(), 3u);
  EXPECT_EQ(sections.front(), "IfcRoot");
  EXPECT_LT(std::find(sections.begin(), sections.end(), "IfcProduct"),
            std::find(sections.begin(), sections.end(), "IfcWall"));
}

TEST_F(NativeProperties, ValuesReadAsTheFileWritesThem)
{
  // #102 = IFCWINDOW('0tA4DSHd50le6Ov9Yu0I9X', #2, 'Window for Test Example', 'Description of Window', $,
  //                  #103, #106, $, 1000., 1000., .WINDOW., .SINGLE_PANEL., $);
  const HxSkEntityId window = entityOf(import(sample(kWallSample)), "0tA4DSHd50le6Ov9Yu0I9X");
  ASSERT_FALSE(window.isNull());
  const std::vector<PropertyInfo> properties = ifcimport::NativeProperties().of(window);
  // Enumerations lose their dots and 1000. loses its point. FillsVoids is not among the fields of
  // the record above: it is an inverse attribute, collected from the records that refer to the
  // window, hence a list.
  const struct
  {
    const wchar_t* name;
    const char* text;
  } kCases[] = {{L"OwnerHistory", "#2"},       {L"ObjectPlacement", "#103"},          {L"OverallHeight", "1000"},
                {L"PredefinedType", "WINDOW"}, {L"PartitioningType", "SINGLE_PANEL"}, {L"FillsVoids", "(#112)"},
                {L"ObjectType", ""},           {L"UserDefinedPartitioningType", ""}};
  for (const auto& c : kCases)
    EXPECT_EQ(text(properties, c.name), c.text) << ifcimport::toUtf8(c.name);
  ASSERT_NE(find(properties, L"OverallHeight"), nullptr);
  // The text "1000" would look the same for an integer, so the type is checked separately.
  EXPECT_TRUE(find(properties, L"OverallHeight")->value.isDouble());
  EXPECT_TRUE(find(properties, L"ObjectType")->value.isEmpty()) << "an unset attribute has no value";
}

TEST_F(NativeProperties, AnIfc2x3FileIsReadThroughItsOwnSchemaModule)
{
  const HxSkDatabaseId db = import(std::string(HFN_SAMPLES_DIR) + "/ifc2x3/xbim_4walls1floorSite.ifc");
  // Each entity of this import must carry a link, as the link is dereferenced without a check.
  for (const HxSkModelId& model : db.openObject()->getModels())
    for (const HxSkEntityId& id : model.openObject()->getEntities())
      EXPECT_EQ(text(ifcimport::NativeProperties().of(id), L"GlobalId"), ifcimport::instanceLinkOf(id)->globalId);

  // #142= IFCWALLSTANDARDCASE('3PB9xD$H12d9JE$nx254cN',#41,'Basic Wall:...:217140',$,'Basic Wall:...:45419',
  //                           #112,#138,'217140');
  const std::vector<PropertyInfo> wall = ifcimport::NativeProperties().of(entityOf(db, "3PB9xD$H12d9JE$nx254cN"));
  EXPECT_EQ(text(wall, L"ObjectPlacement"), "#112");
  EXPECT_EQ(text(wall, L"Tag"), "217140");
  EXPECT_EQ(text(wall, L"ObjectType"), "Basic Wall:Cav - 102 75i 100 p - Lwt:45419");
  // Null means the attribute is not listed at all, which differs from one that is listed without a
  // value.
  EXPECT_EQ(find(wall, L"PredefinedType"), nullptr) << "IfcWall has none in IFC2X3";
}

TEST_F(NativeProperties, OnlyTheShownInstanceIsKeptPerOpenDatabase)
{
  // One object serves the whole test, because what it keeps between calls is what is being
  // checked.
  ifcimport::NativeProperties native;
  HxSkDatabaseId first = import(sample(kWallSample));
  const HxSkEntityId wall = entityOf(first, kWallGlobalId);
  EXPECT_FALSE(native.of(wall).empty());
  // Asking again for the same entity must not add a second kept file.
  EXPECT_FALSE(native.of(wall).empty());
  EXPECT_EQ(native.keptFiles(), 1u);
  const std::size_t whole = HxIfc::HxIfcModelFile::open(sample(kWallSample)).model->instanceCount();
  EXPECT_GT(native.keptInstances(), 0u);
  // Fewer than a quarter of the instances may be kept: of 200, 49 pass (196 < 200) and 50 do not.
  EXPECT_LT(native.keptInstances() * 4, whole) << "the wall and its neighbours, not the file";

  hxSkGetFactory().removeDatabase(first);
  // The database is already gone, so the list is emptied to keep TearDown from removing it again.
  m_databases.clear();
  const HxSkEntityId again = entityOf(import(sample(kWallSample)), kWallGlobalId);
  EXPECT_EQ(text(native.of(again), L"GlobalId"), kWallGlobalId);
  // The same path is now open as a new database, so a stale entry for the first one would make
  // this 2.
  EXPECT_EQ(native.keptFiles(), 1u) << "the closed database's file is let go";
}

// Every instance's page, its inverse attributes among them, reads the same from the
// records around it as from the whole file.
TEST_F(NativeProperties, EachInstanceShowsWhatTheWholeFileGives)
{
  const std::string kFiles[] = {sample(kWallSample),
                                std::string(HFN_SAMPLES_DIR) + "/ifc2x3/xbim_4walls1floorSite.ifc"};
  for (const std::string& path : kFiles) {
    const HxSkDatabaseId db = import(path);
    const HxIfc::HxIfcOpenResult whole = HxIfc::HxIfcModelFile::open(path);
    ASSERT_TRUE(whole.model) << path;
    // Shared by all instances of one file, so what was kept for earlier ones must not alter the
    // pages of later ones.
    ifcimport::NativeProperties native;
    std::size_t compared = 0;
    for (const HxDAIObjectId& id : whole.model->instanceIds()) {
      const std::vector<PropertyInfo> expected = ifcimport::NativeProperties::ofModel(whole, id.handle());
      const std::vector<PropertyInfo> shown = native.ofInstance(db, id.handle());
      // Fatal, because the loop below indexes both lists by the same position.
      ASSERT_EQ(shown.size(), expected.size()) << path << " #" << id.handle();
      for (std::size_t i = 0; i < shown.size(); ++i) {
        const std::string where = path + " #" + std::to_string(id.handle()) + " " + ifcimport::toUtf8(shown[i].name);
        EXPECT_EQ(shown[i].name, expected[i].name) << where;
        EXPECT_EQ(shown[i].sectionName, expected[i].sectionName) << where;
        EXPECT_EQ(shown[i].weight, expected[i].weight) << where;
        EXPECT_EQ(ifcimport::toUtf8(shown[i].value.toString()), ifcimport::toUtf8(expected[i].value.toString()))
            << where;
      }
      // Two empty lists also compare equal, so the non-empty ones are counted to prove that the
      // comparison covered real pages.
      compared += !expected.empty();
    }
    EXPECT_GT(compared, 20u) << path;
  }
}

TEST_F(NativeProperties, AMissingSchemaModuleOrAChangedFileGivesNoProperties)
{
  const HxSkEntityId wall = entityOf(import(sample(kWallSample)), kWallGlobalId);
  ASSERT_FALSE(wall.isNull());
  ifcimport::NativeProperties missing("NoSuchSchemaModule");
  EXPECT_TRUE(missing.of(wall).empty());
  EXPECT_TRUE(missing.of(wall).empty()) << "and asking again changes nothing";

  // The file rewritten after the import: instance #45 now has another GlobalId.
  const std::filesystem::path copy =
      std::filesystem::temp_directory_path() / ("native_" + std::to_string(::getpid()) + ".ifc");
  std::filesystem::copy_file(sample(kWallSample), copy, std::filesystem::copy_options::overwrite_existing);
  // The copy can take over a read-only mode from the sample, which would make the rewrite below
  // fail.
  std::filesystem::permissions(copy, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  // The import has to come before the rewrite, so that the link on the entity holds the old
  // GlobalId.
  const HxSkEntityId copied = entityOf(import(copy.string()), kWallGlobalId);
  ASSERT_FALSE(copied.isNull());
  std::stringstream content;
  content << std::ifstream(copy).rdbuf();
  std::string changed = content.str();
  // Old and new id have the same length and the record number stays, so #45 is still found and
  // only its GlobalId disagrees with the link.
  changed.replace(changed.find(kWallGlobalId), 22, "0000000000000000000000");
  // The temporary stream is closed at the end of this statement, so the new content is written out
  // before the file is read again.
  std::ofstream(copy, std::ios::trunc) << changed;
  EXPECT_TRUE(ifcimport::NativeProperties().of(copied).empty());
  std::filesystem::remove(copy);
}

} // namespace
