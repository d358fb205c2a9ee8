// Looking for the metafile markers of a composite stream.
#include "streams/HxSrRndSgCompositeStream.h"

#include <cstdint>
#include <cstring>

#include "format/HxSrVisFlatMetafileContainer.h"
#include "format/HxSrVisMetaRecType.h"
#include "format/HxSrVisMetafileParser.h"
#include "insertion/HxSrVisWrValueTypes.h"

namespace {
constexpr uint8_t kMetafileMarkerSlot = 1;

// Whether the records or marker arrays name a metafile other than the stream itself (data
// taken back out of a union carries the stream's own marker).
bool namesOtherMetafile(const HxSrVisFlatMetafileContainer& stream, HxSrVisMetafileParser& parser) {
  const uint64_t self = reinterpret_cast<uint64_t>(&stream);
  auto other = [self](uint64_t marker) { return marker != 0 && marker != self; };
  auto field = [&parser]() -> const uint8_t* {
    const HxSrVisMetafileParser::VarState& step = parser.nextStep(HxSrVisMetafileParser::kNextItem);
    return step.kind > 0 ? step.data : nullptr;
  };
  for (;;) {
    const HxSrVisMetafileParser::VarState& record = parser.nextStep(HxSrVisMetafileParser::kNextRecord);
    if (record.recType == kMrNumTypes) return false;
    if (record.recType == kMrMetafileMarker) {
      const uint8_t* data = field();
      uint64_t marker = 0;
      if (data) std::memcpy(&marker, data, sizeof marker);
      if (other(marker)) return true;
    } else if (record.recType == kMrEnableMarkerArray) {
      const uint8_t* slot = field();
      const uint8_t* position = slot ? field() : nullptr;
      if (!position || *slot != kMetafileMarkerSlot) continue;
      int32_t index = 0;
      std::memcpy(&index, position, sizeof index);
      if (index < 0 || uint32_t(index) >= stream.numArrays()) continue;
      const HxSrVisArrayWrapper& array = stream.array(uint32_t(index));
      if (array.dataSize() != HxSrVisArrayWrapper::kDs128) continue;
      const HxSrVisMarker* markers = array.dataAs<HxSrVisMarker>();
      for (uint32_t i = 0; i < array.count(); ++i)
        if (other(uint64_t(markers[i].marker))) return true;
    }
  }
}
}  // namespace

bool hxSrRndSgIsCompositeStream(const HxSrVisFlatMetafileContainer* stream, bool ttfFontsCache) {
  if (!stream || stream->size() == 0) return false;
  try {
    HxSrVisMetafileParser parser;
    parser.initialize(stream, ttfFontsCache ? HxSrVisMetafileParser::kScheme0 : HxSrVisMetafileParser::kScheme1);
    return namesOtherMetafile(*stream, parser);
  } catch (...) {
    // Records that cannot be walked cannot have been joined part by part either.
    return false;
  }
}
