/*
 * Reads the parameters of one tokenized record into typed values, in the order in which an
 * instance asks for them. Methods for whole fields take their token through takeParameter, which
 * passes the comma and supplies an unset value once the record has run out. The rdPrimitive
 * overloads read aggregate items and step back when an item does not fit. Both move the one
 * position in m_readHelper, so the calls must follow the order of the record. Broken structure or
 * a wrong kind of field value throws HxSpfError through fail; lesser trouble goes to the problem
 * sink and reading goes on.
 */
#include "sdai/HxSpfFilerBase.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "kit/HxAllocArena.h"
#include "sdai/HxDAIApplicationInstance.h"
#include "sdai/HxDAIConsts.h"
#include "sdai/HxDAIModel.h"
#include "sdai/HxDAIText.h"
#include "sdai/HxDAITypes.h"
#include "sdai/HxSpfLabelIndex.h"
#include "sdai/HxSpfTokenizer.h"

namespace HxDAI {

namespace {

using Kind = HxSpfToken::Kind;

const char* describe(const HxSpfToken& token)
{
  switch (token.kind) {
  case Kind::kEnd: return "the end of the record";
  case Kind::kComma: return "','";
  case Kind::kOpen: return "'('";
  case Kind::kClose: return "')'";
  case Kind::kDollar: return "'$'";
  case Kind::kStar: return "'*'";
  case Kind::kInteger: return "an integer";
  case Kind::kReal: return "a real";
  case Kind::kString: return "a string";
  case Kind::kBinary: return "a binary";
  case Kind::kEnumeration: return "an enumeration";
  case Kind::kReference: return "an instance name";
  case Kind::kKeyword: return "a typed value";
  default: return "a malformed value";
  }
}

// A token as a message shows it.
std::string shown(const HxSpfToken& token)
{
  switch (token.kind) {
  case Kind::kInteger: return std::to_string(token.integer());
  case Kind::kReal: return HxSpfFilerBase::formatReal(token.real());
  case Kind::kReference: return "#" + std::to_string(token.label());
  case Kind::kEnumeration: return "." + std::string(token.text()) + ".";
  case Kind::kString: return "'" + std::string(token.text()) + "'";
  default: return std::string(token.text());
  }
}

// The mark that '$' leaves in a string, one buffer per thread that the
// strings it is given to share, instead of one made for each of them. It is
// made on the heap: a reader's arena goes with its model, the mark may not.
const HxAnsiString& unsetText()
{
  thread_local const HxAnsiString unset = [] {
    const HxAllocArenaScope::Pause heap;
    return HxAnsiString(Consts::HxStringUnset);
  }();
  return unset;
}

// '$' into a string that holds the unset mark already leaves it as it is:
// the mark again would count two shared buffers up and down for nothing.
void setUnsetText(HxAnsiString& value)
{
  // This takes the mark to be a single character, so the length and the first character settle it.
  if (value.getLength() != 1 || value.c_str()[0] != Consts::HxStringUnset[0])
    value = unsetText();
}

// In a field '*' reads like '$'. The rdPrimitive overloads do not use this test and take '$' alone
// as an unset item.
bool isUnsetValue(const HxSpfToken& token)
{
  return token.kind == Kind::kDollar || token.kind == Kind::kStar;
}

// A binary value sits in its string as its literal: the hex digits in quotes.
std::string binaryText(std::string_view digits)
{
  return "\"" + std::string(digits) + "\"";
}

HxAnsiString ansi(std::string_view text)
{
  return HxAnsiString(text.data(), static_cast<int>(text.size()));
}

// Takes integers and whole reals that fit an int: 3.0 gives 3, while 3.5 and 3000000000 are
// refused. The value is left untouched on failure.
bool toInt(const HxSpfToken& token, int& value)
{
  double number = 0;
  if (token.kind == Kind::kInteger)
    number = static_cast<double>(token.integer());
  else if (token.kind == Kind::kReal && std::floor(token.real()) == token.real())
    number = token.real();
  else
    return false;
  // The range is checked before the cast, because casting a double that does not fit an int is
  // undefined. A NaN has already failed the floor comparison; an infinity passes that one and is
  // stopped here.
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
    return false;
  value = static_cast<int>(number);
  return true;
}

enum class Truth
{
  kNone,
  kTrue,
  kFalse,
  kUnknown
};

// The truth value an enumeration token spells, short or long (.T., .TRUE., ...).
Truth truthOf(const HxSpfToken& token)
{
  if (token.kind != Kind::kEnumeration)
    return Truth::kNone;
  if (token.text() == "T" || token.text() == "TRUE")
    return Truth::kTrue;
  if (token.text() == "F" || token.text() == "FALSE")
    return Truth::kFalse;
  if (token.text() == "U" || token.text() == "UNKNOWN")
    return Truth::kUnknown;
  return Truth::kNone;
}

} // namespace

HxSpfFilerBase::HxSpfFilerBase()
{
  // takeParameter hands this token out for a parameter the record does not have, so that it reads
  // as '$'.
  m_missing.kind = Kind::kDollar;
}

HxSpfFilerBase::~HxSpfFilerBase() = default;

void HxSpfFilerBase::setProblemSink(std::function<void(const std::string&, bool)> sink)
{
  m_problem = std::move(sink);
}

void HxSpfFilerBase::setOutput(std::string* out, const Model* model) noexcept
{
  // Both are kept as plain pointers and must outlive the writing.
  m_out = out;
  m_writeModel = model;
}

void HxSpfFilerBase::fail(const std::string& message) const
{
  throw HxSpfError(message);
}

void HxSpfFilerBase::warn(const std::string& message)
{
  if (m_problem)
    m_problem(message, true);
}

void HxSpfFilerBase::recordError(const std::string& message)
{
  if (m_problem)
    m_problem(message, false);
}

// Names the next item for a message and leaves the position where it was. A failed rdPrimitive has
// stepped back to before the comma, so a leading comma is passed over here to reach the item
// itself.
std::string HxSpfFilerBase::describeNextItem()
{
  const std::size_t start = m_readHelper.position();
  if (m_readHelper.peek().kind == Kind::kComma)
    m_readHelper.take();
  const HxSpfToken& token = m_readHelper.peek();
  std::string text = describe(token);
  // A real beyond the range of a double arrives as NaN; its text in the file says more than the
  // number would.
  if (token.kind == Kind::kReal && std::isnan(token.real()))
    text = "the real " + std::string(token.text()) + ", out of the range of a double";
  else if (token.kind != Kind::kOpen && token.kind != Kind::kEnd)
    text += " " + shown(token);
  m_readHelper.setPosition(start);
  return text;
}

// Reports an integer in the file that equals the unset mark. Stored as it is, it would pass for an
// unset value without a word; callers store the mark either way, but here with an error in the
// problem list.
bool HxSpfFilerBase::unkeptInteger(const HxSpfToken& token)
{
  if (token.kind != Kind::kInteger || token.integer() != Consts::HxIntUnset)
    return false;
  recordError("the integer " + shown(token) + " is the mark of an unset integer and cannot be kept; left unset");
  return true;
}

// Warns when an untyped value could belong to two or more members of the select. It names the
// first fitting member as the one read, so the message is right only as long as the setters choose
// that one too.
void HxSpfFilerBase::warnIfAmbiguous(const Select& value, Select::Kind kind, const HxSpfToken& token)
{
  const std::vector<const NamedType*> members = value.fittingMembers(kind);
  if (members.size() < 2)
    return;
  std::string names;
  for (const NamedType* member : members)
    names += (names.empty() ? "" : ", ") + upperCopy(member->name().c_str());
  warn(std::string("the untyped ") + describe(token) + " " + shown(token) + " fits several types of the select (" +
       names + "); read as " + upperCopy(members.front()->name().c_str()));
}

// Tells whether the token is a real that came as NaN, and reports it if so. Callers have to ask
// before they take the token as an ordinary real, or the NaN would be stored as a value.
bool HxSpfFilerBase::unreadableReal(const HxSpfToken& token)
{
  if (token.kind != Kind::kReal || !std::isnan(token.real()))
    return false;
  recordError("the real " + std::string(token.text()) + " is out of the range of a double; left unset");
  return true;
}

// Reading: each parameter of the current record.

const HxSpfToken& HxSpfFilerBase::takeParameter(bool comma)
{
  // Tested before the comma, since a record that is too short ends just where the next comma would
  // stand. Each missing parameter warns again; HxSpfFieldReader::report drops a repeat that
  // directly follows.
  if (m_readHelper.atEnd()) {
    warn("the record has fewer parameters than its entity; the missing ones are unset");
    return m_missing;
  }
  if (comma && m_readHelper.take().kind != Kind::kComma)
    fail("',' expected before a parameter");
  const HxSpfToken& token = m_readHelper.take();
  // Two commas in a row, as in 5,,6, end here: the second is no value. An opening parenthesis does
  // pass, and the caller judges it by its kind.
  if (token.kind == Kind::kEnd || token.kind == Kind::kComma || token.kind == Kind::kClose)
    fail(std::string("a parameter expected, found ") + describe(token));
  return token;
}

void HxSpfFilerBase::skipValue()
{
  // Passes one whole value, nested or typed, and stops before the comma or parenthesis that
  // follows it. For IFCLABEL('a'),5 the keyword is taken at depth 0, the loop goes on because '('
  // is next, the ')' brings the depth back to 0, and the comma stays unread.
  int depth = 0;
  do {
    const HxSpfToken& token = m_readHelper.peek();
    if (token.kind == Kind::kEnd || (depth == 0 && (token.kind == Kind::kComma || token.kind == Kind::kClose)))
      return;
    m_readHelper.take();
    if (token.kind == Kind::kOpen)
      ++depth;
    else if (token.kind == Kind::kClose)
      --depth;
  } while (depth > 0 || m_readHelper.peek().kind == Kind::kOpen);
}

HxDAIObjectId HxSpfFilerBase::resolve(const HxSpfToken& reference)
{
  // Without a label index, or with a label it does not know, the id is null and the reading goes
  // on with a warning.
  HxDAIObjectId id(m_labels ? m_labels->find(reference.label()) : nullptr);
  if (id.isNull())
    warn("#" + std::to_string(reference.label()) + " names no instance of the file");
  return id;
}

HxResult HxSpfFilerBase::rdHxAnsiString(HxAnsiString& value, bool, bool comma)
{
  const HxSpfToken& token = takeParameter(comma);
  if (isUnsetValue(token))
    setUnsetText(value);
  else if (token.kind == Kind::kString)
    value = ansi(token.text());
  else if (token.kind == Kind::kBinary)
    value = ansi(binaryText(token.text()));
  else
    fail(std::string("a string expected, found ") + describe(token));
  return kOk;
}

HxResult HxSpfFilerBase::rdDouble(double& value, bool, bool comma)
{
  const HxSpfToken& token = takeParameter(comma);
  // unreadableReal comes before the test for a real: it catches the NaN, reports it and lets it be
  // stored as unset.
  if (isUnsetValue(token) || unreadableReal(token))
    value = Utils::makeUnsetDouble();
  else if (token.kind == Kind::kReal)
    value = token.real();
  else if (token.kind == Kind::kInteger)
    value = static_cast<double>(token.integer());
  else
    fail(std::string("a real expected, found ") + describe(token));
  return kOk;
}

HxResult HxSpfFilerBase::rdInt(int& value, bool, bool comma)
{
  const HxSpfToken& token = takeParameter(comma);
  // An integer equal to the unset mark has to be caught before toInt, which would accept it
  // silently.
  if (isUnsetValue(token) || unkeptInteger(token))
    value = Consts::HxIntUnset;
  else if (!toInt(token, value))
    fail(std::string("an integer expected, found ") + describe(token) + " " + shown(token));
  return kOk;
}

HxResult HxSpfFilerBase::rdBoolean(Boolean& value, bool, bool comma)
{
  const HxSpfToken& token = takeParameter(comma);
  const Truth truth = truthOf(token);
  if (isUnsetValue(token))
    value = kBooleanUnset;
  else if (truth == Truth::kTrue)
    value = kBooleanTrue;
  else if (truth == Truth::kFalse)
    value = kBooleanFalse;
  else
    fail(std::string("a boolean expected, found ") + describe(token) + " " + shown(token));
  return kOk;
}

HxResult HxSpfFilerBase::rdLogical(Logical& value, bool, bool comma)
{
  const HxSpfToken& token = takeParameter(comma);
  const Truth truth = truthOf(token);
  if (isUnsetValue(token))
    value = kLogicalUnset;
  else if (truth == Truth::kTrue)
    value = kLogicalTrue;
  else if (truth == Truth::kFalse)
    value = kLogicalFalse;
  else if (truth == Truth::kUnknown)
    value = kLogicalUnknown;
  else
    fail(std::string("a logical expected, found ") + describe(token) + " " + shown(token));
  return kOk;
}

HxResult HxSpfFilerBase::rdSelect(Select& value, bool, bool comma)
{
  const HxSpfToken& token = takeParameter(comma);
  readSelectValue(value, token);
  return kOk;
}

void HxSpfFilerBase::readSelectValue(Select& value, const HxSpfToken& token)
{
  // Finding the member that takes the value makes and drops names and lists:
  // they stay out of a reader's arena, and with them what the select keeps.
  const HxAllocArenaScope::Pause memberLookup;
  // Stays true where a value was stored or its loss already reported; false brings the general
  // warning at the end and leaves the select unset.
  bool stored = true;
  switch (token.kind) {
  case Kind::kDollar:
  case Kind::kStar: value.nullify(); return;
  case Kind::kReference: {
    const HxDAIObjectId id = resolve(token);
    // resolve has already warned about a null id, so it counts as stored and is not reported a
    // second time.
    stored = id.isNull() ? (value.nullify(), true) : value.setHandle(id);
    break;
  }
  case Kind::kKeyword: readTypedSelect(value, std::string(token.text())); return;
  case Kind::kString:
    warnIfAmbiguous(value, Select::kString, token);
    stored = value.setString(ansi(token.text()));
    break;
  case Kind::kReal:
    if (unreadableReal(token)) {
      value.nullify();
      return;
    }
    warnIfAmbiguous(value, Select::kDouble, token);
    stored = value.setDouble(token.real());
    break;
  case Kind::kInteger: {
    int integer = 0;
    const bool fits = toInt(token, integer);
    // The ambiguity is judged for the kind about to be stored: an integer if the number fits and
    // some member takes integers, otherwise a real.
    warnIfAmbiguous(value, fits && !value.fittingMembers(Select::kInt32).empty() ? Select::kInt32 : Select::kDouble,
                    token);
    // The integer setter goes first and the real one second. In a select with real members only, 5
    // becomes 5.0; 3000000000 does not fit 32 bits and can be kept only as a real.
    stored = (fits && value.setInt32(integer)) || value.setDouble(static_cast<double>(token.integer()));
    if (!stored && !fits) {
      recordError("the integer " + shown(token) + " is beyond 32 bits and the select has no real type; left unset");
      value.nullify();
      return;
    }
    break;
  }
  case Kind::kEnumeration: stored = value.setEnumeration(ansi(token.text())); break;
  default: fail(std::string("a select value expected, found ") + describe(token));
  }
  if (!stored) {
    warn(std::string("the select does not take ") + describe(token) + " " + shown(token) + "; left unset");
    value.nullify();
  }
}

// Reads a typed value such as IFCLABEL('a'), whose keyword has been taken already. Whatever
// happens to the value, the tokens are consumed through the closing parenthesis unless the
// structure is broken, so the next parameter starts in the right place.
void HxSpfFilerBase::readTypedSelect(Select& value, const std::string& typeName)
{
  if (m_readHelper.take().kind != Kind::kOpen)
    fail("'(' expected after " + typeName);
  // The old value is cleared first, then the member is chosen by name, and only then is a value
  // set, so that the setters below store under that member.
  value.nullify();
  const bool named = value.underlyingTypeName(HxAnsiString(typeName));
  const HxSpfToken& token = m_readHelper.take();
  bool stored = false;
  if (named) {
    int integer = 0;
    switch (token.kind) {
    case Kind::kString: stored = value.setString(ansi(token.text())); break;
    case Kind::kBinary: stored = value.setString(ansi(binaryText(token.text()))); break;
    case Kind::kReal:
      if (unreadableReal(token)) {
        value.nullify();
        // Nothing is stored, but unreadableReal has reported the loss; true keeps the warning at
        // the end from repeating it.
        stored = true;
      } else {
        stored = value.setDouble(token.real());
      }
      break;
    case Kind::kInteger:
      stored =
          (toInt(token, integer) && value.setInt32(integer)) || value.setDouble(static_cast<double>(token.integer()));
      // Only a number beyond 32 bits is reported here as an error. One that fits but that the
      // member refuses gets the general warning at the end.
      if (!stored && !toInt(token, integer)) {
        recordError("the integer " + shown(token) + " is beyond 32 bits and " + typeName +
                    " has no room for it; left unset");
        value.nullify();
        stored = true;
      }
      break;
    case Kind::kEnumeration:
      // A letter is tried as a boolean, then as a logical, and last as an item, so an enumeration
      // that has an item called T can still take it.
      stored = (token.text() == "T" && (value.setBoolean(kBooleanTrue) || value.setLogical(kLogicalTrue))) ||
               (token.text() == "F" && (value.setBoolean(kBooleanFalse) || value.setLogical(kLogicalFalse))) ||
               (token.text() == "U" && value.setLogical(kLogicalUnknown)) || value.setEnumeration(ansi(token.text()));
      break;
    case Kind::kReference: {
      const HxDAIObjectId id = resolve(token);
      stored = !id.isNull() && value.setHandle(id);
      break;
    }
    case Kind::kDollar:
      stored = true; // a typed value left unset: the select holds none
      break;
    case Kind::kOpen: stored = readSelectList(value, typeName); break;
    default: fail(std::string("a value expected in ") + typeName + ", found " + describe(token));
    }
  }
  if (!named) {
    // Pass over the value of a type the select does not have.
    m_readHelper.setPosition(m_readHelper.position() - 1);
    // The first token of the value is taken by now, so the position goes back by one to let
    // skipValue see the value from its start. In X((1,2)) it then passes (1,2) and leaves the
    // outer ')' for the check below.
    skipValue();
  }
  if (m_readHelper.take().kind != Kind::kClose)
    fail("')' expected after the value of " + typeName);
  if (!stored) {
    warn(typeName + " does not fit the select; left unset");
    value.nullify();
  }
}

// Gathers the list as integers, reals and ids side by side, because the kind of array is known
// only at its end. A nested list or a string in it throws.
bool HxSpfFilerBase::readSelectList(Select& value, const std::string& typeName)
{
  // The '(' is passed: numbers or instance names up to the ')'.
  HxArray<int> ints;
  HxArray<double> doubles;
  HxArray<HxDAIObjectId> ids;
  bool allInts = true;
  bool unreadable = false;
  // The end of the record is none of the accepted kinds, so a list without its ')' throws instead
  // of looping on.
  for (HxSpfToken item = m_readHelper.take(); item.kind != Kind::kClose; item = m_readHelper.take()) {
    if (item.kind == Kind::kComma)
      continue;
    if (item.kind == Kind::kReference) {
      ids.append(resolve(item));
    } else if (item.kind == Kind::kInteger || item.kind == Kind::kReal) {
      // The call stands before the ||, so that each unreadable real is reported and not just the
      // first.
      unreadable = unreadableReal(item) || unreadable;
      int asInt = 0;
      // Both number lists grow with every number. For (1,2.5) the first item leaves allInts true,
      // the second makes it false and appends a 0 to ints, which is then not used; doubles holds
      // 1.0 and 2.5. A whole real such as 2.0 also makes the list one of reals.
      allInts = allInts && item.kind == Kind::kInteger && toInt(item, asInt);
      ints.append(asInt);
      doubles.append(item.kind == Kind::kReal ? item.real() : static_cast<double>(item.integer()));
    } else {
      fail("a number or an instance name expected in " + typeName + ", found " + describe(item));
    }
  }
  if (unreadable) {
    value.nullify(); // reported with the real that could not be read
    return true;
  }
  if (!ids.isEmpty())
    return value.setHandleArray(ids);
  // An empty list still has allInts set, so it is offered as integers first and then as reals.
  return (allInts && value.setInt32Array(ints)) || value.setDoubleArray(doubles);
}

HxResult HxSpfFilerBase::rdReference(HxDAIObjectId& value, bool comma)
{
  const HxSpfToken& token = takeParameter(comma);
  if (isUnsetValue(token))
    value = HxDAIObjectId();
  else if (token.kind == Kind::kReference)
    value = resolve(token);
  else
    fail(std::string("an instance name expected, found ") + describe(token));
  return kOk;
}

// Gives the item's text without its dots, and an empty string for an unset parameter. Whether the
// item belongs to the enumeration is not checked here.
HxAnsiString HxSpfFilerBase::rdEnumerationToStr(bool, bool comma)
{
  const HxSpfToken& token = takeParameter(comma);
  if (isUnsetValue(token))
    return HxAnsiString();
  if (token.kind != Kind::kEnumeration)
    fail(std::string("an enumeration expected, found ") + describe(token));
  return ansi(token.text());
}

HxResult HxSpfFilerBase::rdLimitedString(char* buffer, int length, bool, bool comma)
{
  // The length does not count the closing zero, so the buffer must have room for length + 1
  // characters.
  if (!buffer || length < 0)
    fail("no buffer for a limited string");
  const HxSpfToken& token = takeParameter(comma);
  if (isUnsetValue(token)) {
    // The unset mark needs a character of room; with length 0 the buffer just becomes an empty
    // string.
    std::strcpy(buffer, length >= 1 ? Consts::HxStringUnset : "");
    return kOk;
  }
  if (token.kind != Kind::kString)
    fail(std::string("a string expected, found ") + describe(token));
  // With length 3, 'abcde' is cut to abc with a warning, and the zero goes to buffer[3].
  const std::size_t count = std::min(token.text().size(), static_cast<std::size_t>(length));
  if (count < token.text().size())
    warn("'" + std::string(token.text()) + "' is longer than " + std::to_string(length) + " characters; cut");
  std::memcpy(buffer, token.text().data(), count);
  buffer[count] = '\0';
  return kOk;
}

// Takes the place of a derived attribute, for which no value is stored. Anything other than '*' is
// passed over with a warning rather than refused.
HxResult HxSpfFilerBase::rdDerive(bool comma)
{
  const HxSpfToken& token = takeParameter(comma);
  if (token.kind != Kind::kStar) {
    warn(std::string("'*' expected for a derived attribute, found ") + describe(token) + "; ignored");
    // These two kinds begin a value of several tokens, of which one is taken, so the reader steps
    // back and skips the whole. Any other value is a single token and already consumed.
    if (token.kind == Kind::kKeyword || token.kind == Kind::kOpen) {
      m_readHelper.setPosition(m_readHelper.position() - 1);
      skipValue();
    }
  }
  return kOk;
}

// rdPrimitive reads one aggregate item or, failing, consumes nothing.
namespace {

// Remembers the position at which it is made, so it has to be made before the comma is taken. It
// goes back only when fail() is called, not when it is destroyed.
class Rewind
{
public:
  explicit Rewind(HxSpfReadHelper& helper) : m_helper(helper), m_pos(helper.position()) {}
  HxResult fail()
  {
    m_helper.setPosition(m_pos);
    return kInvalidInput;
  }

private:
  HxSpfReadHelper& m_helper;
  std::size_t m_pos;
};

} // namespace

// A reference that names no instance still gives an item, a null id with a warning, so the items
// after it keep their places.
HxResult HxSpfFilerBase::rdPrimitive(HxDAIObjectId& item, bool comma)
{
  Rewind rewind(m_readHelper);
  if (comma && m_readHelper.take().kind != Kind::kComma)
    return rewind.fail();
  const HxSpfToken& token = m_readHelper.take();
  if (token.kind == Kind::kReference)
    item = resolve(token);
  else if (token.kind == Kind::kDollar)
    item = HxDAIObjectId();
  else
    return rewind.fail();
  return kOk;
}

HxResult HxSpfFilerBase::rdPrimitive(HxAnsiString& item, bool comma)
{
  Rewind rewind(m_readHelper);
  if (comma && m_readHelper.take().kind != Kind::kComma)
    return rewind.fail();
  const HxSpfToken& token = m_readHelper.take();
  if (token.kind == Kind::kString)
    item = ansi(token.text());
  else if (token.kind == Kind::kBinary)
    item = ansi(binaryText(token.text()));
  else if (token.kind == Kind::kDollar)
    setUnsetText(item);
  else
    return rewind.fail();
  return kOk;
}

HxResult HxSpfFilerBase::rdPrimitive(double& item, bool comma)
{
  Rewind rewind(m_readHelper);
  if (comma && m_readHelper.take().kind != Kind::kComma)
    return rewind.fail();
  const HxSpfToken& token = m_readHelper.take();
  if (token.kind == Kind::kDollar)
    item = Utils::makeUnsetDouble();
  else if (token.kind == Kind::kReal && std::isnan(token.real()))
    return rewind.fail(); // out of range: the aggregate reports it
  else if (token.kind == Kind::kReal)
    item = token.real();
  else if (token.kind == Kind::kInteger)
    item = static_cast<double>(token.integer());
  else
    return rewind.fail();
  return kOk;
}

HxResult HxSpfFilerBase::rdPrimitive(int& item, bool comma)
{
  Rewind rewind(m_readHelper);
  if (comma && m_readHelper.take().kind != Kind::kComma)
    return rewind.fail();
  const HxSpfToken& token = m_readHelper.take();
  // unkeptInteger goes before toInt, so that an integer equal to the unset mark is reported. Whole
  // reals are accepted as integers here, as in rdInt.
  if (token.kind == Kind::kDollar || unkeptInteger(token))
    item = Consts::HxIntUnset;
  else if (!toInt(token, item))
    return rewind.fail();
  return kOk;
}

HxResult HxSpfFilerBase::rdPrimitive(Select& item, bool comma)
{
  Rewind rewind(m_readHelper);
  if (comma && m_readHelper.take().kind != Kind::kComma)
    return rewind.fail();
  const HxSpfToken& token = m_readHelper.take();
  // Kinds that readSelectValue would throw on, such as a binary or an opening parenthesis, are
  // turned back here, so the caller gets kInvalidInput instead. A value the select refuses becomes
  // a warning and an unset item.
  switch (token.kind) {
  case Kind::kReference:
  case Kind::kKeyword:
  case Kind::kDollar:
  case Kind::kString:
  case Kind::kReal:
  case Kind::kInteger:
  case Kind::kEnumeration: readSelectValue(item, token); return kOk;
  default: return rewind.fail();
  }
}

HxResult HxSpfFilerBase::rdPrimitive(Enum& item, bool comma)
{
  Rewind rewind(m_readHelper);
  if (comma && m_readHelper.take().kind != Kind::kComma)
    return rewind.fail();
  const HxSpfToken& token = m_readHelper.take();
  if (token.kind != Kind::kEnumeration)
    return rewind.fail();
  // An unknown item brings a warning but still answers kOk, so the rest of the list can be read.
  if (!item.setTextValue(ansi(token.text())))
    warn("." + std::string(token.text()) + ". is no item of the enumeration; left unset");
  return kOk;
}

// Moves just past the next '(', ',' or ')' on the current level; any other character answers
// false. If none is found the position is put back.
bool HxSpfFilerBase::skipUntil(char c)
{
  const Kind wanted = c == '(' ? Kind::kOpen : c == ',' ? Kind::kComma : c == ')' ? Kind::kClose : Kind::kError;
  if (wanted == Kind::kError)
    return false;
  if (wanted == Kind::kComma && m_readHelper.atEnd()) {
    // A record that ends early: the missing aggregate reads as '$'.
    warn("the record has fewer parameters than its entity; the missing ones are unset");
    return true;
  }
  const std::size_t start = m_readHelper.position();
  int depth = 0;
  while (!m_readHelper.atEnd()) {
    const HxSpfToken& token = m_readHelper.peek();
    // The wanted token is looked for before the depth changes, so a '(' or ')' on the current
    // level can itself be the match. Looking for ',' in (1,2),5 passes the inner comma at depth 1
    // and stops after the outer one.
    if (depth == 0 && token.kind == wanted) {
      m_readHelper.take();
      return true;
    }
    if (token.kind == Kind::kOpen) {
      ++depth;
    } else if (token.kind == Kind::kClose) {
      if (depth == 0)
        break; // the end of the current level: never past it
      --depth;
    }
    m_readHelper.take();
  }
  m_readHelper.setPosition(start);
  return false;
}

} // namespace HxDAI
