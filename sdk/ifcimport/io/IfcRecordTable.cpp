#include "io/IfcRecordTable.h"

#include "sdai/HxDAIApplicationInstance.h"
#include "sdai/HxDAIEntity.h"
#include "sdai/HxDAIText.h"
#include "sdai/HxSpfFilerBase.h"

#include "kit/HxWorkerThreads.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <atomic>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <pthread.h>

namespace ifcimport {
namespace {

const IfcValue kUnset{};

// Turns the tokens of one record's parameters into values held by the arena.
class ParameterParser
{
public:
  ParameterParser(const HxDAI::HxSpfTokenList& tokens, ValueArena& arena) : m_tokens(tokens), m_arena(arena) {}

  IfcValueList parseAll()
  {
    if (atEnd())
      return IfcValueList();
    countItems();
    return parseItems(HxDAI::HxSpfToken::kEnd, 0);
  }

private:
  bool atEnd() const { return m_next >= m_tokens.size(); }
  HxDAI::HxSpfToken::Kind kind() const { return atEnd() ? HxDAI::HxSpfToken::kEnd : m_tokens[m_next].kind; }

  void expect(HxDAI::HxSpfToken::Kind wanted)
  {
    if (kind() != wanted)
      throw std::runtime_error("unexpected token in the instance's fields");
    ++m_next;
  }

  // The number of values of each list, the parameters' first and then each '(' in the order
  // of the tokens, so that each list takes its room once; one pass, which also bounds how
  // deep the parse below recurses. A list's count is kept by its place among the lists, not
  // among the tokens: a record of a large mesh has tens of millions of tokens.
  void countItems()
  {
    std::vector<std::uint32_t>& room = roomScratch();
    room.assign(1, 1);
    std::vector<std::pair<std::size_t, std::uint32_t>>& open = openScratch();
    open.assign(1, {0, 1});
    for (std::size_t i = 0; i < m_tokens.size() && !open.empty(); ++i) {
      switch (m_tokens[i].kind) {
      case HxDAI::HxSpfToken::kOpen:
        if (open.size() > kMaxNesting)
          throw std::runtime_error("the instance's fields are nested more than " + std::to_string(kMaxNesting) +
                                   " lists deep");
        open.emplace_back(room.size(), 1);
        room.push_back(1);
        break;
      case HxDAI::HxSpfToken::kClose:
        room[open.back().first] = open.back().second;
        open.pop_back();
        break;
      case HxDAI::HxSpfToken::kComma: ++open.back().second; break;
      default: break;
      }
    }
    for (const auto& [first, items] : open)
      room[first] = items;
    m_room = &room;
  }

  // Reused by every record a thread reads: a file holds millions.
  static std::vector<std::uint32_t>& roomScratch()
  {
    thread_local std::vector<std::uint32_t> room;
    return room;
  }
  static std::vector<std::pair<std::size_t, std::uint32_t>>& openScratch()
  {
    thread_local std::vector<std::pair<std::size_t, std::uint32_t>> open;
    return open;
  }

  // Values separated by commas up to the closing token (a ')' or the end), the list's place
  // among the lists given.
  IfcValueList parseItems(HxDAI::HxSpfToken::Kind closing, std::size_t list)
  {
    // Lists past a ')' that closed the parameters early were not counted: they hold one.
    const std::size_t room = list < m_room->size() ? (*m_room)[list] : 1;
    IfcValue* items = m_arena.values(room);
    for (std::size_t count = 1; count <= room; ++count) {
      parseValue(items[count - 1]);
      if (kind() == closing) {
        if (closing != HxDAI::HxSpfToken::kEnd)
          ++m_next;
        return ValueArena::list(items, count);
      }
      expect(HxDAI::HxSpfToken::kComma);
    }
    throw std::runtime_error("unexpected token in the instance's fields");
  }

  IfcValueList parseList()
  {
    expect(HxDAI::HxSpfToken::kOpen);
    const std::size_t list = ++m_lists;
    if (kind() == HxDAI::HxSpfToken::kClose) {
      ++m_next;
      return IfcValueList();
    }
    return parseItems(HxDAI::HxSpfToken::kClose, list);
  }

