#include "sdai/HxSpfRecordScanner.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "kit/HxWorkerThreads.h"
#include "sdai/HxSpfTokenizer.h"

namespace HxDAI {

namespace {

using Kind = HxSpfToken::Kind;

void addDiagnostic(std::vector<HxSpfDiagnostic>& out, int line, std::uint64_t label, const std::string& message)
{
  HxSpfDiagnostic diagnostic;
  diagnostic.line = line;
  diagnostic.label = label;
  diagnostic.message =
      "line " + std::to_string(line) + (label ? ", #" + std::to_string(label) : std::string()) + ": " + message;
  out.push_back(std::move(diagnostic));
}

// The strings of a parameter, or of a parenthesized list of strings.
std::vector<std::string> stringsAt(const HxSpfTokenList& tokens, std::size_t& i)
{
  std::vector<std::string> out;
  if (i < tokens.size() && tokens[i].kind == Kind::kString) {
    out.emplace_back(tokens[i++].text());
  } else if (i < tokens.size() && tokens[i].kind == Kind::kOpen) {
    for (++i; i < tokens.size() && tokens[i].kind != Kind::kClose; ++i)
      if (tokens[i].kind == Kind::kString)
        out.emplace_back(tokens[i].text());
    ++i;
  } else if (i < tokens.size()) {
    ++i;
  }
  if (i < tokens.size() && tokens[i].kind == Kind::kComma)
    ++i;
  return out;
}

std::string stringAt(const HxSpfTokenList& tokens, std::size_t& i)
{
  std::vector<std::string> values = stringsAt(tokens, i);
  return values.empty() ? std::string() : values.front();
}

// The ';' between first and last. memchr jumps from one to the next, far
// faster than comparing every character and widening the matches to a count.
std::size_t countSemicolons(const char* first, const char* last)
{
  std::size_t count = 0;
  while (const void* found = std::memchr(first, ';', static_cast<std::size_t>(last - first))) {
    ++count;
    first = static_cast<const char*>(found) + 1;
  }
  return count;
}

} // namespace

bool HxSpfRecordScanner::scanHeader(HxSpfHeader& header, std::vector<HxSpfDiagnostic>& diagnostics)
{
  HxSpfTokenizer tokenizer(m_text);
  HxSpfToken token = tokenizer.next();
  if (token.kind != Kind::kKeyword || token.text() != "ISO-10303-21") {
    addDiagnostic(diagnostics, tokenizer.tokenLine(), 0, "not an ISO 10303-21 file (no ISO-10303-21 at its start)");
    return false;
  }
  token = tokenizer.next();
  const int afterStart = tokenizer.tokenLine();
  if (token.kind != Kind::kSemicolon || tokenizer.next().text() != "HEADER" ||
      tokenizer.next().kind != Kind::kSemicolon) {
    addDiagnostic(diagnostics, afterStart, 0, "HEADER section missing");
    return false;
  }
  for (;;) {
    const std::size_t before = tokenizer.offset();
    token = tokenizer.next();
    if (token.kind == Kind::kKeyword && token.text() == "ENDSEC") {
      tokenizer.skipPastSemicolon();
      m_dataStart = tokenizer.offset();
      m_dataLine = tokenizer.line();
      return true;
    }
    if (token.kind == Kind::kEnd) {
      addDiagnostic(diagnostics, tokenizer.tokenLine(), 0, "HEADER section not closed by ENDSEC");
      return false;
    }
    HxSpfRecord record;
    record.line = tokenizer.tokenLine();
    record.name = token.text();
    const std::size_t lineEnd = m_text.find('\n', tokenizer.offset());
    if (token.kind != Kind::kKeyword || !scanRecordBody(tokenizer, record)) {
      addDiagnostic(diagnostics, record.line, 0, "malformed header record " + record.name + ": " + record.error);
      // Header records are written a line each: one whose failure ran past its line (a
      // string left open takes the rest of the file with it) is passed over to the next
      // line, so that the schema and the data after it are still read.
      if (lineEnd != std::string::npos && tokenizer.offset() > lineEnd + 1) {
        tokenizer.seek(lineEnd + 1, record.line + 1);
        continue;
      }
      if (tokenizer.offset() == before || !tokenizer.skipPastSemicolon())
        return false;
      continue;
    }
    applyHeaderRecord(record, header);
  }
}

void HxSpfRecordScanner::applyHeaderRecord(const HxSpfRecord& record, HxSpfHeader& header)
{
  std::size_t i = 0;
  const HxSpfTokenList& t = record.tokens;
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
HxSpfRecordScanner::WalkState HxSpfRecordScanner::walkData(WalkState state, std::size_t limit,
                                                           std::vector<HxSpfDiagnostic>& diagnostics, Record&& record)
{
  HxSpfTokenizer tokenizer(m_text);
  tokenizer.seek(state.offset, state.line);
  auto finish = [&] {
    state.offset = tokenizer.offset();
    state.line = tokenizer.line();
    state.finished = true;
    return state;
  };
  HxSpfToken token; // one for all, as a record's first token is read millions of times
  for (;;) {
    if (tokenizer.offset() >= limit) {
      state.offset = tokenizer.offset();
      state.line = tokenizer.line();
      return state;
    }
    tokenizer.next(token);
    if (token.kind == Kind::kEnd) {
      addDiagnostic(diagnostics, tokenizer.tokenLine(), 0,
                    state.inData ? "the file ends inside the DATA section (ENDSEC missing)"
                                 : "the file ends without END-ISO-10303-21");
      return finish();
    }
    const bool keyword = token.kind == Kind::kKeyword;
    if (!state.inData || (keyword && token.text() == "ENDSEC")) {
      if (!state.inData && keyword && token.text() == "END-ISO-10303-21")
        return finish();
      if (!state.inData && keyword && token.text() == "DATA")
        state.inData = true;
      else if (state.inData)
        state.inData = false;
      else
        addDiagnostic(diagnostics, tokenizer.tokenLine(), 0,
                      "unexpected '" + std::string(token.text()) + "' between sections");
      if (!tokenizer.skipPastSemicolon()) {
        addDiagnostic(diagnostics, tokenizer.line(), 0, "the file ends without END-ISO-10303-21");
        return finish();
      }
      continue;
    }
    if (!record(tokenizer, token))
      return finish();
  }
}

bool HxSpfRecordScanner::goOnAfter(HxSpfTokenizer& tokenizer, const HxSpfRecord& failed,
                                   std::vector<HxSpfDiagnostic>& diagnostics)
{
  if (recover(tokenizer))
    return true;
  addDiagnostic(diagnostics, failed.line, failed.label, "the file ends inside this record");
  return false;
}

void HxSpfRecordScanner::scanData(std::vector<HxSpfRecord>& records, std::vector<HxSpfDiagnostic>& diagnostics)
{
  walkData(dataStart(), std::string::npos, diagnostics, [&](HxSpfTokenizer& tokenizer, const HxSpfToken& first) {
    HxSpfRecord record;
    record.line = tokenizer.tokenLine();
    scanDataRecord(tokenizer, first, record, true);
    const bool failed = !record.error.empty();
    records.push_back(std::move(record));
    return !failed || goOnAfter(tokenizer, records.back(), diagnostics);
  });
}

HxSpfRecordScanner::Piece HxSpfRecordScanner::indexPiece(const WalkState& from, std::size_t limit) const
{
  // A scanner of its own keeps the piece's names and last token apart from
  // those of the pieces located at the same time.
  HxSpfRecordScanner scanner(m_text);
  Piece piece;
  std::vector<HxSpfRecordSpan>& spans = piece.spans;
  // Room for a record per ';' of the piece (and one whose end lies past it),
  // made once: spans grown by doubling leave their earlier arrays free in the
  // locating thread's heap, where the C library keeps them long after the
  // pieces are merged.
  const std::size_t end = std::min(limit, m_text.size());
  if (from.offset < end) {
    spans.reserve(countSemicolons(m_text.data() + from.offset, m_text.data() + end) + 1);
  }
  std::vector<HxSpfRecord>& failed = piece.failed;
  std::vector<HxSpfDiagnostic>& diagnostics = piece.diagnostics;
  std::string error;
  std::string malformed;
  HxSpfRecord record; // one for all, so that its name keeps its storage
  piece.end = scanner.walkData(from, limit, diagnostics, [&](HxSpfTokenizer& tokenizer, const HxSpfToken& first) {
    record.label = 0;
    record.name.clear();
    record.error.clear();
    record.line = tokenizer.tokenLine();
    if (!scanner.passPlainHead(tokenizer, first, record))
      scanner.scanDataRecord(tokenizer, first, record, false);
    if (record.error.empty()) {
      HxSpfRecordSpan span;
      span.label = record.label;
      span.body = tokenizer.offset();
      span.name = scanner.internName(record.name);
      span.line = record.line;
      malformed.clear();
      if (tokenizer.skipParameters(error, malformed)) {
        // A token that cannot be read fails the record here, before any
        // instance is made for it, so that its fields are split only once.
        if (malformed.empty()) {
          spans.push_back(span);
        } else {
          record.error = malformed;
          failed.push_back(std::move(record));
        }
        return true;
      }
      record.error = error;
      // Where the scan stopped says how to go on: past a ';' inside the
      // parameters, at the end of the text, or before the record's end.
      scanner.m_last.kind = tokenizer.offset() >= m_text.size()     ? Kind::kEnd
                            : m_text[tokenizer.offset() - 1] == ';' ? Kind::kSemicolon
                                                                    : Kind::kError;
    }
    failed.push_back(std::move(record));
    return scanner.goOnAfter(tokenizer, failed.back(), diagnostics);
  });
  piece.names = std::move(scanner.m_names);
  return piece;
}

void HxSpfRecordScanner::indexData(std::vector<HxSpfRecordSpan>& spans, std::vector<HxSpfRecord>& failed,
                                   std::vector<HxSpfDiagnostic>& diagnostics, unsigned pieces)
{
  const std::vector<std::size_t> starts = pieceStarts(pieces);
  const std::size_t count = starts.size() - 1;
  std::vector<Piece> found(count);
  if (count == 1) {
    found[0] = indexPiece(dataStart(), std::string::npos);
    append(found[0], spans, failed, diagnostics);
    return;
  }
  // Each piece is located on the guess that a record starts where it starts,
  // its lines counted from 1; the piece before, reaching that place between
  // two records, confirms the guess and says on which line the piece starts.
  // Where it does not (the ';' was inside a string, or a broken record ran
  // over it) or where the piece holds a diagnostic, whose words name its
  // line, the piece is located again from where the one before ended.
  // Each on a thread of its own where the system starts one.
  HxWorkerThreads::runParts(count, [&](std::size_t i) {
    const WalkState from = i == 0 ? dataStart() : WalkState{starts[i], 1, true, false};
    found[i] = indexPiece(from, i + 1 < count ? starts[i + 1] : std::string::npos);
  });
  // The spans of all pieces go into one array made once, not grown piece by piece.
  std::size_t located = spans.size();
  for (const Piece& piece : found)
    located += piece.spans.size();
  spans.reserve(located);
  WalkState at = found[0].end;
  append(found[0], spans, failed, diagnostics);
  for (std::size_t i = 1; i < count && !at.finished; ++i) {
    if (at.offset != starts[i] || !at.inData || !found[i].diagnostics.empty()) {
      found[i] = indexPiece(at, i + 1 < count ? starts[i + 1] : std::string::npos);
    } else {
      const int before = at.line - 1;
      for (HxSpfRecordSpan& span : found[i].spans)
        span.line += before;
      for (HxSpfRecord& record : found[i].failed)
        record.line += before;
      found[i].end.line += before;
    }
    at = found[i].end;
    append(found[i], spans, failed, diagnostics);
  }
}

std::vector<std::size_t> HxSpfRecordScanner::pieceStarts(unsigned pieces) const
{
  std::vector<std::size_t> starts{m_dataStart};
  const std::size_t size = m_text.size();
  for (unsigned i = 1; i < pieces && m_dataStart < size; ++i) {
    std::size_t at = m_dataStart + (size - m_dataStart) / pieces * i;
    // A record's end: ';', blanks, then the '#' of the next record's name.
    for (at = m_text.find(';', std::max(at, starts.back())); at != std::string::npos; at = m_text.find(';', at + 1)) {
      std::size_t next = at + 1;
      while (next < size && (m_text[next] == '\n' || m_text[next] == '\r' || m_text[next] == ' '))
        ++next;
      if (next < size && m_text[next] == '#')
        break;
    }
    if (at == std::string::npos)
      break;
    starts.push_back(at + 1);
  }
  starts.push_back(size);
  return starts;
}

void HxSpfRecordScanner::append(Piece& piece, std::vector<HxSpfRecordSpan>& spans, std::vector<HxSpfRecord>& failed,
                                std::vector<HxSpfDiagnostic>& diagnostics)
{
  std::vector<std::uint32_t> ids;
  ids.reserve(piece.names.size());
  for (const std::string& name : piece.names)
    ids.push_back(internName(name));
  bool sameIds = true;
  for (std::size_t i = 0; i < ids.size(); ++i)
    sameIds = sameIds && ids[i] == i;
  if (spans.empty() && sameIds && spans.capacity() <= piece.spans.size()) {
    spans = std::move(piece.spans);
  } else {
    spans.reserve(spans.size() + piece.spans.size());
    for (HxSpfRecordSpan& span : piece.spans) {
      span.name = ids[span.name];
      spans.push_back(span);
    }
  }
  std::move(piece.failed.begin(), piece.failed.end(), std::back_inserter(failed));
  std::move(piece.diagnostics.begin(), piece.diagnostics.end(), std::back_inserter(diagnostics));
  piece = Piece();
}

std::uint32_t HxSpfRecordScanner::internName(const std::string& name)
{
  // Records of one entity often come in runs.
  if (m_lastName < m_names.size() && m_names[m_lastName] == name)
    return m_lastName;
  const auto found = m_nameIds.find(name);
  if (found != m_nameIds.end())
    return m_lastName = found->second;
  const auto id = m_lastName = static_cast<std::uint32_t>(m_names.size());
  m_names.push_back(name);
  m_nameIds.emplace(name, id);
  return id;
}

bool HxSpfRecordScanner::scanSpan(const HxSpfRecordSpan& span, HxSpfTokenizer& tokenizer, HxSpfRecord& record) const
{
  tokenizer.seek(span.body - 1, span.line); // at the '('
  record.label = span.label;
  record.line = span.line;
  // Assigned in place, not through a temporary: the record keeps its name's storage.
  if (span.name < m_names.size())
    record.name.assign(m_names[span.name]);
  else
    record.name.clear();
  record.warnings.clear();
  record.error.clear();
  HxSpfToken last;
  return scanParameters(tokenizer, record, last);
}

bool HxSpfRecordScanner::passPlainHead(HxSpfTokenizer& tokenizer, const HxSpfToken& first, HxSpfRecord& record)
{
  auto isNameStart = [](char c) { return (c >= 'A' && c <= 'Z') || c == '_'; };
  auto isNamePart = [&](char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '-'; };
  const std::size_t size = m_text.size();
  auto passSpaces = [&](std::size_t at) {
    while (at < size && m_text[at] == ' ')
      ++at;
    return at;
  };
  if (first.kind != Kind::kReference)
    return false;
  const std::size_t equals = passSpaces(tokenizer.offset());
  if (equals >= size || m_text[equals] != '=')
    return false;
  const std::size_t name = passSpaces(equals + 1);
  if (name >= size || !isNameStart(m_text[name]))
    return false;
  std::size_t end = name + 1;
  while (end < size && isNamePart(m_text[end]))
    ++end;
  if (end >= size || m_text[end] != '(')
    return false;
  record.label = first.label();
  record.name.assign(m_text, name, end - name);
  m_last.kind = Kind::kOpen;
  tokenizer.seek(end + 1, tokenizer.line()); // no line break passed
  return true;
}

void HxSpfRecordScanner::scanDataRecord(HxSpfTokenizer& tokenizer, const HxSpfToken& first, HxSpfRecord& record,
                                        bool withBody)
{
  m_last = first;
  if (first.kind != Kind::kReference) {
    record.error = first.kind == Kind::kError
                       ? std::string(first.text())
                       : "a record must start with an instance name, found '" + std::string(first.text()) + "'";
    return;
  }
  record.label = first.label();
  tokenizer.next(m_last);
  if (m_last.kind != Kind::kEquals) {
    record.error = "'=' missing after the instance name";
    return;
  }
  tokenizer.next(m_last);
  if (m_last.kind == Kind::kOpen)
    record.error = "complex entity instances are not supported";
  else if (m_last.kind != Kind::kKeyword)
    record.error = "an entity name expected, found '" + std::string(m_last.text()) + "'";
  else {
    record.name = m_last.text();
    if (withBody) {
      scanRecordBody(tokenizer, record);
    } else {
      tokenizer.next(m_last);
      if (m_last.kind != Kind::kOpen)
        record.error = "'(' missing after " + record.name;
    }
  }
}

bool HxSpfRecordScanner::recover(HxSpfTokenizer& tokenizer)
{
  if (m_last.kind == Kind::kSemicolon)
    return true;
  if (m_last.kind == Kind::kEnd)
    return false;
  return tokenizer.skipPastSemicolon();
}

bool HxSpfRecordScanner::scanParameters(HxSpfTokenizer& tokenizer, HxSpfRecord& record, HxSpfToken& last)
{
  // The '(' and the ';' stand right where the record was located, but for
  // blanks or comments before the ';'.
  if (tokenizer.passChar('('))
    last.kind = Kind::kOpen;
  else
    tokenizer.next(last);
  if (last.kind != Kind::kOpen) {
    record.tokens.clear();
    record.enumerations = 0;
    record.references = 0;
    record.error = "'(' missing after " + record.name;
    return false;
  }
  // The tokens are read into the record's own slots, kept from the record
  // read before; its texts go.
  HxSpfTokenList& tokens = record.tokens;
  tokens.clear();
  std::size_t count = 0;
  record.enumerations = 0;
  record.references = 0;
  int depth = 1;
  const Kind stop =
      tokenizer.nextParameters(tokens, count, depth, record.enumerations, record.references, record.warnings);
  record.tokens.setCount(count);
  if (stop != Kind::kClose) {
    last = tokens[count];
    if (stop == Kind::kEnd) {
      record.error = "the file ends inside the record";
    } else if (stop == Kind::kSemicolon) {
      record.error = "';' inside the parameter list";
    } else {
      record.error = last.text();
      if (last.text().rfind("unterminated", 0) == 0)
        last.kind = Kind::kEnd; // it ran to the end of the text
    }
    return false;
  }
  if (tokenizer.passChar(';'))
    return true;
  tokenizer.next(last);
  if (last.kind != Kind::kSemicolon) {
    record.error = "';' missing after the record";
    return false;
  }
  return true;
}

} // namespace HxDAI
