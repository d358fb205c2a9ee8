#include "sdai/HxSpfReader.h"

#include <algorithm>
#include <iterator>
#include <atomic>
#include <cctype>
#include <cstring>
#include <chrono>
#include <cstdint>
#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kit/HxAllocArena.h"
#include "kit/HxThreads.h"
#include "kit/HxWorkerThreads.h"
#include "sdai/HxDAIApplicationInstance.h"
#include "sdai/HxDAIEntity.h"
#include "sdai/HxDAIInstanceFactory.h"
#include "sdai/HxDAIModel.h"
#include "sdai/HxDAIText.h"
#include "sdai/HxSpfFieldReader.h"

namespace HxDAI {

namespace {

using Clock = std::chrono::steady_clock;

// While the records' instances are made and their fields read, on several
// threads at once, the instances name no owning model: the reader of every
// entity in a supertype chain checks the access of its instance's model,
// taking and dropping a counted reference on it, and the threads would fight
// over that one count millions of times. The model was found read-write
// before; each instance leaves it as it is made, and all name it again once
// the fields are read, also when the reading fails.
class InstancesJoinModel
{
public:
  InstancesJoinModel(const std::vector<HxDbStub*>& stubs, Model& model) : m_stubs(stubs), m_model(model) {}
  ~InstancesJoinModel()
  {
    for (HxDbStub* stub : m_stubs)
      if (stub)
        stub->setModel(&m_model);
  }
  InstancesJoinModel(const InstancesJoinModel&) = delete;
  InstancesJoinModel& operator=(const InstancesJoinModel&) = delete;

private:
  const std::vector<HxDbStub*>& m_stubs;
  Model& m_model;
};

double secondsSince(Clock::time_point& start)
{
  const Clock::time_point now = Clock::now();
  const std::chrono::duration<double> spent = now - start;
  start = now;
  return spent.count();
}

// The cores a read uses when it chooses the number of threads itself: those
// the process may run on, as a process held to fewer cores (taskset, a
// container's CPU set) only pays for threads it cannot run at once.
unsigned readingCores()
{
  return std::min(8u, hxUsableCores());
}

// Reads the bytes [from, to) of the file into text at the same place; false when they
// cannot all be read.
bool readRange(int file, std::string& text, std::size_t from, std::size_t to)
{
  while (from < to) {
    const ssize_t got = ::pread(file, &text[from], to - from, static_cast<off_t>(from));
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return false;
    from += static_cast<std::size_t>(got);
  }
  return true;
}

// Reads the file's size bytes into text. A large file's text is cut in pieces, each faulted
// in and read on a thread of its own (up to `threads`): the kernel's work of mapping and
// filling the pages is most of the reading, and one thread alone would do it in turn.
bool readWhole(int file, std::size_t size, std::string& text, unsigned threads)
{
  constexpr std::size_t kBytesPerPiece = 1 << 20; // below that a thread costs more than it saves
  const std::size_t pieces = std::max<std::size_t>(1, std::min<std::size_t>(threads, size / kBytesPerPiece));
  static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  // Whole pages each, the last piece taking what is left.
  const std::size_t pieceSize = ((size + pieces - 1) / pieces + page - 1) / page * page;
  // The pages are made present first, so that filling the text with zeros, as it takes its
  // size, no longer faults them in one by one.
  text.reserve(size);
  // A piece whose thread cannot start is read by the calling thread.
  const auto inPieces = [&](auto&& work) {
    std::vector<char> done(pieces, 0);
    HxWorkerThreads::runParts(pieces, [&](std::size_t p) {
      done[p] = work(std::min(size, p * pieceSize), std::min(size, (p + 1) * pieceSize));
    });
    return std::all_of(done.begin(), done.end(), [](char d) { return d != 0; });
  };
  if (pieces > 1)
    inPieces([&](std::size_t from, std::size_t to) {
      const auto begin = reinterpret_cast<std::uintptr_t>(text.data()) + from;
      const std::uintptr_t first = (begin + page - 1) / page * page;
      const std::uintptr_t last = (begin + (to - from)) / page * page;
      // Only a matter of speed: a kernel that cannot populate leaves the faults to the zeros.
      if (first < last)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
      return true;
    });
  text.resize(size);
  return inPieces([&](std::size_t from, std::size_t to) { return readRange(file, text, from, to); });
}

} // namespace

bool HxSpfReader::openFile(const std::string& path)
{
  // A directory opens too, and tells a size it cannot give.
  struct stat status;
  const int file = ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) ? ::open(path.c_str(), O_RDONLY) : -1;
  std::string content;
  bool read = false;
  if (file >= 0 && ::fstat(file, &status) == 0) {
    try {
      read = readWhole(file, static_cast<std::size_t>(status.st_size), content,
                       m_threadCount ? m_threadCount : readingCores());
    } catch (const std::exception&) { // no memory for the text (bad_alloc, length_error)
      read = false;
    }
  }
  if (file >= 0)
    ::close(file);
  if (!read) {
    HxSpfDiagnostic diagnostic;
    diagnostic.message = "cannot read the file " + path;
    m_errors.push_back(diagnostic);
    return false;
  }
  openBuffer(std::move(content));
  return true;
}

