#include "io/IfcRecordTable.h"

#include "ifchub/HxIfcEntity.h"
#include "sdai/HxDAIEntity.h"
#include "sdai/HxDAIModel.h"
#include "sdai/HxSpfFilerBase.h"
#include "sdai/HxSpfTokenizer.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <thread>

namespace ifcimport {
namespace {

const IfcValue kUnset;

// Collects the STEP text that an instance writes for its own fields.
class FieldCapture : public HxDAI::HxSpfFilerBase
{
public:
  std::string fieldsOf(const HxDAI::ApplicationInstance& instance, const HxDAI::Model& model)
  {
    m_text.clear();
    setOutput(&m_text, &model);
    instance.outFields(this);
    setOutput(nullptr, nullptr);
    return m_text;
  }

private:
  std::string m_text;
};

class ParameterParser
{
public:
  explicit ParameterParser(const std::string& text) : m_tokens(text) { advance(); }

  std::vector<IfcValue> parseAll()
  {
    std::vector<IfcValue> values;
    if (m_token.kind == HxDAI::HxSpfToken::kEnd)
      return values;
    for (;;)
    {
      values.push_back(parseValue());
      if (m_token.kind == HxDAI::HxSpfToken::kEnd)
        return values;
      expect(HxDAI::HxSpfToken::kComma);
    }
  }

private:
  void advance() { m_token = m_tokens.next(); }

  void expect(HxDAI::HxSpfToken::Kind kind)
  {
    if (m_token.kind != kind)
      throw std::runtime_error("unexpected token in the instance's fields");
    advance();
  }

  std::vector<IfcValue> parseList()
  {
    std::vector<IfcValue> items;
    expect(HxDAI::HxSpfToken::kOpen);
    if (m_token.kind == HxDAI::HxSpfToken::kClose)
    {
      advance();
      return items;
    }
    for (;;)
    {
      items.push_back(parseValue());
      if (m_token.kind == HxDAI::HxSpfToken::kClose)
      {
        advance();
        return items;
      }
      expect(HxDAI::HxSpfToken::kComma);
    }
  }

  IfcValue parseValue()
  {
    IfcValue value;
    switch (m_token.kind)
    {
    case HxDAI::HxSpfToken::kDollar: advance(); return value;
    case HxDAI::HxSpfToken::kStar: value.kind = IfcValue::Kind::Derived; advance(); return value;
    case HxDAI::HxSpfToken::kInteger:
      value.kind = IfcValue::Kind::Integer;
      value.integer = m_token.integer;
      advance();
      return value;
    case HxDAI::HxSpfToken::kReal:
      value.kind = IfcValue::Kind::Real;
      value.real = m_token.real;
      advance();
      return value;
    case HxDAI::HxSpfToken::kReference:
      value.kind = IfcValue::Kind::Reference;
      value.label = m_token.label;
      advance();
      return value;
    case HxDAI::HxSpfToken::kString:
    case HxDAI::HxSpfToken::kEnumeration:
    case HxDAI::HxSpfToken::kBinary:
      value.kind = m_token.kind == HxDAI::HxSpfToken::kString        ? IfcValue::Kind::String
                   : m_token.kind == HxDAI::HxSpfToken::kEnumeration ? IfcValue::Kind::Enumeration
                                                                      : IfcValue::Kind::Binary;
      value.text = std::move(m_token.text);
      advance();
      return value;
    case HxDAI::HxSpfToken::kOpen:
      value.kind = IfcValue::Kind::List;
      value.items = parseList();
      return value;
    case HxDAI::HxSpfToken::kKeyword:
      value.kind = IfcValue::Kind::Typed;
      value.text = std::move(m_token.text);
      advance();
      value.items = parseList();
      return value;
    default: throw std::runtime_error("unexpected token in the instance's fields");
    }
  }

