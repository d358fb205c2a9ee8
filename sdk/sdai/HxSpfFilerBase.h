#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "kit/HxAnsiString.h"
#include "kit/HxResult.h"
#include "sdai/HxDAIAggr.h"
#include "sdai/HxDAIBoolean.h"
#include "sdai/HxDAIConsts.h"
#include "sdai/HxDAIEnum.h"
#include "sdai/HxDAIObjectId.h"
#include "sdai/HxDAISelect.h"
#include "sdai/HxSpfReadHelper.h"

namespace HxDAI {

class Attribute;
class HxSpfLabelIndex;
class Model;

// A record that cannot be read raises this; the reader reports it with the
// record's label and line and goes on with the next record.
class HxSpfError : public std::exception
{
public:
  explicit HxSpfError(std::string message) : m_message(std::move(message)) {}
  const char* what() const noexcept override { return m_message.c_str(); }

private:
  std::string m_message;
};

// The ISO 10303-21 filer: the field operations that an instance's inFields and
// outFields call for the parameters of its record. The record's name and its
// parentheses are the filer's own business.
//
// Flags: optional is true for an OPTIONAL attribute; comma is true for every
// parameter but a record's first (a ',' is read or written before it). A '$'
// leaves the target unset; an unset value is written as '$'. A field that
// cannot be read raises HxSpfError.
class HxSpfFilerBase
{
public:
  HxSpfFilerBase();
  virtual ~HxSpfFilerBase();

  // --- reading ---
  HxSpfReadHelper* readHelper() noexcept { return &m_readHelper; }

  HxResult rdHxAnsiString(HxAnsiString& value, bool optional, bool comma);
  HxResult rdDouble(double& value, bool optional, bool comma);
  HxResult rdInt(int& value, bool optional, bool comma);
  HxResult rdBoolean(Boolean& value, bool optional, bool comma);
  HxResult rdLogical(Logical& value, bool optional, bool comma);
  HxResult rdSelect(Select& value, bool optional, bool comma);
  // '$' gives the null id. A label that names no instance gives the null id
  // and is reported.
  HxResult rdReference(HxDAIObjectId& value, bool comma);
  // The item's text without dots; "" for '$'.
  HxAnsiString rdEnumerationToStr(bool optional, bool comma);
  // At most length characters into buffer, NUL-terminated (buffer holds
  // length + 1 bytes).
  HxResult rdLimitedString(char* buffer, int length, bool optional, bool comma);
  // The '*' of an attribute redeclared as DERIVE.
  HxResult rdDerive(bool comma);

  // One aggregate item; 0 when one was read, nothing consumed otherwise.
  HxResult rdPrimitive(HxDAIObjectId& item, bool comma);
  HxResult rdPrimitive(HxAnsiString& item, bool comma);
  HxResult rdPrimitive(double& item, bool comma);
  HxResult rdPrimitive(int& item, bool comma);
  HxResult rdPrimitive(Select& item, bool comma);
  HxResult rdPrimitive(Enum& item, bool comma);
  // The same for the number items of the large lists (points, indexes): a plain
  // number that fits is taken inline, anything else goes to rdPrimitive.
  HxResult rdNumberItem(int& item, bool comma)
  {
    const HxSpfToken* token = m_readHelper.peekItem(comma);
    if (token && token->kind == HxSpfToken::kInteger && token->integer() >= kIntItemMin &&
        token->integer() < kIntItemUnset) {
      item = static_cast<int>(token->integer());
      m_readHelper.passItem(comma);
      return kOk;
    }
    return rdPrimitive(item, comma);
  }
  HxResult rdNumberItem(double& item, bool comma)
  {
    const HxSpfToken* token = m_readHelper.peekItem(comma);
    if (token && token->kind == HxSpfToken::kReal && token->text().empty()) {
      item = token->real();
      m_readHelper.passItem(comma);
      return kOk;
    }
    if (token && token->kind == HxSpfToken::kInteger) {
      item = static_cast<double>(token->integer());
      m_readHelper.passItem(comma);
      return kOk;
    }
    return rdPrimitive(item, comma);
  }

  // Passes up to and over c ('(' or ','), never past the end of the current
  // nesting level; false, and no move, when c is not found. At the end of a
  // record ',' counts as found, so that a missing aggregate reads as '$'.
  bool skipUntil(char c);

  // Aggregate readers and writers: member templates that the schema modules
  // define and instantiate for their aggregate classes.
  template <class T, class Push>
  HxResult rdAggrCommonImpl(Push& push, bool optional, bool comma);
  template <class T>
  HxResult rdAggrBase(Aggr* aggr, bool optional, bool comma);
  template <class L>
  HxResult rdAggrMd(L& list, bool optional, bool comma);
  template <class A, bool ordered>
  HxResult wrAggrCommon(A& aggr, bool optional, bool comma);
  template <class T, class Reader>
  HxResult wrAggrCommonImpl(Reader& reader, bool optional, bool comma);
  template <class T>
  HxResult wrAggrBase(Aggr* aggr, bool optional, bool comma);
  template <class L>
  HxResult wrAggrMd(L& list, bool optional, bool comma);

