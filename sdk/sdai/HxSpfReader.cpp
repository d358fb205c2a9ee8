#include "sdai/HxSpfReader.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>

#include "sdai/HxDAIApplicationInstance.h"
#include "sdai/HxDAIEntity.h"
#include "sdai/HxDAIInstanceFactory.h"
#include "sdai/HxDAIModel.h"
#include "sdai/HxDAIText.h"

namespace HxDAI {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point& start) {
  const Clock::time_point now = Clock::now();
  const std::chrono::duration<double> spent = now - start;
  start = now;
  return spent.count();
}

}  // namespace

bool HxSpfReader::openFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  std::string content;
  if (file) {
    content.resize(static_cast<std::size_t>(file.tellg()));
    file.seekg(0);
    file.read(&content[0], static_cast<std::streamsize>(content.size()));
  }
  if (!file) {
    HxSpfDiagnostic diagnostic;
    diagnostic.message = "cannot read the file " + path;
    m_errors.push_back(diagnostic);
    return false;
  }
  openBuffer(std::move(content));
  return true;
}

void HxSpfReader::openBuffer(std::string data) {
  m_data = std::move(data);
  m_headerRead = false;
  m_dataRead = false;
  m_header = HxSpfHeader();
  m_errors.clear();
  m_spans.clear();
  m_labels.clear();
  m_failed = 0;
}

bool HxSpfReader::readHeader() {
  if (!m_headerRead)
    m_headerRead = m_scanner.scanHeader(m_header, m_errors);
  return m_headerRead;
}

std::size_t HxSpfReader::errorCount() const noexcept {
  return static_cast<std::size_t>(
      std::count_if(m_errors.begin(), m_errors.end(), [](const HxSpfDiagnostic& d) { return !d.warning; }));
}

std::size_t HxSpfReader::readData(Model& model, const InstanceFactory& factory) {
  if (model.mode() != kReadWrite)
    throw DaiException(Errors::kModelAccessNotReadWrite, Errors::kTextModelAccessNotReadWrite, "readData");
  if (!readHeader())
    return 1;
  if (m_dataRead) {
    HxSpfDiagnostic diagnostic;
    diagnostic.message = "the data were read already; open the file again to read them once more";
    m_errors.push_back(diagnostic);
    return 1;
  }
  m_spans.clear();
  m_labels.clear();
  m_failed = 0;
  m_times = HxSpfReadTimes();
  Clock::time_point start = Clock::now();
  std::vector<HxSpfRecord> failed;
  m_scanner.indexData(m_spans, failed, m_errors);
  for (const HxSpfRecord& record : failed)
    report(record, record.error, false);
  m_times.tokenize = secondsSince(start);
  createInstances(model, factory);
  m_times.create = secondsSince(start);
  readFields(model);
  m_times.fields = secondsSince(start);
  // The text and the records' places are done with: give their memory back
  // now, as a file can be large. Another readData needs the file opened again.
  std::vector<HxSpfRecordSpan>().swap(m_spans);
  std::vector<HxDAIObjectId>().swap(m_recordIds);
  m_labels.clear();
  m_current = HxSpfRecord();
  std::string().swap(m_data);
  m_dataRead = true;
  return m_failed;
}

void HxSpfReader::createInstances(Model& model, const InstanceFactory& factory) {
  // Each entity name once in the factory's lower case, whatever the number of its records.
  std::vector<std::string> lowerNames;
  for (const std::string& name : m_scanner.names())
    lowerNames.push_back(lowerCopy(name));
  std::vector<std::pair<std::uint64_t, HxDbStub*>> labels;
  labels.reserve(m_spans.size());
  m_recordIds.assign(m_spans.size(), HxDAIObjectId());
  for (std::size_t i = 0; i < m_spans.size(); ++i) {
    const HxSpfRecordSpan& span = m_spans[i];
    try {
      HxSmartPtr<ApplicationInstance> instance = factory.createEntityInstance(lowerNames[span.name].c_str());
      if (instance.isNull()) {
        report(span, "unknown entity " + m_scanner.names()[span.name], false);
        continue;
      }
      const HxDAIObjectId id = model.appendEntityInstance(instance, span.label);
      if (id.isNull()) {
        report(span, "#" + std::to_string(span.label) + " is defined twice; the second is dropped", false);
        continue;
      }
      labels.emplace_back(span.label, id.stub());
      m_recordIds[i] = id;
    } catch (const std::exception& error) {  // HxError and DaiException among them
      report(span, std::string("cannot create ") + m_scanner.names()[span.name] + ": " + error.what(), false);
    }
  }
  m_labels.assign(std::move(labels));
}

