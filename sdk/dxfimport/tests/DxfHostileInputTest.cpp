// Damaged copies of the fixture, ASCII and binary, and drawings whose numbers ask for far
// too much: each gives an answer, a scene or a named failure, in good time.
#include "DxfFixture.h"

#include "document/DxfImporter.h"

#include "lumiste/HxSkError.h"

#include "ProcessStatus.h"

#include <chrono>
#include <fstream>
#include <map>
#include <random>

using namespace dxfimport_test;

namespace {

// What a damaged drawing may answer: what it could read, or why it could not.
void expectAnswer(const std::string& bytes, const std::string& what)
{
  const std::string path = writeFile(bytes);
  HxSkDwgImportParams params;
  const HxSkDatabaseId db = hxSkGetFactory().createDatabase();
  try {
    dxfimport::DxfImporter(params).run(path, *db.openObject(HxSk::kForWrite), nullptr);
  } catch (const HxSkError& e) {
    EXPECT_TRUE(e.code() == eHxSkDamagedFile || e.code() == eHxSkEmptyImport) << what << ": " << e.code();
    EXPECT_NE(narrow(e.description()).find("DXF: "), std::string::npos) << what;
  }
  std::filesystem::remove(path);
}

std::string mutated(std::string bytes, std::mt19937& random)
{
  static const char kBytes[] = "0123456789-.eE \n\r\x00\xff"
                               "AZ";
  const int edits = 1 + int(random() % 8);
  for (int i = 0; i < edits && !bytes.empty(); ++i) {
    const std::size_t at = random() % bytes.size();
    switch (random() % 4) {
    case 0: bytes[at] = kBytes[random() % (sizeof kBytes - 1)]; break;
    case 1: bytes.erase(at, 1 + random() % 40); break;
    case 2: bytes.insert(at, bytes.substr(random() % bytes.size(), 1 + random() % 200)); break;
    default: bytes.resize(at); break;
    }
  }
  return bytes;
}

class DxfHostileInput : public DxfSession
{};

} // namespace

TEST_F(DxfHostileInput, MutatedCopiesAreReadOrRefusedByName)
{
  const std::string ascii = readBytes(dataFile("plan.dxf"));
  const std::string binary = toBinary(ascii);
  std::mt19937 random(20261219);
  for (int i = 0; i < 300; ++i) {
    expectAnswer(mutated(ascii, random), "ascii mutant " + std::to_string(i));
    expectAnswer(mutated(binary, random), "binary mutant " + std::to_string(i));
  }
}

TEST_F(DxfHostileInput, CountsThatAskForTooMuchAreBounded)
{
  const std::string blocks =
      "0\nBLOCK\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n";
  const struct
  {
    const char* what;
    std::string entities;
  } cases[] = {
      {"an insert array of 30000 by 30000",
       "0\nINSERT\n8\n0\n2\nB\n10\n0\n20\n0\n70\n30000\n71\n30000\n44\n2\n45\n2\n"},
      {"a hatch whose counts run past its groups",
       "0\nHATCH\n8\n0\n2\nSOLID\n70\n1\n91\n2000000000\n92\n2\n72\n0\n73\n1\n93\n2000000000\n10\n0\n20\n0\n"},
      {"a spline of degree 10000 and a hatch spline edge of the same",
       "0\nSPLINE\n8\n0\n71\n10000\n10\n0\n20\n0\n10\n1\n20\n1\n0\nHATCH\n8\n0\n2\nSOLID\n70\n1\n91\n1\n92\n1\n93\n1\n"
       "72\n4\n94\n10000\n95\n3\n96\n2\n40\n0\n40\n1\n40\n2\n10\n0\n20\n0\n10\n1\n20\n1\n0\nLINE\n8\n0\n10\n0\n20\n0\n1"
       "1\n1\n21\n0\n"},
      {"a pattern of lines a millionth apart",
       "0\nHATCH\n8\n0\n2\nANSI31\n70\n0\n91\n1\n92\n2\n72\n0\n73\n1\n93\n3\n10\n0\n20\n0\n10\n100\n20\n0\n10\n0\n20\n1"
       "00\n"
       "97\n0\n75\n0\n76\n1\n78\n1\n53\n45\n43\n0\n44\n0\n45\n0\n46\n0.000001\n79\n0\n"},
      {"a polygon mesh of more rows than vertices",
       "0\nPOLYLINE\n8\n0\n66\n1\n70\n16\n71\n4000000\n72\n4000000\n0\nVERTEX\n8\n0\n10\n0\n20\n0\n0\nSEQEND\n"},
  };
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    expectAnswer(drawing(c.entities, std::string(), blocks), c.what);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << c.what;
  }
}

