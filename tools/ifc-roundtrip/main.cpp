// ifc-roundtrip IN OUT: opens an IFC file the way the viewer does (the IFC
// core picks the schema module from FILE_SCHEMA), writes the model to OUT,
// and reports on standard error: the instance count, then every problem
// with its record. Exits 1 when IN cannot be read or OUT cannot be written.
#include <cstdio>
#include <vector>

#include "ifchub/HxIfcModelFile.h"

namespace
{
void report(const std::vector<HxDAI::HxSpfDiagnostic>& diagnostics)
{
  for (const HxDAI::HxSpfDiagnostic& d : diagnostics)
  {
    const char* kind = d.warning ? "warning" : "error";
    if (d.label)
      std::fprintf(stderr, "%s: #%llu (line %d): %s\n", kind, d.label, d.line, d.message.c_str());
    else if (d.line)
      std::fprintf(stderr, "%s: line %d: %s\n", kind, d.line, d.message.c_str());
    else
      std::fprintf(stderr, "%s: %s\n", kind, d.message.c_str());
  }
}
}

int main(int argc, char** argv)
{
  if (argc != 3)
  {
    std::fprintf(stderr, "usage: ifc-roundtrip IN OUT\n");
    return 2;
  }
  HxIfc::HxIfcOpenResult opened = HxIfc::HxIfcModelFile::open(argv[1]);
  report(opened.errors);
  if (!opened.model)
  {
    std::fprintf(stderr, "%s could not be read\n", argv[1]);
    return 1;
  }
  std::fprintf(stderr, "%zu instances read by %s\n", opened.model->instanceCount(),
               opened.schemaModule.c_str());
  std::vector<HxDAI::HxSpfDiagnostic> written;
  const bool saved = HxIfc::HxIfcModelFile::save(*opened.model, opened.header, argv[2], written);
  report(written);
  if (!saved)
  {
    std::fprintf(stderr, "%s could not be written\n", argv[2]);
    return 1;
  }
  return 0;
}
