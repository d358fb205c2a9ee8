/*
 * Exercises the factory returned by hxSkGetFactory(): importing by file type, failed loads,
 * writing a scene and reading it back, removing a database, loading on several threads and nested
 * initialisation. The load tests follow one path: fixture() names a file, the factory gives back a
 * database id, and onlyGeometry() walks from that id down to the single geometry to be checked. A
 * failed load is reported either through a result pointer or as an HxSkError, and both ways are
 * tested. The last test uses no fixture class, because it must start with the library
 * uninitialised and makes its own initialise and uninitialise calls.
 */
#include "SdkSession.h"
#include "TestFiles.h"

#include <atomic>
#include <filesystem>
#include <thread>

namespace {

// Keeps each reported time in one slot, in the order loading, import, tessellation, PXM creation,
// composing entities, so a test can read the slots directly.
class Timing : public HxSkFilerTimeProfiling
{
public:
  std::int64_t getLoadingTime() const override { return m_times[0]; }
  std::int64_t getImportTime() const override { return m_times[1]; }
  std::int64_t getTessellationTime() const override { return m_times[2]; }
  std::int64_t getPXMCreationTime() const override { return m_times[3]; }
  std::int64_t getComposingEntitiesTime() const override { return m_times[4]; }
  void setLoadingTime(std::int64_t ms) override { m_times[0] = ms; }
  void setImportTime(std::int64_t ms) override { m_times[1] = ms; }
  void setTessellationTime(std::int64_t ms) override { m_times[2] = ms; }
  void setPXMCreationTime(std::int64_t ms) override { m_times[3] = ms; }
  void setComposingEntitiesTime(std::int64_t ms) override { m_times[4] = ms; }

  // Starting at -1 tells a time that was never reported from a measured time of 0 ms. The round
  // trip test relies on this for slots 0 and 1.
  std::int64_t m_times[5] = {-1, -1, -1, -1, -1};
};

// An empty name gives the data folder itself with a trailing slash, which the failure test uses as
// a path that is not a file.
std::string fixture(const std::string& name)
{
  return std::string(HFN_TEST_DATA_DIR) + "/" + name;
}

// GoogleTest's ASSERT macros need a function returning void, so the counts here are EXPECT checks
// and the walk goes on to at(0) even after a mismatch.
HxSkGeometryDataId onlyGeometry(const HxSkDatabaseId& db)
{
  const auto models = db.openObject()->getModels();
  EXPECT_EQ(models.size(), 1u);
  const auto entities = models.at(0).openObject()->getEntities();
  EXPECT_EQ(entities.size(), 1u);
  const auto geometry = entities.at(0).openObject()->getGeometryDataList();
  EXPECT_EQ(geometry.size(), 1u);
  return geometry.at(0);
}

} // namespace

using Factory = SdkSession;

