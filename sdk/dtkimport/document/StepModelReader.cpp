#include "document/StepModelReader.h"

#include "document/StepReferenceGraph.h"

#include "io/OcctText.h"
#include "io/StepLexer.h"

#include <Interface_Check.hxx>
#include <StepData_FileRecognizer.hxx>
#include <StepData_Protocol.hxx>
#include <StepData_StepModel.hxx>
#include <StepData_StepReaderData.hxx>
#include <StepData_StepReaderTool.hxx>
#include <XSControl_Reader.hxx>
#include <XSControl_WorkSession.hxx>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>
#include <unordered_set>
#include <utility>

namespace dtkimport {
namespace {

// The record type Open CASCADE's reader gives a list that names no type, and the name of a
// header record and of the parts of a complex record after the first.
constexpr std::string_view kSubList = "/* (SUB) */";
constexpr std::string_view kNoName = "#0";
// Lists nested deeper than any schema nests them: Open CASCADE reads a list of an entity it
// does not know by calling itself for each level, which a list nested a hundred thousand
// deep takes past the end of the stack.
constexpr std::size_t kDeepestList = 64;
// Problems past this many are counted, not kept: a file of stray semicolons would keep a
// message for each of its bytes.
constexpr std::size_t kMostProblemsKept = 1000;

struct Param
{
  Interface_ParamType type;
  std::size_t text; // offset of its text in the arena
};

struct Record
{
  std::size_t name = 0, type = 0; // offsets in the arena
  std::size_t firstParam = 0, params = 0;
};

// The records of the text in the order Open CASCADE's reader makes them: each list inside a
// record is a record of its own ("$1", "$2" ... counted per entity type), made where the
// list closes, before the record that holds it; a complex record is one record per entity
// type, the first named. Texts go into one arena of null-terminated strings, which the
// reader's data points into until the model is loaded.
class RecordParser
{
public:
  explicit RecordParser(std::string_view text) : m_lexer(text)
  {
    m_arena.reserve(text.size() + text.size() / 8 + 64);
    // Stored once for every record that takes them, ahead of any record a roll-back drops.
    m_noName = store(kNoName);
    m_subList = store(kSubList);
  }

  StepModelRead::Outcome run();

  std::vector<Record> records;
  std::vector<Param> params;
  std::size_t headerRecords = 0;
  std::vector<std::string> problems;
  std::size_t unlistedProblems = 0;
  std::vector<std::string> leftOut;
  std::size_t scopeLine = 0; // where the first scope opens
  // The line of each record read, by its instance number, in the text's order.
  std::vector<std::pair<int, std::size_t>> lines;

  const char* text(std::size_t offset) const { return m_arena.data() + offset; }

private:
  struct Frame
  {
    std::size_t name, type;
    std::vector<Param> params;
  };

  std::size_t store(std::string_view text);
  // The text of an instance name or reference as Open CASCADE counts it ("#12"); npos past
  // its largest number.
  std::size_t storeInstance(std::string_view text);
  bool readHeader();
  void readData();
  // One entity type and its list; false (nothing kept) where it does not parse.
  bool readPart(std::size_t name, std::string_view type);
  bool readRecord(const StepToken& nameToken);
  void note(const StepToken& at, const std::string& what);
  // Keeps the first of the references a set of faces repeats.
  void keepEachFaceOnce(std::size_t name, std::size_t type, std::vector<Param>& faces);
  // Names what is passed over, and passes over the rest of its record.
  void passOver(const StepToken& at, const std::string& why);
  void rollBack(std::size_t records, std::size_t params, std::size_t arena);

