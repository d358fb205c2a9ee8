#include "sdai/HxSpfFieldReader.h"

#include "sdai/HxDAIApplicationInstance.h"
#include "sdai/HxDAIEntity.h"
#include "sdai/HxDAITypes.h"
#include "sdai/HxSpfLabelIndex.h"

namespace HxDAI {

HxSpfFieldReader::HxSpfFieldReader(const HxSpfRecordScanner& scanner, const HxSpfLabelIndex& labels)
    : m_scanner(scanner), m_referenceLabels(labels), m_tokenizer(scanner.text())
{
  setReferenceLabels(&labels);
  setProblemSink([this](const std::string& message, bool warning) { report(message, warning); });
}

bool HxSpfFieldReader::scan(const HxSpfRecordSpan& span, std::size_t index)
{
  m_index = index;
  if (m_scanner.scanSpan(span, m_tokenizer, m_record))
    return true;
  report(m_record.error, false);
  return false;
}

void HxSpfFieldReader::read(ApplicationInstance& instance)
{
  for (const std::string& warning : m_record.warnings)
    report(warning, true);
  prefetchReferencedStubs();
  readHelper()->reset(&m_record.tokens);
  try {
    instance.inFields(this);
    if (!readHelper()->atEnd())
      report("the record has more parameters than its entity; the rest is ignored", true);
    checkEnumerations(instance);
  } catch (const std::exception& error) { // HxSpfError, HxError and DaiException
    report(error.what(), false);
  }
  readHelper()->reset(nullptr);
}

void HxSpfFieldReader::prefetchReferencedStubs() const
{
  // Resolving a reference counts it on its stub, an atomic add that stalls on
  // a cold line and lets no other miss overlap it; asked for here, all at
  // once, the lines arrive together.
  // The walk ends at the last reference: a mesh names its points once, first.
  std::size_t left = m_record.references;
  for (auto token = m_record.tokens.begin(); left > 0 && token != m_record.tokens.end(); ++token) {
    if (token->kind == HxSpfToken::kReference) {
      __builtin_prefetch(m_referenceLabels.find(token->label()), 1);
      --left;
    }
  }
}

std::vector<HxSpfFieldReader::Problem> HxSpfFieldReader::takeProblems()
{
  std::vector<Problem> taken;
  taken.swap(m_problems);
  return taken;
}

void HxSpfFieldReader::checkEnumerations(const ApplicationInstance& instance)
{
  if (m_record.enumerations == 0)
    return;
  const Entity* entity = instance.getInstanceType();
  if (!entity)
    return;
  const std::vector<const Attribute*>& fields = entity->recordAttributes();
  std::size_t field = 0;
  int depth = 0;
  // The walk ends at the record's last enumeration: a mesh's record may hold
  // millions of numbers after its one flag.
  std::size_t enumerationsLeft = m_record.enumerations;
  for (auto token = m_record.tokens.begin(); enumerationsLeft > 0 && token != m_record.tokens.end(); ++token) {
    if (token->kind == HxSpfToken::kOpen)
      ++depth;
    else if (token->kind == HxSpfToken::kClose)
      --depth;
    else if (token->kind == HxSpfToken::kComma && depth == 0)
      ++field;
    else if (token->kind == HxSpfToken::kEnumeration)
      --enumerationsLeft;
    if (depth != 0 || token->kind != HxSpfToken::kEnumeration || field >= fields.size())
      continue;
    const BaseType* type = fields[field]->domain()->finalType();
    if (type->typeKind() != TypeKind::kEnumeration)
      continue;
    const auto* enumeration = static_cast<const EnumerationType*>(type);
    const std::string name(token->text());
    if (enumeration->itemIndex(name.c_str()) < 0)
      report("." + name + ". is no item of " + enumeration->name().c_str() + "; left unset", true);
  }
}

void HxSpfFieldReader::report(const std::string& message, bool warning)
{
  if (warning && !m_problems.empty() && m_problems.back().first == m_index) {
    const std::string& last = m_problems.back().second.message;
    if (last.size() >= message.size() && last.compare(last.size() - message.size(), message.size(), message) == 0)
      return; // one warning of a kind per record is enough
  }
  m_problems.emplace_back(m_index, diagnosticFor(m_record, message, warning));
}

HxSpfDiagnostic HxSpfFieldReader::diagnosticFor(const HxSpfRecord& record, const std::string& message, bool warning)
{
  HxSpfDiagnostic diagnostic;
  diagnostic.line = record.line;
  diagnostic.label = record.label;
  diagnostic.warning = warning;
  // A stretch of the file outside any record (label 0) is named by its line alone.
  diagnostic.message =
      "line " + std::to_string(record.line) + (record.label ? ", #" + std::to_string(record.label) : std::string()) +
      (record.name.empty() ? std::string() : (record.label ? "=" : ", ") + record.name) + ": " + message;
  return diagnostic;
}

} // namespace HxDAI
