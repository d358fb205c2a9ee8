#pragma once

#include "kit/HxString.h"
#include "lumiste/HxSkObjectIds.h"
#include "lumiste/HxSkResult.h"

#include <optional>
#include <string>

// `--pdf OUT [--mode wireframe|hidden|shaded]`: exports what was imported as File > Export to
// PDF does with the dialog left at its defaults, the views drawn in the mode given (as they
// stand without one).
struct PdfOption
{
  std::string path;
  std::string mode;
};

// The option read from the arguments from `first` on; an empty path where there is none, no
// value where the arguments do not make one.
std::optional<PdfOption> parsePdfOption(int argc, char** argv, int first);

// The export itself, its message in `message`.
HxSkResult exportPdf(const HxSkDatabaseId& database, const PdfOption& option, HxString& message);

// The JSON member that says how the export ended, `written` true where the file was written,
// with the export's message (what a written file lacks, or why none was).
std::string exportPdfJson(const HxSkDatabaseId& database, const PdfOption& option, bool& written);