  HxDAI::HxSpfTokenizer m_tokens;
  HxDAI::HxSpfToken m_token;
};

std::string upperName(const HxDAI::ApplicationInstance& instance)
{
  const HxDAI::Entity* entity = instance.getInstanceType();
  std::string name = entity ? std::string(entity->name().c_str()) : std::string();
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return name;
}

struct Problem
{
  std::uint64_t label;
  std::string reason;
};

// Reads the instances of ids[begin, end) into records[begin, end).
void readRange(const HxDAI::Model& model, const std::vector<HxDAIObjectId>& ids, std::vector<IfcRecord>& records,
               std::size_t begin, std::size_t end, std::vector<Problem>& problems)
{
  FieldCapture capture;
  for (std::size_t i = begin; i < end; ++i)
  {
    IfcRecord& record = records[i];
    record.label = ids[i].handle();
    const HxDAI::ApplicationInstance* instance = ids[i].instance();
    try
    {
      if (!instance)
        throw std::runtime_error("the instance is missing");
      record.entity = upperName(*instance);
      record.instance = dynamic_cast<const HxIfc::HxIfcEntity*>(instance);
      record.args = parseParameters(capture.fieldsOf(*instance, model));
    }
    catch (const std::exception& e)
    {
      problems.push_back({record.label, e.what()});
      record.entity.clear();
      record.args.clear();
    }
  }
}

} // namespace

const IfcValue& IfcRecord::arg(std::size_t index) const
{
  return index < args.size() ? args[index] : kUnset;
}

bool IfcRecord::isKindOf(HxIfc::HxIfcEntityType type) const
{
  return instance && instance->isKindOf(type);
}

std::vector<IfcValue> parseParameters(const std::string& text)
{
  return ParameterParser(text).parseAll();
}

void IfcRecordTable::build(const HxDAI::Model& model, unsigned threads, const ProblemSink& problems)
{
  const std::vector<HxDAIObjectId> ids = model.instanceIds();
  std::vector<IfcRecord> records(ids.size());
  threads = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(ids.size() / 2048 + 1)));
  std::vector<std::vector<Problem>> found(threads);
  std::vector<std::thread> workers;
  const std::size_t chunk = (ids.size() + threads - 1) / threads;
  for (unsigned t = 0; t < threads; ++t)
  {
    const std::size_t begin = std::min(ids.size(), t * chunk), end = std::min(ids.size(), begin + chunk);
    if (t + 1 == threads)
      readRange(model, ids, records, begin, end, found[t]);
    else
      workers.emplace_back([&, t, begin, end] { readRange(model, ids, records, begin, end, found[t]); });
  }
  for (std::thread& worker : workers)
    worker.join();
  for (const auto& list : found)
    for (const Problem& p : list)
      if (problems)
        problems(p.label, p.reason);

  m_records.clear();
  m_records.reserve(records.size());
  for (IfcRecord& record : records)
    if (!record.entity.empty())
      m_records.push_back(std::move(record));
  m_index.clear();
  m_index.reserve(m_records.size());
  for (std::size_t i = 0; i < m_records.size(); ++i)
    m_index.emplace(m_records[i].label, i);
}

const IfcRecord* IfcRecordTable::find(std::uint64_t label) const
{
  const auto it = m_index.find(label);
  return it == m_index.end() ? nullptr : &m_records[it->second];
}

const IfcRecord* IfcRecordTable::deref(const IfcValue& value) const
{
  const IfcValue& v = value.untyped();
  return v.kind == IfcValue::Kind::Reference ? find(v.label) : nullptr;
}

std::vector<const IfcRecord*> IfcRecordTable::refs(const IfcValue& list) const
{
  std::vector<const IfcRecord*> out;
  if (list.kind != IfcValue::Kind::List)
    return out;
  out.reserve(list.items.size());
  for (const IfcValue& item : list.items)
    if (const IfcRecord* r = deref(item))
      out.push_back(r);
  return out;
}

double realOf(const IfcValue& value, double fallback)
{
  const IfcValue& v = value.untyped();
  return v.isNumber() ? v.number() : fallback;
}

std::vector<double> realsOf(const IfcValue& list)
{
  std::vector<double> out;
  if (list.kind == IfcValue::Kind::List)
    for (const IfcValue& item : list.items)
      out.push_back(realOf(item, 0.0));
  return out;
}

std::string textOf(const IfcValue& value)
{
  const IfcValue& v = value.untyped();
  switch (v.kind)
  {
  case IfcValue::Kind::String:
  case IfcValue::Kind::Enumeration: return v.text;
  case IfcValue::Kind::Integer: return std::to_string(v.integer);
  case IfcValue::Kind::Real: return HxDAI::HxSpfFilerBase::formatReal(v.real);
  default: return std::string();
  }
}

} // namespace ifcimport
