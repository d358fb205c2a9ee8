#pragma once

#include "document/CadDocument.h"
#include "document/ExternalParts.h"

#include <StepData_StepModel.hxx>

#include <functional>
#include <string>
#include <vector>

class STEPControl_Reader;

namespace dtkimport {

// Blanks every name the model's external references give a file by, so that Open CASCADE's
// transfer reads no part file itself: it would read one with its own reader, past the checks,
// the lexer and the code page every file the import reads goes through, and by any name the
// assembly writes, a folder of this system's included.
void blankExternalFileNames(const Handle(StepData_StepModel) & model);

// Reads a part file as the import reads the file the user opened, in the assembly's length
// unit; HxSkError when it cannot.
using PartFileRead = std::function<CadDocument(const std::string& path)>;

// After the assembly's transfer: each part file its DOCUMENT_FILE records name that lies
// beside it is read (once, however many products name it), and its shapes become the
// components of the products that name it, with their names, colours and layers. A product
// whose part file is not beside the assembly or cannot be read is noted, with why, in the
// document's parts left unread; what a part file's read left out and skipped goes into the
// document's, named by the file.
void addExternalPartFiles(const std::vector<ExternalPart>& parts, STEPControl_Reader& reader,
                          const PartFileRead& readPart, CadDocument& cad);

} // namespace dtkimport
