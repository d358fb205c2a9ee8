#pragma once

#include "io/IfcValue.h"

#include "ifchub/HxIfcEntityType.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace HxDAI { class Model; }
namespace HxIfc { class HxIfcEntity; }

namespace ifcimport {

// One instance of the model with its explicit attributes in schema order.
struct IfcRecord
{
  std::uint64_t label = 0;
  std::string entity; // upper case, as a STEP file names it
  const HxIfc::HxIfcEntity* instance = nullptr;
  std::vector<IfcValue> args;

  const IfcValue& arg(std::size_t index) const;
  bool is(const char* upperName) const { return entity == upperName; }
  bool isKindOf(HxIfc::HxIfcEntityType type) const;
};

// The instances of a model read once through each instance's own field writer, so that the
// geometry and the property tree can walk them from any thread, whatever the schema.
class IfcRecordTable
{
public:
  using ProblemSink = std::function<void(std::uint64_t label, const std::string& reason)>;

  // Reads every instance of the model, on up to `threads` threads. Instances that cannot be
  // read are left out and passed to the sink.
  void build(const HxDAI::Model& model, unsigned threads, const ProblemSink& problems);

  const IfcRecord* find(std::uint64_t label) const;
  const std::vector<IfcRecord>& records() const { return m_records; }

  // The record a value refers to, or null (unset, not a reference, dangling).
  const IfcRecord* deref(const IfcValue& value) const;
  const IfcRecord* ref(const IfcRecord& record, std::size_t index) const { return deref(record.arg(index)); }
  // The records of a list of references, dangling ones left out.
  std::vector<const IfcRecord*> refs(const IfcValue& list) const;

private:
  std::vector<IfcRecord> m_records;
  std::unordered_map<std::uint64_t, std::size_t> m_index;
};

// Numbers and lists of an attribute, with a fallback for an unset or mistyped one.
double realOf(const IfcValue& value, double fallback);
std::vector<double> realsOf(const IfcValue& list);
std::string textOf(const IfcValue& value);

// Decodes the parameter text of one record (what follows "NAME(" up to the closing ")").
// Throws std::runtime_error on malformed text.
std::vector<IfcValue> parseParameters(const std::string& text);

} // namespace ifcimport
