#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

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

bool HxSpfWriter::writeTo(const Model& model, const HxSpfHeader& header, const Sink& sink)
{
  constexpr std::size_t kBufferBytes = 256 * 1024;
  m_errors.clear();
  std::string out = headerText(header);
  out.reserve(kBufferBytes + 4096);
  std::uint64_t label = 0;
  RecordForms forms;
  auto report = [&](const std::string& message, bool warning) {
    HxSpfDiagnostic diagnostic;
    diagnostic.label = label;
    diagnostic.warning = warning;
    diagnostic.message = "#" + std::to_string(label) + ": " + message;
    m_errors.push_back(diagnostic);
  };
  struct Detach
  { // the filer forgets the buffer and the sink however the writing ends
    HxSpfWriter& writer;
    ~Detach()
    {
      writer.setOutput(nullptr, nullptr);
      writer.setRecordBinaryFields(nullptr);
      writer.setProblemSink(nullptr);
    }
  } detach{*this};
  setProblemSink([&](const std::string& message, bool warning) { report(message, warning); });
  setOutput(&out, &model);
  bool stopped = false;
  model.forEachInstance([&](const ApplicationInstance& instance) {
    if (stopped)
      return;
    const HxDbStub* stub = instance.id();
    label = stub ? stub->number() : 0;
    const Entity* entity = instance.getInstanceType();
    if (!entity) {
      report("the instance has no entity definition; not written", false);
      return;
    }
    const RecordForm& form = forms.of(entity);
    // The record goes straight into the buffer; one that fails is cut off again.
    const std::size_t recordStart = out.size();
    char number[24] = {'#'};
    const char* numberEnd = std::to_chars(number + 1, number + sizeof number, label).ptr;
    out.append(number, static_cast<std::size_t>(numberEnd - number));
    out += form.name;
    setRecordBinaryFields(&form.binaryFields);
    try {
      instance.outFields(this);
      out += ");\n";
    } catch (const std::exception& error) {
      out.resize(recordStart);
      report(std::string("not written: ") + error.what(), false);
    }
    if (out.size() >= kBufferBytes) {
      stopped = !sink(out);
      out.clear();
    }
  });
  if (stopped)
    return false;
  out += "ENDSEC;\n\nEND-ISO-10303-21;\n";
  return sink(out);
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
