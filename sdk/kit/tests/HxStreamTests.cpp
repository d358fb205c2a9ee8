/*
 * Checks streams in memory and on disk: reading, writing, seeking, truncating, and the error codes
 * of refused operations. Memory streams are made directly, file streams through the system
 * services inside a scratch folder that the fixture creates for each test. Two helpers serve both
 * kinds: codeOf turns a thrown HxError into its code, and readAll returns the whole content.
 * Stream positions carry over from step to step, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "kit/HxError.h"
#include "kit/HxErrorFileException.h"
#include "kit/HxMemoryStream.h"
#include "kit/HxSystemServices.h"

namespace {

// Gives kOk when the operation throws nothing. Exceptions other than HxError pass through and fail
// the test.
HxResult codeOf(const std::function<void()>& op)
{
  try {
    op();
  } catch (const HxError& e) {
    return e.code();
  }
  return kOk;
}

// Rewinds first, so the result doesn't depend on the current position, and leaves the stream at
// its end. Later steps rely on that when they append or expect kEndOfFile.
std::string readAll(HxStreamBuf* stream)
{
  std::string text(size_t(stream->length()), '\0');
  stream->rewind();
  stream->getBytes(text.data(), uint32_t(text.size()));
  return text;
}

// A scratch folder of its own, removed with its files afterwards.
class HxFileStreamTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // mkdtemp writes the chosen name over the X characters, so the pattern has to be a writable
    // array, not a literal.
    char pattern[] = "/tmp/kit_tests_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }
  HxString path(const char* name) const { return HxString((folder + "/" + name).c_str()); }

  std::string folder;
};

TEST(HxMemoryStreamTest, WritesReadsSeeksAndCopies)
{
  HxSmartPtr<HxMemoryStream> stream = HxMemoryStream::createNew(4);
  EXPECT_TRUE(stream->isEof());
  stream->putBytes("hello world", 11);
  stream->putByte('!');
  EXPECT_EQ(stream->length(), 12u);
  // Six back from the end of 12 bytes is position 6, the "w". Five bytes give "world", and the "!"
  // at 11 is the last.
  EXPECT_EQ(stream->seek(-6, HxDb::kSeekFromEnd), 6u);
  char word[5];
  stream->getBytes(word, 5);
  EXPECT_EQ(std::string(word, 5), "world");
  EXPECT_EQ(stream->getByte(), '!');
  EXPECT_TRUE(stream->isEof());
  EXPECT_EQ(codeOf([&] { stream->getByte(); }), kEndOfFile);
  EXPECT_EQ(codeOf([&] { stream->seek(-1, HxDb::kSeekFromStart); }), kInvalidInput);

  stream->seek(5, HxDb::kSeekFromStart);
  // Cuts at the current position, so the seek to 5 decides that "hello" remains.
  stream->truncate();
  EXPECT_EQ(readAll(stream.get()), "hello");

  HxSmartPtr<HxMemoryStream> copy = HxMemoryStream::createNew();
  // The end position is exclusive: bytes 1, 2 and 3 of "hello" are "ell".
  stream->copyDataTo(copy.get(), 1, 4);
  EXPECT_EQ(readAll(copy.get()), "ell");
  // The target is written at its current position. readAll left that at the end, so "hello" is
  // added after "ell".
  stream->copyDataTo(copy.get());
  EXPECT_EQ(readAll(copy.get()), "ellhello") << "0 to 0 copies everything";

  // Writing past the end leaves zeros in the gap.
  stream->seek(8, HxDb::kSeekFromStart);
  stream->putByte('x');
  // The length is now 9: five letters, zeros at 5 to 7, and the "x" at 8. The explicit 9 is needed
  // because the text contains zeros.
  EXPECT_EQ(readAll(stream.get()), std::string("hello\0\0\0x", 9));
}

TEST_F(HxFileStreamTest, CreatesWritesAndReadsFiles)
{
  HxRxSystemServices* services = hxrxSystemServices();
  HxString file = path("data.bin");
  EXPECT_FALSE(services->accessFile(file, 0));
  {
    // The inner scope releases the stream before the file is measured and opened again.
    HxStreamBufPtr out = services->createFile(file, Hx::kFileWrite, Hx::kShareDenyReadWrite, Hx::kCreateAlways);
    out->putBytes("abc\xFF", 4);
    EXPECT_EQ(out->fileName(), file);
    EXPECT_EQ(codeOf([&] { out->getByte(); }), kFileAccessError) << "opened for writing only";
  }
  EXPECT_TRUE(services->accessFile(file, 0));
  EXPECT_TRUE(services->accessFile(file, Hx::kFileRead | Hx::kFileWrite));
  EXPECT_EQ(services->fileSize(file), 4);

  HxStreamBufPtr in = services->createFile(file, Hx::kFileRead, Hx::kShareDenyNo, Hx::kOpenExisting);
  EXPECT_EQ(readAll(in.get()), "abc\xFF");
  EXPECT_EQ(codeOf([&] { in->getByte(); }), kEndOfFile);
  EXPECT_EQ(codeOf([&] { in->putByte(1); }), kFileAccessError);

  // Opening an existing file this way keeps its content. Appending makes it 6 bytes long, and
  // truncating at 2 leaves "ab".
  HxStreamBufPtr both = services->createFile(file, Hx::kFileRead | Hx::kFileWrite, Hx::kShareDenyNo, Hx::kOpenAlways);
  both->seek(0, HxDb::kSeekFromEnd);
  both->putBytes("de", 2);
  both->seek(2, HxDb::kSeekFromStart);
  both->truncate();
  EXPECT_EQ(readAll(both.get()), "ab");
}

TEST_F(HxFileStreamTest, RefusesWhatItCannotOpenWithClearErrors)
{
  HxRxSystemServices* services = hxrxSystemServices();
  HxString existing = path("exists.txt");
  // The returned stream is dropped at once; only the empty file is wanted, as the existing name in
  // the cases below.
  services->createFile(existing, Hx::kFileWrite, Hx::kShareDenyNo, Hx::kCreateNew);
  struct Case
  {
    const char* name;
    HxString file;
    unsigned int access;
    int disposition;
    HxResult code;
  };
  // A missing file or parent folder gives kFileNotFound, something present but unusable gives
  // kFileAccessError, and a malformed request gives kInvalidInput. The name with a zero inside is
  // built with an explicit length of 2 to keep the zero; read as a C string it would end there and
  // name the existing file.
  const Case cases[] = {
      {"missing file", path("missing.txt"), Hx::kFileRead, Hx::kOpenExisting, kFileNotFound},
      {"missing folder", path("no/such.txt"), Hx::kFileWrite, Hx::kCreateAlways, kFileNotFound},
      {"create new over an existing file", existing, Hx::kFileWrite, Hx::kCreateNew, kFileAccessError},
      {"a folder", HxString(folder.c_str()), Hx::kFileRead, Hx::kOpenExisting, kFileAccessError},
      {"empty name", HxString(), Hx::kFileRead, Hx::kOpenExisting, kInvalidInput},
      {"zero inside the name", existing + HxString(L"\0x", 2), Hx::kFileRead, Hx::kOpenExisting, kInvalidInput},
      {"no access asked", existing, 0, Hx::kOpenExisting, kInvalidInput},
      {"unknown disposition", existing, Hx::kFileRead, 9, kInvalidInput},
      {"truncating without write access", existing, Hx::kFileRead, Hx::kTruncateExisting, kInvalidInput},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      services->createFile(c.file, c.access, Hx::kShareDenyNo, c.disposition);
      ADD_FAILURE() << "expected HxError";
    } catch (const HxError& e) {
      EXPECT_EQ(e.code(), c.code);
      EXPECT_FALSE(e.description().isEmpty());
      // A file that cannot be reached names itself; a malformed request is no file error.
      const HxError_FileException* pFileError = dynamic_cast<const HxError_FileException*>(&e);
      EXPECT_EQ(pFileError != nullptr, c.code != kInvalidInput);
      if (pFileError) {
        EXPECT_EQ(pFileError->fileName(), c.file);
      }
    }
  }
  EXPECT_FALSE(services->accessFile(HxString(folder.c_str()), 0)) << "a folder is no file";
}

} // namespace
