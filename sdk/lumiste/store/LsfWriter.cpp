/*
 * Streams a scene store out in one pass: header, head section, one section for each record table,
 * then the check sum. Sizes are not known until their content is out, so room is reserved for them
 * and filled in afterwards. Views marked not to be saved are filtered on the way, along with the
 * references devices hold to them. Saving to a path runs the same pass into a temporary file
 * beside the target.
 */
#include "lumiste/store/LsfWriter.h"

#include "lumiste/store/FileSink.h"
#include "lumiste/store/LsfFormat.h"
#include "lumiste/store/LsfRecordIo.h"

#include <algorithm>
#include <filesystem>
#include <limits>

namespace lumiste {
namespace {

// A section longer than its length field can state would be a file no reader can open: the save
// fails instead, and the file saved before stays.
void fillLength(ByteWriter& w, std::uint64_t lengthAt, std::uint64_t start)
{
  // start is taken after the reserved field, so the length leaves out the tag and itself but
  // includes the record count: an empty table has length 4.
  const std::uint64_t length = w.position() - start;
  if (length > std::numeric_limits<std::uint32_t>::max())
    throw Failure(eHxSkFileWriteError, "the scene is too large for a scene stream section");
  w.fillU32(lengthAt, static_cast<std::uint32_t>(length));
}

// Writes the records that `keep` takes, each as `edit` leaves a copy of it (by default the
// record itself).
template <class R, class Keep, class Edit>
void writeTable(ByteWriter& w, std::uint32_t tag, const RecordTable<R>& table, const Keep& keep, const Edit& edit)
{
  w.u32(tag);
  const std::uint64_t lengthAt = w.reserve(4);
  const std::uint64_t start = w.position();
  LsfOutArchive a(w);
  std::uint32_t kept = 0;
  // The count precedes the records, so the table is walked twice. keep must give the same answer
  // both times, or the count would not match what follows.
  for (const auto& entry : table.all())
    kept += keep(entry.second) ? 1 : 0;
  w.u32(kept);
  for (const auto& [h, record] : table.all()) {
    if (!keep(record))
      continue;
    // A copy, because the archive takes mutable values and a map's key is const.
    Handle handle = h;
    a.value(handle);
    // The archive interface is symmetric and takes mutable values; writing only reads them.
    if (const R* edited = edit(record))
      io(a, const_cast<R&>(*edited));
    else
      io(a, const_cast<R&>(record));
  }
  fillLength(w, lengthAt, start);
}

template <class R>
void writeTable(ByteWriter& w, std::uint32_t tag, const RecordTable<R>& table)
{
  writeTable(
      w, tag, table, [](const R&) { return true; }, [](const R&) -> const R* { return nullptr; });
}

// The views marked not to be saved are left out, and with them their places on their devices.
void writeDevicesAndViews(ByteWriter& w, const SceneStore& store)
{
  // A handle with no view in the store counts as not saved too, so it is dropped from its device.
  const auto saved = [&store](Handle view) {
    const ViewRecord* record = store.views.find(view);
    return record && record->needSaveInFile;
  };
  // Lives outside the lambda because the returned pointer refers to it. writeTable writes each
  // record before asking for the next, so one copy serves all devices.
  DeviceRecord copy;
  writeTable(
      w, kLsfDevices, store.devices, [](const DeviceRecord&) { return true; },
      [&](const DeviceRecord& device) -> const DeviceRecord* {
        if (std::all_of(device.views.begin(), device.views.end(), saved))
          return nullptr;
        copy = device;
        copy.views.erase(std::remove_if(copy.views.begin(), copy.views.end(), [&](Handle v) { return !saved(v); }),
                         copy.views.end());
        // With views A and B, B unsaved and active, the device goes out with A alone and no active
        // view.
        if (copy.activeView != kNullHandle && !saved(copy.activeView))
          copy.activeView = kNullHandle;
        return &copy;
      });
  writeTable(
      w, kLsfViews, store.views, [](const ViewRecord& view) { return view.needSaveInFile; },
      [](const ViewRecord&) -> const ViewRecord* { return nullptr; });
}

void writeHead(ByteWriter& w, const SceneStore& store)
{
  w.u32(kLsfHead);
  const std::uint64_t lengthAt = w.reserve(4);
  const std::uint64_t start = w.position();
  LsfOutArchive a(w);
  Handle next = store.nextHandle();
  a.value(next);
  std::vector<std::wstring> apps = store.registeredApps;
  a.list(apps, 4, [&a](std::wstring& s) { a.value(s); });
  fillLength(w, lengthAt, start);
}

} // namespace

void LsfWriter::write(const SceneStore& store, ByteSink& sink)
{
  ByteWriter w(sink);
  w.bytes(kLsfMagic, sizeof kLsfMagic);
  w.u32(kLsfVersion);
  w.u32(0);
  const std::uint64_t payloadSizeAt = w.reserve(8);
  // Starts after the header, whose payload size is filled in last.
  w.beginCheck();
  writeHead(w, store);
  writeTable(w, kLsfLayers, store.layers);
  writeTable(w, kLsfMaterials, store.materials);
  writeTable(w, kLsfLinetypes, store.linetypes);
  writeTable(w, kLsfTextStyles, store.textStyles);
  writeTable(w, kLsfModels, store.models);
  writeTable(w, kLsfBlocks, store.blocks);
  writeTable(w, kLsfEntities, store.entities);
  writeTable(w, kLsfGeometries, store.geometries);
  writeDevicesAndViews(w, store);
  writeTable(w, kLsfHighlightStyles, store.highlightStyles);
  writeTable(w, kLsfRasterImages, store.rasterImages);
  writeTable(w, kLsfBackgrounds, store.backgrounds);
  writeTable(w, kLsfVisualStyles, store.visualStyles);
  // Taken before the check sum is written, so the payload size does not include it.
  w.fillU64(payloadSizeAt, w.position() - kLsfHeaderSize);
  w.u32(w.endCheck());
  w.flush();
}

std::vector<std::uint8_t> LsfWriter::toBytes(const SceneStore& store)
{
  MemorySink sink;
  write(store, sink);
  return std::move(sink.bytes());
}

void LsfWriter::writeFile(const SceneStore& store, const std::wstring& path)
{
  const std::filesystem::path target(path);
  std::filesystem::path temporary = target;
  // Added to the whole name, so scene.lsf gives scene.lsf.part in the same folder and the rename
  // stays on one volume.
  temporary += ".part";
  try {
    FileSink file(temporary);
    write(store, file);
    // Inside the try, so a failure to close also removes the temporary file and never reaches the
    // rename.
    file.close();
  } catch (...) {
    // The error code form does not throw, so the failure that led here is the one passed on.
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw;
  }
  std::error_code ec;
  std::filesystem::rename(temporary, target, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    throw Failure(eHxSkFileWriteError, "cannot replace " + target.u8string());
  }
}

} // namespace lumiste
