/*
 * Turns a metafile's records into typed filer values and rebuilds the same bytes on load: a type
 * byte for each record, then its fields. Saving follows the parser through a finished container;
 * loading has nothing to parse yet, so a layout walker names each next field from the scheme of
 * the type byte. A raw load reads the arrays, then the records, then validates, and only after
 * that rewrites resource ids in place. Failures travel as exceptions, and the catch blocks cut the
 * container back to its earlier sizes before passing them on.
 */
#include "persistence/HxSrVisMetafilePersistence.h"

#include <cstring>
#include <memory>

#include "format/HxMetafileContainerIO.h"
#include "format/HxSrVisFlatMetafileContainer.h"
#include "format/HxSrVisLayoutWalker.h"
#include "format/HxSrVisMetafileParser.h"
#include "format/HxSrVisMetafileValidator.h"
#include "format/SrVisError.h"
#include "gs/HxGsFiler.h"
#include "persistence/HxSrVisIdMap.h"

namespace {

using Parser = HxSrVisMetafileParser;
// Stands where a record's type byte would, so no record type may be numbered 255.
constexpr uint8_t kEndOfStream = 255;

// The values index Parser::s_typeSpec, so their order is fixed. They start at 1 because 0 means a
// record start when saving and the end of a record's fields when loading.
enum FieldKind : int32_t
{
  kU1 = 1,
  kI1,
  kU2,
  kI2,
  kU4,
  kI4,
  kU8,
  kI8,
  kFv,
  kDv,
  kF2,
  kD2,
  kF3,
  kD3,
  kF4,
  kD4,
  kF9,
  kD9,
  kFm,
  kDm
};

// Copies the bytes because a field can stand at any offset: behind a type byte at offset 0 the
// first field starts at 1, where a direct read of a wider type would be misaligned.
template <class T>
T load(const uint8_t* p)
{
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Picks the filer call that belongs to the field's kind. loadField has to make the matching read
// for each kind, so a change to one case needs the same change there.
void saveField(HxGsFiler& filer, int32_t kind, const uint8_t* p)
{
  double buf[16];
  switch (kind) {
  case kU1: filer.wrUInt8(load<uint8_t>(p)); break;
  case kI1: filer.wrInt8(load<int8_t>(p)); break;
  case kU2: filer.wrUInt16(load<uint16_t>(p)); break;
  case kI2: filer.wrInt16(load<int16_t>(p)); break;
  case kU4: filer.wrUInt32(load<uint32_t>(p)); break;
  case kI4: filer.wrInt32(load<int32_t>(p)); break;
  case kU8: filer.wrUInt64(load<uint64_t>(p)); break;
  case kI8: filer.wrInt64(load<int64_t>(p)); break;
  case kFv: filer.wrFloat(load<float>(p)); break;
  case kDv: filer.wrDouble(load<double>(p)); break;
  case kF2:
  case kF3:
  case kF4:
  case kF9:
  case kFm: {
    // The count from the type table sizes both the copy and the written array, and must stay
    // within the 16 floats of the buffer.
    const uint32_t n = Parser::s_typeSpec[kind].elementCount;
    float floats[16];
    std::memcpy(floats, p, n * sizeof(float));
    filer.wrFloatArray(n, floats);
    break;
  }
  case kD2:
    std::memcpy(buf, p, 16);
    filer.wrPoint2d(buf);
    break;
  case kD3:
    std::memcpy(buf, p, 24);
    filer.wrVector3d(buf);
    break;
  case kD4:
    // Goes out as four single doubles, not as an array, and is read back the same way.
    for (int i = 0; i < 4; ++i)
      filer.wrDouble(load<double>(p + 8 * i));
    break;
  case kD9:
    // Nine doubles become three vectors, taken from byte offsets 0, 24 and 48.
    for (int i = 0; i < 3; ++i) {
      std::memcpy(buf, p + 24 * i, 24);
      filer.wrVector3d(buf);
    }
    break;
  case kDm:
    std::memcpy(buf, p, 128);
    filer.wrMatrix3d(buf);
    break;
  default: hxSrVisFail(kSrVisInvalidInput);
  }
}

// Reads one field into out (at most 128 bytes); the filer refuses values of another type.
void loadField(HxGsFiler& filer, int32_t kind, uint8_t* out)
{
  // The number of bytes stored follows from the return type of the filer call, so that type must
  // be as wide as the field.
  auto put = [&](auto v) { std::memcpy(out, &v, sizeof v); };
  switch (kind) {
  case kU1: put(filer.rdUInt8()); break;
  case kI1: put(filer.rdInt8()); break;
  case kU2: put(filer.rdUInt16()); break;
  case kI2: put(filer.rdInt16()); break;
  case kU4: put(filer.rdUInt32()); break;
  case kI4: put(filer.rdInt32()); break;
  case kU8: put(filer.rdUInt64()); break;
  case kI8: put(filer.rdInt64()); break;
  case kFv: put(filer.rdFloat()); break;
  case kDv: put(filer.rdDouble()); break;
  case kF2:
  case kF3:
  case kF4:
  case kF9:
  case kFm: {
    const std::vector<float> floats = filer.rdFloatArray();
    // The array brings its own length. A longer one would overrun out, and a shorter one would
    // leave bytes of the previous field in the caller's reused buffer.
    if (floats.size() != Parser::s_typeSpec[kind].elementCount)
      hxSrVisFailIndex();
    std::memcpy(out, floats.data(), floats.size() * sizeof(float));
    break;
  }
  case kD2: {
    double v[2];
    filer.rdPoint2d(v);
    std::memcpy(out, v, sizeof v);
    break;
  }
  case kD3: {
    double v[3];
    filer.rdVector3d(v);
    std::memcpy(out, v, sizeof v);
    break;
  }
  case kD4:
    for (int i = 0; i < 4; ++i) {
      const double v = filer.rdDouble();
      std::memcpy(out + 8 * i, &v, 8);
    }
    break;
  case kD9:
    for (int i = 0; i < 3; ++i) {
      double v[3];
      filer.rdVector3d(v);
      std::memcpy(out + 24 * i, v, sizeof v);
    }
    break;
  case kDm: {
    double v[16];
    filer.rdMatrix3d(v);
    std::memcpy(out, v, sizeof v);
    break;
  }
  default: hxSrVisFail(kSrVisInvalidInput);
  }
}

// Gives the id map's type for a record that carries a resource id, or 0 for a record to be passed
// over. The flag matters for Metafile records alone, which it moves from type 6 to type 7.
uint32_t idTypeOf(uint32_t recType, bool metafileTypeFlag)
{
  switch (recType) {
  case kMrMaterial: return kIdMaterial;
  case kMrInitTexture: return kIdTexture;
  case kMrProgram: return kIdProgram;
  case kMrMetafile: return metafileTypeFlag ? kIdMetafileAlt : kIdMetafile;
  case kMrVisualStyle: return kIdVisualStyle;
  default: return 0;
  }
}

void loadRawData(HxGsFiler& filer, HxSrVisFlatMetafileContainer& container);
void loadRecords(HxGsFiler& filer, HxBaseMetafileContainerWriter& writer);

} // namespace

// A record with two fields takes three parser steps: its start, of kind 0, saved as the type byte,
// and then one step for each field.
bool hxSrVisSaveMetafileStream(HxGsFiler& filer, const HxSrVisFlatMetafileContainer& container)
{
  Parser parser;
  parser.initialize(&container, Parser::kScheme0);
  for (;;) {
    const Parser::VarState& step = parser.nextStep(Parser::kNextItem);
    // The parser reports the number of record types, which is no type itself, when the records are
    // used up.
    if (step.recType == kMrNumTypes)
      break;
    if (step.kind == 0)
      filer.wrUInt8(uint8_t(step.recType));
    else
      saveField(filer, step.kind, step.data);
  }
  filer.wrUInt8(kEndOfStream);
  return true;
}

bool hxSrVisLoadMetafileStream(HxGsFiler& filer, HxSrVisFlatMetafileContainer& container)
{
  const uint32_t oldSize = container.size();
  HxSrVisFlatMetafileContainerWriter writer;
  writer.setContainer(&container);
  // Starting behind the existing records makes the load an append, so cutting back to oldSize
  // removes just the new bytes.
  writer.seek(writer.size(), true);
  try {
    loadRecords(filer, writer);
  } catch (...) {
    container.optimizeMemory(oldSize); // a refused stream leaves nothing behind
    throw;
  }
  writer.completeWriting();
  return true;
}

namespace {

// Rebuilds each record as the type byte followed by its fields without gaps, the form the parser
// reads later.
void loadRecords(HxGsFiler& filer, HxBaseMetafileContainerWriter& writer)
{
  HxSrVisLayoutWalker walker;
  // Holds the largest field, a matrix of 16 doubles, and is reused for each field.
  uint8_t field[128];
  for (;;) {
    const uint8_t type = filer.rdUInt8();
    if (type == kEndOfStream)
      break;
    // Has to come before the type is used as an index into the scheme table.
    if (type >= kMrNumTypes)
      hxSrVisFail(kSrVisInvalidInput); // no reader knows it
    writer.write(&type, 1, true);
    walker.begin(Parser::s_schemes[type][Parser::kScheme0]);
    while (const int32_t kind = walker.nextField()) {
      loadField(filer, kind, field);
      writer.write(field, Parser::s_typeSpec[kind].bytes(), true);
      // The walker is given the value just read before it is asked for the next field.
      walker.fieldRead(kind, field);
    }
  }
}

} // namespace

// The arrays go ahead of the records, so that a load has them in place when it validates the
// records' references.
bool hxSrVisSaveRawMetafileData(HxGsFiler& filer, const HxSrVisFlatMetafileContainer& container)
{
  filer.wrUInt32(container.numArrays());
  for (const HxSrVisArrayWrapper& array : container.arrays())
    array.save(filer);
  return hxSrVisSaveMetafileStream(filer, container);
}

namespace {

bool loadRawInto(HxGsFiler& filer, HxSrVisFlatMetafileContainer& container, const HxSrVisIdMap* idMap,
                 bool metafileTypeFlag)
{
  // A refused load leaves the container as it was.
  const uint32_t oldSize = container.size();
  const uint32_t oldArrays = container.numArrays();
  try {
    loadRawData(filer, container);
  } catch (...) {
    // The stream load removes its own records when it fails, but validation runs after it has
    // finished, so a failure there needs the records cut here as well.
    container.optimizeMemory(oldSize);
    container.truncateArrays(oldArrays);
    throw;
  }
  if (idMap)
    hxSrVisLoadPostprocessRawMetafileData(container, *idMap, metafileTypeFlag);
  return true;
}

void loadRawData(HxGsFiler& filer, HxSrVisFlatMetafileContainer& container)
{
  const uint32_t numArrays = filer.rdUInt32();
  // Each array is read before the next is made, so a count larger than the data fails
  // at the filer's end instead of allocating ahead.
  for (uint32_t i = 0; i < numArrays; ++i) {
    HxSrVisArrayWrapper array;
    array.load(filer);
    container.appendArray(std::move(array));
  }
  hxSrVisLoadMetafileStream(filer, container);
  hxSrVisValidateMetafile(container, Parser::kScheme0);
}

} // namespace

// When the load throws, a container created here stays in the holder, without arrays or records.
bool hxSrVisLoadRawMetafileData(HxGsFiler& filer, std::shared_ptr<HxSrVisFlatMetafileContainer>& holder,
                                const HxSrVisIdMap* idMap, bool metafileTypeFlag)
{
  if (!holder)
    holder = std::make_shared<HxSrVisFlatMetafileContainer>();
  return loadRawInto(filer, *holder, idMap, metafileTypeFlag);
}

// Steps from record to record and enters only those for which idTypeOf gives a type.
bool hxSrVisLoadPostprocessRawMetafileData(HxSrVisFlatMetafileContainer& container, const HxSrVisIdMap& idMap,
                                           bool metafileTypeFlag)
{
  Parser parser;
  parser.initialize(&container, Parser::kScheme0);
  for (;;) {
    const Parser::VarState& start = parser.nextStep(Parser::kNextRecord);
    if (start.recType == kMrNumTypes)
      return true;
    const uint32_t idType = idTypeOf(start.recType, metafileTypeFlag);
    if (idType == 0)
      continue;
    // The first field is taken to be an eight-byte id, so the layouts of these record types must
    // begin with it.
    const Parser::VarState& field = parser.nextStep(Parser::kNextItem);
    uint64_t newId = 0;
    if (idMap.get(idType, load<uint64_t>(field.data), newId)) {
      // Writing goes by position, so the field pointer is turned into an offset. For a record
      // starting at 40 the id covers bytes 41 to 48; the new id is equally wide, so nothing behind
      // it moves.
      const uint32_t at = uint32_t(field.data - container.memoryPtr(0));
      container.writeTo(at, &newId, sizeof newId);
    }
  }
}

bool hxSrVisSaveMetafileData(HxGsFiler& filer, const HxSrVisMetafileContainer& container)
{
  filer.wrUInt16(container.displayFlags());
  return hxSrVisSaveRawMetafileData(filer, container);
}

bool hxSrVisLoadMetafileData(HxGsFiler& filer, HxSmartPtr<HxSrVisMetafileContainer>& holder, const HxSrVisIdMap* idMap)
{
  if (!holder)
    holder = HxSmartPtr<HxSrVisMetafileContainer>(new HxSrVisMetafileContainer);
  // The flags are read first because the save writes them ahead of the raw data.
  holder->setDisplayFlags(filer.rdUInt16());
  return loadRawInto(filer, *holder, idMap, false);
}

bool hxSrVisLoadPostprocessMetafileData(HxSrVisMetafileContainer& container, const HxSrVisIdMap& idMap)
{
  return hxSrVisLoadPostprocessRawMetafileData(container, idMap, false);
}
