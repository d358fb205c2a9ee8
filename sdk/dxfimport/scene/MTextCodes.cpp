// Reading a multiline text's inline codes into pieces of text in their formats.
#include "scene/MTextCodes.h"

#include "scene/DrawingText.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <filesystem>
#include <utility>

namespace dxfimport {

bool MTextFormat::colorEquals(const MTextFormat& other) const
{
  return color == other.color && (color != Color::kIndex || colorIndex == other.colorIndex) &&
         (color != Color::kTrue || rgb == other.rgb);
}

bool MTextFormat::letteringEquals(const MTextFormat& other) const
{
  const bool sameOblique = (std::isnan(oblique) && std::isnan(other.oblique)) || oblique == other.oblique;
  return height == other.height && widthFactor == other.widthFactor && tracking == other.tracking && sameOblique &&
         typeface == other.typeface && bold == other.bold && italic == other.italic && colorEquals(other);
}

bool MTextFormat::operator==(const MTextFormat& other) const
{
  return letteringEquals(other) && strokes == other.strokes && align == other.align;
}

bool MTextParagraph::operator==(const MTextParagraph& other) const
{
  return firstIndent == other.firstIndent && leftIndent == other.leftIndent && rightIndent == other.rightIndent &&
         align == other.align && tabs == other.tabs;
}

namespace {

// Deeper groups than any drawing writes keep no look of their own: a text of a million
// braces would keep a million looks. More tab stops than any drawing sets are left out, as
// each tab looks through them.
constexpr std::size_t kDeepestGroup = 256;
constexpr std::size_t kMostTabStops = 256;

bool isDigit(wchar_t c)
{
  return c >= L'0' && c <= L'9';
}

// The end of the number that starts at `at` (a sign, digits, a fraction, an exponent); `at`
// where none does.
std::size_t numberEnd(const std::wstring& text, std::size_t at)
{
  std::size_t i = at;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
    ++i;
  const std::size_t first = i;
  while (i < text.size() && isDigit(text[i]))
    ++i;
  bool digits = i > first;
  if (i < text.size() && text[i] == L'.') {
    const std::size_t fraction = ++i;
    while (i < text.size() && isDigit(text[i]))
      ++i;
    digits = digits || i > fraction;
  }
  if (!digits)
    return at;
  if (i < text.size() && (text[i] == L'e' || text[i] == L'E')) {
    std::size_t e = i + 1;
    if (e < text.size() && (text[e] == L'+' || text[e] == L'-'))
      ++e;
    const std::size_t exponent = e;
    while (e < text.size() && isDigit(text[e]))
      ++e;
    if (e > exponent)
      i = e;
  }
  return i;
}

// Reads a number at `at` and moves past it; false, leaving `at`, where none stands there.
bool readNumber(const std::wstring& text, std::size_t& at, double& value)
{
  const std::size_t end = numberEnd(text, at);
  if (end == at)
    return false;
  value = std::wcstod(text.substr(at, end - at).c_str(), nullptr);
  at = end;
  return true;
}

class CodeReader
{
public:
  CodeReader(const std::wstring& text, const MTextFormat& format, const MTextParagraph& paragraph)
      : m_text(text), m_format(format), m_paragraph(paragraph)
  {}

  MTextContent read()
  {
    while (m_at < m_text.size()) {
      const wchar_t c = m_text[m_at++];
      if (c == L'\\') {
        const wchar_t code = m_at < m_text.size() ? m_text[m_at++] : L'\0';
        if (code == L'\\' || code == L'{' || code == L'}') {
          m_word.push_back(code);
        } else if (code != L'\0') {
          flushWord();
          readCode(code);
        }
        continue;
      }
      switch (c) {
      case L'{':
        flushWord();
        if (m_groups.size() < kDeepestGroup)
          m_groups.emplace_back(m_format, m_paragraph);
        else
          ++m_deeper;
        break;
      case L'}':
        flushWord();
        if (m_deeper > 0) {
          --m_deeper;
        } else if (!m_groups.empty()) {
          m_format = m_groups.back().first;
          m_paragraph = m_groups.back().second;
          m_groups.pop_back();
        }
        break;
      case L' ': push(MTextPiece::Kind::kSpace); break;
      case L'\t': push(MTextPiece::Kind::kTab); break;
      case L'\n': push(MTextPiece::Kind::kParagraphBreak); break;
      default:
        if (c >= L' ')
          m_word.push_back(c);
        break;
      }
    }
    flushWord();
    m_content.lastFormat = formatIndex();
    m_content.lastParagraph = paragraphIndex();
    return std::move(m_content);
  }

private:
  std::size_t formatIndex()
  {
    if (m_content.formats.empty() || !(m_content.formats.back() == m_format))
      m_content.formats.push_back(m_format);
    return m_content.formats.size() - 1;
  }

  std::size_t paragraphIndex()
  {
    if (m_content.paragraphs.empty() || !(m_content.paragraphs.back() == m_paragraph))
      m_content.paragraphs.push_back(m_paragraph);
    return m_content.paragraphs.size() - 1;
  }

