#include <cctype>
#include <cstdio>
#include <fstream>
#include <unordered_map>

#include "sdai/HxDAIApplicationInstance.h"
#include "sdai/HxDAIEntity.h"
#include "sdai/HxDAIModel.h"
#include "sdai/HxDAIText.h"
#include "sdai/HxSpfTokenizer.h"
#include "sdai/HxSpfWriter.h"

namespace HxDAI {

namespace {

std::string quoted(const std::string& text) { return HxSpfTokenizer::encodeString(text); }

std::string quotedList(const std::vector<std::string>& texts) {
  std::string out = "(";
  for (std::size_t i = 0; i < texts.size(); ++i)
    out += (i ? "," : "") + quoted(texts[i]);
  if (texts.empty())
    out += "''";
  return out + ")";
}

std::string headerText(const HxSpfHeader& header) {
  std::string out = "ISO-10303-21;\nHEADER;\n";
  out += "FILE_DESCRIPTION(" + quotedList(header.description) + "," + quoted(header.implementationLevel) + ");\n";
  out += "FILE_NAME(" + quoted(header.name) + "," + quoted(header.timeStamp) + "," + quotedList(header.author) +
         "," + quotedList(header.organization) + "," + quoted(header.preprocessorVersion) + "," +
         quoted(header.originatingSystem) + "," + quoted(header.authorization) + ");\n";
  out += "FILE_SCHEMA(" + quotedList(header.schemaIdentifiers) + ");\n";
  return out + "ENDSEC;\n\nDATA;\n";
}

}  // namespace

std::string HxSpfWriter::write(const Model& model, const HxSpfHeader& header) {
  if (model.mode() == kNoAccess)
    throw DaiException(Errors::kModelAccessNotDefined, Errors::kTextModelAccessNotDefined, "write");
  m_errors.clear();
  std::string out = headerText(header);
  std::string record;
  std::uint64_t label = 0;
  std::unordered_map<const Entity*, std::string> recordNames;  // "=NAME(", made once per entity
  auto report = [&](const std::string& message, bool warning) {
    HxSpfDiagnostic diagnostic;
    diagnostic.label = label;
    diagnostic.warning = warning;
    diagnostic.message = "#" + std::to_string(label) + ": " + message;
    m_errors.push_back(diagnostic);
  };
  setProblemSink([&](const std::string& message, bool warning) { report(message, warning); });
  for (const HxDAIObjectId& id : model.instanceIds()) {
    label = id.handle();
    const ApplicationInstance* instance = id.instance();
    const Entity* entity = instance ? instance->getInstanceType() : nullptr;
    if (!entity) {
      report("the instance has no entity definition; not written", false);
      continue;
    }
    std::string& name = recordNames[entity];
    if (name.empty())
      name = "=" + upperCopy(entity->name().c_str()) + "(";
    record.assign(1, '#');
    record += std::to_string(label);
    record += name;
    setOutput(&record, &model);
    setRecordAttributes(&entity->recordAttributes());
    try {
      instance->outFields(this);
      out += record;
      out += ");\n";
    } catch (const std::exception& error) {
      report(std::string("not written: ") + error.what(), false);
    }
  }
  setOutput(nullptr, nullptr);
  setRecordAttributes(nullptr);
  setProblemSink(nullptr);
  return out + "ENDSEC;\n\nEND-ISO-10303-21;\n";
}

// The text goes to a file beside the target, which replaces the target only once it is
// complete: a write that fails (a full disk) leaves the file that was there untouched.
bool HxSpfWriter::writeFile(const Model& model, const HxSpfHeader& header, const std::string& path) {
  const std::string text = write(model, header);
  const std::string partial = path + ".partial";
  std::ofstream file(partial, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file || std::rename(partial.c_str(), path.c_str()) != 0) {
    std::remove(partial.c_str());
    HxSpfDiagnostic diagnostic;
    diagnostic.message = "cannot write the file " + path;
    m_errors.push_back(diagnostic);
    return false;
  }
  return true;
}

}  // namespace HxDAI
