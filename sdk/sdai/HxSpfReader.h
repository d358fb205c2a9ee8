#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kit/HxResult.h"
#include "sdai/HxSpfFilerBase.h"
#include "sdai/HxSpfHeader.h"

namespace HxDAI {

class InstanceFactory;
class Model;

// Reads an ISO 10303-21 file into a model. Every record of the DATA section
// becomes an instance first (through the schema module's factory), then each
// instance reads its own fields, so forward references are resolved. A bad
// record is reported with its label and line; the rest is still read.
class HxSpfReader : public HxSpfFilerBase {
public:
  // Loads the file; false (with a diagnostic) when it cannot be read.
  bool openFile(const std::string& path);
  void openBuffer(std::string data);

  // Parses the HEADER section; false when the file has none usable.
  bool readHeader();
  const HxSpfHeader& header() const noexcept { return m_header; }

  // Reads the DATA section into the model, which must be open read-write.
  // Answers 0 when every record was read, else the number of records that
  // failed (each reported in errors()).
  std::size_t readData(Model& model, const InstanceFactory& factory);

  const std::vector<HxSpfDiagnostic>& errors() const noexcept { return m_errors; }

private:
  struct Record;
  bool scanData(std::vector<Record>& records);
  void createInstances(std::vector<Record>& records, Model& model, const InstanceFactory& factory);
  void readFields(std::vector<Record>& records);
  void report(int line, std::uint64_t label, const std::string& message);

  std::string m_data;
  std::size_t m_dataStart = 0;
  bool m_headerRead = false;
  HxSpfHeader m_header;
  std::vector<HxSpfDiagnostic> m_errors;
  std::map<std::uint64_t, HxDAIObjectId> m_labels;
};

// Writes a model as an ISO 10303-21 file: the header, then one record
// "#N=NAME(...);" per instance in number order.
class HxSpfWriter : public HxSpfFilerBase {
public:
  // The whole exchange structure as text.
  std::string write(const Model& model, const HxSpfHeader& header);
  bool writeFile(const Model& model, const HxSpfHeader& header, const std::string& path);

  const std::vector<HxSpfDiagnostic>& errors() const noexcept { return m_errors; }

private:
  std::vector<HxSpfDiagnostic> m_errors;
};

}  // namespace HxDAI
