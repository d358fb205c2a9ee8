#include "lumiste/store/LsfReader.h"

#include "lumiste/store/Crc32.h"
#include "lumiste/store/FileBytes.h"
#include "lumiste/store/LsfFormat.h"
#include "lumiste/store/LsfRecordIo.h"

#include "kit/HxWorkerThreads.h"

#include <cstring>
#include <exception>
#include <iterator>
#include <utility>
#include <vector>

namespace lumiste {
namespace {

template <class R>
void readTable(ByteReader& r, std::uint32_t version, RecordTable<R>& table)
{
  LsfInArchive a(r, version);
  // A record takes at least a handle of 8 bytes.
  const std::uint32_t n = r.count(8);
  Handle previous = kNullHandle;
  for (std::uint32_t i = 0; i < n; ++i) {
    Handle h = 0;
    a.value(h);
    R record;
    io(a, record);
    // Records go out in handle order: any other order, or a handle given twice, is damage, and
    // a store read back saves to the bytes it was read from.
    if (h <= previous)
      throw Failure(eHxSkDamagedFile, "duplicate handle or records out of order");
    previous = h;
    table.insert(h, std::move(record));
  }
  if (!r.atEnd())
    throw Failure(eHxSkDamagedFile, "section longer than its records");
}

void readHead(ByteReader& r, std::uint32_t version, SceneStore& store)
{
  LsfInArchive a(r, version);
  Handle next = 0;
  a.value(next);
  store.setNextHandle(next);
  a.list(store.registeredApps, 4, [&a](std::wstring& s) { a.value(s); });
}

// Every stream holds each section of its version once, in this order; anything else is
// damage. Version 2 added the highlight styles at the end, version 6 the raster images and
// backgrounds after them, version 11 the visual styles after those.
constexpr std::uint32_t kSectionOrder[] = {kLsfHead,         kLsfLayers,      kLsfMaterials,   kLsfLinetypes,
                                           kLsfTextStyles,   kLsfModels,      kLsfBlocks,      kLsfEntities,
                                           kLsfGeometries,   kLsfDevices,     kLsfViews,       kLsfHighlightStyles,
                                           kLsfRasterImages, kLsfBackgrounds, kLsfVisualStyles};

std::size_t sectionCount(std::uint32_t version)
{
  const std::size_t all = std::size(kSectionOrder);
  if (version >= 11)
    return all;
  if (version >= 6)
    return all - 1;
  return version >= 2 ? all - 3 : all - 4;
}

void readSection(std::uint32_t tag, std::uint32_t v, ByteReader& r, SceneStore& store)
{
  switch (tag) {
  case kLsfHead: readHead(r, v, store); break;
  case kLsfLayers: readTable(r, v, store.layers); break;
  case kLsfMaterials: readTable(r, v, store.materials); break;
  case kLsfLinetypes: readTable(r, v, store.linetypes); break;
  case kLsfTextStyles: readTable(r, v, store.textStyles); break;
  case kLsfModels: readTable(r, v, store.models); break;
  case kLsfBlocks: readTable(r, v, store.blocks); break;
  case kLsfEntities: readTable(r, v, store.entities); break;
  case kLsfGeometries: readTable(r, v, store.geometries); break;
  case kLsfDevices: readTable(r, v, store.devices); break;
  case kLsfViews: readTable(r, v, store.views); break;
  case kLsfHighlightStyles: readTable(r, v, store.highlightStyles); break;
  case kLsfRasterImages: readTable(r, v, store.rasterImages); break;
  case kLsfBackgrounds: readTable(r, v, store.backgrounds); break;
  case kLsfVisualStyles: readTable(r, v, store.visualStyles); break;
  default: throw Failure(eHxSkDamagedFile, "unknown section");
  }
}

ByteReader checkedPayload(const std::uint8_t* data, std::size_t size, std::uint32_t& version)
{
  if (size < sizeof kLsfMagic || std::memcmp(data, kLsfMagic, sizeof kLsfMagic) != 0)
    throw Failure(eHxSkBadFileFormat, "not a Lumiste scene stream");
  ByteReader header(data + sizeof kLsfMagic, size - sizeof kLsfMagic);
  version = header.u32();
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

SceneStore LsfReader::fromBytes(const std::uint8_t* data, std::size_t size, bool parallel)
{
  std::uint32_t version = 0;
  ByteReader payload = checkedPayload(data, size, version);
  std::vector<std::pair<std::uint32_t, ByteReader>> sections;
  for (std::size_t i = 0; i < sectionCount(version); ++i) {
    const std::uint32_t expected = kSectionOrder[i];
    const std::uint32_t tag = payload.u32();
    const std::uint32_t length = payload.u32();
    if (tag != expected)
      throw Failure(eHxSkDamagedFile, "section missing or out of order");
    if (length > payload.remaining())
      throw Failure(eHxSkDamagedFile, "section overruns the stream");
    sections.emplace_back(tag, payload.sub(length));
  }
  if (!payload.atEnd())
    throw Failure(eHxSkDamagedFile, "bytes after the last section");

  SceneStore store;
  // Each section fills parts of the store of its own, so sections can be read side by side,
  // on the threads the system starts and on this one. The first damage in the stream's order
  // is the one reported.
  std::vector<std::exception_ptr> damage(sections.size());
  const auto read = [&](std::size_t i) {
    try {
      readSection(sections[i].first, version, sections[i].second, store);
    } catch (...) {
      damage[i] = std::current_exception();
    }
  };
  if (parallel)
    HxWorkerThreads::runParts(sections.size(), read);
  else
    for (std::size_t i = 0; i < sections.size(); ++i)
      read(i);
  for (const std::exception_ptr& failure : damage)
    if (failure)
      std::rethrow_exception(failure);
  // Styles made after reading take handles past the ones read.
  store.continueVisualStyleHandles();
  store.validate();
  // Older streams predate highlight styles: they get the built-in ones a new database has.
  if (version < 2)
    store.addBuiltInHighlightStyles();
  // Streams before visual styles get the built-in ones. Later streams hold the styles as they
  // were saved, built-in ones included: one removed before saving stays removed.
  if (version < 11)
    store.addBuiltInVisualStyles();
  return store;
}

SceneStore LsfReader::readFile(const std::wstring& path, bool parallel)
{
  const std::vector<std::uint8_t> bytes = readFileBytes(path);
  return fromBytes(bytes.data(), bytes.size(), parallel);
}

} // namespace lumiste
