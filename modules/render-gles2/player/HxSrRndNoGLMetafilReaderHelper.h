#pragma once

#include "HxSrRndNoGLMetafileReader.h"
#include "HxSrRndNoGLSelectionRecorder.h"

#include "format/HxSrVisMetaRecType.h"

#include <cstdint>

class HxBaseMetafileContainer;

namespace GPUSelection {

// The reader's companion while one metafile plays in the selection pass. It is offered every
// record first: it plays those that decide what covers a pixel its own way (positions only, no
// colours, textures or hidden-line stencil, every draw in a selection colour of its own) and
// leaves the others to the reader; it records the markers, marker arrays and metafile markers
// the reader meets, so that a pick finds what it covers.
class HxSrRndNoGLMetafilReaderHelper
{
public:
  using Reader = HxSrRndNoGLMetafileReader;
  using Recorder = HxSrRndNoGLSelectionRecorder;

  HxSrRndNoGLMetafilReaderHelper(Reader& reader, const HxBaseMetafileContainer& container, Recorder& recorder)
      : m_reader(reader), m_container(container), m_recorder(recorder)
  {}

  // True when it consumed the record (the reader goes on with the next), false when the reader
  // plays it as usual. `cursor`: the play, at the record's operands.
  bool playChunk(std::uint64_t recordIndex, HxSrVisMetaRecType type, Reader::Play& cursor, bool inprocMarkers,
                 Reader::InprocRegisters& registers);
  void recordObject(Recorder::Kind kind, std::uint64_t value) { m_recorder.selectionObject(kind, value); }

private:
  // A draw of positions [start, end) of the vertices, or of the index array at `indexPosition`
  // (below 0: none).
  void draw(Reader::Play& play, unsigned mode, std::int64_t start, std::int64_t end, std::int64_t indexPosition,
            bool inprocMarkers, Reader::InprocRegisters& registers);

  Reader& m_reader;
  const HxBaseMetafileContainer& m_container;
  // The position array the pass last enabled, -1 before the first.
  std::int64_t m_vertexArray = -1;
  Recorder& m_recorder;
};

} // namespace GPUSelection
