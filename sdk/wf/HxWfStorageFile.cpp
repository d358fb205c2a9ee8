// The ".ksf" file of a revision storage: its stored form, its checks and its safe writing.
#include "wf/HxWfStorage.h"

#include "db/HxDbByteStream.h"
#include "kit/HxError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace {

// Turns a storage's revisions, references and local branch into one byte string and back, and
// moves that string to and from disk. Saving builds the whole string in memory, ends it with a
// digest of everything before it and hands it to replaceFile. Opening reads the whole file and
// goes the other way: magic, seal, version, revisions, references, local branch. toBytes and
// readBytes must handle the same fields in the same order, so a change to the layout has to be
// made in both.
const char kMagic[8] = {'H', 'F', 'N', 'K', 'S', 'F', '\r', '\n'};

[[noreturn]] void throwDamaged(const HxString& path)
{
  throw HxError(kInvalidInput, L"The revision storage " + path + L" is damaged or incomplete");
}

void writeDigest(HxDbByteWriter& writer, const HxWfDigest& digest)
{
  writer.writeBytes(digest.bytes.data(), digest.bytes.size());
}

HxWfDigest readDigest(HxDbByteReader& reader)
{
  HxWfDigest digest;
  reader.readBytes(digest.bytes.data(), digest.bytes.size());
  return digest;
}

std::string nativePath(const HxString& path)
{
  return path.toStdString(CP_UTF_8);
}

void writeAll(int fd, const std::string& bytes)
{
  // write may take fewer bytes than asked, so each round goes on from where the last one stopped:
  // of 10 bytes with 6 taken, done is 6 and the next call asks for 4.
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    // A result of 0 counts as a failure too, or the loop could spin without moving on. Past this
    // test n is positive, so the cast cannot wrap.
    if (n <= 0)
      throw HxError(kFileAccessError);
    done += std::size_t(n);
  }
}

// Writes the bytes beside the target, flushes them to disk and renames them over the
// target: readers see the old file or the new one, never a part of either.
void replaceFile(const std::string& target, const std::string& bytes)
{
  const std::string aside = target + ".writing";
  const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0)
    throw HxError(kFileAccessError, HxString(("Cannot write " + aside + ": " + std::strerror(errno)).c_str()));
  try {
    writeAll(fd, bytes);
    // The flush has to come before the rename: otherwise a crash could leave the target's name on
    // content that never reached the disk.
    if (::fsync(fd) != 0)
      throw HxError(kFileAccessError);
  } catch (...) {
    ::close(fd);
    ::unlink(aside.c_str());
    throw;
  }
  // Closed outside the try block, so the handler above cannot close the descriptor a second time.
  // close can report a late write error, so its failure stops the rename.
  const bool closed = ::close(fd) == 0;
  if (!closed || ::rename(aside.c_str(), target.c_str()) != 0) {
    ::unlink(aside.c_str());
    throw HxError(kFileAccessError, HxString(("Cannot replace " + target).c_str()));
  }
}

} // namespace

std::string HxWfStorage::toBytes() const
{
  HxDbByteWriter writer;
  writer.writeBytes(kMagic, sizeof kMagic);
  writer.writeUInt32(kFormatVersion);
  writer.writeUInt32(std::uint32_t(m_revisions.size()));
  // The map is ordered by digest, so revisions are written in that order and not in the order of
  // their commits; a parent may come after its child.
  for (const auto& entry : m_revisions) {
    const HxWfCommitInfo& info = entry.second.info;
    writeDigest(writer, info.digest);
    writer.writeUInt32(std::uint32_t(info.parents.size()));
    for (const HxWfDigest& parent : info.parents)
      writeDigest(writer, parent);
    writer.writeString(info.annotation.author);
    writer.writeString(info.annotation.message);
    writer.writeInt32(info.annotation.date.julianDay());
    writer.writeInt32(info.annotation.date.msecsPastMidnight());
    writer.writeBlob(entry.second.content);
  }
  writer.writeUInt32(std::uint32_t(m_references.size()));
  for (const auto& reference : m_references) {
    writer.writeString(reference.first);
    writeDigest(writer, reference.second);
  }
  writer.writeString(m_localBranch);
  // Taken before the seal itself is appended, so it covers everything from the magic to the local
  // branch.
  const HxWfDigest seal = HxWfDigest::of(writer.bytes());
  writeDigest(writer, seal);
  return writer.bytes();
}

