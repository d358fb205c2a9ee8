#pragma once

#include "db/HxDbByteStream.h"
#include "wf/HxWfStorage.h"

#include <string>

// The stored form of a revision storage (".ksf") written field by field, for the tests and the
// fuzz target: streams no storage writes (counts past the data, references to nothing, a
// revision whose digest does not fit), sealed as a storage seals its file, so that what the
// reader checks past the seal is reached.
class WfStreamWriter
{
public:
  // The magic and the format version.
  WfStreamWriter& header(std::uint32_t version = HxWfStorage::kFormatVersion)
  {
    m_writer.writeBytes("HFNKSF\r\n", 8);
    return count(version);
  }
  WfStreamWriter& count(std::uint32_t value)
  {
    m_writer.writeUInt32(value);
    return *this;
  }
  WfStreamWriter& digest(const HxWfDigest& digest)
  {
    m_writer.writeBytes(digest.bytes.data(), digest.bytes.size());
    return *this;
  }
  WfStreamWriter& text(const HxString& text)
  {
    m_writer.writeString(text);
    return *this;
  }
  // A revision as a storage writes it: its digest, parents, annotation and content.
  WfStreamWriter& revision(const HxWfCommitInfo& info, const std::string& content)
  {
    digest(info.digest).count(std::uint32_t(info.parents.size()));
    for (const HxWfDigest& parent : info.parents)
      digest(parent);
    text(info.annotation.author).text(info.annotation.message);
    m_writer.writeInt32(info.annotation.date.julianDay());
    m_writer.writeInt32(info.annotation.date.msecsPastMidnight());
    m_writer.writeBlob(content);
    return *this;
  }
  // A branch reference: its name and the revision it names.
  WfStreamWriter& reference(const HxString& name, const HxWfDigest& target) { return text(name).digest(target); }

  // What is written, sealed.
  std::string sealed() const { return sealedStream(m_writer.bytes()); }

  // The bytes followed by their seal.
  static std::string sealedStream(const std::string& bytes)
  {
    const HxWfDigest seal = HxWfDigest::of(bytes);
    return bytes + std::string(seal.bytes.begin(), seal.bytes.end());
  }
  // A stream changed inside sealed anew: its last 20 bytes, its seal, replaced by the seal
  // of what comes before them (a stream shorter than a seal is sealed whole).
  static std::string resealed(const std::string& stream)
  {
    return sealedStream(stream.size() < HxWfDigest::kSize ? stream
                                                          : stream.substr(0, stream.size() - HxWfDigest::kSize));
  }

private:
  HxDbByteWriter m_writer;
};
