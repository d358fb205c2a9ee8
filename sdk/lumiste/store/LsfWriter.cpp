#include "lumiste/store/LsfWriter.h"

#include "lumiste/store/Crc32.h"
#include "lumiste/store/LsfFormat.h"
#include "lumiste/store/LsfRecordIo.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace lumiste {
namespace {

template <class R>
void writeTable(ByteWriter& w, std::uint32_t tag, const RecordTable<R>& table)
{
  w.u32(tag);
  std::size_t lengthAt = w.size();
  w.u32(0);
  std::size_t start = w.size();
  LsfOutArchive a(w);
  w.u32(static_cast<std::uint32_t>(table.size()));
  for (const auto& [h, record] : table.all())
  {
    Handle handle = h;
    R copy = record; // the archive interface is symmetric and takes mutable values
    a.value(handle);
    io(a, copy);
  }
  w.patchU32(lengthAt, static_cast<std::uint32_t>(w.size() - start));
}

void writeHead(ByteWriter& w, const SceneStore& store)
{
  w.u32(kLsfHead);
  std::size_t lengthAt = w.size();
  w.u32(0);
  std::size_t start = w.size();
  LsfOutArchive a(w);
  Handle next = store.nextHandle();
  a.value(next);
  std::vector<std::wstring> apps = store.registeredApps;
  a.list(apps, 4, [&a](std::wstring& s) { a.value(s); });
  w.patchU32(lengthAt, static_cast<std::uint32_t>(w.size() - start));
}

} // namespace

std::vector<std::uint8_t> LsfWriter::toBytes(const SceneStore& store)
{
  ByteWriter payload;
  writeHead(payload, store);
  writeTable(payload, kLsfLayers, store.layers);
  writeTable(payload, kLsfMaterials, store.materials);
  writeTable(payload, kLsfLinetypes, store.linetypes);
  writeTable(payload, kLsfTextStyles, store.textStyles);
  writeTable(payload, kLsfModels, store.models);
  writeTable(payload, kLsfBlocks, store.blocks);
  writeTable(payload, kLsfEntities, store.entities);
  writeTable(payload, kLsfGeometries, store.geometries);
  writeTable(payload, kLsfDevices, store.devices);
  writeTable(payload, kLsfViews, store.views);
  writeTable(payload, kLsfHighlightStyles, store.highlightStyles);
  writeTable(payload, kLsfRasterImages, store.rasterImages);
  writeTable(payload, kLsfBackgrounds, store.backgrounds);

  ByteWriter file;
  file.bytes(kLsfMagic, sizeof kLsfMagic);
  file.u32(kLsfVersion);
  file.u32(0);
  file.u64(payload.size());
  file.bytes(payload.data().data(), payload.size());
  file.u32(crc32(payload.data().data(), payload.size()));
  return file.data();
}

void LsfWriter::writeFile(const SceneStore& store, const std::wstring& path)
{
  const std::vector<std::uint8_t> bytes = toBytes(store);
  const std::filesystem::path target(path);
  std::filesystem::path temporary = target;
  temporary += ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
    {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      throw Failure(eHxSkFileWriteError, "cannot write " + target.string());
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, target, ec);
  if (ec)
  {
    std::filesystem::remove(temporary, ec);
    throw Failure(eHxSkFileWriteError, "cannot replace " + target.string());
  }
}

} // namespace lumiste