  // A piece in the format in force; a word or stack first ends the word being read.
  void push(MTextPiece::Kind kind, std::wstring text = std::wstring(), std::wstring lower = std::wstring(),
            wchar_t stacking = 0)
  {
    if (kind != MTextPiece::Kind::kWord)
      flushWord();
    MTextPiece piece;
    piece.kind = kind;
    piece.format = formatIndex();
    piece.paragraph = paragraphIndex();
    piece.text = std::move(text);
    piece.lower = std::move(lower);
    piece.stacking = stacking;
    m_content.pieces.push_back(std::move(piece));
  }

  // Letters as a single-line text reads them: %% codes turned into what they show; a tab or
  // line feed one writes stands as a space.
  static std::wstring shown(const std::wstring& letters)
  {
    std::wstring text = plainText(letters);
    std::replace_if(
        text.begin(), text.end(), [](wchar_t c) { return c == L'\t' || c == L'\n'; }, L' ');
    return text;
  }

  void flushWord()
  {
    if (m_word.empty())
      return;
    std::wstring text = shown(m_word);
    m_word.clear();
    if (!text.empty())
      push(MTextPiece::Kind::kWord, std::move(text));
  }

  void optionalTerminator()
  {
    if (m_at < m_text.size() && m_text[m_at] == L';')
      ++m_at;
  }

  // The text up to the next semicolon (past one written "\;" where escaped), which is passed.
  std::wstring expression(bool escaped)
  {
    std::size_t end = m_at;
    while (end < m_text.size() && m_text[end] != L';')
      end += escaped && m_text[end] == L'\\' && end + 1 < m_text.size() ? 2 : 1;
    std::wstring found = m_text.substr(m_at, std::min(end, m_text.size()) - m_at);
    m_at = std::min(end + 1, m_text.size());
    return found;
  }

  // The digits at the reading point as a number (held at 2^32 where it is larger) and as its
  // lowest 24 bits (a colour's).
  bool readDigits(std::uint64_t& value, std::uint32_t& low24)
  {
    const std::size_t first = m_at;
    value = 0;
    low24 = 0;
    for (; m_at < m_text.size() && isDigit(m_text[m_at]); ++m_at) {
      const unsigned digit = unsigned(m_text[m_at] - L'0');
      value = std::min<std::uint64_t>(value * 10 + digit, std::uint64_t(1) << 32);
      low24 = (low24 * 10 + digit) & 0xFFFFFFu;
    }
    return m_at > first;
  }

  // A height, width or tracking: a value, or a factor on the one in force ending in "x".
  void readScaled(double& value)
  {
    double number = 0.0;
    if (readNumber(m_text, m_at, number)) {
      const bool factor = m_at < m_text.size() && m_text[m_at] == L'x';
      if (factor)
        ++m_at;
      const double scaled = factor ? value * std::fabs(number) : std::fabs(number);
      if (std::isfinite(scaled) && scaled > 0.0)
        value = scaled;
    }
    optionalTerminator();
  }

  void readCode(wchar_t code)
  {
    switch (code) {
    case L'~': push(MTextPiece::Kind::kSpace); return;
    case L'P': push(MTextPiece::Kind::kParagraphBreak); return;
    case L'N': push(MTextPiece::Kind::kColumnBreak); return;
    case L'X': return; // a dimension's text below its line: nothing of a multiline text's own
    case L'S': readStack(); return;
    case L'L': m_format.strokes |= MTextFormat::kUnderline; return;
    case L'l': m_format.strokes &= std::uint8_t(~MTextFormat::kUnderline); return;
    case L'O': m_format.strokes |= MTextFormat::kOverline; return;
    case L'o': m_format.strokes &= std::uint8_t(~MTextFormat::kOverline); return;
    case L'K': m_format.strokes |= MTextFormat::kStrikeThrough; return;
    case L'k': m_format.strokes &= std::uint8_t(~MTextFormat::kStrikeThrough); return;
    case L'H': readScaled(m_format.height); return;
    case L'W': readScaled(m_format.widthFactor); return;
    case L'T': readScaled(m_format.tracking); return;
    case L'A': {
      const wchar_t align = m_at < m_text.size() ? m_text[m_at++] : L'\0';
      m_format.align = align == L'1'   ? MTextFormat::Align::kMiddle
                       : align == L'2' ? MTextFormat::Align::kTop
                                       : MTextFormat::Align::kBottom;
      optionalTerminator();
      return;
    }
    case L'C': {
      std::uint64_t index = 0;
      std::uint32_t low24 = 0;
      if (readDigits(index, low24) && index < 257) {
        m_format.color = MTextFormat::Color::kIndex;
        m_format.colorIndex = int(index);
      }
      optionalTerminator();
      return;
    }
    case L'c': {
      std::uint64_t value = 0;
      std::uint32_t bgr = 0;
      if (readDigits(value, bgr)) {
        m_format.color = MTextFormat::Color::kTrue;
        m_format.rgb = (bgr & 0xFFu) << 16 | (bgr & 0xFF00u) | (bgr >> 16 & 0xFFu);
      }
      optionalTerminator();
      return;
    }
    case L'Q': {
      double angle = 0.0;
      if (readNumber(m_text, m_at, angle) && std::isfinite(angle))
        m_format.oblique = angle;
      optionalTerminator();
      return;
    }
    case L'p': readParagraph(expression(false)); return;
    case L'f':
    case L'F': readFont(expression(false), code == L'F'); return;
    default:
      // Shown as it stands.
      m_word.push_back(L'\\');
      m_word.push_back(code);
      return;
    }
  }

