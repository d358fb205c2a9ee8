#pragma once

#include "io/IfcEntityName.h"
#include "io/IfcValue.h"
#include "io/ValueArena.h"

#include "kit/HxSmartPtr.h"
#include "sdai/HxDAISchema.h"
#include "sdai/HxSpfReader.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ifcimport {

// One instance of the model with its explicit attributes in schema order.
struct IfcRecord
{
  std::uint64_t label = 0;
  IfcEntityName entity; // upper case, as a STEP file names it, with the schema's entity
  IfcValueList args;

  const IfcValue& arg(std::size_t index) const;
  // The schema's entity; null until the table is finished.
  const HxDAI::Entity* type() const { return entity.type(); }
  bool is(const char* upperName) const { return entity == std::string_view(upperName); }
  bool isKindOf(const HxDAI::Entity* supertype) const
  {
    const HxDAI::Entity* own = type();
    return own && supertype && own->isSubtypeOf(supertype);
  }
};
static_assert(sizeof(IfcRecord) == 3 * sizeof(std::uint64_t), "a file holds hundreds of thousands of records");

// What a reference of an attribute names, as the import may read it.
struct IfcReference
{
  enum class Fault : std::uint8_t
  {
    None,      // the record, or none where the attribute names none
    Dangling,  // the file lacks the record, or could not read it
    WrongKind, // the record is of a kind the attribute cannot hold
    Hidden     // a property record, which the threads that build the geometry do not read
  };
  const IfcRecord* record = nullptr; // the record named, of whatever kind; null where none is held
  std::uint64_t named = 0;           // the number named; 0 where the value names none
  Fault fault = Fault::None;
  const HxDAI::Entity* heldAs = nullptr; // the kind asked for instead of the attribute's, if any

  // The record where it reads as the attribute holds it.
  const IfcRecord* held() const { return fault == Fault::None ? record : nullptr; }
  // Whether the file names a record that cannot be read as the attribute holds it.
  bool failed() const { return fault == Fault::Dangling || fault == Fault::WrongKind; }
};

// The kind of record an attribute holds, or the kind its reader asks for instead, judged of the
// records it names in turn: the items of a list are mostly of one entity, judged once.
class HeldKind
{
public:
  HeldKind(const IfcRecord& owner, std::size_t index, const HxDAI::Entity* heldAs = nullptr);

  const HxDAI::Entity* heldAs() const { return m_heldAs; }
  bool holds(const HxDAI::Entity* entity) const
  {
    if (!m_type || !entity || m_type == static_cast<const HxDAI::BaseType*>(entity))
      return true;
    if (entity != m_last)
      judge(entity);
    return m_holds;
  }

private:
  void judge(const HxDAI::Entity* entity) const;

  const HxDAI::Entity* m_heldAs;
  const HxDAI::BaseType* m_type = nullptr;
  mutable const HxDAI::Entity* m_last = nullptr;
  mutable bool m_holds = true;
};

class IfcReferences;

// The instances of a file with their values as the file writes them, taken as the reader
// reads the file, so that the geometry and the property tree can walk them from any thread
// whatever the schema.
class IfcRecordTable : public HxDAI::HxSpfRecordObserver
{
public:
  using ProblemSink = std::function<void(std::uint64_t label, const std::string& reason)>;

  void beginRecords(std::size_t count) override;
  void recordRead(std::size_t place, const HxDAI::ApplicationInstance* instance,
                  const HxDAI::HxSpfRecord& record) override;
  // Once the file is read with the schema: drops the records that were not read, those of
  // entities the schema does not have and the second of a doubled instance number, and
  // passes each with its reason to the sink. The records' types are found on up to `threads`
  // threads; what is kept, dropped and reported is the same whatever their number.
  void finish(const HxSmartPtr<HxDAI::Schema>& schema, const ProblemSink& problems, unsigned threads = 1);

  // The schema's entity of that lower-case name, or null.
  const HxDAI::Entity* entity(const char* lowerName) const;

  const IfcRecord* find(std::uint64_t label) const;
  const std::vector<IfcRecord>& records() const { return m_records; }

