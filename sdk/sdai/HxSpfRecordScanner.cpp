#include "sdai/HxSpfRecordScanner.h"

#include "sdai/HxSpfTokenizer.h"

namespace HxDAI {

namespace {

using Kind = HxSpfToken::Kind;

void addDiagnostic(std::vector<HxSpfDiagnostic>& out, int line, std::uint64_t label,
                   const std::string& message) {
  HxSpfDiagnostic diagnostic;
  diagnostic.line = line;
  diagnostic.label = label;
  diagnostic.message = "line " + std::to_string(line) +
                       (label ? ", #" + std::to_string(label) : std::string()) + ": " + message;
  out.push_back(std::move(diagnostic));
}

// The strings of a parameter, or of a parenthesized list of strings.
std::vector<std::string> stringsAt(const std::vector<HxSpfToken>& tokens, std::size_t& i) {
  std::vector<std::string> out;
  if (i < tokens.size() && tokens[i].kind == Kind::kString) {
    out.push_back(tokens[i++].text);
  } else if (i < tokens.size() && tokens[i].kind == Kind::kOpen) {
    for (++i; i < tokens.size() && tokens[i].kind != Kind::kClose; ++i)
      if (tokens[i].kind == Kind::kString)
        out.push_back(tokens[i].text);
    ++i;
  } else if (i < tokens.size()) {
    ++i;
  }
  if (i < tokens.size() && tokens[i].kind == Kind::kComma)
    ++i;
  return out;
}

std::string stringAt(const std::vector<HxSpfToken>& tokens, std::size_t& i) {
  std::vector<std::string> values = stringsAt(tokens, i);
  return values.empty() ? std::string() : values.front();
}

}  // namespace

bool HxSpfRecordScanner::scanHeader(HxSpfHeader& header, std::vector<HxSpfDiagnostic>& diagnostics) {
  HxSpfTokenizer tokenizer(m_text);
  HxSpfToken token = tokenizer.next();
  if (token.kind != Kind::kKeyword || token.text != "ISO-10303-21") {
    addDiagnostic(diagnostics, token.line, 0, "not an ISO 10303-21 file (no ISO-10303-21 at its start)");
    return false;
  }
  token = tokenizer.next();
  if (token.kind != Kind::kSemicolon || tokenizer.next().text != "HEADER" ||
      tokenizer.next().kind != Kind::kSemicolon) {
    addDiagnostic(diagnostics, token.line, 0, "HEADER section missing");
    return false;
  }
  for (;;) {
    const std::size_t before = tokenizer.offset();
    token = tokenizer.next();
    if (token.kind == Kind::kKeyword && token.text == "ENDSEC") {
      tokenizer.skipPastSemicolon();
      m_dataStart = tokenizer.offset();
      return true;
    }
    if (token.kind == Kind::kEnd) {
      addDiagnostic(diagnostics, token.line, 0, "HEADER section not closed by ENDSEC");
      return false;
    }
    HxSpfRecord record;
    record.line = token.line;
    record.name = token.text;
    if (token.kind != Kind::kKeyword || !scanRecordBody(tokenizer, record)) {
      addDiagnostic(diagnostics, record.line, 0,
                    "malformed header record " + record.name + ": " + record.error);
      if (tokenizer.offset() == before || !tokenizer.skipPastSemicolon())
        return false;
      continue;
    }
    applyHeaderRecord(record, header);
  }
}

void HxSpfRecordScanner::applyHeaderRecord(const HxSpfRecord& record, HxSpfHeader& header) {
  std::size_t i = 0;
  const std::vector<HxSpfToken>& t = record.tokens;
  if (record.name == "FILE_DESCRIPTION") {
    header.description = stringsAt(t, i);
    header.implementationLevel = stringAt(t, i);
  } else if (record.name == "FILE_NAME") {
    header.name = stringAt(t, i);
    header.timeStamp = stringAt(t, i);
    header.author = stringsAt(t, i);
    header.organization = stringsAt(t, i);
    header.preprocessorVersion = stringAt(t, i);
    header.originatingSystem = stringAt(t, i);
    header.authorization = stringAt(t, i);
  } else if (record.name == "FILE_SCHEMA") {
    header.schemaIdentifiers = stringsAt(t, i);
  }
}

template <class Record>
void HxSpfRecordScanner::walkData(std::vector<HxSpfDiagnostic>& diagnostics, Record&& record) {
  HxSpfTokenizer tokenizer(m_text, m_dataStart);
  bool inData = false;
  for (;;) {
    HxSpfToken token = tokenizer.next();
    if (token.kind == Kind::kEnd) {
      addDiagnostic(diagnostics, token.line, 0,
                    inData ? "the file ends inside the DATA section (ENDSEC missing)"
                           : "the file ends without END-ISO-10303-21");
      return;
    }
    const bool keyword = token.kind == Kind::kKeyword;
    if (!inData || (keyword && token.text == "ENDSEC")) {
      if (!inData && keyword && token.text == "END-ISO-10303-21")
        return;
      if (!inData && keyword && token.text == "DATA")
        inData = true;
      else if (inData)
        inData = false;
      else
        addDiagnostic(diagnostics, token.line, 0, "unexpected '" + token.text + "' between sections");
      if (!tokenizer.skipPastSemicolon()) {
        addDiagnostic(diagnostics, tokenizer.line(), 0, "the file ends without END-ISO-10303-21");
        return;
      }
      continue;
    }
    if (!record(tokenizer, token))
      return;
  }
}

bool HxSpfRecordScanner::goOnAfter(HxSpfTokenizer& tokenizer, const HxSpfRecord& failed,
                                   std::vector<HxSpfDiagnostic>& diagnostics) {
  if (recover(tokenizer))
    return true;
  addDiagnostic(diagnostics, failed.line, failed.label, "the file ends inside this record");
  return false;
}

void HxSpfRecordScanner::scanData(std::vector<HxSpfRecord>& records,
                                  std::vector<HxSpfDiagnostic>& diagnostics) {
  walkData(diagnostics, [&](HxSpfTokenizer& tokenizer, const HxSpfToken& first) {
    HxSpfRecord record;
    record.line = first.line;
    scanDataRecord(tokenizer, first, record, true);
    const bool failed = !record.error.empty();
    records.push_back(std::move(record));
    return !failed || goOnAfter(tokenizer, records.back(), diagnostics);
  });
}

void HxSpfRecordScanner::indexData(std::vector<HxSpfRecordSpan>& spans, std::vector<HxSpfRecord>& failed,
                                   std::vector<HxSpfDiagnostic>& diagnostics) {
  std::string error;
  walkData(diagnostics, [&](HxSpfTokenizer& tokenizer, const HxSpfToken& first) {
    HxSpfRecord record;
    record.line = first.line;
    scanDataRecord(tokenizer, first, record, false);
    if (record.error.empty()) {
      HxSpfRecordSpan span;
      span.label = record.label;
      span.body = tokenizer.offset();
      span.name = internName(record.name);
      span.line = record.line;
      if (tokenizer.skipParameters(error)) {
        spans.push_back(span);
        return true;
      }
      record.error = error;
      // Where the scan stopped says how to go on: past a ';' inside the
      // parameters, at the end of the text, or before the record's end.
      m_last.kind = tokenizer.offset() >= m_text.size() ? Kind::kEnd
                    : m_text[tokenizer.offset() - 1] == ';' ? Kind::kSemicolon
                                                             : Kind::kError;
    }
    failed.push_back(std::move(record));
    return goOnAfter(tokenizer, failed.back(), diagnostics);
  });
}

std::uint32_t HxSpfRecordScanner::internName(const std::string& name) {
  const auto found = m_nameIds.find(name);
  if (found != m_nameIds.end())
    return found->second;
  const auto id = static_cast<std::uint32_t>(m_names.size());
  m_names.push_back(name);
  m_nameIds.emplace(name, id);
  return id;
}

bool HxSpfRecordScanner::scanSpan(const HxSpfRecordSpan& span, HxSpfTokenizer& tokenizer, HxSpfRecord& record) const {
  tokenizer.seek(span.body - 1, span.line);  // at the '('
  record.label = span.label;
  record.line = span.line;
  record.name = span.name < m_names.size() ? m_names[span.name] : std::string();
  record.tokens.clear();
  record.warnings.clear();
  record.error.clear();
  HxSpfToken last;
  return scanParameters(tokenizer, record, last);
}

void HxSpfRecordScanner::scanDataRecord(HxSpfTokenizer& tokenizer, const HxSpfToken& first,
                                        HxSpfRecord& record, bool withBody) {
  m_last = first;
  if (first.kind != Kind::kReference) {
    record.error = first.kind == Kind::kError
                       ? first.text
                       : "a record must start with an instance name, found '" + first.text + "'";
    return;
  }
  record.label = first.label;
  m_last = tokenizer.next();
  if (m_last.kind != Kind::kEquals) {
    record.error = "'=' missing after the instance name";
    return;
  }
  m_last = tokenizer.next();
  if (m_last.kind == Kind::kOpen)
    record.error = "complex entity instances are not supported";
  else if (m_last.kind != Kind::kKeyword)
    record.error = "an entity name expected, found '" + m_last.text + "'";
  else {
    record.name = m_last.text;
    if (withBody) {
      scanRecordBody(tokenizer, record);
    } else {
      m_last = tokenizer.next();
      if (m_last.kind != Kind::kOpen)
        record.error = "'(' missing after " + record.name;
    }
  }
}

bool HxSpfRecordScanner::recover(HxSpfTokenizer& tokenizer) {
  if (m_last.kind == Kind::kSemicolon)
    return true;
  if (m_last.kind == Kind::kEnd)
    return false;
  return tokenizer.skipPastSemicolon();
}

bool HxSpfRecordScanner::scanParameters(HxSpfTokenizer& tokenizer, HxSpfRecord& record, HxSpfToken& last) {
  last = tokenizer.next();
  if (last.kind != Kind::kOpen) {
    record.error = "'(' missing after " + record.name;
    return false;
  }
  int depth = 1;
  for (;;) {
    HxSpfToken token = tokenizer.next();
    if (!tokenizer.warning().empty())
      record.warnings.push_back(tokenizer.warning());
    last = token;
    switch (token.kind) {
      case Kind::kEnd:
        record.error = "the file ends inside the record";
        return false;
      case Kind::kError:
        record.error = token.text;
        if (token.text.rfind("unterminated", 0) == 0)
          last.kind = Kind::kEnd;  // it ran to the end of the text
        return false;
      case Kind::kSemicolon:
        record.error = "';' inside the parameter list";
        return false;
      case Kind::kOpen:
        ++depth;
        break;
      case Kind::kClose:
        if (--depth == 0) {
          last = tokenizer.next();
          if (last.kind != Kind::kSemicolon) {
            record.error = "';' missing after the record";
            return false;
          }
          return true;
        }
        break;
      default:
        break;
    }
    record.tokens.push_back(std::move(token));
  }
}

}  // namespace HxDAI
