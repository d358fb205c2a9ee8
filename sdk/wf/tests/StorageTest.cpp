/*
 * Checks the digest function and the storage's promises about its file: what is committed comes
 * back after reopening, bad files are refused, and a failed write changes nothing. Most tests
 * build a WfSampleStorage in a directory of their own, then open its file a second time, so that
 * they see what reached the disk and not what the first object holds in memory. The tests of bad
 * input go in two steps: plain damage, which the magic or the seal catches, and then streams with
 * a fitting seal, which reach the checks behind it.
 */
#include "wf/tests/WfSampleStorage.h"
#include "wf/tests/WfStreamWriter.h"

#include "kit/HxError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class StorageTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // directories.
    m_dir = fs::temp_directory_path() / ("wf_storage_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left, so each test starts with
    // an empty directory.
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  HxString path(const char* name) const { return HxString((m_dir / name).string().c_str()); }
  // Gives an empty string for a file that cannot be opened, so a missing file does not fail here
  // but in the comparison that follows.
  static std::string read(const HxString& file)
  {
    std::ifstream in(file.toStdString(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  static void write(const HxString& file, const std::string& bytes)
  {
    // The stream is a temporary and closes at the end of this statement, so the bytes are in the
    // file before the next line opens it.
    std::ofstream(file.toStdString(), std::ios::binary | std::ios::trunc) << bytes;
  }

  fs::path m_dir;
};

TEST(WfDigest, MatchesPublishedSha1Vectors)
{
  EXPECT_EQ(HxWfDigest::of("").toHex(), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(HxWfDigest::of("abc").toHex(), "a9993e364706816aba3e25717850c26c9cd0d89d");
  // These 56 bytes leave no room in one 64-byte block for the padding byte and the 8-byte length,
  // so the padding runs into a second block.
  EXPECT_EQ(HxWfDigest::of("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq").toHex(),
            "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
  // A million bytes take the digest through thousands of blocks, which the short inputs do not.
  EXPECT_EQ(HxWfDigest::of(std::string(1000000, 'a')).toHex(), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

TEST_F(StorageTest, ReopenedStorageKeepsRevisionsBranchesAndContent)
{
  const HxString file = path("drawing.ksf");
  WfSampleStorage sample(file);
  auto reopened = HxWfStorage::open(file);

  ASSERT_EQ(reopened->getReferences().size(), 2u);
  EXPECT_EQ(reopened->getReferences().at(L"master"), sample.master.back());
  EXPECT_EQ(reopened->getReferences().at(L"feature"), sample.feature.back());
  EXPECT_EQ(reopened->getLocalBranch(), HxString(L"master"));

  const HxWfCommitInfo& third = reopened->getCommitInfo(sample.master[2]);
  EXPECT_EQ(third.parents, std::vector<HxWfDigest>{sample.master[1]});
  EXPECT_EQ(third.annotation.message, HxString(L"third"));
  // The third commit on master was made with day 6; author and message do not affect the date, so
  // they are left empty.
  EXPECT_EQ(third.annotation.date, WfSampleStorage::annotation(L"", L"", 6).date);
  // The sample points feature at master's first revision before committing to it, so that revision
  // becomes the parent of feature's first commit.
  EXPECT_EQ(reopened->getCommitInfo(sample.feature[0]).parents, std::vector<HxWfDigest>{sample.master[0]});

  auto db = reopened->checkout(L"master");
  EXPECT_EQ(db->localBranch(), HxString(L"master"));
  EXPECT_EQ(db->getLayout(0x22).name, HxString(L"Layout2"));
  EXPECT_EQ(db->getLayout(0x22).tabOrder, 2);
  EXPECT_EQ(db->modelSpaceId(), WfSampleStorage::kModelSpace);
  EXPECT_EQ(db->findObject(WfSampleStorage::kText)->className, HxString(L"AcDbText"));
  // The third revision removed the circle, so finding it here would mean that an older revision
  // was loaded.
  EXPECT_EQ(db->findObject(WfSampleStorage::kCircle), nullptr);
}

TEST_F(StorageTest, SwitchBranchReloadsInPlaceAndIsKept)
{
  const HxString file = path("drawing.ksf");
  WfSampleStorage sample(file);
  auto db = sample.storage->checkout(L"master");
  const HxDbDatabase* same = db.get();
  sample.storage->switchBranch(*db, L"feature");

  EXPECT_EQ(db.get(), same);
  EXPECT_EQ(db->localBranch(), HxString(L"feature"));
  // Handle 0x202 is 0x200 + 2, the polyline added by feature's third commit, so it shows that the
  // head was loaded and not an earlier revision.
  EXPECT_NE(db->findObject(0x202), nullptr);
  // The text exists only on master; it must be gone, because a switch replaces the content and
  // does not merge into it.
  EXPECT_EQ(db->findObject(WfSampleStorage::kText), nullptr);
  // Opened again from the file, since the switch has to be written and not just remembered by the
  // storage object.
  EXPECT_EQ(HxWfStorage::open(file)->getLocalBranch(), HxString(L"feature"));
  EXPECT_THROW(sample.storage->switchBranch(*db, L"nothing"), HxError);
}

TEST_F(StorageTest, SetReferenceMovesABranchToAStoredRevisionOnly)
{
  const HxString file = path("drawing.ksf");
  WfSampleStorage sample(file);
  sample.storage->setReference(L"master", sample.master[0]);
  EXPECT_EQ(HxWfStorage::open(file)->getReferences().at(L"master"), sample.master[0]);
  // A well-formed digest that names no stored revision, so only the lookup can refuse it.
  EXPECT_THROW(sample.storage->setReference(L"master", HxWfDigest::of("elsewhere")), HxError);
}

TEST_F(StorageTest, DifferencesByHandle)
{
  WfSampleStorage sample(path("drawing.ksf"));
  using W = HxWfStorage;
  // The line's end moves from 10 to 20, which makes it modified, and the arc is new. The circle is
  // the same in both revisions, so it must not be listed.
  EXPECT_EQ(sample.storage->getRevisionDifferences(sample.master[0], sample.master[1]),
            (W::Differences{{WfSampleStorage::kLine, W::kModified}, {WfSampleStorage::kArc, W::kAdded}}));
  EXPECT_EQ(sample.storage->getRevisionDifferences(sample.master[1], sample.master[2]),
            (W::Differences{{WfSampleStorage::kCircle, W::kDeleted}, {WfSampleStorage::kText, W::kAdded}}));
  EXPECT_TRUE(sample.storage->getRevisionDifferences(sample.master[2], sample.master[2]).empty());
}

// Every cut of the file, and a change of any single byte, is refused with an error.
TEST_F(StorageTest, TruncatedOrDamagedFileIsRefusedAndLeftAsItWas)
{
  const HxString good = path("drawing.ksf");
  WfSampleStorage sample(good);
  const std::string bytes = read(good);
  const HxString bad = path("bad.ksf");

  // Cuts below 32 bytes fail the size test. Longer ones fail the seal, because the last 20 bytes
  // left are then taken for it.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    const std::string cutBytes = bytes.substr(0, cut);
    write(bad, cutBytes);
    EXPECT_THROW(HxWfStorage::open(bad), HxError) << "cut at " << cut;
    // Opening must not repair, shorten or rewrite a file it refuses.
    EXPECT_EQ(read(bad), cutBytes);
  }
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    std::string damaged = bytes;
    // XOR with a value other than zero changes the byte whatever it was, so no round tests an
    // undamaged file by accident.
    damaged[at] = char(damaged[at] ^ 0x5a);
    write(bad, damaged);
    EXPECT_THROW(HxWfStorage::open(bad), HxError) << "byte " << at;
  }
  // One extra byte shifts the window read as the seal by one, so trailing data is refused as well.
  write(bad, bytes + "x");
  EXPECT_THROW(HxWfStorage::open(bad), HxError);
  EXPECT_THROW(HxWfStorage::open(path("missing.ksf")), HxError);
}

// Files whose seal was made to fit their damage still have every count, length and
// reference checked before it is used.
TEST_F(StorageTest, ResealedFileWithBadCountsOrReferencesIsRefused)
{
  const HxString good = path("drawing.ksf");
  WfSampleStorage sample(good);
  const std::string bytes = read(good);
  const std::size_t sealAt = bytes.size() - HxWfDigest::kSize;
  // The local branch is the last field before the seal: a 4-byte length and the six bytes of its
  // name.
  const std::size_t localBranchAt = sealAt - 4 - 6; // "master"
  struct Case
  {
    const char* what;
    std::size_t offset;
    std::string replacement;
  };
  // Lowest byte first, as the file stores its numbers: word(2) gives the bytes 2, 0, 0, 0.
  const auto word = [](std::uint32_t value) {
    return std::string{char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
  };
  // The fixed offsets follow from the layout: magic at 0, version at 8, revision count at 12, the
  // first revision's digest at 16 and, 20 bytes on, its parent count at 36. A change to the layout
  // moves them.
  const Case cases[] = {
      {"another format version", 8, word(2)},
      {"revision count past the data", 12, word(0xFFFFFFFF)},
      {"parent count past the data", 36, word(0x7FFFFFFF)},
      {"local branch length past the data", localBranchAt, word(0x00FFFFFF)},
      {"local branch that is no branch", localBranchAt + 4, "mister"},
      {"revision digest that does not match", 16, "x"},
  };
  const HxString bad = path("bad.ksf");
  for (const Case& c : cases) {
    std::string changed = bytes;
    // Each replacement is as long as what it overwrites, so the other fields stay in place;
    // "mister" has six letters for the same reason.
    changed.replace(c.offset, c.replacement.size(), c.replacement);
    write(bad, WfStreamWriter::resealed(changed));
    EXPECT_THROW(HxWfStorage::open(bad), HxError) << c.what;
  }
}

// Streams written field by field: the writer writes what a storage writes, and what no
// storage writes, sealed, is refused for what it names, not for its seal.
TEST_F(StorageTest, StreamsWrittenFieldByFieldAreReadOrRefusedForWhatTheyName)
{
  HxWfCommitInfo first;
  first.annotation = WfSampleStorage::annotation(L"ann", L"first drawing", 1);
  const std::string content = WfSampleStorage::drawing().toBytes();
  // Computed after the annotation is set, because the digest depends on it; for the second
  // revision the parents must be set first too.
  first.digest = HxWfStorage::revisionDigest(first, content);
  HxWfCommitInfo second;
  second.parents = {first.digest};
  second.annotation = WfSampleStorage::annotation(L"ann", L"second", 2);
  second.digest = HxWfStorage::revisionDigest(second, content);
  // Keeps the first revision's digest under another message, so the digest no longer fits the
  // record.
  HxWfCommitInfo forged = first;
  forged.annotation.message = L"forged";
  HxWfCommitInfo orphan = second;
  orphan.parents = {HxWfDigest::of("no revision")};
  // The digest is made to fit the absent parent, so this revision passes its own check and is
  // refused by the parent check alone.
  orphan.digest = HxWfStorage::revisionDigest(orphan, content);

  // One revision, two or none; each given the branch master, or not named at all.
  const auto stream = [&](const std::vector<HxWfCommitInfo>& revisions, const std::vector<HxWfDigest>& heads,
                          const HxString& local) {
    WfStreamWriter writer;
    writer.header().count(std::uint32_t(revisions.size()));
    for (const HxWfCommitInfo& info : revisions)
      writer.revision(info, content);
    writer.count(std::uint32_t(heads.size()));
    for (std::size_t i = 0; i < heads.size(); ++i)
      writer.reference(i == 0 ? HxString(L"master") : HxString(L"other"), heads[i]);
    return writer.text(local).sealed();
  };
  const HxString file = path("written.ksf");
  // The storage's own file, written again: its revisions in the order of their digests.
  const std::vector<HxWfCommitInfo> both = first.digest < second.digest ? std::vector<HxWfCommitInfo>{first, second}
                                                                        : std::vector<HxWfCommitInfo>{second, first};
  {
    const HxString own = path("own.ksf");
    auto storage = HxWfStorage::create(own);
    HxDbDatabase drawing = WfSampleStorage::drawing();
    // The storage must arrive at the digest computed by hand above, which needs the same drawing
    // and annotation.
    EXPECT_EQ(storage->commit(drawing, first.annotation, L"master"), first.digest);
    EXPECT_EQ(storage->commit(drawing, second.annotation, L"master"), second.digest);
    // Compares whole files byte for byte, so a field that the storage and WfStreamWriter write
    // differently shows up here.
    EXPECT_EQ(stream(both, {second.digest}, L"master"), read(own));
  }
  write(file, stream(both, {second.digest}, L"master"));
  EXPECT_EQ(HxWfStorage::open(file)->getCommitInfo(second.digest).parents, second.parents);
  // No revisions, no references and an empty local branch make a valid file.
  write(file, stream({}, {}, L""));
  EXPECT_TRUE(HxWfStorage::open(file)->getReferences().empty());
  // Each stream has one thing wrong and a fitting seal, so a case that opens points to the one
  // check that let it through.
  const struct
  {
    const char* what;
    std::string bytes;
  } refused[] = {
      {"a parent that is not stored", stream({orphan}, {orphan.digest}, L"master")},
      {"a revision given twice", stream({first, first}, {first.digest}, L"master")},
      {"a branch naming no stored revision", stream({first}, {second.digest}, L"master")},
      {"a local branch that is no branch", stream({first}, {first.digest}, L"feature")},
      {"a revision whose digest does not fit it", stream({forged}, {}, L"")},
      {"a format version of the future", WfStreamWriter().header(2).count(0).count(0).text(L"").sealed()},
  };
  for (const auto& c : refused) {
    write(file, c.bytes);
    EXPECT_THROW(HxWfStorage::open(file), HxError) << c.what;
  }
}

TEST_F(StorageTest, FailedWriteLeavesThePreviousFileAndState)
{
  const HxString file = path("drawing.ksf");
  WfSampleStorage sample(file);
  const std::string before = read(file);
  // A directory where the new content would be written makes the write fail.
  fs::create_directory(file.toStdString() + ".writing");

  // The directory makes the first open inside replaceFile fail, before the target is touched.
  EXPECT_THROW(
      sample.storage->commit(WfSampleStorage::drawing(), WfSampleStorage::annotation(L"a", L"m", 9), L"master"),
      HxError);
  EXPECT_THROW(sample.storage->setReference(L"other", sample.master[0]), HxError);
  EXPECT_EQ(read(file), before);
  // The storage object must have gone back as well: the commit moved master in memory before the
  // write failed, and the head has to be the old one again.
  EXPECT_EQ(sample.storage->getReferences().at(L"master"), sample.master.back());
  EXPECT_EQ(sample.storage->getReferences().count(L"other"), 0u);
  EXPECT_NO_THROW(HxWfStorage::open(file));
}

} // namespace
