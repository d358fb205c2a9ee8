#pragma once
// Scores how alike two stream connections are, from 0 (unrelated) to 1 (identical), and
// reads and writes multistreams: groups of one type word (four 16-bit type codes) and
// up to four stream words.

#include <cstdint>

#include "transitions/HxSrRndSgStreamConnection.h"
#include "transitions/HxSrRndSgTransitionStreamDiffCalc.h"

namespace HxSrRndSgStreamConnectionUtils {

struct DiffResult
{
  double score = 0.0;
  uint16_t flags = 0;
  enum Flags : uint16_t
  {
    kExtreme = 1,
    kNoDifference = 2,
    kOnlyColor = 4
  };
};

extern const DiffResult kNoDiff, kExtrimalDiff, kCalcLimit, kOnlyColorDiff, kBadGeomType, kIndexConflict, kLessStreams,
    kGreaterStreams, kLessArrays, kGreaterArrays, kAttribsDiff, kShadingDiff, kPropsDiff;
// The graded scale between no difference and the extreme one, for callers that grade a
// difference themselves; the computation below scores with the named causes above.
extern const DiffResult kLightDiff, kSmallDiff, kAvesomeDiff, kMediumDiff, kSeriousDiff;

// The weight a difference is measured against: a threshold and weight flags (bit 2 lets
// a colour-only difference pass).
struct Weight
{
  double value = 0.0;
  uint16_t flags = 0;
};

// Type bits: 0-2 geometry kind, 5 indexed, 6-17 vertex arrays (6 the colour array).
constexpr uint32_t kIndexedBit = 0x20;
constexpr uint32_t kArraysMask = 0x3FFC0;
constexpr uint32_t kColorArrayBit = 0x40;
inline uint16_t codeFromType(uint32_t type)
{
  return uint16_t(((type >> 2) & 0x3FF8) | (type & 7));
}
inline uint32_t typeFromCode(uint16_t code)
{
  return uint32_t(code & 7) | (uint32_t(code & 0x3FF8) << 2);
}

uint32_t numberOfMultistreams(const HxSrRndSgTransitionStream& stream);
// Appends one element to the multistream being written.
void writeMultistreamElement(HxSrRndSgTransitionStreamWriter& writer, const HxSrRndSgTransitionStream* stream,
                             uint16_t typeCode);

class MultistreamIterator
{
public:
  explicit MultistreamIterator(const HxSrRndSgTransitionStream& stream);
  HxSrRndSgTransitionStream* getStream() const;
  uint32_t getStreamType() const;
  // False when there is no further element.
  bool next();

private:
  const uint64_t* m_current;
  const uint64_t* m_end;
  const uint64_t* m_typeWord;
  uint32_t m_group = 0;
  uint32_t m_index = 0;
};

DiffResult compute_diff(const HxSrRndSgStreamConnection* c1, const HxSrRndSgStreamConnection* c2,
                        HxSrRndSgTransitionStreamDiffCalc& calc, const Weight& weight);

} // namespace HxSrRndSgStreamConnectionUtils
