#include "lumiste/store/LsfReader.h"

#include "lumiste/store/Crc32.h"
#include "lumiste/store/FileBytes.h"
#include "lumiste/store/LsfFormat.h"
#include "lumiste/store/LsfRecordIo.h"

#include <cstring>

namespace lumiste {
namespace {

template <class R>
void readTable(ByteReader& r, RecordTable<R>& table)
{
  LsfInArchive a(r);
  // A record takes at least a handle of 8 bytes.
  const std::uint32_t n = r.count(8);
  for (std::uint32_t i = 0; i < n; ++i)
  {
    Handle h = 0;
    a.value(h);
    R record;
    io(a, record);
    if (table.find(h))
      throw Failure(eHxSkDamagedFile, "duplicate handle");
    table.insert(h, std::move(record));
  }
  if (!r.atEnd())
    throw Failure(eHxSkDamagedFile, "section longer than its records");
}

void readHead(ByteReader& r, SceneStore& store)
{
  LsfInArchive a(r);
  Handle next = 0;
  a.value(next);
  store.setNextHandle(next);
  a.list(store.registeredApps, 4, [&a](std::wstring& s) { a.value(s); });
}

// Every version-1 stream holds each section once, in this order; anything else is damage.
constexpr std::uint32_t kSectionOrder[] = {kLsfHead,      kLsfLayers,   kLsfMaterials, kLsfLinetypes,
                                           kLsfTextStyles, kLsfModels,  kLsfBlocks,    kLsfEntities,
                                           kLsfGeometries, kLsfDevices, kLsfViews};

void readSection(std::uint32_t tag, ByteReader& r, SceneStore& store)
{
  switch (tag)
  {
    case kLsfHead: readHead(r, store); break;
    case kLsfLayers: readTable(r, store.layers); break;
    case kLsfMaterials: readTable(r, store.materials); break;
    case kLsfLinetypes: readTable(r, store.linetypes); break;
    case kLsfTextStyles: readTable(r, store.textStyles); break;
    case kLsfModels: readTable(r, store.models); break;
    case kLsfBlocks: readTable(r, store.blocks); break;
    case kLsfEntities: readTable(r, store.entities); break;
    case kLsfGeometries: readTable(r, store.geometries); break;
    case kLsfDevices: readTable(r, store.devices); break;
    case kLsfViews: readTable(r, store.views); break;
    default: throw Failure(eHxSkDamagedFile, "unknown section");
  }
}

ByteReader checkedPayload(const std::uint8_t* data, std::size_t size)
{
  if (size < sizeof kLsfMagic || std::memcmp(data, kLsfMagic, sizeof kLsfMagic) != 0)
    throw Failure(eHxSkBadFileFormat, "not a Lumiste scene stream");
  ByteReader header(data + sizeof kLsfMagic, size - sizeof kLsfMagic);
  const std::uint32_t version = header.u32();
  if (version == 0 || version > kLsfVersion)
    throw Failure(eHxSkUnsupportedVersion, "scene stream version " + std::to_string(version));
  header.u32(); // flags
  const std::uint64_t payloadSize = header.u64();
  if (payloadSize > header.remaining() || header.remaining() - payloadSize != 4)
    throw Failure(eHxSkDamagedFile, "scene stream length does not match");
  ByteReader payload = header.sub(static_cast<std::size_t>(payloadSize));
  const std::uint32_t stored = header.u32();
  const std::uint8_t* payloadData = data + kLsfHeaderSize;
  if (crc32(payloadData, static_cast<std::size_t>(payloadSize)) != stored)
    throw Failure(eHxSkDamagedFile, "scene stream check sum does not match");
  return payload;
}

} // namespace

SceneStore LsfReader::fromBytes(const std::uint8_t* data, std::size_t size)
{
  ByteReader payload = checkedPayload(data, size);
  SceneStore store;
  for (std::uint32_t expected : kSectionOrder)
  {
    const std::uint32_t tag = payload.u32();
    const std::uint32_t length = payload.u32();
    if (tag != expected)
      throw Failure(eHxSkDamagedFile, "section missing or out of order");
    if (length > payload.remaining())
      throw Failure(eHxSkDamagedFile, "section overruns the stream");
    ByteReader section = payload.sub(length);
    readSection(tag, section, store);
  }
  if (!payload.atEnd())
    throw Failure(eHxSkDamagedFile, "bytes after the last section");
  store.validate();
  return store;
}

SceneStore LsfReader::readFile(const std::wstring& path)
{
  const std::vector<std::uint8_t> bytes = readFileBytes(path);
  return fromBytes(bytes.data(), bytes.size());
}

} // namespace lumiste
