#pragma once
#include <string>
#include <vector>

namespace HxDAI {

// The HEADER section of an exchange structure. Texts are decoded (UTF-8).
struct HxSpfHeader {
  // FILE_DESCRIPTION
  std::vector<std::string> description;
  std::string implementationLevel = "2;1";
  // FILE_NAME
  std::string name;
  std::string timeStamp;
  std::vector<std::string> author;
  std::vector<std::string> organization;
  std::string preprocessorVersion;
  std::string originatingSystem;
  std::string authorization;
  // FILE_SCHEMA: the schema identifiers, as the file writes them.
  std::vector<std::string> schemaIdentifiers;
};

// A problem found while reading: the line, the record's label (0 outside a
// data record) and a message that names both.
struct HxSpfDiagnostic {
  int line = 0;
  unsigned long long label = 0;
  std::string message;
  // A warning left the record readable (a value was dropped or defaulted);
  // otherwise the record, or the file's structure, could not be read.
  bool warning = false;
};

// Where the time of reading a file went, in seconds, for the benchmarks.
struct HxSpfReadTimes {
  double tokenize = 0;  // splitting the text into records and their parameters
  double create = 0;    // one instance per record, through the schema's factory
  double fields = 0;    // each instance reading its record's parameters
  double inverses = 0;  // inverse attributes, when the caller resolves them
};

}  // namespace HxDAI