void HxSpfReader::openBuffer(std::string data)
{
  m_data = std::move(data);
  m_headerRead = false;
  m_dataRead = false;
  m_header = HxSpfHeader();
  m_errors.clear();
  m_spans.clear();
  m_labels.clear();
  m_failed = 0;
}

bool HxSpfReader::readHeader()
{
  if (!m_headerRead)
    m_headerRead = m_scanner.scanHeader(m_header, m_errors);
  return m_headerRead;
}

std::size_t HxSpfReader::errorCount() const noexcept
{
  return static_cast<std::size_t>(
      std::count_if(m_errors.begin(), m_errors.end(), [](const HxSpfDiagnostic& d) { return !d.warning; }));
}

bool HxSpfReader::indexRecords()
{
  if (!readHeader())
    return false;
  if (m_dataRead) {
    HxSpfDiagnostic diagnostic;
    diagnostic.message = "the data were read already; open the file again to read them once more";
    m_errors.push_back(diagnostic);
    return false;
  }
  m_spans.clear();
  m_labels.clear();
  std::vector<char>().swap(m_fieldsRead);
  m_failed = 0;
  m_times = HxSpfReadTimes();
  Clock::time_point start = Clock::now();
  std::vector<HxSpfRecord> failed;
  m_scanner.indexData(m_spans, failed, m_errors, piecesFor(m_data.size()));
  for (const HxSpfRecord& record : failed)
    report(record, record.error, false);
  m_times.tokenize = secondsSince(start);
  return true;
}

void HxSpfReader::releaseRecords()
{
  // The text and the records' places are done with: give their memory back
  // now, as a file can be large. Another read needs the file opened again.
  std::vector<HxSpfRecordSpan>().swap(m_spans);
  std::vector<HxDbStub*>().swap(m_recordIds);
  std::vector<char>().swap(m_fieldsRead);
  m_labels.clear();
  std::string().swap(m_data);
  m_dataRead = true;
}

std::size_t HxSpfReader::readData(Model& model, const InstanceFactory& factory)
{
  return readRecords(model, factory, "readData", [] {});
}

std::size_t HxSpfReader::readDataAround(Model& model, const InstanceFactory& factory, std::uint64_t label)
{
  return readRecords(model, factory, "readDataAround", [&] { keepRecordsAround(label); });
}

template <class Narrow>
std::size_t HxSpfReader::readRecords(Model& model, const InstanceFactory& factory, const char* operation,
                                     Narrow&& narrow)
{
  if (model.mode() != kReadWrite)
    throw DaiException(Errors::kModelAccessNotReadWrite, Errors::kTextModelAccessNotReadWrite, operation);
  if (!indexRecords())
    return 1;
  Clock::time_point start = Clock::now();
  narrow();
  {
    const InstancesJoinModel join(m_recordIds, model);
    createInstances(model, factory);
    m_times.create = secondsSince(start);
    readFields();
  }
  dropUnreadable(model);
  m_times.fields = secondsSince(start);
  releaseRecords();
  return m_failed;
}

std::size_t HxSpfReader::scanData(HxSpfRecordObserver& observer)
{
  if (!indexRecords())
    return 1;
  Clock::time_point start = Clock::now();
  scanRecords(observer);
  m_times.fields = secondsSince(start);
  releaseRecords();
  return m_failed;
}

