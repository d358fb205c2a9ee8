// Fuzz entry over the IFC import with geometry: the bytes are read as a STEP file and imported
// with the mesh kernel and, where this build has it, the solid kernel. Whatever the bytes, the
// import gives a database or an error; never a crash, a hang or a runaway of memory.
#include "document/IfcImporter.h"
#include "geometry/KernelChoice.h"

#include "lumiste/HxSkError.h"
#include "lumiste/HxSkLumiste.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The bytes as a file with a path of its own, in memory.
class MemoryFile
{
public:
  MemoryFile(const std::uint8_t* data, std::size_t size) : m_fd(::memfd_create("ifc", 0))
  {
    for (std::size_t done = 0; m_fd >= 0 && done < size;) {
      const ssize_t written = ::write(m_fd, data + done, size - done);
      if (written <= 0)
        break;
      done += static_cast<std::size_t>(written);
    }
  }
  ~MemoryFile()
  {
    if (m_fd >= 0)
      ::close(m_fd);
  }
  bool isOpen() const { return m_fd >= 0; }
  std::string path() const { return "/proc/self/fd/" + std::to_string(m_fd); }

private:
  int m_fd;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static const bool initialized = hxSkInitialize() == eHxSkOk;
  if (!initialized)
    return 0;
  const MemoryFile file(data, size);
  if (!file.isOpen())
    return 0;
  for (const std::uint8_t modeler : {std::uint8_t(0), std::uint8_t(2)}) {
    if (!ifcimport::isModelerAvailable(modeler))
      continue;
    HxSkIfcImportParams params;
    params.setModelerType(modeler);
    params.setEnableMultithreading(false);
    HxSkDatabaseId db = hxSkGetFactory().createDatabase();
    try {
      ifcimport::IfcImporter(params).run(file.path(), *db.openObject(HxSk::kForWrite), nullptr);
    } catch (const HxSkError&) {
      // An unreadable or empty file is an answer too.
    }
    // The factory keeps every database it made until it is removed.
    hxSkGetFactory().removeDatabase(db);
  }
  return 0;
}
