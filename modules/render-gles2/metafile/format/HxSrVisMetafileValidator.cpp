/*
 * Replays the stream's effect on one piece of state, the vertex count of the currently enabled
 * vertex array, and checks draws and point indexes against it. The main loop asks the parser for
 * record starts, and record() pulls the fields it needs; the parser walks over the rest and
 * bounds-checks them. Order therefore matters: a draw is judged by the vertex array enabled before
 * it, not by one that comes later.
 */
#include "format/HxSrVisMetafileValidator.h"

#include <cstring>

#include "format/HxSrVisFlatMetafileContainer.h"
#include "format/SrVisError.h"

namespace {

using Parser = HxSrVisMetafileParser;

// Fields can be unaligned, hence the copy. T must have the width of the field's layout code.
template <class T>
T fieldAt(const Parser::VarState& step) {
  T v;
  std::memcpy(&v, step.data, sizeof v);
  return v;
}

class Validator {
 public:
  explicit Validator(const HxSrVisFlatMetafileContainer& c) : m_container(c) {}

  // start refers to the parser's own step, which next() overwrites, so it is read once before
  // fields are pulled.
  void record(Parser& parser, const Parser::VarState& start) {
    switch (start.recType) {
      case kMrEnableArray: enableArray(parser); break;
      case kMrDisableArray:
        if (next(parser).data[0] == kArrVertexes) m_vertexCount = kNoVertexArray;
        break;
      case kMrEnableMarkerArray: enableMarkerArray(parser); break;
      case kMrDrawArrays: drawArrays(parser); break;
      case kMrDrawElements: drawElements(parser); break;
      case kMrIPoint: checkVertex(fieldAt<int32_t>(next(parser))); break;
      case kMrILine:
        checkVertex(fieldAt<int32_t>(next(parser)));
        checkVertex(fieldAt<int32_t>(next(parser)));
        break;
      default: break;
    }
  }

 private:
  static constexpr int64_t kNoVertexArray = -1;

  // Fields must be requested in layout order. The result is overwritten by the following call, so
  // callers copy the value out first. Kind 0 is a record start or the end of the stream, meaning
  // the record had no such field.
  static const Parser::VarState& next(Parser& parser) {
    const Parser::VarState& step = parser.nextStep(Parser::kNextItem);
    if (step.kind <= 0) hxSrVisFailIndex();
    return step;
  }
  const HxSrVisArrayWrapper& arrayAt(uint32_t position) const {
    return m_container.array(position);  // throws for a position outside the list
  }
  static void require(bool ok) {
    if (!ok) hxSrVisFailIndex();
  }
  // Taking 64 bits keeps negative int32 values negative and large uint32 values positive, so one
  // range test serves both.
  void checkVertex(int64_t index) const {
    require(m_vertexCount != kNoVertexArray && index >= 0 && index < m_vertexCount);
  }

  void enableArray(Parser& parser) {
    const uint8_t type = next(parser).data[0];
    const HxSrVisArrayWrapper& a = arrayAt(fieldAt<uint32_t>(next(parser)));
    require(type < kArrNumTypes);
    require(a.type() <= HxSrVisArrayWrapper::kDepths || a.type() == HxSrVisArrayWrapper::kUnset);
    require(a.dataSize() == HxSrVisArrayWrapper::kDs32 || a.dataSize() == HxSrVisArrayWrapper::kDs64);
    // The array counts single coordinates, three per vertex; 30 give 10 vertices, and a remainder
    // is dropped. A later enable replaces the count.
    if (type == kArrVertexes) m_vertexCount = a.count() / 3;
  }
  void enableMarkerArray(Parser& parser) {
    const uint8_t type = next(parser).data[0];
    const HxSrVisArrayWrapper& a = arrayAt(fieldAt<uint32_t>(next(parser)));
    require(type <= kMarkMetafile && a.type() == HxSrVisArrayWrapper::kMarkers);
  }
  void drawArrays(Parser& parser) {
    const uint8_t prim = next(parser).data[0];
    const int64_t first = fieldAt<int32_t>(next(parser));
    const int64_t count = fieldAt<int32_t>(next(parser));
    require(prim <= kPrimTriangleFan && first >= 0 && count >= 0);
    // The sum is formed in 64 bits and cannot wrap. With 10 vertices, first 4 and count 6 pass,
    // while count 7 is refused.
    require(m_vertexCount != kNoVertexArray && first + count <= m_vertexCount);
  }
  void drawElements(Parser& parser) {
    const uint8_t prim = next(parser).data[0];
    const int64_t count = fieldAt<int32_t>(next(parser));
    const HxSrVisArrayWrapper& a = arrayAt(fieldAt<uint32_t>(next(parser)));
    require(prim <= kPrimTriangleFan && count >= 0 && count <= a.count());
    require(a.type() == HxSrVisArrayWrapper::kIndexes);
    require(a.dataSize() == HxSrVisArrayWrapper::kDs16 || a.dataSize() == HxSrVisArrayWrapper::kDs32);
    // count was checked against the array's length above, which keeps these reads inside it. A
    // count of 0 passes even with no vertex array enabled.
    for (int64_t i = 0; i < count; ++i) {
      checkVertex(a.dataSize() == HxSrVisArrayWrapper::kDs16 ? a.dataAs<uint16_t>()[i]
                                                             : a.dataAs<uint32_t>()[i]);
    }
  }

  // Held by reference, so the container must outlive the validator.
  const HxSrVisFlatMetafileContainer& m_container;
  int64_t m_vertexCount = kNoVertexArray;
};

}  // namespace

void hxSrVisValidateMetafile(const HxSrVisFlatMetafileContainer& container,
                             HxSrVisMetafileParser::Scheme scheme) {
  Parser parser;
  parser.initialize(&container, scheme);
  Validator validator(container);
  for (;;) {
    const Parser::VarState& start = parser.nextStep(Parser::kNextRecord);
    if (start.recType == kMrNumTypes) return;
    validator.record(parser, start);
  }
}