void HxSpfReader::createInstances(Model& model, const InstanceFactory& factory)
{
  // Each entity name once in the factory's lower case, and its creator where
  // the factory hands one out, whatever the number of its records.
  std::vector<std::string> lowerNames;
  std::vector<InstanceFactory::Creator> creators;
  for (const std::string& name : m_scanner.names()) {
    lowerNames.push_back(lowerCopy(name));
    creators.push_back(factory.creatorOf(lowerNames.back().c_str()));
  }
  m_recordIds.assign(m_spans.size(), nullptr);
  model.reserveInstances(m_spans.size());
  const HxAllocArenaScope arena; // the instances live as long as their model
  for (std::size_t i = 0; i < m_spans.size(); ++i) {
    const HxSpfRecordSpan& span = m_spans[i];
    try {
      const InstanceFactory::Creator creator = creators[span.name];
      HxSmartPtr<ApplicationInstance> instance =
          creator ? creator() : factory.createEntityInstance(lowerNames[span.name].c_str());
      if (instance.isNull()) {
        report(span, "unknown entity " + m_scanner.names()[span.name], false);
        continue;
      }
      HxDbStub* stub = model.insertInstance(std::move(instance), span.label);
      if (!stub) {
        report(span, "#" + std::to_string(span.label) + " is defined twice; the second is dropped", false);
        continue;
      }
      m_recordIds[i] = stub;
      // No model until its fields are read (InstancesJoinModel).
      stub->setModel(nullptr);
    } catch (const std::exception& error) { // HxError and DaiException among them
      report(span, std::string("cannot create ") + m_scanner.names()[span.name] + ": " + error.what(), false);
    }
  }
  m_labels.assign(m_spans, m_recordIds);
}

namespace {

// Runs work(fieldReader, first, last, chunk) over the records cut in chunks,
// on `threads` threads that take the chunks in turn; an exception that leaves
// a chunk is passed on once all threads are done.
template <class Work>
void inChunks(std::size_t records, std::size_t chunks, unsigned threads, const HxSpfRecordScanner& scanner,
              const HxSpfLabelIndex& labels, Work&& work)
{
  const std::size_t size = (records + chunks - 1) / chunks;
  std::atomic<std::size_t> next{0};
  auto loop = [&] {
    // The thread keeps its arena chunk from one chunk of records to the next;
    // blocks are cut from it only where the work opens a scope of its own.
    const HxAllocArenaScope arena;
    const HxAllocArenaScope::Pause untilAsked;
    HxSpfFieldReader reader(scanner, labels);
    for (std::size_t chunk = next++; chunk < chunks; chunk = next++)
      work(reader, std::min(records, chunk * size), std::min(records, (chunk + 1) * size), chunk);
  };
  // A thread the system cannot start is one fewer: the others take its chunks.
  HxWorkerThreads::runParts(threads, [&](std::size_t) { loop(); });
}

// Gives the memory of the whole pages in text[from, to) back to the system.
// The text is read no more there: what is left is zeros. The pages of a large
// file are thus returned as its records are read, not all at its end.
void releaseReadText(std::string& text, std::size_t from, std::size_t to)
{
  static const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  if (to <= from || to > text.size())
    return;
  const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(&text[0] + from);
  const std::uintptr_t first = (begin + page - 1) / page * page;
  const std::uintptr_t last = (begin + (to - from)) / page * page;
  if (first < last)
    madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

bool byRecord(const HxSpfFieldReader::Problem& a, const HxSpfFieldReader::Problem& b)
{
  return a.first < b.first;
}

// Moves the problems the reading threads found, chunk by chunk in the order of
// the file, into errors; answers how many are errors rather than warnings.
std::size_t addProblems(std::vector<std::vector<HxSpfFieldReader::Problem>>& problems,
                        std::vector<HxSpfDiagnostic>& errors)
{
  std::size_t failed = 0;
  for (std::vector<HxSpfFieldReader::Problem>& chunk : problems) {
    for (HxSpfFieldReader::Problem& problem : chunk) {
      if (!problem.second.warning)
        ++failed;
      errors.push_back(std::move(problem.second));
    }
  }
  return failed;
}

// Many chunks even on one thread: each gives its text back once read.
std::size_t chunksFor(std::size_t records, unsigned threads)
{
  return std::min<std::size_t>(std::max<std::size_t>(records, 1), threads * 16);
}

// Where the text of records [.., last) ends: at the '(' of the next record, which
// the scanner reads again when that record's fields are read.
std::size_t textEndBefore(const std::vector<HxSpfRecordSpan>& spans, std::size_t last, std::size_t size)
{
  return last < spans.size() ? spans[last].body - 1 : size;
}

} // namespace

unsigned HxSpfReader::piecesFor(std::size_t bytes) const
{
  constexpr std::size_t kBytesPerPiece = 1 << 20; // below that a thread costs more than it saves
  const unsigned threads = m_threadCount ? m_threadCount : readingCores();
  return static_cast<unsigned>(std::max<std::size_t>(1, std::min<std::size_t>(threads, bytes / kBytesPerPiece)));
}

unsigned HxSpfReader::threadsFor(std::size_t records) const
{
  if (m_threadCount)
    return m_threadCount;
  constexpr std::size_t kRecordsPerThread = 20000; // below that a thread costs more than it saves
  return static_cast<unsigned>(
      std::max<std::size_t>(1, std::min<std::size_t>(readingCores(), records / kRecordsPerThread)));
}

namespace {

bool names(const HxSpfRecord& record, std::uint64_t label)
{
  return std::any_of(record.tokens.begin(), record.tokens.end(), [label](const HxSpfToken& token) {
    return token.kind == HxSpfToken::kReference && token.label() == label;
  });
}

// The place of each label's first record: a later record of the same label
// makes no instance.
std::vector<std::size_t> firstRecordsOf(const std::vector<HxSpfRecordSpan>& spans, std::vector<std::uint64_t> labels)
{
  std::sort(labels.begin(), labels.end());
  labels.erase(std::unique(labels.begin(), labels.end()), labels.end());
  std::vector<char> found(labels.size(), 0);
  std::vector<std::size_t> places;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const auto at = std::lower_bound(labels.begin(), labels.end(), spans[i].label);
    if (at != labels.end() && *at == spans[i].label && !found[at - labels.begin()]) {
      found[at - labels.begin()] = 1;
      places.push_back(i);
    }
  }
  return places;
}

} // namespace

