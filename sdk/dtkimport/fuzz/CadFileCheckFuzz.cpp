// Fuzz entries over the checks a STEP or IGES file's text passes before Open CASCADE reads it:
// the bytes are checked as a file of the format this binary is built for, and what the check
// would leave out is taken out of the text. Whatever the bytes, the check accepts the text,
// repairs it or refuses it with an error; never a crash or a hang. A STEP text's tessellated
// geometry, which the import reads from the records itself, is read too.
#include "document/StepRecords.h"
#include "document/StepTessellation.h"
#include "io/CadFile.h"

#include "lumiste/HxSkError.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#ifndef HFN_FUZZ_CAD_FORMAT
#error "HFN_FUZZ_CAD_FORMAT names the format the bytes are checked as"
#endif

namespace {

void checkText(std::string_view text, dtkimport::CadFormat format)
{
  if (format == dtkimport::CadFormat::Iges) {
    const dtkimport::IgesRepair repair = dtkimport::checkIgesText(text);
    if (!repair.empty())
      dtkimport::repairedIgesText(text, repair);
  } else {
    const dtkimport::StepRepair repair = dtkimport::checkStepText(text);
    if (!repair.empty())
      dtkimport::repairedStepText(text, repair);
    if (dtkimport::mayHoldTessellation(text))
      dtkimport::readStepTessellation(dtkimport::StepRecords(text));
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  try {
    checkText(std::string_view(reinterpret_cast<const char*>(data), size), dtkimport::CadFormat::HFN_FUZZ_CAD_FORMAT);
  } catch (const HxSkError&) {
    // A refused file is an answer too.
  }
  return 0;
}
