#include "sdai/HxSpfReader.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <sstream>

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
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  if (file)
    content << file.rdbuf();
  if (!file) {
    HxSpfDiagnostic diagnostic;
    diagnostic.message = "cannot read the file " + path;
    m_errors.push_back(diagnostic);
    return false;
  }
  openBuffer(content.str());
  return true;
}

void HxSpfReader::openBuffer(std::string data) {
  m_data = std::move(data);
  m_headerRead = false;
  m_dataRead = false;
  m_header = HxSpfHeader();
  m_errors.clear();
  m_records.clear();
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
  m_records.clear();
  m_labels.clear();
  m_failed = 0;
  m_times = HxSpfReadTimes();
  Clock::time_point start = Clock::now();
  m_scanner.scanData(m_records, m_errors);
  for (const HxSpfRecord& record : m_records)
    if (!record.error.empty())
      report(record, record.error, false);
  m_times.tokenize = secondsSince(start);
  createInstances(model, factory);
  m_times.create = secondsSince(start);
  readFields();
  m_times.fields = secondsSince(start);
  // The text and its tokens are done with: give their memory back now, as a
  // file can be large. Another readData needs the file opened again.
  std::vector<HxSpfRecord>().swap(m_records);
  std::vector<HxDAIObjectId>().swap(m_recordIds);
  m_labels.clear();
  std::string().swap(m_data);
  m_dataRead = true;
  return m_failed;
}

void HxSpfReader::createInstances(Model& model, const InstanceFactory& factory) {
  m_recordIds.assign(m_records.size(), HxDAIObjectId());
  for (std::size_t i = 0; i < m_records.size(); ++i) {
    const HxSpfRecord& record = m_records[i];
    if (!record.error.empty())
      continue;
    if (m_labels.count(record.label)) {
      report(record, "#" + std::to_string(record.label) + " is defined twice; the second is dropped", false);
      continue;
    }
    try {
      HxSmartPtr<ApplicationInstance> instance = factory.createEntityInstance(lowerCopy(record.name).c_str());
      if (instance.isNull()) {
        report(record, "unknown entity " + record.name, false);
        continue;
      }
      const HxDAIObjectId id = model.appendEntityInstance(instance, record.label);
      m_labels[record.label] = id;
      m_recordIds[i] = id;
    } catch (const std::exception& error) {  // HxError and DaiException among them
      report(record, std::string("cannot create ") + record.name + ": " + error.what(), false);
    }
  }
}

void HxSpfReader::readFields() {
  const HxSpfRecord* current = nullptr;
  setReferenceResolver([this](std::uint64_t label) {
    auto it = m_labels.find(label);
    return it == m_labels.end() ? HxDAIObjectId() : it->second;
  });
  setProblemSink(
      [this, &current](const std::string& message, bool warning) { report(*current, message, warning); });
  for (std::size_t i = 0; i < m_records.size(); ++i) {
    ApplicationInstance* instance = m_recordIds[i].instance();
    if (!instance)
      continue;
    current = &m_records[i];
    for (const std::string& warning : current->warnings)
      report(*current, warning, true);
    readHelper()->reset(&current->tokens);
    try {
      instance->inFields(this);
      if (!readHelper()->atEnd())
        report(*current, "the record has more parameters than its entity; the rest is ignored", true);
      checkEnumerations(*current, *instance);
    } catch (const std::exception& error) {  // HxSpfError, HxError and DaiException
      report(*current, error.what(), false);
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