  StepLexer m_lexer;
  std::string m_arena;
  std::size_t m_noName = 0, m_subList = 0; // offsets of kNoName and kSubList
  bool m_scoped = false;
  // Why the last part that did not parse was refused, where more than its tokens say.
  std::string m_refusal;
};

std::size_t RecordParser::store(std::string_view text)
{
  const std::size_t at = m_arena.size();
  m_arena.append(text);
  m_arena.push_back('\0');
  return at;
}

std::size_t RecordParser::storeInstance(std::string_view text)
{
  std::string_view digits = text.substr(1);
  while (digits.size() > 1 && digits.front() == '0')
    digits.remove_prefix(1);
  if (digits.size() > 10 || (digits.size() == 10 && digits > "2147483647"))
    return std::string_view::npos;
  return store("#" + std::string(digits));
}

void RecordParser::note(const StepToken& at, const std::string& what)
{
  if (problems.size() < kMostProblemsKept)
    problems.push_back("Line " + std::to_string(at.line) + ": " + what);
  else
    ++unlistedProblems;
}

void RecordParser::passOver(const StepToken& at, const std::string& why)
{
  note(at, why);
  switch (m_lexer.peek().kind) {
  case StepToken::Semicolon: m_lexer.next(); break;
  // A record that stops short leaves the next one whole.
  case StepToken::Name:
  case StepToken::EndSection:
  case StepToken::Data:
  case StepToken::Finish:
  case StepToken::End:
  case StepToken::Unclosed: break;
  default: m_lexer.skipRecord();
  }
}

void RecordParser::rollBack(std::size_t recordCount, std::size_t paramCount, std::size_t arenaSize)
{
  records.resize(recordCount);
  params.resize(paramCount);
  m_arena.resize(arenaSize);
}

StepModelRead::Outcome RecordParser::run()
{
  const StepToken start = m_lexer.next();
  if (start.kind != StepToken::Start || m_lexer.next().kind != StepToken::Header || !readHeader()) {
    problems.insert(problems.begin(), "Line " + std::to_string(m_lexer.line()) +
                                          ": no header section of records and a data section follow");
    return StepModelRead::Unreadable;
  }
  headerRecords = records.size();
  readData();
  if (m_scoped)
    return StepModelRead::Scoped;
  return records.size() > headerRecords ? StepModelRead::Read : StepModelRead::Unreadable;
}

bool RecordParser::readHeader()
{
  for (;;) {
    const StepToken t = m_lexer.next();
    if (t.kind == StepToken::EndSection)
      return m_lexer.next().kind == StepToken::Data;
    if (t.kind == StepToken::End || t.kind == StepToken::Finish || t.kind == StepToken::Unclosed)
      return false;
    const std::size_t recordCount = records.size(), paramCount = params.size(), arenaSize = m_arena.size();
    if (t.kind != StepToken::Keyword || !readPart(m_noName, t.text) || m_lexer.peek().kind != StepToken::Semicolon) {
      rollBack(recordCount, paramCount, arenaSize);
      m_refusal.clear();
      passOver(t, "a header record that cannot be read is passed over");
      continue;
    }
    m_lexer.next();
  }
}

void RecordParser::readData()
{
  for (;;) {
    const StepToken t = m_lexer.next();
    switch (t.kind) {
    case StepToken::Name:
      if (!readRecord(t) && m_scoped)
        return;
      break;
    case StepToken::EndSection:
      // Another data section may follow.
      if (m_lexer.peek().kind == StepToken::Data)
        m_lexer.next();
      break;
    case StepToken::End:
    case StepToken::Finish: return;
    case StepToken::Unclosed: note(t, "the file ends inside a string or a comment"); return;
    default:
      if (t.kind == StepToken::Semicolon)
        m_lexer.putBack(t);
      passOver(t, "\"" + std::string(t.text.substr(0, 40)) + "\" begins no record; it is passed over");
    }
  }
}

bool RecordParser::readRecord(const StepToken& nameToken)
{
  const std::size_t recordCount = records.size(), paramCount = params.size(), arenaSize = m_arena.size();
  const std::size_t name = storeInstance(nameToken.text);
  if (name == std::string_view::npos) {
    passOver(nameToken, "the instance name " + std::string(nameToken.text.substr(0, 24)) +
                            "... is past the largest Open CASCADE counts; the record is passed over");
    return false;
  }
  m_lexer.next(); // =
  StepToken t = m_lexer.next();
  bool read = false;
  if (t.kind == StepToken::Keyword) {
    read = readPart(name, t.text);
  } else if (t.kind == StepToken::Open) {
    // A complex record: its entity types one after the other, the first named.
    read = true;
    for (std::size_t part = 0; read && m_lexer.peek().kind == StepToken::Keyword; ++part) {
      const std::string_view type = m_lexer.next().text;
      read = readPart(part == 0 ? name : m_noName, type);
    }
    read = read && records.size() > recordCount && m_lexer.peek().kind == StepToken::Close;
    if (read)
      m_lexer.next();
  } else if (t.kind == StepToken::Scope) {
    m_scoped = true;
    scopeLine = t.line;
    return false;
  } else {
    m_lexer.putBack(t);
  }
  if (read && m_lexer.peek().kind == StepToken::Semicolon) {
    m_lexer.next();
    lines.emplace_back(std::atoi(text(name) + 1), nameToken.line);
    return true;
  }
  rollBack(recordCount, paramCount, arenaSize);
  passOver(nameToken, "the record " + std::string(nameToken.text) + " " +
                          (m_refusal.empty() ? std::string("cannot be read") : std::exchange(m_refusal, {})) +
                          "; it is passed over");
  return false;
}

bool RecordParser::readPart(std::size_t name, std::string_view type)
{
  if (m_lexer.peek().kind != StepToken::Open)
    return false;
  m_lexer.next();
  std::vector<Frame> stack;
  stack.push_back({name, store(type), {}});
  std::size_t lists = 1; // lists inside the part so far, which name themselves $1, $2 ...
  const auto openList = [&](std::size_t listType) {
    if (stack.size() >= kDeepestList) {
      m_refusal = "nests its lists more than " + std::to_string(kDeepestList) + " deep";
      return false;
    }
    stack.push_back({store("$" + std::to_string(lists++)), listType, {}});
    return true;
  };
  while (!stack.empty()) {
    const StepToken t = m_lexer.next();
    std::vector<Param>& into = stack.back().params;
    switch (t.kind) {
    case StepToken::Comma: break;
    case StepToken::Open:
      if (!openList(m_subList))
        return false;
      break;
    case StepToken::Keyword:
      // A typed parameter, LENGTH_MEASURE(1.); a keyword alone is no value.
      if (m_lexer.peek().kind == StepToken::Open) {
        m_lexer.next();
        if (!openList(store(t.text)))
          return false;
      } else {
        into.push_back({Interface_ParamMisc, store(t.text)});
      }
      break;
    case StepToken::Close: {
      Frame done = std::move(stack.back());
      stack.pop_back();
      // The part's second attribute, a list, is a shell's faces.
      if (stack.size() == 1 && stack.back().params.size() == 1)
        keepEachFaceOnce(stack.back().name, stack.back().type, done.params);
      records.push_back({done.name, done.type, params.size(), done.params.size()});
      params.insert(params.end(), done.params.begin(), done.params.end());
      if (!stack.empty())
        stack.back().params.push_back({Interface_ParamSub, done.name});
      break;
    }
    case StepToken::Reference: {
      const std::size_t reference = storeInstance(t.text);
      if (reference == std::string_view::npos) {
        note(t, "the reference " + std::string(t.text.substr(0, 24)) +
                    "... is past the largest instance Open CASCADE counts; it is read as unset");
        into.push_back({Interface_ParamVoid, store("$")});
      } else {
        into.push_back({Interface_ParamIdent, reference});
      }
      break;
    }
    case StepToken::Integer: into.push_back({Interface_ParamInteger, store(t.text)}); break;
    case StepToken::Real: into.push_back({Interface_ParamReal, store(t.text)}); break;
    case StepToken::Text: into.push_back({Interface_ParamText, store(t.text)}); break;
    case StepToken::Hexa: into.push_back({Interface_ParamHexa, store(t.text)}); break;
    case StepToken::Enumeration: into.push_back({Interface_ParamEnum, store(t.text)}); break;
    case StepToken::Unset: into.push_back({Interface_ParamVoid, store(t.text)}); break;
    case StepToken::Other: into.push_back({Interface_ParamMisc, store(t.text)}); break;
    default:
      // What ends a record, or starts the next, is left to the caller.
      m_lexer.putBack(t);
      return false;
    }
  }
  return true;
}

void RecordParser::keepEachFaceOnce(std::size_t name, std::size_t type, std::vector<Param>& faces)
{
  static const std::set<std::string_view> kFaceSets = {"CLOSED_SHELL", "OPEN_SHELL", "CONNECTED_FACE_SET"};
  if (!kFaceSets.count(text(type)))
    return;
  std::unordered_set<std::string_view> seen;
  const auto again = std::remove_if(faces.begin(), faces.end(), [&](const Param& p) {
    return p.type == Interface_ParamIdent && !seen.insert(text(p.text)).second;
  });
  const std::size_t repeated = std::size_t(faces.end() - again);
  if (repeated == 0)
    return;
  faces.erase(again, faces.end());
  leftOut.push_back("the " + std::string(text(type)) + " " + text(name) + " names " + std::to_string(repeated) +
                    (repeated == 1 ? " face" : " faces") +
                    " again that it names already; a shell holds each of its faces once, and so it is read");
}

} // namespace

StepModelRead readStepModel(std::string_view text, Resource_FormatType codePage, XSControl_Reader& reader,
                            const std::string& name)
{
  StepModelRead result;
  RecordParser parser(text);
  result.outcome = parser.run();
  result.problems = std::move(parser.problems);
  result.unlistedProblems = parser.unlistedProblems;
  result.leftOut = std::move(parser.leftOut);
  result.scopeLine = parser.scopeLine;
  if (result.outcome != StepModelRead::Read)
    return result;
  const Handle(XSControl_WorkSession) session = reader.WS();
  const Handle(StepData_Protocol) protocol = Handle(StepData_Protocol)::DownCast(session->Protocol());
  const Handle(StepData_StepReaderData) data = new StepData_StepReaderData(
      int(parser.headerRecords), int(parser.records.size()), int(parser.params.size()), codePage);
  for (std::size_t i = 0; i < parser.records.size(); ++i) {
    const Record& r = parser.records[i];
    const int number = int(i + 1);
    data->SetRecord(number, parser.text(r.name), parser.text(r.type), r.params > 0 ? 1 : 0);
    for (std::size_t p = r.firstParam; p < r.firstParam + r.params; ++p)
      data->AddStepParam(number, parser.text(parser.params[p].text), parser.params[p].type);
    data->InitParams(number);
  }
  const Handle(StepData_StepModel) model = new StepData_StepModel;
  model->SetSourceCodePage(codePage);
  StepData_StepReaderTool tool(data, protocol);
  tool.SetErrorHandle(Standard_True);
  tool.PrepareHeader(Handle(StepData_FileRecognizer)());
  tool.Prepare(Handle(StepData_FileRecognizer)());
  tool.LoadModel(model);
  if (model->Protocol().IsNull())
    model->SetProtocol(protocol);
  const Handle(Interface_Check) check = data->GlobalCheck();
  for (int i = 1; i <= check->NbFails(); ++i)
    if (result.problems.size() < kMostProblemsKept)
      result.problems.push_back(withOcctDetail(kReaderNote, check->CFail(i)));
    else
      ++result.unlistedProblems;
  tool.Clear();
  // Setting the model checks its records, which asks an oriented edge for the ends of the
  // edge it orients, and the transfer reads each record through what it names.
  std::sort(parser.lines.begin(), parser.lines.end());
  const auto lineOf = [&lines = parser.lines](int number) -> std::size_t {
    const auto at = std::lower_bound(lines.begin(), lines.end(), std::make_pair(number, std::size_t(0)));
    return at != lines.end() && at->first == number ? at->second : 0;
  };
  const std::vector<std::string> unbounded = leaveOutUnboundedReferences(model, lineOf);
  result.leftOut.insert(result.leftOut.end(), unbounded.begin(), unbounded.end());
  session->SetModel(model);
  session->SetLoadedFile(name.c_str());
  session->InitTransferReader(4);
  return result;
}

} // namespace dtkimport