  void parseValue(IfcValue& value)
  {
    if (atEnd())
      throw std::runtime_error("the instance's fields end too early");
    const HxDAI::HxSpfToken& token = m_tokens[m_next];
    switch (token.kind) {
    case HxDAI::HxSpfToken::kDollar: ++m_next; return;
    case HxDAI::HxSpfToken::kStar:
      value.kind = IfcValue::Kind::Derived;
      ++m_next;
      return;
    case HxDAI::HxSpfToken::kInteger:
      value.kind = IfcValue::Kind::Integer;
      value.integer = token.integer();
      ++m_next;
      return;
    case HxDAI::HxSpfToken::kReal:
      value.kind = IfcValue::Kind::Real;
      value.real = token.real();
      ++m_next;
      return;
    case HxDAI::HxSpfToken::kReference:
      value.kind = IfcValue::Kind::Reference;
      value.label = token.label();
      ++m_next;
      return;
    case HxDAI::HxSpfToken::kString:
    case HxDAI::HxSpfToken::kEnumeration:
    case HxDAI::HxSpfToken::kBinary:
      value.setText(token.kind == HxDAI::HxSpfToken::kString        ? IfcValue::Kind::String
                    : token.kind == HxDAI::HxSpfToken::kEnumeration ? IfcValue::Kind::Enumeration
                                                                    : IfcValue::Kind::Binary,
                    m_arena.text(token.text()));
      ++m_next;
      return;
    case HxDAI::HxSpfToken::kOpen: value.setItems(parseList()); return;
    case HxDAI::HxSpfToken::kKeyword: {
      // Type names repeat as often as entity names: each is kept once.
      const IfcText name = m_arena.name(token.text()).text();
      ++m_next;
      const IfcValueList items = parseList();
      value.setTyped(m_arena.typed(name, items));
      return;
    }
    default: throw std::runtime_error("unexpected token in the instance's fields");
    }
  }

  // Far beyond any schema's aggregates of aggregates of selects; deeper input is hostile.
  static constexpr std::size_t kMaxNesting = 64;