std::vector<std::size_t> HxSpfReader::recordsNaming(std::uint64_t label)
{
  // A reference is written "#label" with no digit after it: only the records whose text
  // holds that are split to see whether it is a reference, not one in a string. Records
  // that cannot be split are left out, as readData drops them.
  const std::string written = "#" + std::to_string(label);
  std::vector<std::size_t> places;
  if (m_spans.empty())
    return places;
  HxSpfFieldReader reader(m_scanner, m_labels);
  const char* const text = m_data.data();
  const char* const end = text + m_data.size();
  for (const char* at = text + m_spans.front().body;
       (at = static_cast<const char*>(memmem(at, std::size_t(end - at), written.data(), written.size())));
       at += written.size()) {
    const char* const after = at + written.size();
    if (after < end && std::isdigit(static_cast<unsigned char>(*after)))
      continue;
    const auto next =
        std::upper_bound(m_spans.begin(), m_spans.end(), std::size_t(at - text),
                         [](std::size_t offset, const HxSpfRecordSpan& span) { return offset < span.body; });
    const std::size_t place = std::size_t(next - m_spans.begin()) - 1;
    if (!places.empty() && places.back() == place)
      continue;
    if (reader.scan(m_spans[place], place) && names(reader.record(), label))
      places.push_back(place);
  }
  reader.takeProblems();
  return places;
}

std::vector<std::uint64_t> HxSpfReader::labelsNamedBy(const std::vector<std::size_t>& places) const
{
  std::vector<std::uint64_t> labels;
  HxSpfTokenizer tokenizer(m_data);
  HxSpfRecord record;
  for (std::size_t place : places)
    if (m_scanner.scanSpan(m_spans[place], tokenizer, record))
      for (const HxSpfToken& token : record.tokens)
        if (token.kind == HxSpfToken::kReference)
          labels.push_back(token.label());
  return labels;
}

void HxSpfReader::keepRecordsAround(std::uint64_t label)
{
  const std::vector<std::size_t> target = firstRecordsOf(m_spans, {label});
  std::vector<std::size_t> withFields;
  if (!target.empty()) {
    withFields = recordsNaming(label);
    withFields.insert(std::lower_bound(withFields.begin(), withFields.end(), target.front()), target.front());
    withFields.erase(std::unique(withFields.begin(), withFields.end()), withFields.end());
    // A later record of a label the model already has makes no instance.
    std::vector<std::uint64_t> labels;
    for (std::size_t place : withFields)
      labels.push_back(m_spans[place].label);
    const std::vector<std::size_t> firsts = firstRecordsOf(m_spans, labels);
    std::vector<std::size_t> kept;
    std::set_intersection(withFields.begin(), withFields.end(), firsts.begin(), firsts.end(), std::back_inserter(kept));
    withFields.swap(kept);
  }
  std::vector<std::size_t> places = firstRecordsOf(m_spans, labelsNamedBy(withFields));
  std::vector<std::size_t> all;
  std::set_union(withFields.begin(), withFields.end(), places.begin(), places.end(), std::back_inserter(all));
  std::vector<HxSpfRecordSpan> spans;
  m_fieldsRead.clear();
  for (std::size_t place : all) {
    spans.push_back(m_spans[place]);
    m_fieldsRead.push_back(std::binary_search(withFields.begin(), withFields.end(), place) ? 1 : 0);
  }
  m_spans.swap(spans);
}

