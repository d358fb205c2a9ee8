#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sdai/HxSpfFilerBase.h"
#include "sdai/HxSpfHeader.h"
#include "sdai/HxSpfLabelIndex.h"
#include "sdai/HxSpfRecordScanner.h"

namespace HxDAI {

class ApplicationInstance;
class InstanceFactory;
class Model;

// Reads an ISO 10303-21 file into a model. Every record of the DATA section
// becomes an instance first (through the schema module's factory), then each
// instance reads its own fields, so forward references resolve. Records are
// located first and split into tokens one at a time as their fields are read,
// so the tokens of one record are held at a time. A bad record is reported
// with its label and line and the rest is still read.
// Sees each record as the reader splits its parameters into tokens: a caller
// that wants the values as written in the file takes them here instead of
// writing every instance out again, or instead of a model (scanData). Called
// from the reading threads at once, each record once, with its place in the
// file; the record's name is upper case.
class HxSpfRecordObserver
{
public:
  virtual ~HxSpfRecordObserver() = default;
  // The number of records about to be read; places run below it.
  virtual void beginRecords(std::size_t count) = 0;
  // `instance` is the record's instance, about to read the same tokens, or
  // null when the reader only scans.
  virtual void recordRead(std::size_t place, const ApplicationInstance* instance, const HxSpfRecord& record) = 0;
};

class HxSpfReader : public HxSpfFilerBase
{
public:
  // Loads the file; false (with a diagnostic) when it cannot be read.
  bool openFile(const std::string& path);
  void openBuffer(std::string data);

  // Parses the HEADER section; false when the file has none usable.
  bool readHeader();
  const HxSpfHeader& header() const noexcept { return m_header; }

  // Reads the DATA section into the model, which must be open read-write
  // (else DaiException 180). Answers the number of records that could not be
  // read; each is reported in errors(). The file's text is given back to the
  // system page by page as the records are read, and released after; the
  // header stays.
  std::size_t readData(Model& model, const InstanceFactory& factory);

  // Reads into the model only what the attributes of the record with that
  // label show, its inverse attributes among them: that record and every
  // record that names it, with their fields, and the records those name as
  // instances whose fields stay unread, so that each of their references
  // finds an instance of its type. The rest of the file makes no instance:
  // the model of one large file's instance is small. Answers as readData;
  // the model is empty when no record has the label.
  std::size_t readDataAround(Model& model, const InstanceFactory& factory, std::uint64_t label);

  // Splits every record of the DATA section into its tokens for the observer
  // alone, on the reader's threads, creating no instance. Answers the number
  // of records that could not be split; each is reported in errors().
  std::size_t scanData(HxSpfRecordObserver& observer);

  // How many threads read the records' fields: 0 (the default) lets the
  // reader choose by the machine and the file's size. The result is the same
  // whatever the number.
  void setThreadCount(unsigned count) noexcept { m_threadCount = count; }

  // The observer of the records' parameters (not owned), or null.
  void setRecordObserver(HxSpfRecordObserver* observer) noexcept { m_observer = observer; }

  // Errors and warnings in the order of the file.
  const std::vector<HxSpfDiagnostic>& errors() const noexcept { return m_errors; }
  std::size_t errorCount() const noexcept;
  const HxSpfReadTimes& times() const noexcept { return m_times; }

private:
  // Locates the records of the DATA section, once per opening; false when
  // there is nothing to read.
  bool indexRecords();
  void releaseRecords();
  // Reads the located records into the model, after narrow() has chosen which.
  template <class Narrow>
  std::size_t readRecords(Model& model, const InstanceFactory& factory, const char* operation, Narrow&& narrow);
  void createInstances(Model& model, const InstanceFactory& factory);
  // Narrows the located records to those readDataAround reads, marking those
  // whose fields are read.
  void keepRecordsAround(std::uint64_t label);
  // The records (by place) that name the label, file order.
  std::vector<std::size_t> recordsNaming(std::uint64_t label);
  // The labels the records at those places name.
  std::vector<std::uint64_t> labelsNamedBy(const std::vector<std::size_t>& places) const;
  void readFields();
  // Erases the instances of the records that readFields could not split.
  void dropUnreadable(Model& model);
  void scanRecords(HxSpfRecordObserver& observer);
  unsigned threadsFor(std::size_t records) const;
  // How many pieces the text of that size is cut into to locate its records.
  unsigned piecesFor(std::size_t bytes) const;
  void report(const HxSpfRecord& record, const std::string& message, bool warning);
  void report(const HxSpfRecordSpan& span, const std::string& message, bool warning);

  std::string m_data;
  bool m_headerRead = false;
  bool m_dataRead = false;
  HxSpfRecordScanner m_scanner{m_data};
  HxSpfHeader m_header;
  std::vector<HxSpfDiagnostic> m_errors;
  std::vector<HxSpfRecordSpan> m_spans;
  std::vector<HxDbStub*> m_recordIds; // per record, null when not created; the model holds the instances
  std::vector<char> m_unreadable;     // per record, set when readFields could not split it
  std::vector<char> m_fieldsRead;     // per record, set when its fields are read; empty: all are
  HxSpfLabelIndex m_labels;
  std::size_t m_failed = 0;
  unsigned m_threadCount = 0;
  HxSpfRecordObserver* m_observer = nullptr;
  HxSpfReadTimes m_times;
};

} // namespace HxDAI
