// The reader of the files a drawing names: whatever a name leads to, each kind of file is read
// whole only when it is a regular file within its kind's size, and otherwise refused at once
// with the reason, never waited on or read without end.
#include "kit/HxNamedFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const HxNamedFileKind kKinds[] = {HxNamedFileKind::kFontProgram, HxNamedFileKind::kShapeFont,
                                  HxNamedFileKind::kRasterImage, HxNamedFileKind::kModelPart,
                                  HxNamedFileKind::kMaterialLibrary};

class HxNamedFileTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    folder = fs::temp_directory_path() / ("hfn-named-file-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "folder");
    std::ofstream(folder / "good.bin", std::ios::binary) << good();
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    fs::create_directory_symlink(folder / "folder", folder / "link-to-folder");
    fs::create_symlink(folder / "good.bin", folder / "link-to-good");
    std::ofstream(folder / "locked.bin") << good();
    fs::permissions(folder / "locked.bin", fs::perms::none);
  }
  void TearDown() override { fs::remove_all(folder); }

  // A sparse file one byte past the kind's limit: nothing of it is written to the disk.
  std::string oversized(HxNamedFileKind kind) const
  {
    const fs::path path = folder / "oversized.bin";
    std::ofstream(path, std::ios::binary).close();
    fs::resize_file(path, HxNamedFile::sizeLimit(kind) + 1);
    return path.string();
  }

  // Bytes of every kind, a zero among them.
  static std::string good() { return std::string("\0\x01 the bytes of a good file\n", 28); }
  fs::path folder;
};

TEST_F(HxNamedFileTest, ReadsRegularFilesWithinTheirKindsSizeAndRefusesEverythingElseAtOnce)
{
  const bool root = ::geteuid() == 0;
  for (const HxNamedFileKind kind : kKinds) {
    const struct
    {
      std::string path;
      HxNamedFile::Outcome outcome;
      const char* problem; // a part of the reason given
    } cases[] = {
        {"/dev/zero", HxNamedFile::kRefused, "it is a device, not a file"},
        {(folder / "folder").string(), HxNamedFile::kRefused, "it is a folder, not a file"},
        {(folder / "pipe").string(), HxNamedFile::kRefused, "it is a pipe, not a file"},
        {(folder / "link-to-folder").string(), HxNamedFile::kRefused, "it is a folder, not a file"},
        {oversized(kind), HxNamedFile::kRefused, "it is larger than a"},
        {(folder / "missing.bin").string(), HxNamedFile::kMissing, "it does not exist"},
        {(folder / "good.bin" / "below").string(), HxNamedFile::kMissing, "it does not exist"},
        {"", HxNamedFile::kMissing, "no file is named"},
        {std::string(10000, 'n') + ".bin", HxNamedFile::kRefused, "its name is longer than the system takes"},
        {std::string("good\0.bin", 9), HxNamedFile::kRefused, "its name holds a zero character"},
        // Unreadable to anyone but the superuser, who reads everything.
        {(folder / "locked.bin").string(), root ? HxNamedFile::kRead : HxNamedFile::kRefused,
         root ? "" : "permission denied"},
        // A regular file whose reading fails: the first page of the process is never mapped.
        {"/proc/self/mem", HxNamedFile::kRefused, "it cannot be read (Input/output error)"},
        {(folder / "good.bin").string(), HxNamedFile::kRead, ""},
        {(folder / "link-to-good").string(), HxNamedFile::kRead, ""},
    };
    for (const auto& c : cases) {
      const std::string what = std::string(HxNamedFile::kindName(kind)) + " " + c.path.substr(0, 80);
      const auto start = std::chrono::steady_clock::now();
      const HxNamedFile read = HxNamedFile::read(c.path, kind);
      EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0) << what;
      EXPECT_EQ(read.outcome, c.outcome) << what << ": " << read.problem;
      EXPECT_NE(read.problem.find(c.problem), std::string::npos) << what << ": " << read.problem;
      EXPECT_EQ(read.bytes, c.outcome == HxNamedFile::kRead ? good() : std::string()) << what;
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
TEST_F(HxNamedFileTest, ReadsFilesThatGiveNoSizeToTheirEnd)
{
  const HxNamedFile status = HxNamedFile::read("/proc/self/status", HxNamedFileKind::kMaterialLibrary);
  ASSERT_TRUE(status.isRead()) << status.problem;
  EXPECT_NE(status.bytes.find("Pid:"), std::string::npos);
  EXPECT_EQ(status.bytes.back(), '\n');
}

} // namespace