TEST_F(Factory, ImportsByExtension)
{
  HxSkStlImportParams stl;
  // The lowest byte is the first colour component: 0x00102030 is expected back as (0x30, 0x20,
  // 0x10) at the end of this test.
  stl.setDefaultColor(0x00102030);
  HxSkPointCloudImportParams xyz;
  xyz.setSeparator(hx(";"));
  xyz.setSkipLinesCount(2);
  xyz.setRGBIndexes(3, 4, 5);
  struct Case
  {
    const char* file;
    HxSkBaseImportParams* params;
    HxSkResult result;
    int type;
    std::size_t points;
  };
  // Points count distinct corners. In the last row two triangles of three corners remain, and one
  // corner is shared, so 6 - 1 = 5.
  const Case cases[] = {
      {"square_ascii.stl", &stl, eHxSkOk, HxSkGeometryData::kShell, 4},
      {"square_binary.stl", nullptr, eHxSkOk, HxSkGeometryData::kShell, 4},
      {"scan.pts", nullptr, eHxSkOk, HxSkGeometryData::kPointCloud, 5},
      {"plain.xyz", nullptr, eHxSkOk, HxSkGeometryData::kPointCloud, 3},
      {"colored.xyz", &xyz, eHxSkImportedWithWarnings, HxSkGeometryData::kPointCloud, 3},
      // Its second triangle has a non-finite vertex; the first and third share one corner.
      {"nan_vertex_binary.stl", nullptr, eHxSkImportedWithWarnings, HxSkGeometryData::kShell, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // No row expects this starting value, so an import that leaves the result untouched fails the
    // comparison below.
    HxSkResult result = eHxSkInvalidInput;
    const HxSkDatabaseId db = hxSkGetFactory().importFile(hx(fixture(c.file)), c.params, nullptr, &result);
    ASSERT_FALSE(db.isNull());
    EXPECT_EQ(result, c.result);
    const HxSkGeometryDataId g = onlyGeometry(db);
    EXPECT_EQ(g.getType(), c.type);
    EXPECT_EQ(g.openObject()->getExtents().isValidExtents(), true);
    const auto database = db.openObject();
    EXPECT_EQ(database->getStatistic().getCount(HxSkDatabaseStatistic::kPoints), c.points);
    // Warning text and result must agree: empty for eHxSkOk, present for
    // eHxSkImportedWithWarnings.
    EXPECT_EQ(ascii(database->getImportWarnings()).empty(), c.result == eHxSkOk);
    EXPECT_EQ(database->getFileKind(), HxSkDatabase::kImportedFile);
    EXPECT_EQ(ascii(database->getFilePath()), fixture(c.file));
  }
  const HxSkDatabaseId db = hxSkGetFactory().importFile(hx(fixture("square_ascii.stl")), &stl);
  const auto entity = onlyGeometry(db).getOwnerEntity().openObject();
  EXPECT_EQ(ascii(entity->getName()), "square_ascii");
  EXPECT_EQ(entity->getColor(), HxSkColorDef(0x30, 0x20, 0x10));
}

TEST_F(Factory, ImportFailuresGiveTheirResult)
{
  // Compared in full below, so it must match the library's text character for character.
  const std::string missingModule =
      "The import module or some of the modules which are need for the import module is missed.";
  struct Case
  {
    // Owns its text, because fixture() returns a temporary string that a plain pointer would
    // outlive.
    std::string path;
    HxSkResult result;
  };
  // A known format without an import module and an unknown extension give the same result, while a
  // missing file and a folder both count as files that cannot be opened.
  const Case cases[] = {
      {fixture("no_such_file.stl"), eHxSkCantOpenFile},  {fixture("bad_number.stl"), eHxSkDamagedFile},
      {fixture("empty_solid.stl"), eHxSkEmptyImport},    {fixture("not_stl.stl"), eHxSkBadFileFormat},
      {fixture("drawing.dwg"), eHxSkImportModuleMissed}, {fixture("model.rvt"), eHxSkImportModuleMissed},
      {fixture("unknown.qqq"), eHxSkImportModuleMissed}, {fixture(""), eHxSkCantOpenFile}, // the fixture folder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    HxSkResult result = eHxSkOk;
    // With a result pointer the failure comes back as a null id and a code; the same call without
    // one, below, must throw an error carrying that same code.
    EXPECT_TRUE(hxSkGetFactory().importFile(hx(c.path), nullptr, nullptr, &result).isNull());
    EXPECT_EQ(result, c.result);
    try {
      hxSkGetFactory().importFile(hx(c.path));
      ADD_FAILURE() << "no error raised";
    } catch (const HxSkError& e) {
      EXPECT_EQ(e.code(), c.result);
      const std::string text = ascii(e.description());
      // rfind with position 0 can match at the very start only, so this is a prefix test: details
      // may follow the standard text of the code.
      EXPECT_EQ(text.rfind(hxSkResultText(c.result), 0), 0u) << text;
      if (c.result == eHxSkImportModuleMissed) {
        EXPECT_EQ(text, missingModule);
      }
    }
  }
  EXPECT_TRUE(hxSkGetFactory().getDatabases().empty()); // failed loads leave nothing behind
}

TEST_F(Factory, SceneStreamRoundTripThroughTheDatabase)
{
  const auto dir = freshTempDir("lumiste_factory_test");
  const std::string path = (dir / "scene.lsf").string();

  const HxSkDatabaseId imported = hxSkGetFactory().importFile(hx(fixture("scan.pts")));
  {
    const auto db = imported.openObject(HxSk::kForWrite);
    const HxSkRegAppId app = db->registerApp(hx("HFN"));
    const auto entity = onlyGeometry(imported).getOwnerEntity().openObject(HxSk::kForWrite);
    // The zero in the middle would cut the data short if it were ever stored as a terminated
    // string.
    entity->setUserData(app, HxSkByteUserData(std::vector<std::uint8_t>{7, 0, 9}));
    const auto device = db->createGsDevice(hx("Device")).openObject(HxSk::kForWrite);
    device->setOption(HxSkGsDevice::SSAORadius, 4.5);
    device->createView(hx("Top")).openObject(HxSk::kForWrite)->addModel(db->getModels().at(0));
    db->writeFile(hx(path));
  }

  Timing timing;
  const HxSkDatabaseId read = hxSkGetFactory().readFile(hx(path), &timing);
  ASSERT_FALSE(read.isNull());
  // Reading fills the loading slot, and even a time of 0 ms passes because the slot started at -1.
  EXPECT_GE(timing.m_times[0], 0);
  EXPECT_EQ(timing.m_times[1], -1); // a read is not an import
  const auto db = read.openObject();
  EXPECT_EQ(db->getFileKind(), HxSkDatabase::kSceneStream);
  const auto before = imported.openObject()->getStatistic();
  const auto after = db->getStatistic();
  // Runs over every object type, so a kind of object lost or doubled by writing or reading shows
  // up here.
  for (int t = 0; t < HxSkDatabaseStatistic::kObjectTypesCount; ++t)
    EXPECT_EQ(after.getCount(HxSkDatabaseStatistic::ObjectType(t)),
              before.getCount(HxSkDatabaseStatistic::ObjectType(t)));
  HxSkByteUserData data;
  // The application id is looked up again by name, since ids belong to one database and the one
  // registered above is for the imported database.
  ASSERT_TRUE(onlyGeometry(read).getOwnerEntity().openObject()->getUserData(db->findRegisteredApp(hx("HFN")), data));
  EXPECT_EQ(data.getBytes(), (std::vector<std::uint8_t>{7, 0, 9}));
  // The importer's device comes first, then the one made here.
  const std::vector<HxSkGsDeviceId> devices = db->getGsDevices();
  ASSERT_EQ(devices.size(), 2u);
  const auto device = devices.back().openObject();
  EXPECT_EQ(device->getName(), hx("Device"));
  double radius = 0;
  EXPECT_EQ(device->getOption(HxSkGsDevice::SSAORadius, radius), eHxSkOk);
  EXPECT_EQ(radius, 4.5);
  // The view was given just the first model, which equals the whole list because the scene has one
  // model. It also has to be the device's active view without being made so.
  EXPECT_EQ(device->getActiveView().openObject()->getModels(), db->getModels());
  EXPECT_FALSE(db->isMultithreadedOpened() || db->isPartiallyOpened());

  // The ways of opening are recorded and read the same scene.
  struct Way
  {
    bool multithreaded, partial;
  };
  for (const Way& w : {Way{true, false}, Way{false, true}}) {
    const auto opened = hxSkGetFactory().readFile(hx(path), nullptr, nullptr, w.multithreaded, w.partial).openObject();
    EXPECT_EQ(opened->isMultithreadedOpened(), w.multithreaded);
    EXPECT_EQ(opened->isPartiallyOpened(), w.partial);
    EXPECT_EQ(opened->getStatistic().getCount(HxSkDatabaseStatistic::kEntities),
              after.getCount(HxSkDatabaseStatistic::kEntities));
  }

  // A damaged copy is an error and no database.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 9);
  // The file has just lost its last 9 bytes. Starting from eHxSkOk makes sure the damage is really
  // reported.
  HxSkResult result = eHxSkOk;
  EXPECT_TRUE(hxSkGetFactory().readFile(hx(path), nullptr, &result).isNull());
  EXPECT_EQ(result, eHxSkDamagedFile);
  // importFile accepts this very STL file, but readFile takes scene streams and refuses it by its
  // content format.
  EXPECT_EQ(errorOf([&] { hxSkGetFactory().readFile(hx(fixture("square_ascii.stl"))); }), eHxSkBadFileFormat);
  std::filesystem::remove_all(dir);
}

TEST_F(Factory, RemovedDatabaseLeavesStaleIds)
{
  HxSkDatabaseId db = newDatabase();
  const HxSkModelId model = db.openObject(HxSk::kForWrite)->createModel(hx("Model"));
  // removeDatabase clears the id variable it is given, so a copy is needed to see how other ids to
  // the same database behave.
  HxSkDatabaseId copy = db;
  hxSkGetFactory().removeDatabase(db);
  EXPECT_TRUE(db.isNull());
  HxSkResult result = eHxSkOk;
  EXPECT_TRUE(model.openObject(HxSk::kForRead, &result).isNull());
  EXPECT_EQ(result, eHxSkInvalidObjectId);
  // Opening a stale id gives a null pointer and does not throw, even without a result pointer.
  EXPECT_TRUE(copy.openObject().isNull());
}

TEST_F(Factory, LoadsOnSeveralThreadsAtOnce)
{
  // Files load on a worker while the main thread works with other databases.
  std::atomic<int> good{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t)
    workers.emplace_back([&] {
      // Odd and even rounds alternate between a mesh and a point cloud, so both importers run at
      // the same time. Four workers of ten rounds give the 40 expected below.
      for (int i = 0; i < 10; ++i) {
        HxSkDatabaseId db = hxSkGetFactory().importFile(hx(fixture(i % 2 ? "square_binary.stl" : "scan.pts")));
        if (db.openObject()->getStatistic().getCount(HxSkDatabaseStatistic::kEntities) == 1)
          ++good;
        // Each round removes its own database; otherwise the final check for an empty list would
        // fail.
        hxSkGetFactory().removeDatabase(db);
      }
    });
  // All workers must be joined before the count is read, and before the vector goes, because
  // destroying a joinable std::thread ends the process.
  for (std::thread& w : workers)
    w.join();
  EXPECT_EQ(good, 40);
  EXPECT_TRUE(hxSkGetFactory().getDatabases().empty());
}

TEST(FactoryLifetime, NotInitialisedAndNested)
{
  // Holds only if whatever ran earlier in this process has paired its initialise and uninitialise
  // calls.
  EXPECT_TRUE(hxSkGetFactory().isNull());
  HxSkResult result = eHxSkOk;
  EXPECT_TRUE(hxSkGetFactory().createDatabase(&result).isNull());
  EXPECT_EQ(result, eHxSkNotInitialized);

  // Calls are counted: two initialisations, then one uninitialise leaves a count of one and the
  // database alive, and the second brings it to zero and ends both database and factory.
  hxSkInitialize();
  hxSkInitialize();
  const HxSkDatabaseId db = hxSkGetFactory().createDatabase();
  hxSkUninitialize();
  EXPECT_FALSE(db.openObject().isNull()); // still initialised once
  hxSkUninitialize();
  EXPECT_TRUE(db.openObject().isNull()); // the last uninitialise removed it
  EXPECT_TRUE(hxSkGetFactory().isNull());
}