  // --- writing ---
  HxResult wrHxAnsiString(const HxAnsiString& value, bool optional, bool comma);
  HxResult wrDouble(const double& value, bool optional, bool comma);
  HxResult wrInt(const int& value, bool optional, bool comma);
  HxResult wrBoolean(const Boolean& value, bool optional, bool comma);
  HxResult wrLogical(const Logical& value, bool optional, bool comma);
  HxResult wrSelect(const Select& value, bool optional, bool comma);
  HxResult wrReference(const HxDAIObjectId& value, bool comma);
  HxResult wrEnumerationStr(const HxAnsiString& text, bool optional, bool comma);
  // The item of an enumeration straight from its type, without a copy.
  HxResult wrEnumeration(const Enum& value, bool optional, bool comma);
  HxResult wrLimitedString(const char* text, int length, bool optional, bool comma);
  HxResult wrDerive(bool comma);

  HxResult wrChar(char c)
  {
    output().push_back(c);
    return kOk;
  }
  HxResult wrPrimitive(const HxDAIObjectId& item);
  HxResult wrPrimitive(const HxAnsiString& item);
  HxResult wrPrimitive(const double& item);
  HxResult wrPrimitive(const int& item);
  HxResult wrPrimitive(const Select& item);
  HxResult wrPrimitive(const Enum& item);

  // --- context, set by the reader and the writer ---
  // The instances of the file being read by their labels, which references are
  // resolved against; without them every reference names no instance.
  void setReferenceLabels(const HxSpfLabelIndex* labels) noexcept { m_labels = labels; }
  // Where field-level problems that do not stop the record are reported: a
  // warning (a value dropped or defaulted) or an error (a value that could
  // not be kept; the record's other fields are still read).
  void setProblemSink(std::function<void(const std::string& message, bool warning)> sink);
  // Output of the writer, and the model whose instances references may name.
  void setOutput(std::string* out, const Model* model) noexcept;
  // The attributes of the record about to be written, in record order: a
  // BINARY field writes its values as binaries, every other as strings.
  // Without them every text is written as a string.
  void setRecordAttributes(const std::vector<const Attribute*>* attributes) noexcept;
  // The same as flags made once per entity by binaryFields: nonzero for a
  // BINARY field. Without them every text is written as a string.
  void setRecordBinaryFields(const std::vector<char>* binaryFields) noexcept;
  // For each of the record's attributes, whether it is BINARY.
  static std::vector<char> binaryFields(const std::vector<const Attribute*>& attributes);

  // The ISO 10303-21 text of a REAL: reads back to the same double and always
  // has a decimal point.
  static std::string formatReal(double value);

protected:
  // The next parameter, after its ',' when comma is set. A record that ends
  // early gives '$' for the missing parameters (with a warning).
  const HxSpfToken& takeParameter(bool comma);
  // Passes over one whole parameter (a typed or nested one included).
  void skipValue();
  void readSelectValue(Select& value, const HxSpfToken& first);
  void readTypedSelect(Select& value, const std::string& typeName);
  bool readSelectList(Select& value, const std::string& typeName);
  HxDAIObjectId resolve(const HxSpfToken& reference);
  [[noreturn]] void fail(const std::string& message) const;
  void warn(const std::string& message);
  void recordError(const std::string& message);
  // An unreadable real leaves its value unset, reported; true when it was one.
  bool unreadableReal(const HxSpfToken& token);
  // The integer that marks an unset value cannot be kept: reported; true when it was it.
  bool unkeptInteger(const HxSpfToken& token);
  // What stands in the place of the next aggregate item, for a message.
  std::string describeNextItem();
  // Warns when an untyped value fits more than one member type of the select.
  void warnIfAmbiguous(const Select& value, Select::Kind kind, const HxSpfToken& token);
  void write(std::string_view text) { output().append(text.data(), text.size()); }
  void writeComma(bool comma)
  {
    if (comma) {
      wrChar(',');
      ++m_field;
    }
  }
  void writeSelect(const Select& value);
  void writeEnumeration(const char* item); // null or empty: '$'
  // The writer's output; fails when there is none.
  std::string& output()
  {
    if (!m_out)
      failNoOutput();
    return *m_out;
  }
  [[noreturn]] void failNoOutput() const;
  void writeText(const HxAnsiString& value, bool binary);
  bool fieldIsBinary() const noexcept
  {
    return m_binaryFields && m_field < m_binaryFields->size() && (*m_binaryFields)[m_field];
  }

private:
  // The integers an int item keeps: the mark of an unset one is not among them.
  static constexpr std::int64_t kIntItemMin = std::numeric_limits<int>::min();
  static constexpr std::int64_t kIntItemUnset = Consts::HxIntUnset;

  HxSpfReadHelper m_readHelper;
  HxSpfToken m_missing;
  const HxSpfLabelIndex* m_labels = nullptr;
  std::function<void(const std::string&, bool)> m_problem;
  std::string* m_out = nullptr;
  const Model* m_writeModel = nullptr;
  const std::vector<char>* m_binaryFields = nullptr;
  std::vector<char> m_ownBinaryFields; // the flags of setRecordAttributes
  std::size_t m_field = 0;             // the field being written, counted by its leading commas
};

} // namespace HxDAI