  // The record a value refers to, or null (unset, not a reference, dangling), without a word:
  // for walks over values, and looks ahead at what is read later, which names what it misses.
  const IfcRecord* deref(const IfcValue& value) const;
  // The records a list value refers to, those not held left out, without a word.
  std::vector<const IfcRecord*> derefAll(const IfcValue& list) const;

  // The record an attribute names where it reads as the attribute holds it; null where the
  // attribute names none. One the file names but lacks, could not read, or gives of a kind the
  // attribute cannot hold is null as well, and left out with a word: it is noted, once, for
  // the import's warnings. For readers that go on without what it names (a shell without one
  // of its faces, an element without its style); one that cannot be made without it looks at
  // its `reference` and names what it misses itself.
  // Where its reader takes records of another kind than the schema's for the attribute (a
  // B-rep's shell that is open), `heldAs` is the kind the record must be of instead.
  const IfcRecord* ref(const IfcRecord& owner, std::size_t index, const HxDAI::Entity* heldAs = nullptr) const;
  // The records a list attribute names, those `ref` would leave out noted and left out.
  std::vector<const IfcRecord*> refs(const IfcRecord& owner, std::size_t index) const;
  // The same of a list nested in that attribute (a row of a grid of points).
  std::vector<const IfcRecord*> refs(const IfcRecord& owner, std::size_t index, const IfcValue& list) const;
  // What an attribute (or an item of a list it holds) names, looked at without a word.
  IfcReference reference(const IfcRecord& owner, std::size_t index, const HxDAI::Entity* heldAs = nullptr) const;
  IfcReference reference(const IfcRecord& owner, std::size_t index, const IfcValue& item) const;
  // The same of each item of a list the attribute holds (or of a list nested in it), each
  // looked at as it is walked.
  IfcReferences references(const IfcRecord& owner, std::size_t index, const IfcValue& list) const;
  // Why a reference that failed cannot be read, as the import's warnings say it: of the record
  // that names it as "it", or by its number.
  std::string failureText(const IfcRecord& owner, std::size_t index, const IfcReference& reference,
                          bool ownerAsIt) const;
  // Notes a reference that failed, whose record is left out: once for each record named, by
  // the lowest-numbered record that names it.
  void leaveOut(const IfcRecord& owner, std::size_t index, const IfcReference& reference) const;
  // The records left out since last asked, in the order of their numbers; for the import's
  // warnings.
  struct LeftOutRecord
  {
    std::uint64_t named; // the record left out
    std::uint64_t owner; // the lowest-numbered record that names it
    std::string reason;
  };
  std::vector<LeftOutRecord> takeLeftOut() const;
  // Whether the value refers to a record the table does not hold: one the file lacks, or one
  // that could not be read.
  bool dangles(const IfcValue& value) const;
  // The first reference among the record's attributes (and the items of its lists, where
  // asked) that dangles, by the number it names; none where every one is held.
  std::optional<std::uint64_t> danglingReference(const IfcRecord& record, bool inLists) const;

  // Property records: property sets, their properties and quantities, and the relations that
  // give them to objects. Only the source-model tree reads them; their values are kept apart
  // so that they can be given back once the tree has read them, while the geometry is built.
  static bool isPropertyRecord(std::string_view upperName);
  // While it lives, the threads it names find no property record (a reference to one is
  // dangling), so that the property values can be given back while those threads read the
  // table. The threads must not read the table before they are named.
  class PropertiesHidden
  {
  public:
    PropertiesHidden(const IfcRecordTable& table, const std::vector<std::thread::native_handle_type>& threads);
    ~PropertiesHidden();
    PropertiesHidden(const PropertiesHidden&) = delete;
    PropertiesHidden& operator=(const PropertiesHidden&) = delete;

  private:
    const IfcRecordTable& m_table;
    std::size_t m_first = 0, m_count = 0;
  };
  // Gives back the values of the property records: they read as records without values from
  // then on. Only while no thread but those hidden from them reads the table, and only when
  // every property record could be hidden; answers whether the values were given back.
  bool releasePropertyValues();

private:
  // Records the place of an instance number; false when the number has one already.
  bool index(std::uint64_t label, std::size_t place, bool property);
  ValueArena& threadArena(bool properties);
  bool hiddenHere() const;
  // Whether a record of that number is held, hidden from this thread or not.
  bool indexed(std::uint64_t label) const;
  friend class IfcReferences;
  IfcReference resolve(const IfcValue& value, const HeldKind& kind) const;