void HxSpfReader::readFields()
{
  const std::size_t records = m_spans.size();
  const unsigned threads = threadsFor(records);
  const std::size_t chunks = chunksFor(records, threads);
  std::vector<std::vector<HxSpfFieldReader::Problem>> problems(chunks);

  // Each record's values go into its instance, every thread on its own
  // records. The records were checked token by token when they were located,
  // so each is split once here.
  m_unreadable.assign(records, 0);
  if (m_observer)
    m_observer->beginRecords(records);
  {
    inChunks(records, chunks, threads, m_scanner, m_labels,
             [&](HxSpfFieldReader& reader, std::size_t first, std::size_t last, std::size_t chunk) {
               {
                 // The values read live as long as their instances; the record's
                 // tokens and what the observer makes of them do not.
                 const HxAllocArenaScope arena;
                 for (std::size_t i = first; i < last; ++i) {
                   ApplicationInstance* instance = m_recordIds[i] ? m_recordIds[i]->object() : nullptr;
                   if (!instance || (!m_fieldsRead.empty() && !m_fieldsRead[i]))
                     continue;
                   {
                     const HxAllocArenaScope::Pause temporary;
                     if (!reader.scan(m_spans[i], i)) {
                       m_unreadable[i] = 1;
                       continue;
                     }
                     if (m_observer)
                       m_observer->recordRead(i, instance, reader.record());
                   }
                   reader.read(*instance);
                 }
               }
               if (first < last)
                 releaseReadText(m_data, m_spans[first].body, textEndBefore(m_spans, last, m_data.size()));
               std::vector<HxSpfFieldReader::Problem> found = reader.takeProblems();
               std::stable_sort(found.begin(), found.end(), byRecord);
               problems[chunk] = std::move(found);
             });
  }
  m_failed += addProblems(problems, m_errors);
}

void HxSpfReader::dropUnreadable(Model& model)
{
  // A record that could not be split after all keeps no instance.
  for (std::size_t i = 0; i < m_unreadable.size(); ++i) {
    if (m_unreadable[i]) {
      m_labels.remove(m_spans[i].label);
      model.eraseEntityInstance(HxDAIObjectId(m_recordIds[i]));
      m_recordIds[i] = nullptr;
    }
  }
  std::vector<char>().swap(m_unreadable);
}

void HxSpfReader::scanRecords(HxSpfRecordObserver& observer)
{
  const std::size_t records = m_spans.size();
  const unsigned threads = threadsFor(records);
  const std::size_t chunks = chunksFor(records, threads);
  std::vector<std::vector<HxSpfFieldReader::Problem>> problems(chunks);
  observer.beginRecords(records);
  inChunks(records, chunks, threads, m_scanner, m_labels,
           [&](HxSpfFieldReader& reader, std::size_t first, std::size_t last, std::size_t chunk) {
             for (std::size_t i = first; i < last; ++i)
               if (reader.scan(m_spans[i], i))
                 observer.recordRead(i, nullptr, reader.record());
             if (first < last)
               releaseReadText(m_data, m_spans[first].body, textEndBefore(m_spans, last, m_data.size()));
             problems[chunk] = reader.takeProblems();
           });
  m_failed += addProblems(problems, m_errors);
}

void HxSpfReader::report(const HxSpfRecordSpan& span, const std::string& message, bool warning)
{
  HxSpfRecord record;
  record.label = span.label;
  record.line = span.line;
  record.name = m_scanner.names()[span.name];
  report(record, message, warning);
}

void HxSpfReader::report(const HxSpfRecord& record, const std::string& message, bool warning)
{
  if (!warning)
    ++m_failed;
  m_errors.push_back(HxSpfFieldReader::diagnosticFor(record, message, warning));
}

} // namespace HxDAI
