// The reader of the files a drawing names: whatever a name leads to, each kind of file is read
// whole only when it is a regular file within its kind's size, and otherwise refused at once
// with the reason, never waited on or read without end.
#include "kit/HxNamedFile.h"

#include "NamedFileCases.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

const HxNamedFileKind kKinds[] = {HxNamedFileKind::kFontProgram, HxNamedFileKind::kShapeFont,
                                  HxNamedFileKind::kModelPart, HxNamedFileKind::kMaterialLibrary};

// Bytes of every kind, a zero among them.
const std::string kGood("\0\x01 the bytes of a good file\n", 28);

struct Expected
{
  std::string path;
  HxNamedFile::Outcome outcome;
  const char* problem; // a part of the reason given
};

std::vector<Expected> expectedFor(const NamedFileCases& files)
{
  std::vector<Expected> expected;
  for (const NamedFileCase& c : files.cases()) {
    const HxNamedFile::Outcome outcome = c.readable                    ? HxNamedFile::kRead
                                         : c.label == "a missing file" ? HxNamedFile::kMissing
                                                                       : HxNamedFile::kRefused;
    expected.push_back({c.path, outcome, c.reason.c_str()});
  }
  expected.push_back({(files.folder() / "good.bin" / "below").string(), HxNamedFile::kMissing, "it does not exist"});
  expected.push_back({"", HxNamedFile::kMissing, "no file is named"});
  expected.push_back({std::string("good\0.bin", 9), HxNamedFile::kRefused, "its name holds a zero character"});
  // A regular file whose reading fails: the first page of the process is never mapped.
  expected.push_back({"/proc/self/mem", HxNamedFile::kRefused, "it cannot be read (Input/output error)"});
  return expected;
}

TEST(HxNamedFile, ReadsRegularFilesWithinTheirKindsSizeAndRefusesEverythingElseAtOnce)
{
  for (const HxNamedFileKind kind : kKinds) {
    const NamedFileCases files("kit", kGood, HxNamedFile::sizeLimit(kind) + 1, ".bin");
    for (const Expected& c : expectedFor(files)) {
      const std::string what = std::string(HxNamedFile::kindName(kind)) + " " + c.path.substr(0, 80);
      const auto start = std::chrono::steady_clock::now();
      const HxNamedFile read = HxNamedFile::read(c.path, kind);
      EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0) << what;
      EXPECT_EQ(read.outcome, c.outcome) << what << ": " << read.problem;
      EXPECT_NE(read.problem.find(c.problem), std::string::npos) << what << ": " << read.problem;
      if (c.outcome != HxNamedFile::kRead) {
        EXPECT_TRUE(read.bytes.empty()) << what;
      } else if (c.path.find("good.bin") != std::string::npos) {
        EXPECT_EQ(read.bytes, kGood) << what;
      }
      // The check agrees without reading, but for a read that fails only once it is under way.
      const HxNamedFile checked = HxNamedFile::check(c.path, kind);
      if (c.path != "/proc/self/mem") {
        EXPECT_EQ(checked.outcome, c.outcome) << what;
      }
      EXPECT_TRUE(checked.bytes.empty()) << what;
    }
  }
}

// The system gives no size for its own files: they are read to their end all the same.
TEST(HxNamedFile, ReadsFilesThatGiveNoSizeToTheirEnd)
{
  const HxNamedFile status = HxNamedFile::read("/proc/self/status", HxNamedFileKind::kMaterialLibrary);
  ASSERT_TRUE(status.isRead()) << status.problem;
  EXPECT_NE(status.bytes.find("Pid:"), std::string::npos);
  EXPECT_EQ(status.bytes.back(), '\n');
}

} // namespace