void HxWfStorage::readBytes(const std::string& bytes)
{
  // The seal covers every byte before it, so any damage is caught before anything is read.
  const std::size_t minSize = sizeof kMagic + 4 + HxWfDigest::kSize;
  // minSize is 8 + 4 + 20 = 32 bytes. The size is tested first because memcmp and the subtraction
  // below both rely on it.
  if (bytes.size() < minSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    throwDamaged(m_path);
  const std::size_t sealed = bytes.size() - HxWfDigest::kSize;
  HxDbByteReader sealReader(bytes.data() + sealed, HxWfDigest::kSize);
  if (readDigest(sealReader) != HxWfDigest::of(bytes.data(), sealed))
    throwDamaged(m_path);

  HxDbByteReader reader(bytes.data() + sizeof kMagic, sealed - sizeof kMagic);
  const std::uint32_t version = reader.readUInt32();
  if (version != kFormatVersion)
    throw HxError(kInvalidInput, HxString().format(L"The revision storage %ls has format version %u, "
                                                   L"which this program does not read",
                                                   m_path.c_str(), version));
  // The smallest revision takes 44 bytes: its 20-byte digest and six 4-byte fields, namely the
  // parent count, two text lengths, two date numbers and the content length.
  const std::uint32_t revisionCount = reader.readCount(HxWfDigest::kSize + 24);
  for (std::uint32_t i = 0; i < revisionCount; ++i) {
    Revision read;
    read.info.digest = readDigest(reader);
    const std::uint32_t parentCount = reader.readCount(HxWfDigest::kSize);
    for (std::uint32_t p = 0; p < parentCount; ++p)
      read.info.parents.push_back(readDigest(reader));
    read.info.annotation.author = reader.readString();
    read.info.annotation.message = reader.readString();
    read.info.annotation.date.setJulianDay(reader.readInt32());
    read.info.annotation.date.setMsecsPastMidnight(reader.readInt32());
    read.content = reader.readBlob();
    // The drawing is built and dropped at once: content that fromBytes refuses with an error stops
    // the opening here, not a later checkout.
    HxDbDatabase::fromBytes(read.content);
    // emplace would silently drop a second revision with the same digest, so a duplicate is looked
    // for first.
    if (m_revisions.count(read.info.digest) || read.info.digest != revisionDigest(read.info, read.content))
      throwDamaged(m_path);
    m_revisions.emplace(read.info.digest, std::move(read));
  }
  const std::uint32_t referenceCount = reader.readCount(4 + HxWfDigest::kSize);
  for (std::uint32_t i = 0; i < referenceCount; ++i) {
    const HxString name = reader.readString();
    const HxWfDigest target = readDigest(reader);
    // emplace gives false for a name already read, which refuses duplicate branches. The target
    // can be looked up here because the revisions come earlier in the file.
    if (name.isEmpty() || !m_references.emplace(name, target).second || !m_revisions.count(target))
      throwDamaged(m_path);
  }
  m_localBranch = reader.readString();
  if (!reader.atEnd() || (!m_localBranch.isEmpty() && !m_references.count(m_localBranch)))
    throwDamaged(m_path);
  // Parents are checked only once all revisions are in, since a child may be read before its
  // parent.
  for (const auto& entry : m_revisions)
    for (const HxWfDigest& parent : entry.second.info.parents)
      if (!m_revisions.count(parent))
        throwDamaged(m_path);
}

std::unique_ptr<HxWfStorage> HxWfStorage::open(const HxString& path)
{
  std::ifstream in(nativePath(path), std::ios::binary);
  if (!in)
    throw HxError(kFileNotFound, L"Cannot open the revision storage " + path);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad())
    throw HxError(kFileAccessError, L"Cannot read the revision storage " + path);
  // If readBytes throws, this pointer frees the half-filled storage, so callers get a whole one or
  // none.
  std::unique_ptr<HxWfStorage> storage(new HxWfStorage(path));
  try {
    storage->readBytes(bytes);
  } catch (const HxError& error) {
    // A count or length that runs past the data is damage like any other.
    if (error.code() == kEndOfFile || error.code() == kInvalidCount || error.code() == kInvalidDataSize)
      throwDamaged(path);
    throw;
  }
  return storage;
}

void HxWfStorage::save() const
{
  replaceFile(nativePath(m_path), toBytes());
}
