#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <unordered_map>

#include "kit/HxThreads.h"
#include "kit/HxWorkerThreads.h"
#include "sdai/HxDAIApplicationInstance.h"
#include "sdai/HxDAIEntity.h"
#include "sdai/HxDAIModel.h"
#include "sdai/HxDbStub.h"
#include "sdai/HxDAIText.h"
#include "sdai/HxSpfTokenizer.h"
#include "sdai/HxSpfWriter.h"

namespace HxDAI {

namespace {

std::string quoted(const std::string& text)
{
  return HxSpfTokenizer::encodeString(text);
}

std::string quotedList(const std::vector<std::string>& texts)
{
  std::string out = "(";
  for (std::size_t i = 0; i < texts.size(); ++i)
    out += (i ? "," : "") + quoted(texts[i]);
  if (texts.empty())
    out += "''";
  return out + ")";
}

std::string headerText(const HxSpfHeader& header)
{
  std::string out = "ISO-10303-21;\nHEADER;\n";
  out += "FILE_DESCRIPTION(" + quotedList(header.description) + "," + quoted(header.implementationLevel) + ");\n";
  out += "FILE_NAME(" + quoted(header.name) + "," + quoted(header.timeStamp) + "," + quotedList(header.author) + "," +
         quotedList(header.organization) + "," + quoted(header.preprocessorVersion) + "," +
         quoted(header.originatingSystem) + "," + quoted(header.authorization) + ");\n";
  out += "FILE_SCHEMA(" + quotedList(header.schemaIdentifiers) + ");\n";
  return out + "ENDSEC;\n\nDATA;\n";
}

// What the records of one entity share: "=NAME(" and which fields are BINARY.
struct RecordForm
{
  std::string name;
  std::vector<char> binaryFields;
};

// The forms, made once per entity. A model holds a few hundred entities, its
// records mostly in runs of one: a small direct-mapped cache in front of the map
// answers nearly every record.
class RecordForms
{
public:
  const RecordForm& of(const Entity* entity)
  {
    Slot& slot = m_cache[(reinterpret_cast<std::uintptr_t>(entity) >> 4) % kSlots];
    if (slot.entity != entity) {
      slot.entity = entity;
      slot.form = &formOf(entity);
    }
    return *slot.form;
  }

private:
  static constexpr std::size_t kSlots = 64;
  struct Slot
  {
    const Entity* entity = nullptr;
    const RecordForm* form = nullptr;
  };

  const RecordForm& formOf(const Entity* entity)
  {
    RecordForm& form = m_forms[entity];
    if (form.name.empty()) {
      form.name = "=" + upperCopy(entity->name().c_str()) + "(";
      form.binaryFields = HxSpfFilerBase::binaryFields(entity->recordAttributes());
    }
    return form;
  }

