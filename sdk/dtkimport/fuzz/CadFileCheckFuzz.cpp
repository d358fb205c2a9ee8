// Fuzz entries over the checks a STEP or IGES file passes before Open CASCADE reads it: the
// bytes are checked as a file of the format this binary is built for. Whatever the bytes, the
// check accepts the file or refuses it with an error; never a crash or a hang.
#include "io/CadFile.h"

#include "lumiste/HxSkError.h"

#include "FuzzInputFile.h"

#include <cstddef>
#include <cstdint>

#ifndef HFN_FUZZ_CAD_FORMAT
#error "HFN_FUZZ_CAD_FORMAT names the format the bytes are checked as"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const FuzzInputFile file(data, size);
  if (!file.isOpen())
    return 0;
  try {
    dtkimport::checkComplete(file.path(), dtkimport::CadFormat::HFN_FUZZ_CAD_FORMAT);
  } catch (const HxSkError&) {
    // A refused file is an answer too.
  }
  return 0;
}
