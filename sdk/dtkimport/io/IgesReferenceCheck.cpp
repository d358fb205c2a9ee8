#include "io/IgesReferenceCheck.h"

#include <algorithm>
#include <cstdint>

namespace dtkimport {
namespace {

// Entities nested deeper than this are no design's: the deepest real files nest groups and
// subfigures tens deep. Open CASCADE's transfer overflows an 8 MB stack at about 1,500.
constexpr std::size_t kDeepestReferences = 200;

class ReferenceReader
{
public:
  explicit ReferenceReader(const IgesEntity& entity) : m_p(entity.parameters) {}

  long at(std::size_t index) const { return index < m_p.size() ? igesPointerOf(m_p[index]) : 0; }

  // How many of something the parameter at the index counts, bounded by the record.
  std::size_t countAt(std::size_t index) const
  {
    const long count = at(index);
    return count > 0 ? std::min(std::size_t(count), m_p.size()) : 0;
  }

  // The count at the index, then that many entities of `stride` parameters each, the first
  // of which (and the others of `also`) name entities.
  void counted(std::size_t index, std::size_t stride, std::vector<long>& out,
               std::initializer_list<std::size_t> also = {}) const
  {
    const std::size_t count = countAt(index);
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t first = index + 1 + i * stride;
      out.push_back(at(first));
      for (const std::size_t offset : also)
        out.push_back(at(first + offset));
    }
  }

  std::size_t size() const { return m_p.size(); }

private:
  const std::vector<std::string>& m_p;
};

// A loop's edges: the count, then per edge its kind, edge list, index, orientation and a
// count of parameter-space curves, each an isoparametric flag and the curve.
void loopReferences(const ReferenceReader& r, std::vector<long>& out)
{
  const std::size_t count = r.countAt(1);
  std::size_t at = 2;
  for (std::size_t i = 0; i < count && at < r.size(); ++i) {
    out.push_back(r.at(at + 1));
    const std::size_t curves = r.countAt(at + 4);
    for (std::size_t k = 0; k < curves; ++k)
      out.push_back(r.at(at + 6 + 2 * k));
    at += 5 + 2 * curves;
  }
}

// A boundary's curves: per curve the model-space curve, its sense and its count of
// parameter-space curves.
void boundaryReferences(const ReferenceReader& r, std::vector<long>& out)
{
  out.push_back(r.at(3));
  const std::size_t count = r.countAt(4);
  std::size_t at = 5;
  for (std::size_t i = 0; i < count && at < r.size(); ++i) {
    out.push_back(r.at(at));
    const std::size_t curves = r.countAt(at + 2);
    for (std::size_t k = 0; k < curves; ++k)
      out.push_back(r.at(at + 3 + k));
    at += 3 + curves;
  }
}

std::vector<long> parameterReferences(const IgesEntity& e)
{
  const ReferenceReader r(e);
  std::vector<long> out;
  switch (e.type) {
  case 102: r.counted(1, 1, out); break;
  case 118:
  case 120: out = {r.at(1), r.at(2)}; break;
  case 122:
  case 130:
  case 408:
  case 420:
  case 430: out = {r.at(1)}; break;
  case 140: out = {r.at(5)}; break;
  case 141: boundaryReferences(r, out); break;
  case 142: out = {r.at(2), r.at(3), r.at(4)}; break;
  case 143:
    out.push_back(r.at(2));
    r.counted(3, 1, out);
    break;
  case 144:
    out = {r.at(1), r.at(4)};
    for (std::size_t i = 0; i < r.countAt(3); ++i)
      out.push_back(r.at(5 + i));
    break;
  case 180:
    // Operands are negated pointers among the operation codes.
    for (std::size_t i = 0; i < r.countAt(1); ++i)
      if (r.at(2 + i) < 0)
        out.push_back(-r.at(2 + i));
    break;
  case 184:
    // The solids, then a transformation for each.
    r.counted(1, 1, out);
    for (std::size_t i = 0; i < r.countAt(1); ++i)
      out.push_back(r.at(2 + r.countAt(1) + i));
    break;
  case 186:
    out.push_back(r.at(1));
    r.counted(3, 2, out);
    break;
  case 308:
  case 320: r.counted(3, 1, out); break;
  case 402:
    if (igesIsGroup(e))
      r.counted(1, 1, out);
    break;
  case 504: r.counted(1, 5, out, {1, 3}); break;
  case 508: loopReferences(r, out); break;
  case 510:
    // The surface, the count of loops and the outer-loop flag, then the loops.
    out.push_back(r.at(1));
    for (std::size_t i = 0; i < r.countAt(2); ++i)
      out.push_back(r.at(4 + i));
    break;
  case 514: r.counted(1, 2, out); break;
  default: break;
  }
  return out;
}

} // namespace