  std::unordered_map<const Entity*, RecordForm> m_forms; // node-based: forms keep their place
  Slot m_cache[kSlots];
};

void checkReadable(const Model& model)
{
  if (model.mode() == kNoAccess)
    throw DaiException(Errors::kModelAccessNotDefined, Errors::kTextModelAccessNotDefined, "write");
}

} // namespace

std::string HxSpfWriter::write(const Model& model, const HxSpfHeader& header)
{
  checkReadable(model);
  std::string text;
  writeTo(model, header, [&text](const std::string& piece) {
    text += piece;
    return true;
  });
  return text;
}

namespace {

// Records written on one thread, with what went wrong in them, in file order.
struct Piece
{
  std::string text;
  std::vector<HxSpfDiagnostic> problems;
};

// The records of [first, last) appended to the piece by a filer of the
// calling thread's own. A record that fails is cut off again and reported.
void writeRecords(const ApplicationInstance* const* first, const ApplicationInstance* const* last, const Model& model,
                  RecordForms& forms, Piece& piece)
{
  HxSpfWriter filer;
  std::uint64_t label = 0;
  auto report = [&](const std::string& message, bool warning) {
    HxSpfDiagnostic diagnostic;
    diagnostic.label = label;
    diagnostic.warning = warning;
    diagnostic.message = "#" + std::to_string(label) + ": " + message;
    piece.problems.push_back(diagnostic);
  };
  filer.setProblemSink([&](const std::string& message, bool warning) { report(message, warning); });
  // The text grows in a string of this thread's own, not in the piece beside
  // another thread's, which would share its cache line with every append.
  std::string out;
  out.swap(piece.text);
  filer.setOutput(&out, &model);
  for (; first != last; ++first) {
    const ApplicationInstance& instance = **first;
    const HxDbStub* stub = instance.id();
    label = stub ? stub->number() : 0;
    const Entity* entity = instance.getInstanceType();
    if (!entity) {
      report("the instance has no entity definition; not written", false);
      continue;
    }
    const RecordForm& form = forms.of(entity);
    const std::size_t recordStart = out.size();
    char number[24] = {'#'};
    const char* numberEnd = std::to_chars(number + 1, number + sizeof number, label).ptr;
    out.append(number, static_cast<std::size_t>(numberEnd - number));
    out += form.name;
    filer.setRecordBinaryFields(&form.binaryFields);
    try {
      instance.outFields(&filer);
      out += ");\n";
    } catch (const std::exception& error) {
      out.resize(recordStart);
      report(std::string("not written: ") + error.what(), false);
    }
  }
  filer.setOutput(nullptr, nullptr);
  piece.text.swap(out);
  filer.setRecordBinaryFields(nullptr);
  filer.setProblemSink(nullptr);
}

// The cores a write uses when it chooses the number of threads itself: those
// the process may run on, and no more than the reader takes.
unsigned writingCores()
{
  return std::min(8u, hxUsableCores());
}

} // namespace

// The records go in pieces of a few thousand, a batch of pieces at a time
// written side by side, each thread with its own filer, and handed to the sink
// in number order: the bytes are those of one thread, and only one batch of
// text is held at once.
bool HxSpfWriter::writeTo(const Model& model, const HxSpfHeader& header, const Sink& sink)
{
  constexpr std::size_t kPieceRecords = 2048;
  constexpr std::size_t kPiecesPerThread = 4;
  m_errors.clear();
  const unsigned threads = std::max(
      1u, static_cast<unsigned>(std::min<std::size_t>(m_threadCount ? m_threadCount : writingCores(),
                                                      (model.instanceCount() + kPieceRecords - 1) / kPieceRecords)));
  const std::size_t batchRecords = kPieceRecords * kPiecesPerThread * threads;
  std::vector<RecordForms> forms(threads);
  std::vector<const ApplicationInstance*> batch;
  batch.reserve(std::min(batchRecords, model.instanceCount()));
  std::vector<Piece> pieces;
  bool stopped = !sink(headerText(header));

  // The calling thread hands the pieces to the sink in order as they are done,
  // and writes one itself whenever the next is not done yet.
  auto writeBatch = [&] {
    const std::size_t count = (batch.size() + kPieceRecords - 1) / kPieceRecords;
    pieces.resize(count); // emptied pieces keep their room for the next batch
    std::vector<std::atomic<bool>> done(count);
    std::atomic<std::size_t> next{0};
    std::atomic<bool> cancelled{stopped};
    std::exception_ptr failure;
    std::mutex lock;
    std::condition_variable finished;
    auto writePiece = [&](std::size_t i, unsigned worker) {
      try {
        if (!cancelled) {
          const ApplicationInstance* const* first = batch.data() + i * kPieceRecords;
          const std::size_t length = std::min(kPieceRecords, batch.size() - i * kPieceRecords);
          writeRecords(first, first + length, model, forms[worker], pieces[i]);
        }
      } catch (...) {
        cancelled = true;
        const std::lock_guard<std::mutex> guard(lock);
        if (!failure)
          failure = std::current_exception();
      }
      {
        const std::lock_guard<std::mutex> guard(lock);
        done[i] = true;
      }
      finished.notify_one();
    };
    // A helper the system cannot start is one fewer: the calling thread writes what is left.
    HxWorkerThreads helpers;
    for (unsigned worker = 1; worker < std::min<std::size_t>(threads, count); ++worker)
      if (!helpers.start([&, worker] {
            for (std::size_t i = next++; i < count; i = next++)
              writePiece(i, worker);
          }))
        break;
    for (std::size_t sunk = 0; sunk < count;) {
      if (done[sunk]) {
        Piece& piece = pieces[sunk++];
        m_errors.insert(m_errors.end(), piece.problems.begin(), piece.problems.end());
        if (!stopped && !cancelled && !piece.text.empty() && !sink(piece.text))
          stopped = cancelled = true;
        piece.text.clear();
        piece.problems.clear();
      } else if (const std::size_t i = next++; i < count) {
        writePiece(i, 0);
      } else {
        std::unique_lock<std::mutex> waiting(lock);
        finished.wait(waiting, [&] { return done[sunk].load(); });
      }
    }
    helpers.join();
    if (failure)
      std::rethrow_exception(failure);
    batch.clear();
  };

  model.forEachInstance([&](const ApplicationInstance& instance) {
    if (stopped)
      return;
    batch.push_back(&instance);
    if (batch.size() == batchRecords)
      writeBatch();
  });
  if (!stopped && !batch.empty())
    writeBatch();
  return !stopped && sink("ENDSEC;\n\nEND-ISO-10303-21;\n");
}

// The text goes to a file beside the target, which replaces the target only once it is
// complete: a write that fails (a full disk) leaves the file that was there untouched.
bool HxSpfWriter::writeFile(const Model& model, const HxSpfHeader& header, const std::string& path)
{
  checkReadable(model);
  const std::string partial = path + ".partial";
  std::FILE* file = std::fopen(partial.c_str(), "wb");
  bool written = file != nullptr;
  if (file) {
    written = writeTo(model, header, [file](const std::string& piece) {
      return std::fwrite(piece.data(), 1, piece.size(), file) == piece.size();
    });
    written = std::fclose(file) == 0 && written;
  }
  if (!written || std::rename(partial.c_str(), path.c_str()) != 0) {
    std::remove(partial.c_str());
    HxSpfDiagnostic diagnostic;
    diagnostic.message = "cannot write the file " + path;
    m_errors.push_back(diagnostic);
    return false;
  }
  return true;
}

} // namespace HxDAI
