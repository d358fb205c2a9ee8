#pragma once

#include "io/CadFile.h"

#include "lumiste/HxSkError.h"

#include <TDocStd_Document.hxx>
#include <TopoDS_TShape.hxx>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace dtkimport {

// A STEP or IGES file read into an XCAF document with its names, colours and layers, its
// lengths in the file's own unit. The document is closed when the value goes.
struct CadDocument
{
  CadDocument() = default;
  CadDocument(CadDocument&& other) noexcept;
  CadDocument& operator=(CadDocument&&) = delete;
  ~CadDocument();

  Handle(TDocStd_Document) document;
  CadFormat format = CadFormat::Step;
  std::string schema;       // the STEP schema the file names ("AUTOMOTIVE_DESIGN", ...); empty for IGES
  std::string unitName;     // the file's length unit ("millimetre", "inch", ...)
  double millimetres = 1.0; // its length in millimetres
  // What the reader skipped and went on past (records it could not parse, with their line),
  // and how many more it counted without keeping their words.
  std::vector<std::string> problems;
  std::size_t unlistedProblems = 0;
  // What the import left out before Open CASCADE read the file, and why.
  std::vector<std::string> leftOut;
  // The products of an assembly exported as separate files whose part file gave no shape, by
  // the shape the assembly gives them in its stead (the same in every document it is put in):
  // why ("its part file Pin.stp is not beside the assembly").
  std::map<const TopoDS_TShape*, std::string> unreadParts;
};

// Closes an XCAF document so that it leaves nothing behind: layer links are pairs of graph
// nodes holding each other, which closing alone would keep, so they are cut first.
void closeXcafDocument(const Handle(TDocStd_Document) & document);

// The error with what the import left out of the file named below it: a file refused after
// entities were left out may have held nothing else.
HxSkError withLeftOut(const HxSkError& error, const std::vector<std::string>& leftOut);

// Reads the file; HxSkError when it cannot be read or holds no shape, or when cancelled
// answers true while its records become shapes. The caller holds an OcctSession. A STEP
// file's names whose bytes are no UTF-8 are read in the code page of that name ("CP1251"),
// or the system's where none is given (stepNameCodePage). The part files of an assembly
// exported as separate files are read the same way, each through the same checks (up to 8
// assemblies deep, each part file once in a chain of them).
CadDocument readCadDocument(const std::string& path, const std::function<bool()>& cancelled = nullptr,
                            const std::string& nameCodePage = std::string());

} // namespace dtkimport