  const HxDAI::HxSpfTokenList& m_tokens;
  ValueArena& m_arena;
  const std::vector<std::uint32_t>* m_room = nullptr;
  std::size_t m_next = 0;
  std::size_t m_lists = 0; // the '(' taken so far
};

std::atomic<std::uint64_t> g_tableReads{0};

} // namespace

const IfcValue& IfcRecord::arg(std::size_t index) const
{
  return index < args.size() ? args[index] : kUnset;
}

void IfcRecordTable::beginRecords(std::size_t count)
{
  m_records.assign(count, IfcRecord());
  m_problems.clear();
  m_index.clear();
  m_arenas.clear();
  m_propertyArenas.clear();
  m_propertiesIndexed = false;
  m_read = ++g_tableReads;
}

ValueArena& IfcRecordTable::threadArena(bool properties)
{
  // Each reading thread keeps its arenas for the read it serves.
  thread_local std::uint64_t read = 0;
  thread_local ValueArena* arenas[2] = {nullptr, nullptr};
  if (read != m_read) {
    std::lock_guard<std::mutex> lock(m_arenaLock);
    m_arenas.push_back(std::make_unique<ValueArena>());
    m_propertyArenas.push_back(std::make_unique<ValueArena>());
    arenas[0] = m_arenas.back().get();
    arenas[1] = m_propertyArenas.back().get();
    read = m_read;
  }
  return *arenas[properties ? 1 : 0];
}

void IfcRecordTable::recordRead(std::size_t place, const HxDAI::ApplicationInstance* instance,
                                const HxDAI::HxSpfRecord& read)
{
  if (place >= m_records.size())
    return;
  IfcRecord& record = m_records[place];
  record.label = read.label;
  try {
    ValueArena& arena = threadArena(false);
    ValueArena& values = isPropertyRecord(read.name) ? threadArena(true) : arena;
    record.args = ParameterParser(read.tokens, values).parseAll();
    record.entity = arena.name(read.name);
    // The arena is this thread's own: its names may be bound here.
    if (instance && !record.entity.type())
      record.entity.bind(instance->getInstanceType());
  } catch (const std::bad_alloc&) {
    // Memory that runs out ends the read: the record is sound, the file is not to blame.
    record.args = IfcValueList();
    throw;
  } catch (const std::exception& e) {
    record.args = IfcValueList();
    const std::lock_guard<std::mutex> lock(m_arenaLock);
    m_problems.emplace_back(place, e.what());
  }
}

namespace {

// Runs `work(begin, end, part)` over `parts` equal runs of [0, count) on as many threads; the
// parts of threads the system cannot start are the calling thread's.
template <class Work>
void inParts(std::size_t count, unsigned parts, const Work& work)
{
  HxWorkerThreads::runParts(
      parts, [&](std::size_t part) { work(count * part / parts, count * (part + 1) / parts, unsigned(part)); });
}

// Below this many records a thread would cost more than it saves.
constexpr std::size_t kRecordsPerPart = 1 << 15;

} // namespace

void IfcRecordTable::finish(const HxSmartPtr<HxDAI::Schema>& schema, const ProblemSink& problems, unsigned threads)
{
  m_schema = schema;
  auto drop = [&](const IfcRecord& record, const std::string& reason) {
    if (problems)
      problems(record.label, reason);
  };
  m_index.clear();
  // The largest number, per part.
  const auto parts = unsigned(std::clamp<std::size_t>(m_records.size() / kRecordsPerPart, 1, std::max(1u, threads)));
  std::vector<std::uint64_t> partLargest(parts, 0);
  inParts(m_records.size(), parts, [&](std::size_t begin, std::size_t end, unsigned part) {
    for (std::size_t i = begin; i < end; ++i)
      partLargest[part] = std::max(partLargest[part], m_records[i].label);
  });
  // Each name of each arena is bound once, here, for all the records that share it; each
  // distinct text is looked up in the schema once.
  std::unordered_map<std::string_view, const HxDAI::Entity*> types;
  for (const std::unique_ptr<ValueArena>& arena : m_arenas)
    arena->forEachName([&](const IfcEntityName& name) {
      if (name.type())
        return;
      auto found = types.find(name.view());
      if (found == types.end())
        found = types.emplace(name.view(), entity(HxDAI::lowerCopy(std::string(name.view())).c_str())).first;
      name.bind(found->second);
    });
  // Numbers up to the largest go in the paged index unless they are very sparse.
  const std::uint64_t largest = *std::max_element(partLargest.begin(), partLargest.end());
  const std::uint64_t denseLimit = std::min<std::uint64_t>(m_records.size() * 32 + 65536, UINT32_MAX);
  m_denseEnd = std::min(largest + 1, denseLimit);
  m_pages.clear();
  m_pages.resize(static_cast<std::size_t>((m_denseEnd + kPageSlots - 1) >> kPageBits));
  // A place that cannot carry the property bit, or a property record beyond the dense range,
  // keeps the property values to the end.
  m_propertiesIndexed = m_records.size() < kPropertyBit;
  // Records whose values could not be taken, in the order of the file.
  std::sort(m_problems.begin(), m_problems.end());
  for (const auto& [place, reason] : m_problems)
    drop(m_records[place], reason);
  std::vector<std::pair<std::size_t, std::string>>().swap(m_problems);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < m_records.size(); ++i) {
    IfcRecord& record = m_records[i];
    if (record.entity.empty())
      continue;
    if (!record.type()) {
      drop(record, "unknown entity " + std::string(record.entity));
      continue;
    }
    if (!index(record.label, kept, isPropertyRecord(record.entity))) {
      drop(record, "#" + std::to_string(record.label) + " is defined twice; the second is dropped");
      continue;
    }
    if (kept != i)
      m_records[kept] = record;
    ++kept;
  }
  m_records.resize(kept);
}

bool IfcRecordTable::index(std::uint64_t label, std::size_t place, bool property)
{
  if (label < m_denseEnd) {
    std::unique_ptr<std::uint32_t[]>& page = m_pages[label >> kPageBits];
    if (!page)
      page.reset(new std::uint32_t[kPageSlots]());
    std::uint32_t& slot = page[label & (kPageSlots - 1)];
    if (slot)
      return false;
    slot = static_cast<std::uint32_t>(place + 1) | (property && m_propertiesIndexed ? kPropertyBit : 0);
    return true;
  }
  if (!m_index.emplace(label, place).second)
    return false;
  if (property)
    m_propertiesIndexed = false;
  return true;
}

