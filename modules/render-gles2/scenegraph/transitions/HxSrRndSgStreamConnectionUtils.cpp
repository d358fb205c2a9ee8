// Differences of stream connections and the multistream form of transition streams.
#include "transitions/HxSrRndSgStreamConnectionUtils.h"

#include <cmath>

#include "writer/HxSrVisWrTraitsState.h"

namespace HxSrRndSgStreamConnectionUtils {

// Scores how well the state of one connection serves another, from 1.0 for no difference down to
// 0.0, by multiplying a fixed factor for each difference. Stream types are compared first because
// that is cheap, and the transition streams only if the score so far passes the threshold. A
// multistream is searched for its best element, then charged for its surplus streams. Its data
// comes in groups of five words, one word of four 16-bit type codes followed by four stream
// pointers, which the writer and the iterator below must agree on.
const DiffResult kNoDiff{1.0, DiffResult::kNoDifference};
const DiffResult kExtrimalDiff{0.0, DiffResult::kExtreme};
const DiffResult kCalcLimit{0.1, 0};
const DiffResult kOnlyColorDiff{0.9, DiffResult::kOnlyColor};
const DiffResult kBadGeomType{0.0, DiffResult::kExtreme};
const DiffResult kIndexConflict{0.25, 0};
const DiffResult kLessStreams{0.9, 0};
const DiffResult kGreaterStreams{0.8, 0};
const DiffResult kLessArrays{0.9, 0};
const DiffResult kGreaterArrays{0.5, 0};
const DiffResult kAttribsDiff{0.75, 0};
const DiffResult kShadingDiff{0.75, 0};
const DiffResult kPropsDiff{0.75, 0};
const DiffResult kLightDiff{0.9, 0};
const DiffResult kSmallDiff{0.8, 0};
const DiffResult kAvesomeDiff{0.75, 0};
const DiffResult kMediumDiff{0.5, 0};
const DiffResult kSeriousDiff{0.25, 0};

uint32_t numberOfMultistreams(const HxSrRndSgTransitionStream& stream)
{
  const uint32_t w = stream.numDataWords();
  // A partial group has a type word too, so its remainder counts one less: 8 words give 4 + 2 = 6
  // streams.
  return 4 * (w / 5) + (w % 5 ? w % 5 - 1 : 0);
}

void writeMultistreamElement(HxSrRndSgTransitionStreamWriter& writer, const HxSrRndSgTransitionStream* stream,
                             uint16_t typeCode)
{
  // The writer's length includes two words that are not data. The element count is worked out
  // again from the length, so elements can only be appended.
  const uint32_t words = writer.length() > 2 ? writer.length() - 2 : 0;
  const uint32_t n = 4 * (words / 5) + (words % 5 ? words % 5 - 1 : 0);
  const uint32_t typeWord = 5 * (n / 4), slot = n % 4;
  writer.ensureDataWords(typeWord + slot + 2);
  uint64_t* data = writer.dataWords();
  // The code is or-ed in beside those of earlier slots, so this slot's 16 bits must still be zero.
  data[typeWord] |= uint64_t(typeCode) << (16 * slot);
  data[typeWord + slot + 1] = reinterpret_cast<uint64_t>(stream);
}

MultistreamIterator::MultistreamIterator(const HxSrRndSgTransitionStream& stream)
    : m_current(stream.data() + 1), m_end(stream.data() + stream.numDataWords()), m_typeWord(stream.data())
{}

HxSrRndSgTransitionStream* MultistreamIterator::getStream() const
{
  return reinterpret_cast<HxSrRndSgTransitionStream*>(*m_current);
}

uint32_t MultistreamIterator::getStreamType() const
{
  return typeFromCode(uint16_t(*m_typeWord >> (16 * m_index)));
}

bool MultistreamIterator::next()
{
  if (m_current >= m_end)
    return false;
  if (++m_current == m_end)
    return false;
  // After the fourth stream the current word is the next group's type word. It is remembered as
  // such and stepped over to reach the stream behind it.
  if (++m_index == 4) {
    m_typeWord = m_current;
    if (++m_current >= m_end)
      return false;
    ++m_group;
    m_index = 0;
  }
  return true;
}

namespace {
using R = DiffResult;

int bitCount(uint32_t v)
{
  return __builtin_popcount(v);
}

class ComputationContext
{
public:
  ComputationContext(HxSrRndSgTransitionStreamDiffCalc& calc, double threshold, uint16_t flags)
      : m_calc(calc), m_threshold(threshold), m_flags(flags)
  {}