  // "\S" upper, a stacking character, lower ";": a backslash writes the character after it.
  void readStack()
  {
    const std::wstring stack = expression(true);
    std::wstring upper, lower;
    wchar_t stacking = 0;
    for (std::size_t i = 0; i < stack.size(); ++i) {
      const bool escaped = stack[i] == L'\\' && i + 1 < stack.size();
      wchar_t c = stack[escaped ? ++i : i];
      if (c < L' ')
        c = L' ';
      if (!escaped && !stacking && (c == L'^' || c == L'/' || c == L'#')) {
        stacking = c;
        continue;
      }
      (stacking ? lower : upper).push_back(c);
    }
    if (stacking)
      push(MTextPiece::Kind::kStack, shown(upper), shown(lower), stacking);
    else
      m_word += upper;
  }

  // "\p" settings apart by commas: i, l and r the indents, q the alignment, t the tab stops
  // (to the end; c and r before a centred or right one), x nothing.
  void readParagraph(const std::wstring& settings)
  {
    std::size_t i = 0;
    const auto skipCommas = [&] {
      while (i < settings.size() && settings[i] == L',')
        ++i;
    };
    const auto number = [&] {
      double value = 0.0;
      if (readNumber(settings, i, value))
        skipCommas();
      return std::isfinite(value) ? value : 0.0;
    };
    while (i < settings.size()) {
      const wchar_t setting = settings[i++];
      if (setting == L'i') {
        m_paragraph.firstIndent = number();
      } else if (setting == L'l') {
        m_paragraph.leftIndent = number();
      } else if (setting == L'r') {
        m_paragraph.rightIndent = number();
      } else if (setting == L'q') {
        const wchar_t align = i < settings.size() ? settings[i++] : L'\0';
        m_paragraph.align = align == L'r'                    ? MTextParagraph::Align::kRight
                            : align == L'c'                  ? MTextParagraph::Align::kCenter
                            : align == L'j' || align == L'd' ? MTextParagraph::Align::kJustified
                                                             : MTextParagraph::Align::kLeft;
        skipCommas();
      } else if (setting == L't') {
        m_paragraph.tabs.clear();
        while (i < settings.size()) {
          MTextParagraph::TabStop stop;
          if (settings[i] == L'c' || settings[i] == L'r')
            stop.kind =
                settings[i++] == L'c' ? MTextParagraph::TabStop::Kind::kCenter : MTextParagraph::TabStop::Kind::kRight;
          double at = 0.0;
          if (readNumber(settings, i, at)) {
            skipCommas();
            stop.at = at;
            if (std::isfinite(at) && m_paragraph.tabs.size() < kMostTabStops)
              m_paragraph.tabs.push_back(stop);
          } else if (stop.kind == MTextParagraph::TabStop::Kind::kLeft) {
            ++i;
          }
        }
      }
    }
  }

  // "\f" typeface "|b1" bold "|i1" italic (and its code page and pitch, which change
  // nothing); "\F" a font file. An empty name changes nothing.
  void readFont(const std::wstring& font, bool file)
  {
    std::vector<std::wstring> parts(1);
    for (const wchar_t c : font) {
      if (c == L'|')
        parts.emplace_back();
      else
        parts.back().push_back(c);
    }
    if (parts.front().empty())
      return;
    m_format.typeface = file ? std::filesystem::path(parts.front()).stem().wstring() : parts.front();
    m_format.bold = m_format.italic = false;
    for (std::size_t k = 1; k < parts.size(); ++k) {
      m_format.bold = m_format.bold || parts[k].rfind(L"b1", 0) == 0;
      m_format.italic = m_format.italic || parts[k].rfind(L"i1", 0) == 0;
    }
  }

  const std::wstring& m_text;
  std::size_t m_at = 0;
  MTextFormat m_format;
  MTextParagraph m_paragraph;
  std::vector<std::pair<MTextFormat, MTextParagraph>> m_groups;
  std::size_t m_deeper = 0; // groups open past the deepest kept
  std::wstring m_word;
  MTextContent m_content;
};

} // namespace

MTextContent readMTextCodes(const std::wstring& text, const MTextFormat& format, const MTextParagraph& paragraph)
{
  return CodeReader(text, format, paragraph).read();
}

} // namespace dxfimport
