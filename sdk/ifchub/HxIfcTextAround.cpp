#include "ifchub/HxIfcTextAround.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace HxIfc {
namespace {
// Cuts exchange-structure text into statements, each ending at a ';' outside strings and
// comments, the text fed block by block.
class StatementSplitter
{
public:
  // each(statement, where it starts in the whole text).
  template <class Each>
  void feed(const char* data, std::size_t size, Each&& each)
  {
    // Most of the text is plain: the next ';', quote and slash are each looked for with
    // memchr once, and again only once passed.
    constexpr std::size_t kUnknown = std::size_t(-1);
    std::size_t semicolon = kUnknown, quote = kUnknown, slash = kUnknown;
    std::size_t start = 0;
    std::size_t at = 0;
    const auto next = [&](char c, std::size_t& cached) {
      if (cached == kUnknown || cached < at) {
        const void* found = std::memchr(data + at, c, size - at);
        cached = found ? std::size_t(static_cast<const char*>(found) - data) : size;
      }
      return cached;
    };
    while (at < size) {
      if (m_inString) {
        at = next('\'', quote);
        m_inString = at == size;
        at = std::min(size, at + 1);
        continue;
      }
      if (m_inComment) {
        if (m_star && data[at] == '/') {
          m_inComment = m_star = false;
          ++at;
          continue;
        }
        const void* end = memmem(data + at, size - at, "*/", 2);
        m_star = !end && data[size - 1] == '*';
        at = end ? std::size_t(static_cast<const char*>(end) - data) + 2 : size;
        m_inComment = !end;
        continue;
      }
      if (m_slash) {
        m_slash = false;
        if (data[at] == '*') {
          m_inComment = true;
          ++at;
          continue;
        }
      }
      const std::size_t end = next(';', semicolon);
      const std::size_t opens = next('\'', quote);
      const std::size_t cut = next('/', slash);
      if (cut < end && cut < opens) {
        if (cut + 1 == size) {
          m_slash = true;
          at = size;
        } else {
          m_inComment = data[cut + 1] == '*';
          at = cut + (m_inComment ? 2 : 1);
        }
      } else if (opens < end) {
        m_inString = true;
        at = opens + 1;
      } else if (end < size) {
        if (m_pending.empty()) {
          each(std::string_view(data + start, end + 1 - start), m_fed + start);
        } else {
          m_pending.append(data + start, end + 1 - start);
          each(std::string_view(m_pending), m_pendingStart);
          m_pending.clear();
        }
        at = start = end + 1;
      } else {
        at = size;
      }
    }
    if (m_pending.empty())
      m_pendingStart = m_fed + start;
    m_pending.append(data + start, size - start);
    m_fed += size;
  }
  // Whether the text fed so far ends between two statements' strings and comments.
  bool clean() const { return !m_inString && !m_inComment; }

private:
  std::string m_pending;
  std::uint64_t m_fed = 0;          // the bytes fed before this block
  std::uint64_t m_pendingStart = 0; // where the pending statement starts in the text
  bool m_inString = false;
  bool m_inComment = false;
  bool m_slash = false;
  bool m_star = false;
};

// Feeds the file's text to the splitter in blocks; false when it cannot be read.
template <class Each>
bool eachStatement(int file, Each&& each)
{
  StatementSplitter splitter;
  std::vector<char> block(std::size_t(4) << 20);
  bool read = true;
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(file, block.data(), block.size(), at);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0) {
      read = got == 0;
      break;
    }
    splitter.feed(block.data(), std::size_t(got), each);
    at += got;
  }
  return read && splitter.clean();
}

// The statement without the blanks and comments before it.
std::string_view stripped(std::string_view statement)
{
  for (;;) {
    const std::size_t at = statement.find_first_not_of(" \t\r\n");
    if (at == std::string_view::npos)
      return std::string_view();
    statement.remove_prefix(at);
    if (statement.size() < 2 || statement[0] != '/' || statement[1] != '*')
      return statement;
    const std::size_t end = statement.find("*/", 2);
    if (end == std::string_view::npos)
      return std::string_view();
    statement.remove_prefix(end + 2);
  }
}

bool startsWithKeyword(std::string_view text, std::string_view keyword)
{
  if (text.substr(0, keyword.size()) != keyword)
    return false;
  const std::string_view rest = stripped(text.substr(keyword.size()));
  return !rest.empty() && rest.front() == ';';
}

// The label of "#label=...", 0 when the text does not start so.
std::uint64_t labelOf(std::string_view text)
{
  if (text.size() < 2 || text[0] != '#')
    return 0;
  std::uint64_t label = 0;
  std::size_t at = 1;
  for (; at < text.size() && at < 20 && text[at] >= '0' && text[at] <= '9'; ++at)
    label = label * 10 + std::uint64_t(text[at] - '0');
  const std::string_view rest = stripped(text.substr(at));
  return at > 1 && !rest.empty() && rest.front() == '=' ? label : 0;
}

// Where the statements are, between the header and the end of the DATA section.
enum class Section
{
  kHeader,
  kData,
  kAfter,
  kUnsure
};

