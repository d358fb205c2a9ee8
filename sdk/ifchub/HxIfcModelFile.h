#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/HxSmartPtr.h"
#include "sdai/HxDAIModel.h"
#include "sdai/HxDAISchema.h"
#include "sdai/HxSpfHeader.h"

namespace HxDAI {
class HxSpfRecordObserver;
}

namespace HxIfc {
// An IFC file read into a model, or why it could not be.
struct HxIfcOpenResult
{
  HxSmartPtr<HxDAI::Model> model;   // null when the file could not be read, or was only scanned
  HxSmartPtr<HxDAI::Schema> schema; // the schema the file was read with, null when none
  HxDAI::HxSpfHeader header;
  std::string schemaModule; // the module that read it
  // Why the file was read by a module not made for its schema, naming the
  // schema taken; empty when the module was made for it.
  std::string schemaWarning;
  // Every problem met; records that failed are named there, the others are in
  // the model.
  std::vector<HxDAI::HxSpfDiagnostic> errors;
  HxDAI::HxSpfReadTimes times;
};

// The road of an IFC file: read the header, load the schema module that
// serves the file's schema, create the model, create each instance through
// the module's factory, read the fields, resolve the inverse attributes; and
// the way back to a file.
class HxIfcModelFile
{
public:
  static HxIfcOpenResult open(const std::string& path);
  // Reads text held in memory; `threadCount` as in open(path, observer, threadCount).
  static HxIfcOpenResult openBuffer(std::string data, unsigned threadCount = 0);
  // Reads with the named schema module, whatever the file's FILE_SCHEMA says.
  static HxIfcOpenResult open(const std::string& path, const std::string& schemaModule);
  // Reads only what the attributes of the instance with that label show, its inverse
  // attributes among them (HxSpfReader::readDataAround), with the named schema module,
  // or the header's when none is named: the model holds that instance, the instances
  // that name it and those they name. The model is empty when no record has the label.
  // The file is walked a block at a time and only the records that can be kept are read,
  // so the errors name those records alone, their lines counted in what was read; a file
  // laid out otherwise than one DATA section of records is read whole.
  static HxIfcOpenResult openAround(const std::string& path, std::uint64_t label,
                                    const std::string& schemaModule = std::string());
  // Reads as open(path), the observer seeing each record's parameters as read.
  // `threadCount` threads read the records (0 lets the reader choose).
  static HxIfcOpenResult open(const std::string& path, HxDAI::HxSpfRecordObserver& observer, unsigned threadCount = 0);
  // Splits the file's records for the observer alone, through the schema module that
  // serves the file's schema, and makes no model: the fast road for a reader that
  // keeps the values as the file writes them. Threads as open(path, observer).
  static HxIfcOpenResult scan(const std::string& path, HxDAI::HxSpfRecordObserver& observer, unsigned threadCount = 0);

  // Writes the model with the header, its FILE_SCHEMA naming the model's
  // schema when the header names none. False, with the reason in errors,
  // when the file cannot be written.
  static bool save(const HxDAI::Model& model, const HxDAI::HxSpfHeader& header, const std::string& path,
                   std::vector<HxDAI::HxSpfDiagnostic>& errors);

private:
  static HxIfcOpenResult open(const std::string& path, const std::string& schemaModule,
                              HxDAI::HxSpfRecordObserver* observer, unsigned threadCount);
};
} // namespace HxIfc