std::vector<long> igesReferencesOf(const IgesEntity& entity)
{
  std::vector<long> refs = parameterReferences(entity);
  if (const long transform = entity.field(IgesField::Transform); transform > 0)
    refs.push_back(transform);
  refs.erase(std::remove_if(refs.begin(), refs.end(), [](long r) { return r <= 0; }), refs.end());
  return refs;
}

void checkIgesReferences(const IgesDirectory& d, std::set<std::size_t>& nulled, std::vector<std::string>& warnings)
{
  enum class State : std::uint8_t
  {
    Unseen,
    Open,
    Done
  };
  struct Frame
  {
    std::size_t index;
    std::vector<long> refs;
    std::size_t next = 0;
    std::size_t height = 1; // the longest chain of entities from here down, itself included
  };
  const std::size_t count = d.entities.size();
  std::vector<State> state(count, State::Unseen);
  std::vector<std::size_t> height(count, 0); // 0 for an entity left out
  const auto indexOf = [&](long pointer) -> std::ptrdiff_t {
    const IgesEntity* e = d.at(pointer);
    return e && !nulled.count(e->sequence) ? e - d.entities.data() : -1;
  };
  const auto leaveOut = [&](const Frame& frame, const std::string& why, const char* after = "") {
    const IgesEntity& e = d.entities[frame.index];
    nulled.insert(e.sequence);
    warnings.push_back("IGES: " + igesEntityText(e) + " " + why + "; it is left out" + after);
  };
  // Without recursion: the walk must not fail where Open CASCADE's would.
  std::vector<Frame> stack;
  for (std::size_t root = 0; root < count; ++root) {
    if (state[root] != State::Unseen || nulled.count(d.entities[root].sequence))
      continue;
    stack.push_back({root, igesReferencesOf(d.entities[root])});
    state[root] = State::Open;
    while (!stack.empty()) {
      Frame& top = stack.back();
      bool closed = top.next == top.refs.size();
      if (!closed) {
        const std::ptrdiff_t child = indexOf(top.refs[top.next++]);
        if (child < 0)
          continue;
        if (state[child] == State::Open) {
          leaveOut(top, std::size_t(child) == top.index
                            ? "names itself"
                            : "names " + igesEntityText(d.entities[child]) + ", which holds it");
          top.height = 0;
          closed = true;
        } else if (state[child] == State::Done) {
          if (height[child] > 0)
            top.height = std::max(top.height, height[child] + 1);
          continue;
        } else {
          state[child] = State::Open;
          stack.push_back({std::size_t(child), igesReferencesOf(d.entities[child])});
          continue;
        }
      }
      if (top.height > kDeepestReferences) {
        leaveOut(top,
                 "holds others " + std::to_string(top.height - 1) + " deep, more than Open CASCADE's transfer " +
                     "can follow (" + std::to_string(kDeepestReferences) + ")",
                 ", and what it holds is read without it");
        top.height = 0;
      }
      state[top.index] = State::Done;
      height[top.index] = top.height;
      const std::size_t done = top.height;
      stack.pop_back();
      if (!stack.empty() && done > 0)
        stack.back().height = std::max(stack.back().height, done + 1);
    }
  }
}

} // namespace dtkimport