// Walks the file's statements: the header's (and "DATA;") to header, each record of the
// one DATA section with its label and place to record, and says where the section's
// records end. kUnsure when the file is laid out in a way the walk does not vouch for
// (another DATA section, one with parameters, a statement there that is no record, an
// unreadable label or text).
template <class Record>
Section walkRecords(int file, std::string& header, std::uint64_t& recordsEnd, Record&& record)
{
  Section section = Section::kHeader;
  const bool read = eachStatement(file, [&](std::string_view statement, std::uint64_t start) {
    const std::string_view text = stripped(statement);
    switch (section) {
    case Section::kHeader:
      header.append(statement.data(), statement.size());
      if (text.substr(0, 4) == "DATA")
        section = startsWithKeyword(text, "DATA") ? Section::kData : Section::kUnsure;
      break;
    case Section::kData:
      if (startsWithKeyword(text, "ENDSEC")) {
        recordsEnd = start;
        section = Section::kAfter;
      } else if (const std::uint64_t label = labelOf(text)) {
        record(label, start, text);
      } else {
        section = Section::kUnsure;
      }
      break;
    case Section::kAfter:
      if (text.find("DATA") != std::string_view::npos)
        section = Section::kUnsure;
      break;
    case Section::kUnsure: break;
    }
  });
  return read ? section : Section::kUnsure;
}

// Whether the record's text writes "#label" with no digit after it.
bool mayName(std::string_view text, const std::string& written)
{
  for (std::size_t at = text.find(written); at != std::string_view::npos; at = text.find(written, at + 1)) {
    const std::size_t after = at + written.size();
    if (after >= text.size() || text[after] < '0' || text[after] > '9')
      return true;
  }
  return false;
}

// The labels the text writes as "#digits".
void addWrittenLabels(std::string_view text, std::vector<std::uint64_t>& labels)
{
  for (std::size_t at = text.find('#'); at != std::string_view::npos; at = text.find('#', at + 1)) {
    std::uint64_t label = 0;
    std::size_t end = at + 1;
    for (; end < text.size() && end < at + 20 && text[end] >= '0' && text[end] <= '9'; ++end)
      label = label * 10 + std::uint64_t(text[end] - '0');
    if (end > at + 1)
      labels.push_back(label);
  }
}

// Where a record of the DATA section starts in the file, with its label.
struct RecordPlace
{
  std::uint64_t label;
  std::uint64_t start;
};

// The places of a file's records, in file order, in blocks: no block is copied as more
// come.
class RecordPlaces
{
public:
  void add(std::uint64_t label, std::uint64_t start)
  {
    if (m_blocks.empty() || m_blocks.back().size() == kBlock) {
      m_blocks.emplace_back();
      m_blocks.back().reserve(kBlock);
    }
    m_blocks.back().push_back(RecordPlace{label, start});
  }
  template <class Each>
  void each(Each&& each) const
  {
    for (const std::vector<RecordPlace>& block : m_blocks)
      for (const RecordPlace& place : block)
        each(place);
  }

private:
  static constexpr std::size_t kBlock = std::size_t(1) << 16;
  std::vector<std::vector<RecordPlace>> m_blocks;
};

bool readAt(int file, std::string& text, std::uint64_t from, std::uint64_t to)
{
  const std::size_t at = text.size();
  text.resize(at + (to - from));
  for (std::size_t done = 0; done < to - from;) {
    const ssize_t got = ::pread(file, &text[at + done], (to - from) - done, off_t(from + done));
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return false;
    done += std::size_t(got);
  }
  return true;
}

} // namespace

bool textAroundLabel(const std::string& path, std::uint64_t label, std::string& text)
{
  // Only a regular file: opening a FIFO would wait for a writer.
  struct stat status;
  const int file = ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) ? ::open(path.c_str(), O_RDONLY) : -1;
  if (file < 0)
    return false;
  const std::string written = "#" + std::to_string(label);
  std::vector<std::uint64_t> labels{label};
  RecordPlaces places;
  std::uint64_t recordsEnd = 0;
  const Section section =
      walkRecords(file, text, recordsEnd, [&](std::uint64_t at, std::uint64_t start, std::string_view record) {
        places.add(at, start);
        if (at == label || mayName(record, written)) {
          labels.push_back(at);
          addWrittenLabels(record, labels);
        }
      });
  bool read = section == Section::kAfter;
  if (read) {
    std::sort(labels.begin(), labels.end());
    labels.erase(std::unique(labels.begin(), labels.end()), labels.end());
    // A record runs up to the next one's start (or the ENDSEC's).
    bool kept = false;
    std::uint64_t from = 0;
    places.each([&](const RecordPlace& place) {
      if (kept)
        read = read && readAt(file, text, from, place.start);
      kept = std::binary_search(labels.begin(), labels.end(), place.label);
      from = place.start;
    });
    if (kept)
      read = read && readAt(file, text, from, recordsEnd);
    text += "\nENDSEC;\nEND-ISO-10303-21;\n";
  }
  ::close(file);
  return read;
}
} // namespace HxIfc