void HxSpfReader::readFields(Model& model) {
  setReferenceResolver([this](std::uint64_t label) { return HxDAIObjectId(m_labels.find(label)); });
  setProblemSink([this](const std::string& message, bool warning) { report(m_current, message, warning); });
  for (std::size_t i = 0; i < m_spans.size(); ++i) {
    ApplicationInstance* instance = m_recordIds[i].instance();
    if (!instance)
      continue;
    if (!m_scanner.scanSpan(m_spans[i], m_current)) {
      // A record that cannot be split into its values is not read at all.
      report(m_current, m_current.error, false);
      m_labels.remove(m_spans[i].label);
      model.eraseEntityInstance(m_recordIds[i]);
      continue;
    }
    for (const std::string& warning : m_current.warnings)
      report(m_current, warning, true);
    readHelper()->reset(&m_current.tokens);
    try {
      instance->inFields(this);
      if (!readHelper()->atEnd())
        report(m_current, "the record has more parameters than its entity; the rest is ignored", true);
      checkEnumerations(m_current, *instance);
    } catch (const std::exception& error) {  // HxSpfError, HxError and DaiException
      report(m_current, error.what(), false);
    }
  }
  setProblemSink(nullptr);
  readHelper()->reset(nullptr);
}

void HxSpfReader::checkEnumerations(const HxSpfRecord& record, const ApplicationInstance& instance) {
  const Entity* entity = instance.getInstanceType();
  if (!entity)
    return;
  const std::vector<const Attribute*>& fields = entity->recordAttributes();
  std::size_t field = 0;
  int depth = 0;
  for (const HxSpfToken& token : record.tokens) {
    if (token.kind == HxSpfToken::kOpen)
      ++depth;
    else if (token.kind == HxSpfToken::kClose)
      --depth;
    else if (token.kind == HxSpfToken::kComma && depth == 0)
      ++field;
    if (depth != 0 || token.kind != HxSpfToken::kEnumeration || field >= fields.size())
      continue;
    const auto* type = dynamic_cast<const EnumerationType*>(fields[field]->domain()->finalType());
    if (type && type->itemIndex(token.text.c_str()) < 0)
      report(record, "." + token.text + ". is no item of " + type->name().c_str() + "; left unset", true);
  }
}

void HxSpfReader::report(const HxSpfRecordSpan& span, const std::string& message, bool warning) {
  HxSpfRecord record;
  record.label = span.label;
  record.line = span.line;
  record.name = m_scanner.names()[span.name];
  report(record, message, warning);
}

void HxSpfReader::report(const HxSpfRecord& record, const std::string& message, bool warning) {
  if (warning && !m_errors.empty() && m_errors.back().label == record.label &&
      m_errors.back().message.size() >= message.size() &&
      m_errors.back().message.compare(m_errors.back().message.size() - message.size(), message.size(), message) == 0)
    return;  // one warning of a kind per record is enough
  HxSpfDiagnostic diagnostic;
  diagnostic.line = record.line;
  diagnostic.label = record.label;
  diagnostic.warning = warning;
  diagnostic.message = "line " + std::to_string(record.line) + ", #" + std::to_string(record.label) +
                       (record.name.empty() ? std::string() : "=" + record.name) + ": " + message;
  if (!warning)
    ++m_failed;
  m_errors.push_back(std::move(diagnostic));
}

}  // namespace HxDAI