  std::vector<IfcRecord> m_records;
  // The place of each record by instance number, plus one, in pages of kPageSlots numbers
  // made as numbers fall in them: numbers are dense in real files, and files joined from
  // others leave long gaps between their parts.
  static constexpr unsigned kPageBits = 8;
  static constexpr std::size_t kPageSlots = std::size_t(1) << kPageBits;
  std::vector<std::unique_ptr<std::uint32_t[]>> m_pages;
  std::uint64_t m_denseEnd = 0;                                // numbers from here on are in m_index
  std::unordered_map<std::uint64_t, std::size_t> m_index;      // the numbers beyond the dense range
  std::vector<std::pair<std::size_t, std::string>> m_problems; // places and reasons while reading
  HxSmartPtr<HxDAI::Schema> m_schema;
  std::mutex m_arenaLock;                                    // guards the arenas and the problems while reading
  std::vector<std::unique_ptr<ValueArena>> m_arenas;         // one per reading thread
  std::vector<std::unique_ptr<ValueArena>> m_propertyArenas; // the property records' values, apart
  std::uint64_t m_read = 0;                                  // which read fills the arenas
  // A property record's place in the index carries this bit: it is not found from the
  // threads named in m_hiddenFrom (0 an empty slot).
  static constexpr std::uint32_t kPropertyBit = std::uint32_t(1) << 31;
  static constexpr std::size_t kHiddenSlots = 64;
  mutable std::array<std::atomic<std::uintptr_t>, kHiddenSlots> m_hiddenFrom{};
  mutable std::atomic<std::size_t> m_hiddenUsed{0};
  mutable std::atomic<bool> m_hidingFailed{false};
  bool m_propertiesIndexed = false; // every property record's place carries the bit
  // The records left out by references that failed, by the number named: the record that
  // names it, and why.
  struct LeftOut
  {
    std::uint64_t owner;
    std::string reason;
  };
  mutable std::mutex m_leftOutLock;
  mutable std::map<std::uint64_t, LeftOut> m_leftOut;
};

// The references of a list, each looked at without a word as it is walked.
class IfcReferences
{
public:
  class Iterator
  {
  public:
    Iterator(const IfcReferences& references, const IfcValue* at) : m_references(references), m_at(at) {}
    IfcReference operator*() const { return m_references.m_table.resolve(*m_at, m_references.m_kind); }
    Iterator& operator++()
    {
      ++m_at;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return m_at != other.m_at; }

  private:
    const IfcReferences& m_references;
    const IfcValue* m_at;
  };

  IfcReferences(const IfcRecordTable& table, HeldKind kind, IfcValueList items)
      : m_table(table), m_kind(kind), m_items(items)
  {}
  Iterator begin() const { return Iterator(*this, m_items.begin()); }
  Iterator end() const { return Iterator(*this, m_items.end()); }
  std::size_t size() const { return m_items.size(); }

private:
  const IfcRecordTable& m_table;
  HeldKind m_kind;
  IfcValueList m_items;
};

inline IfcReference IfcRecordTable::resolve(const IfcValue& value, const HeldKind& kind) const
{
  IfcReference out;
  out.heldAs = kind.heldAs();
  const IfcValue& v = value.untyped();
  if (v.kind != IfcValue::Kind::Reference)
    return out;
  out.named = v.label;
  out.record = find(out.named);
  if (!out.record)
    out.fault = indexed(out.named) ? IfcReference::Fault::Hidden : IfcReference::Fault::Dangling;
  else if (!kind.holds(out.record->type()))
    out.fault = IfcReference::Fault::WrongKind;
  return out;
}

// Numbers and lists of an attribute, with a fallback for an unset or mistyped one.
double realOf(const IfcValue& value, double fallback);
std::vector<double> realsOf(const IfcValue& list);
std::string textOf(const IfcValue& value);
// The zero-based place named by a one-based index into a list of `count` items; nullopt
// unless the value is a whole number within the list (a real such as 1E999 or 2.5 is not).
std::optional<std::size_t> listIndex(const IfcValue& value, std::size_t count);

} // namespace ifcimport