  R compute(const HxSrRndSgStreamConnection* c1, const HxSrRndSgStreamConnection* c2);

private:
  // A difference in colour alone passes whatever its score, so 0.9 is accepted even against a
  // threshold of 0.95.
  bool passes(const R& r) const { return r.score >= m_threshold || (r.flags & R::kOnlyColor); }
  R finish(const R& r) const { return passes(r) ? r : kExtrimalDiff; }
  static R combine(const R& f, const R& s);
  R compute_flags_diff(uint32_t a, uint32_t b) const;
  R compute_ts_diff(const HxSrRndSgTransitionStream* s1, const HxSrRndSgTransitionStream* s2);
  R find_best_stream(const HxSrRndSgStreamConnection* multi, const HxSrRndSgTransitionStream* stream, uint32_t type,
                     bool elementFirst);
  R multiAgainstMulti(const HxSrRndSgStreamConnection* c1, const HxSrRndSgStreamConnection* c2);

  HxSrRndSgTransitionStreamDiffCalc& m_calc;
  double m_threshold;
  uint16_t m_flags;
};

R ComputationContext::combine(const R& f, const R& s)
{
  // An identical second part leaves the first untouched, flags included. Otherwise the scores
  // multiply, and the colour flag survives only if neither part found another kind of difference.
  if (s.flags & R::kNoDifference)
    return f;
  R r{f.score * s.score, s.flags};
  if (!(f.flags & (R::kNoDifference | R::kOnlyColor)))
    r.flags &= uint16_t(~R::kOnlyColor);
  return r;
}

R ComputationContext::compute_flags_diff(uint32_t a, uint32_t b) const
{
  if ((a & 7) != (b & 7))
    return kBadGeomType;
  R r = kNoDiff;
  const bool indexConflict = ((a ^ b) & kIndexedBit) != 0;
  if (indexConflict)
    r = {r.score * kIndexConflict.score, 0};
  // The order of the arguments matters: an array only in a costs 0.9, one only in b costs 0.5.
  const uint32_t onlyA = a & ~b & kArraysMask, onlyB = b & ~a & kArraysMask;
  if (onlyA || onlyB) {
    r.score *= std::pow(kLessArrays.score, bitCount(onlyA)) * std::pow(kGreaterArrays.score, bitCount(onlyB));
    r.flags = 0;
    if (!indexConflict && (onlyA | onlyB) == kColorArrayBit && (m_flags & R::kOnlyColor))
      r.flags = R::kOnlyColor;
  }
  return r;
}

R ComputationContext::compute_ts_diff(const HxSrRndSgTransitionStream* s1, const HxSrRndSgTransitionStream* s2)
{
  // The first state is the baseline and the second is loaded over it, so the calculator reports
  // what changes between them. A null first stream stands for a reset state.
  m_calc.clearState();
  if (s1) {
    m_calc.loadState(*s1);
  } else {
    HxSrVisWrTraitsState empty;
    empty.reset();
    m_calc.loadState(empty);
  }
  if (s2)
    m_calc.loadState(*s2);
  // The low bits mark what stayed the same, four attributes and five shadings, so the differences
  // are what is left. Two changed attributes give 0.75 * 0.75 = 0.5625.
  const int attributes = 4 - bitCount(m_calc.sameAttributes() & 0xF);
  const int shadings = 5 - bitCount(m_calc.sameShadings() & 0x1F);
  const uint32_t properties = m_calc.changedTraits();
  R r = kNoDiff;
  if (attributes)
    r = {r.score * std::pow(kAttribsDiff.score, attributes), 0};
  if (shadings) {
    if (!passes(r))
      return kExtrimalDiff;
    r = {r.score * std::pow(kShadingDiff.score, shadings), 0};
  }
  if (properties) {
    if (!passes(r))
      return kExtrimalDiff;
    r = {r.score * std::pow(kPropsDiff.score, bitCount(properties)), 0};
    if (!attributes && !shadings && properties == 8 && (m_flags & R::kOnlyColor))
      r.flags = R::kOnlyColor;
  }
  return r;
}

R ComputationContext::find_best_stream(const HxSrRndSgStreamConnection* multi, const HxSrRndSgTransitionStream* stream,
                                       uint32_t type, bool elementFirst)
{
  R best = kExtrimalDiff;
  MultistreamIterator it(*multi->m_transitionStream);
  for (uint32_t i = 0, n = multi->m_numStreams; i < n; ++i, it.next()) {
    const uint32_t elementType = it.getStreamType();
    // The element is put on the side its connection has in the comparison, because the array
    // factors are not symmetric.
    R r = elementFirst ? compute_flags_diff(elementType, type) : compute_flags_diff(type, elementType);
    if (!passes(r)) {
      // Comparing the streams can only lower the score, so it is skipped when the types alone
      // don't beat the best so far.
      r = kExtrimalDiff;
    } else if ((best.flags & R::kExtreme) || r.score > best.score) {
      const HxSrRndSgTransitionStream* element = it.getStream();
      r = combine(r, elementFirst ? compute_ts_diff(element, stream) : compute_ts_diff(stream, element));
      if (r.flags & R::kOnlyColor)
        r = kOnlyColorDiff;
    }
    if (r.score > best.score) {
      best = r;
      if (best.flags & R::kNoDifference)
        break;
    }
  }
  return best;
}

R ComputationContext::multiAgainstMulti(const HxSrRndSgStreamConnection* c1, const HxSrRndSgStreamConnection* c2)
{
  R running = kNoDiff;
  uint32_t unmatched = 0, matched = 0;
  auto belowThreshold = [&] { return running.score < m_threshold && !(running.flags & R::kOnlyColor); };
  // Elements of c2 look for partners in c1, and one element of c1 may serve several of them.
  for (uint32_t i = 0; i < c2->m_numStreams; ++i) {
    const R best = find_best_stream(c1, c2->stream(i), c2->streamType(i), true);
    if (!passes(best)) {
      ++unmatched;
      continue;
    }
    ++matched;
    if (!(best.flags & R::kNoDifference)) {
      const bool keepColor = (running.flags & (R::kNoDifference | R::kOnlyColor)) != 0;
      running = {running.score * best.score, best.flags};
      if (!keepColor)
        running.flags &= uint16_t(~R::kOnlyColor);
      if (belowThreshold())
        return kExtrimalDiff;
    }
  }
  if (belowThreshold() || matched == 0)
    return kExtrimalDiff;
  if (unmatched)
    running = {running.score * std::pow(kGreaterStreams.score, unmatched), 0};
  const uint32_t n = c1->m_numStreams;
  if (matched != n) {
    if (belowThreshold())
      return kExtrimalDiff;
    // With three streams against one match the factor is 0.9 * 0.9 = 0.81. The difference is
    // negative when more elements matched than c1 has, and then a single 0.9 applies.
    const int missing = int(n) - int(matched);
    running = {running.score * std::pow(kLessStreams.score, missing < 2 ? 1 : missing), 0};
  }
  return running;
}

R ComputationContext::compute(const HxSrRndSgStreamConnection* c1, const HxSrRndSgStreamConnection* c2)
{
  const bool multi1 = c1->isMulti(), multi2 = c2->isMulti();
  R r;
  if (!multi1 && !multi2) {
    r = compute_flags_diff(c1->streamType(), c2->streamType());
    if (!passes(r))
      return kExtrimalDiff;
    r = combine(r, compute_ts_diff(c1->m_transitionStream, c2->m_transitionStream));
    if (r.flags & R::kOnlyColor)
      r = kOnlyColorDiff;
  } else if (!multi1) {
    r = find_best_stream(c2, c1->m_transitionStream, c1->streamType(), false);
    if (!passes(r))
      return kExtrimalDiff;
    // Two surplus streams cost 0.8 * 0.8 = 0.64. This product is tested against the threshold once
    // more in finish.
    r = {r.score * std::pow(kGreaterStreams.score, c2->m_numStreams - 1), 0};
  } else if (!multi2) {
    r = find_best_stream(c1, c2->m_transitionStream, c2->streamType(), true);
    if (!passes(r))
      return kExtrimalDiff;
    r = {r.score * std::pow(kLessStreams.score, c1->m_numStreams - 1), 0};
  } else {
    r = multiAgainstMulti(c1, c2);
  }
  return finish(r);
}
} // namespace

DiffResult compute_diff(const HxSrRndSgStreamConnection* c1, const HxSrRndSgStreamConnection* c2,
                        HxSrRndSgTransitionStreamDiffCalc& calc, const Weight& weight)
{
  double threshold = weight.value;
  uint16_t flags = weight.flags;
  // A threshold of 0.05 becomes 0.1, so a score of 0.0625 is refused. The lowest flag bit is
  // dropped along with the raised value.
  if (threshold < kCalcLimit.score) {
    threshold = kCalcLimit.score;
    flags &= uint16_t(~1u);
  }
  return ComputationContext(calc, threshold, flags).compute(c1, c2);
}

} // namespace HxSrRndSgStreamConnectionUtils