// Asked of every record the file holds: the letter after the schema's prefix leaves one name
// or prefix to compare at most.
bool IfcRecordTable::isPropertyRecord(std::string_view name)
{
  constexpr std::string_view kProperty = "IFCPROPERTY", kQuantity = "IFCQUANTITY";
  if (name.size() < kProperty.size() || name.substr(0, 3) != "IFC")
    return false;
  switch (name[3]) {
  case 'P': return name.substr(0, kProperty.size()) == kProperty || name == "IFCPHYSICALCOMPLEXQUANTITY";
  case 'Q': return name.substr(0, kQuantity.size()) == kQuantity;
  case 'E': return name == "IFCELEMENTQUANTITY";
  case 'R': return name == "IFCRELDEFINESBYPROPERTIES";
  case 'C': return name == "IFCCOMPLEXPROPERTY";
  default: return false;
  }
}

IfcRecordTable::PropertiesHidden::PropertiesHidden(const IfcRecordTable& table,
                                                   const std::vector<std::thread::native_handle_type>& threads)
    : m_table(table), m_first(table.m_hiddenUsed.load())
{
  if (m_first + threads.size() > kHiddenSlots) {
    // The threads could still find property records: their values stay to the end.
    table.m_hidingFailed = true;
    return;
  }
  for (std::thread::native_handle_type thread : threads)
    table.m_hiddenFrom[m_first + m_count++].store(static_cast<std::uintptr_t>(thread));
  table.m_hiddenUsed.store(m_first + m_count);
}

IfcRecordTable::PropertiesHidden::~PropertiesHidden()
{
  // The threads have ended: another may be given their handles.
  for (std::size_t i = 0; i < m_count; ++i)
    m_table.m_hiddenFrom[m_first + i].store(0);
  if (m_count && m_table.m_hiddenUsed.load() == m_first + m_count)
    m_table.m_hiddenUsed.store(m_first);
}

bool IfcRecordTable::hiddenHere() const
{
  const auto self = static_cast<std::uintptr_t>(pthread_self());
  const std::size_t used = m_hiddenUsed.load();
  for (std::size_t i = 0; i < used; ++i)
    if (m_hiddenFrom[i].load(std::memory_order_relaxed) == self)
      return true;
  return false;
}

bool IfcRecordTable::releasePropertyValues()
{
  if (!m_propertiesIndexed || m_hidingFailed)
    return false;
  for (IfcRecord& record : m_records)
    if (isPropertyRecord(record.entity))
      record.args = IfcValueList();
  m_propertyArenas.clear();
  return true;
}

const HxDAI::Entity* IfcRecordTable::entity(const char* lowerName) const
{
  return m_schema ? m_schema->find(lowerName).get() : nullptr;
}

const IfcRecord* IfcRecordTable::find(std::uint64_t label) const
{
  if (label < m_denseEnd) {
    const std::uint32_t* page = m_pages[label >> kPageBits].get();
    const std::uint32_t slot = page ? page[label & (kPageSlots - 1)] : 0;
    if (!slot || ((slot & kPropertyBit) && hiddenHere()))
      return nullptr;
    return &m_records[(slot & ~kPropertyBit) - 1];
  }
  const auto it = m_index.find(label);
  return it == m_index.end() ? nullptr : &m_records[it->second];
}

const IfcRecord* IfcRecordTable::deref(const IfcValue& value) const
{
  const IfcValue& v = value.untyped();
  return v.kind == IfcValue::Kind::Reference ? find(v.label) : nullptr;
}

std::vector<const IfcRecord*> IfcRecordTable::derefAll(const IfcValue& list) const
{
  std::vector<const IfcRecord*> out;
  for (const IfcValue& item : list.items())
    if (const IfcRecord* r = deref(item))
      out.push_back(r);
  return out;
}

bool IfcRecordTable::indexed(std::uint64_t label) const
{
  if (label < m_denseEnd) {
    const std::uint32_t* page = m_pages[label >> kPageBits].get();
    return page && page[label & (kPageSlots - 1)];
  }
  return m_index.count(label) != 0;
}

