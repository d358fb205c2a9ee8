// Fuzz entry over the revision storage's reader: the bytes are read as a ".ksf" file as they
// come, and sealed anew (nearly every change a fuzzer makes fails the seal alone, before a
// count is read). A storage that opens is walked: each revision's record and drawing, each
// branch's head and the differences along every parent link. Whatever the bytes, the reader
// gives a storage or its error; never a crash, a hang or a runaway of memory.
#include "wf/HxWfStorage.h"
#include "wf/tests/WfStreamWriter.h"

#include "kit/HxError.h"

#include "FuzzInputFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void walk(const HxWfStorage& storage)
{
  for (const auto& [branch, head] : storage.getReferences()) {
    const HxWfCommitInfo& info = storage.getCommitInfo(head);
    storage.checkout(head, branch);
    for (const HxWfDigest& parent : info.parents)
      storage.getRevisionDifferences(parent, head);
  }
}

void read(const std::string& bytes)
{
  const FuzzInputFile file(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), ".ksf");
  if (!file.isOpen())
    return;
  try {
    walk(*HxWfStorage::open(HxString(file.path().c_str())));
  } catch (const HxError&) {
    // A damaged storage is refused with its error: an answer too.
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  read(bytes);
  read(WfStreamWriter::resealed(bytes));
  return 0;
}