// Angles and parameters too large for a step of a turn to move them, and dashes too short to
// move a far-off place along their line: each drawing ends, with the line beside it drawn.
TEST_F(DxfHostileInput, HugeAnglesAndTinyDashesEndSoon)
{
  const std::string box1000 =
      "92\n2\n72\n0\n73\n1\n93\n4\n10\n0\n20\n0\n10\n1000\n20\n0\n10\n1000\n20\n1000\n10\n0\n20\n1000\n";
  const std::string farBox =
      "92\n2\n72\n0\n73\n1\n93\n4\n10\n1e9\n20\n0\n10\n1000000010\n20\n0\n10\n1000000010\n20\n10\n"
      "10\n1e9\n20\n10\n";
  const auto dashedHatch = [](const std::string& loop, const std::string& dash) {
    return "0\nHATCH\n8\n0\n2\nDASHES\n70\n0\n91\n1\n" + loop +
           "97\n0\n75\n0\n76\n1\n78\n1\n53\n0\n43\n0\n44\n0\n45\n0\n46\n1\n79\n2\n49\n" + dash + "\n49\n-" + dash +
           "\n";
  };
  const struct
  {
    const char* what;
    std::string entities;
  } cases[] = {
      {"an arc ending at 1e20 degrees", "0\nARC\n8\n0\n10\n5\n20\n5\n40\n1\n50\n0\n51\n1e20\n"},
      {"an arc starting at 1e20 degrees", "0\nARC\n8\n0\n10\n5\n20\n5\n40\n1\n50\n1e20\n51\n90\n"},
      {"an ellipse ending at the parameter 1e20",
       "0\nELLIPSE\n8\n0\n10\n5\n20\n5\n11\n2\n21\n0\n40\n0.5\n41\n0\n42\n1e20\n"},
      {"a hatch edge arc starting at 1e300 degrees",
       "0\nHATCH\n8\n0\n2\nSOLID\n70\n1\n91\n1\n92\n1\n93\n1\n72\n2\n10\n5\n20\n5\n40\n2\n50\n1e300\n51\n360\n73\n1\n"
       "97\n0\n75\n0\n76\n1\n98\n0\n"},
      {"a pattern of 1e-8 dashes at 1e9", dashedHatch(farBox, "1e-8")},
      {"a pattern of 1e-9 dashes over a box of 1000", dashedHatch(box1000, "1e-9")},
  };
  for (const auto& c : cases) {
    std::ofstream("/proc/self/clear_refs") << "5"; // the peak below is this case's own
    const long residentBefore = processStatusKb("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    const std::string path = writeFile(drawing(c.entities + "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n"));
    HxSkResult result = eHxSkImportFailed;
    const HxSkDatabaseId db = import(path, result);
    std::filesystem::remove(path);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.what;
    EXPECT_LT(processStatusKb("VmHWM") - residentBefore, 1024L * 1024L) << c.what << ": kB past the start";
    ASSERT_TRUE(result == eHxSkOk || result == eHxSkImportedWithWarnings) << c.what << ": " << result;
    std::map<std::string, int> kinds;
    for (const HxSkEntityId& e : db.openObject()->findModel(L"Model").openObject()->getEntities())
      ++kinds[narrow(e.openObject()->getName())];
    EXPECT_EQ(kinds["AcDbLine"], 1) << c.what;
    EXPECT_EQ(kinds.size(), 2u) << c.what << ": the hostile entity is drawn too";
  }
}

// A binary file can hold any double: a point that is none is left out, and the warning names
// the entity and the group, where (0, 0) would stand in silently.
TEST_F(DxfHostileInput, PointsThatAreNoNumbersAreLeftOutByName)
{
  for (const char* bad : {"nan", "inf", "-inf"}) {
    const std::string entities =
        std::string("0\nLINE\n8\n0\n10\n") + bad + "\n20\n0\n11\n5\n21\n5\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n";
    const std::string path = writeFile(toBinary(drawing(entities)));
    HxSkResult result = eHxSkImportFailed;
    const HxSkDatabaseId db = import(path, result);
    std::filesystem::remove(path);
    ASSERT_EQ(result, eHxSkImportedWithWarnings) << bad;
    const std::string warnings = narrow(db.openObject()->getImportWarnings());
    EXPECT_NE(warnings.find("LINE left out: its group 10 holds"), std::string::npos) << bad << ": " << warnings;
    const auto entitiesLeft = db.openObject()->findModel(L"Model").openObject()->getEntities();
    ASSERT_EQ(entitiesLeft.size(), 1u) << bad;
    const HxGeExtents3d kept = entitiesLeft[0].openObject()->getExtents();
    EXPECT_EQ(kept.maxPoint().x, 1.0) << bad;
  }
}