namespace {

// The schema's attribute of a record's field; null where the schema gives it none.
const HxDAI::Attribute* attributeOf(const IfcRecord& owner, std::size_t index)
{
  const HxDAI::Entity* type = owner.type();
  return type && index < type->recordAttributes().size() ? type->recordAttributes()[index] : nullptr;
}

constexpr int kMaxTypeNesting = 8; // lists of lists of selects, at most

// Whether an attribute of that type holds a record of that entity: the entity, or one of a
// select, or of the items of a list of either.
bool holdsEntity(const HxDAI::BaseType* type, const HxDAI::Entity* entity, int depth = 0)
{
  if (!type || depth > kMaxTypeNesting)
    return true;
  type = type->finalType();
  switch (type->typeKind()) {
  case HxDAI::TypeKind::kEntity: return entity->isSubtypeOf(static_cast<const HxDAI::Entity*>(type));
  case HxDAI::TypeKind::kSelect:
    for (const HxDAI::NamedType* member : static_cast<const HxDAI::SelectType*>(type)->flatSelections())
      if (member->typeKind() == HxDAI::TypeKind::kEntity &&
          entity->isSubtypeOf(static_cast<const HxDAI::Entity*>(member)))
        return true;
    return false;
  case HxDAI::TypeKind::kAggregation:
    return holdsEntity(static_cast<const HxDAI::AggregationType*>(type)->elementType(), entity, depth + 1);
  default: return false;
  }
}

// The name of the type an attribute's records are of (the items' of a list), as the schema
// spells it; empty where it holds no named type.
std::string heldTypeName(const HxDAI::BaseType* type, int depth = 0)
{
  if (!type || depth > kMaxTypeNesting)
    return std::string();
  if (type->typeKind() == HxDAI::TypeKind::kAggregation)
    return heldTypeName(static_cast<const HxDAI::AggregationType*>(type)->elementType(), depth + 1);
  const auto* named = dynamic_cast<const HxDAI::NamedType*>(type);
  return named ? std::string(named->name().c_str()) : std::string();
}

} // namespace

HeldKind::HeldKind(const IfcRecord& owner, std::size_t index, const HxDAI::Entity* heldAs) : m_heldAs(heldAs)
{
  const HxDAI::Attribute* attribute = attributeOf(owner, index);
  m_type = heldAs ? heldAs : attribute ? attribute->domain() : nullptr;
  // The type of the items of the lists, of lists: what each record is asked of.
  for (int depth = 0; m_type && depth <= kMaxTypeNesting; ++depth) {
    m_type = m_type->finalType();
    if (m_type->typeKind() != HxDAI::TypeKind::kAggregation)
      break;
    m_type = static_cast<const HxDAI::AggregationType*>(m_type)->elementType();
  }
}

void HeldKind::judge(const HxDAI::Entity* entity) const
{
  m_last = entity;
  m_holds = holdsEntity(m_type, entity);
}

IfcReference IfcRecordTable::reference(const IfcRecord& owner, std::size_t index, const HxDAI::Entity* heldAs) const
{
  return resolve(owner.arg(index), HeldKind(owner, index, heldAs));
}

IfcReference IfcRecordTable::reference(const IfcRecord& owner, std::size_t index, const IfcValue& item) const
{
  return resolve(item, HeldKind(owner, index));
}

IfcReferences IfcRecordTable::references(const IfcRecord& owner, std::size_t index, const IfcValue& list) const
{
  return IfcReferences(*this, HeldKind(owner, index), list.items());
}

std::string IfcRecordTable::failureText(const IfcRecord& owner, std::size_t index, const IfcReference& reference,
                                        bool ownerAsIt) const
{
  const std::string named = "#" + std::to_string(reference.named) + ", which " +
                            (ownerAsIt ? std::string("it") : "#" + std::to_string(owner.label)) + " names";
  if (reference.fault != IfcReference::Fault::WrongKind || !reference.record)
    return named + ", is not in the file or could not be read";
  const HxDAI::Attribute* attribute = attributeOf(owner, index);
  const std::string held = reference.heldAs ? heldTypeName(reference.heldAs)
                           : attribute      ? heldTypeName(attribute->domain())
                                            : std::string();
  return named + (attribute ? " as its " + std::string(attribute->name().c_str()) : std::string()) + ", is an " +
         std::string(reference.record->entity) + (held.empty() ? ", which it cannot hold" : ", not an " + held);
}

void IfcRecordTable::leaveOut(const IfcRecord& owner, std::size_t index, const IfcReference& reference) const
{
  if (!reference.failed())
    return;
  {
    const std::lock_guard<std::mutex> lock(m_leftOutLock);
    const auto found = m_leftOut.find(reference.named);
    if (found != m_leftOut.end() && found->second.owner <= owner.label)
      return;
  }
  std::string reason = failureText(owner, index, reference, false);
  const std::lock_guard<std::mutex> lock(m_leftOutLock);
  LeftOut& kept = m_leftOut.try_emplace(reference.named, LeftOut{owner.label, std::string()}).first->second;
  if (kept.reason.empty() || owner.label < kept.owner)
    kept = LeftOut{owner.label, std::move(reason)};
}

std::vector<IfcRecordTable::LeftOutRecord> IfcRecordTable::takeLeftOut() const
{
  std::map<std::uint64_t, LeftOut> taken;
  {
    const std::lock_guard<std::mutex> lock(m_leftOutLock);
    taken.swap(m_leftOut);
  }
  std::vector<LeftOutRecord> out;
  out.reserve(taken.size());
  for (auto& [named, leftOut] : taken)
    out.push_back({named, leftOut.owner, std::move(leftOut.reason)});
  return out;
}

const IfcRecord* IfcRecordTable::ref(const IfcRecord& owner, std::size_t index, const HxDAI::Entity* heldAs) const
{
  const IfcReference r = reference(owner, index, heldAs);
  leaveOut(owner, index, r);
  return r.held();
}

std::vector<const IfcRecord*> IfcRecordTable::refs(const IfcRecord& owner, std::size_t index) const
{
  return refs(owner, index, owner.arg(index));
}

std::vector<const IfcRecord*> IfcRecordTable::refs(const IfcRecord& owner, std::size_t index,
                                                   const IfcValue& list) const
{
  std::vector<const IfcRecord*> out;
  if (list.kind != IfcValue::Kind::List)
    return out;
  const IfcReferences references = this->references(owner, index, list);
  out.reserve(references.size());
  for (const IfcReference r : references) {
    if (const IfcRecord* held = r.held())
      out.push_back(held);
    else
      leaveOut(owner, index, r);
  }
  return out;
}

bool IfcRecordTable::dangles(const IfcValue& value) const
{
  const IfcValue& v = value.untyped();
  return v.kind == IfcValue::Kind::Reference && !find(v.label);
}

std::optional<std::uint64_t> IfcRecordTable::danglingReference(const IfcRecord& record, bool inLists) const
{
  if (!inLists) {
    for (const IfcValue& arg : record.args)
      if (dangles(arg)) {
        const std::uint64_t label = arg.untyped().label; // a copy: the value's words are packed
        return label;
      }
    return std::nullopt;
  }
  // Depth first, each list's items in their order.
  std::vector<const IfcValue*> pending;
  const auto push = [&](const IfcValueList& values) {
    for (std::size_t i = values.size(); i-- > 0;)
      pending.push_back(&values[i]);
  };
  push(record.args);
  while (!pending.empty()) {
    const IfcValue& v = pending.back()->untyped();
    pending.pop_back();
    if (dangles(v)) {
      const std::uint64_t label = v.label; // a copy: the value's words are packed
      return label;
    }
    if (v.kind == IfcValue::Kind::List)
      push(v.items());
  }
  return std::nullopt;
}

double realOf(const IfcValue& value, double fallback)
{
  const IfcValue& v = value.untyped();
  return v.isNumber() ? v.number() : fallback;
}

std::optional<std::size_t> listIndex(const IfcValue& value, std::size_t count)
{
  const IfcValue& v = value.untyped();
  if (v.kind == IfcValue::Kind::Integer) {
    if (v.integer < 1 || static_cast<std::uint64_t>(v.integer) > count)
      return std::nullopt;
    return static_cast<std::size_t>(v.integer - 1);
  }
  if (v.kind != IfcValue::Kind::Real || !(v.real >= 1.0 && v.real <= static_cast<double>(count)) ||
      v.real != std::floor(v.real))
    return std::nullopt;
  return static_cast<std::size_t>(v.real) - 1;
}

std::vector<double> realsOf(const IfcValue& list)
{
  std::vector<double> out;
  if (list.kind != IfcValue::Kind::List)
    return out;
  const IfcValueList items = list.items();
  out.reserve(items.size());
  for (const IfcValue& item : items)
    out.push_back(realOf(item, 0.0));
  return out;
}

std::string textOf(const IfcValue& value)
{
  const IfcValue& v = value.untyped();
  switch (v.kind) {
  case IfcValue::Kind::String:
  case IfcValue::Kind::Enumeration: return std::string(v.text());
  case IfcValue::Kind::Integer: return std::to_string(v.integer);
  case IfcValue::Kind::Real: return HxDAI::HxSpfFilerBase::formatReal(v.real);
  default: return std::string();
  }
}

} // namespace ifcimport
