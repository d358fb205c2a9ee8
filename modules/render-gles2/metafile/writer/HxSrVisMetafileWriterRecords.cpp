// Writer record output: padding, the last-record register that lets a trait record
// overwrite the value of the one just written, content flags, and the object, point,
// line, draw and array records.

#include <cstring>

#include "format/HxSrVisFlatMetafileContainer.h"
#include "format/SrVisError.h"
#include "writer/HxSrVisMetafileWriter.h"

using namespace HxSrVisWrTouchFlags;
using Writer = HxSrVisMetafileWriter;

namespace {

// Maps a record type to the content flag it raises. User entries and texture records raise none,
// so a stream holding just these still counts as nothing written when beginFlushSnapshots tests
// m_contentFlags. Types not listed, matrix records among them, count as traits.
uint32_t contentFlagOf(uint8_t type)
{
  switch (type) {
  case kMrColor: return Writer::kContentColor;
  case kMrMaterial: return Writer::kContentMaterial;
  case kMrEnableArray:
  case kMrDisableArray:
  case kMrEnableMarkerArray:
  case kMrDisableMarkerArray: return Writer::kContentArrays;
  case kMrDrawArrays:
  case kMrDrawElements:
  case kMrVPoint:
  case kMrVLine:
  case kMrIPoint:
  case kMrILine:
  case kMrDPoint:
  case kMrDLine:
  case kMrTtfText:
  case kMrMetafile:
  case kMrExtensionObject: return Writer::kContentGeometry;
  case kMrUserEntry:
  case kMrInitTexture:
  case kMrUninitTexture:
  case kMrEmpty: return 0;
  default: return Writer::kContentTraits;
  }
}

} // namespace

// Fills with empty records until the position leaves the given remainder, so that the value behind
// the record's header bytes is aligned. With pad(8, 7) at position 10, five bytes are written, the
// type byte lands on 15 and the value on 16. The remainder must be below the modulus, or the loop
// would not end.
void Writer::pad(uint32_t modulus, uint32_t remainder)
{
  if (!(m_flags & kAlignRecords))
    return;
  const uint8_t empty = kMrEmpty;
  while (position() % modulus != remainder) {
    write(&empty, 1, true);
    // The padding byte becomes the last record, so a trait value cannot be written over what stood
    // before it.
    m_lastRecordType = kMrEmpty;
    m_lastRecordVariant = 0;
  }
}

// Starts a record as not mergeable; writeTraitValue alone lifts that, once its value is complete.
void Writer::beginRecord(uint8_t type, uint32_t variant)
{
  write(&type, 1, true);
  m_lastRecordType = type;
  m_lastRecordVariant = variant;
  m_lastRecordMergeable = false;
  m_contentFlags |= contentFlagOf(type);
}

// Appends a trait record, or replaces the value of the last record when that has the same type,
// variant and length. Two colours in a row thus take five bytes, not ten, and the later one wins.
// `force` appends in any case.
void Writer::writeTraitValue(uint8_t type, uint32_t variant, const uint8_t* value, uint32_t bytes, uint32_t modulus,
                             uint32_t remainder, bool force)
{
  if (!force && m_lastRecordType == type && m_lastRecordVariant == variant && m_lastRecordValueBytes == bytes &&
      m_lastRecordMergeable) {
    seek(bytes, false); // overwrite the value of the record written just before
    write(value, bytes, true);
    return;
  }
  // A modulus of 0 means the value needs no alignment, and it must not reach the division in pad.
  if (modulus)
    pad(modulus, remainder);
  beginRecord(type, variant);
  write(value, bytes, true);
  m_lastRecordValueBytes = bytes;
  m_lastRecordMergeable = true;
}

// One type byte precedes the id, so remainder 7 puts the id on a multiple of 8.
void Writer::writeIdRecord(uint8_t type, uint64_t id, bool force)
{
  uint8_t value[8];
  std::memcpy(value, &id, sizeof id);
  writeTraitValue(type, 0, value, sizeof value, 8, 7, force);
}

void Writer::writeCullFace(HxSrVisFaceCulling culling, bool force)
{
  writeByteRecord(kMrCullFace, culling, force);
}

void Writer::writeHLRStencil(bool on, bool force)
{
  writeByteRecord(kMrHLRStencil, on ? 1 : 0, force);
}

void Writer::writeGeometryMarker(HxSrVisGeomType type, bool force)
{
  writeByteRecord(kMrGeomMarker, type, force);
}

// The bytes are copied one by one, which fixes their order in the stream whatever the layout of
// the colour type.
void Writer::writeColor(const HxSrVisColorRGBA& color, bool force)
{
  const uint8_t value[4] = {color.red, color.green, color.blue, color.alpha};
  writeTraitValue(kMrColor, 0, value, sizeof value, 0, 0, force);
}

void Writer::writeLineStipple(uint8_t lineType, bool force)
{
  writeByteRecord(kMrLStipple, lineType, force);
}

// The stream holds the style less 64, so 65 is stored as 1; writeTraitRecord adds the 64 back
// before it calls this.
void Writer::writePolygonStipple(HxPs::FillStyle fillStyle, bool force)
{
  writeByteRecord(kMrPStipple, uint8_t(fillStyle - 64), force);
}

void Writer::writeVisibilityFlags(uint8_t flags, bool force)
{
  writeByteRecord(kMrVisibilityFlags, flags, force);
}

// Writes the kind byte, then either eight bytes of a double or a 16-bit integer. The low bit of
// the kind serves as variant, so kinds that differ in it do not overwrite each other.
void Writer::writeLineweight(const HxSrVisLwdSetting& lineweight, bool force)
{
  uint8_t value[9] = {lineweight.kind};
  const uint32_t variant = lineweight.kind & 1u;
  if (HxSrVisLwdSetting::carriesDouble(lineweight.kind)) {
    // Type byte on 6 and kind on 7 leave the double on a multiple of 8.
    std::memcpy(value + 1, &lineweight.bits, 8);
    writeTraitValue(kMrLineweight, variant, value, 9, 8, 6, force);
    return;
  }
  // Only the low 16 bits are kept, read as signed: 0xFFFF is stored as -1.
  const int16_t low = int16_t(uint16_t(lineweight.bits));
  std::memcpy(value + 1, &low, 2);
  writeTraitValue(kMrLineweight, variant, value, 3, 2, 0, force);
}

void Writer::writeLineStyle(HxSrVisLwdStyle style, bool force)
{
  const bool useDefault = style.usesDefault();
  const uint8_t value[3] = {uint8_t(useDefault ? 1 : 0), uint8_t(style.endStyle()), uint8_t(style.joinStyle())};
  // A default style is the single byte 1; any other is 0, end style, join style. The variant
  // differs with the length.
  writeTraitValue(kMrLinestyle, useDefault, value, useDefault ? 1 : 3, 0, 0, force);
}

void Writer::writeSelectionStyle(uint32_t index, bool force)
{
  uint8_t value[4];
  std::memcpy(value, &index, sizeof index);
  writeTraitValue(kMrSelectionStyle, 0, value, sizeof value, 4, 3, force);
}

// Passes the raw value through a scratch state, so that setValue interprets it for the trait and
// the typed member can be handed on. A bit without a case writes nothing.
void Writer::writeTraitRecord(uint32_t bit, const HxSrVisWrTraitValue& v, bool force)
{
  HxSrVisWrTraitsState t;
  t.setValue(bit, v);
  switch (bit) {
  case kCullFace: writeCullFace(HxSrVisFaceCulling(t.cullFace), force); break;
  case kHLRStencil: writeHLRStencil(t.hlrStencil != 0, force); break;
  case kGeometryMarker: writeGeometryMarker(t.geometryMarker, force); break;
  case kColor: writeColor(t.color, force); break;
  case kLineStipple: writeLineStipple(t.lineStipple, force); break;
  case kPolygonStipple: writePolygonStipple(HxPs::FillStyle(t.polygonStipple + 64u), force); break;
  case kVisibilityFlags: writeVisibilityFlags(t.visibilityFlags, force); break;
  case kLineweight: writeLineweight(t.lineweight, force); break;
  case kLineStyle: writeLineStyle(t.lineStyle, force); break;
  case kProgram: writeProgram(t.program, force); break;
  case kMaterial: writeMaterial(t.material, force); break;
  case kVisualStyle: writeVisualStyle(t.visualStyle, force); break;
  case kSelectionStyle: writeSelectionStyle(t.selectionStyle, force); break;
  case kSelectionMarker: writeSelectionMarker(t.selectionMarker, force); break;
  case kMetafileMarker: writeMetafileMarker(t.metafileMarker, force); break;
  default: break;
  }
}

// Expects a bit from 16 to 31. Bits 16 to 23 become attribute options 0 to 7, bits 24 to 31
// shading options 0 to 7: bit 26 enabled is written as kMrEnableShading with value 2.
void Writer::writeSwitchRecord(uint32_t highBit, bool enable)
{
  const bool attribute = highBit < 24;
  const uint8_t type =
      attribute ? (enable ? kMrEnableOpt : kMrDisableOpt) : (enable ? kMrEnableShading : kMrDisableShading);
  writeSwitchRecord(type, highBit - (attribute ? 16 : 24));
}

void Writer::writeSwitchRecord(uint8_t type, uint32_t value)
{
  beginRecord(type);
  put(uint8_t(value));
  m_lastRecordMergeable = false;
}

// Every object record starts here: the flush, then whether anything is written.
bool Writer::beginObject(bool globals)
{
  // The global form also disables the enabled arrays and writes the outstanding trait differences;
  // the plain form only sends the pending entries. Either must come before the object's record to
  // keep the order of drawing.
  if (globals)
    flushGlobals();
  else
    flush();
  // A trait set after the object must get its own record instead of changing one that applied
  // before it.
  m_lastRecordMergeable = false;
  if (writing())
    return true;
  m_contentFlags |= kContentAnalysed;
  return false;
}

// Forgets the stream state the writer has tracked and the last package, so later entries do not
// rely on what was set before the object.
void Writer::resetStreamAfterObject()
{
  m_packager.streamState.reset();
  m_packager.lastPackFlags = 0;
}

// Object records: each append form flushes and checks for a container, then writes the bare
// record with its write form.
void Writer::appendUserEntry(const void* data, uint32_t bytes)
{
  // Checked before beginObject, so a refused call leaves the pending entries unflushed.
  if (bytes && !data)
    hxSrVisFail(kSrVisNullArgument);
  if (beginObject(true))
    writeUserEntry(data, bytes);
}

void Writer::writeUserEntry(const void* data, uint32_t bytes)
{
  beginRecord(kMrUserEntry);
  // The length goes first, and is written even when it is 0 and no data follows.
  put(bytes);
  if (bytes)
    write(data, bytes, true);
}

void Writer::appendInitTexture(uint64_t id, bool flag)
{
  if (beginObject(true))
    writeInitTexture(id, flag);
}

void Writer::writeInitTexture(uint64_t id, bool flag)
{
  pad(8, 7);
  beginRecord(kMrInitTexture);
  put(id);
  put(uint8_t(flag ? 1 : 0));
}

void Writer::appendUninitTexture()
{
  if (beginObject(true))
    writeUninitTexture();
}

void Writer::writeUninitTexture()
{
  beginRecord(kMrUninitTexture);
}

void Writer::appendTtfText(uint64_t key1, uint64_t key2, const uint32_t* codes, uint32_t count, const double* matrix,
                           const double* direction)
{
  // `codes` may be null only when the count is 0.
  if (!matrix || !direction || (count && !codes))
    hxSrVisFail(kSrVisNullArgument);
  if (beginObject(true))
    writeTtfText(key1, key2, codes, count, matrix, direction);
}

void Writer::writeTtfText(uint64_t key1, uint64_t key2, const uint32_t* codes, uint32_t count, const double* matrix,
                          const double* direction)
{
  // The codes' byte count must fit the stream's 32-bit sizes, or the record would claim
  // codes it does not carry.
  if (count > 0x3FFFFFFFu)
    hxSrVisFail(kSrVisOutOfMemory);
  // With the type byte on 7, both keys, the matrix and the direction all fall on multiples of 8.
  pad(8, 7);
  beginRecord(kMrTtfText);
  put(key1);
  put(key2);
  // The caller's arrays must hold 16 doubles here and 3 for the direction, as the sizes are fixed.
  write(matrix, 128, true);
  write(direction, 24, true);
  put(count);
  if (count)
    write(codes, count * 4, true);
}

void Writer::appendTtfText(const double* matrix, const double* direction, uint32_t count, const uint64_t* glyphIds,
                           const double* advances)
{
  if (!matrix || !direction || (count && (!glyphIds || !advances)))
    hxSrVisFail(kSrVisNullArgument);
  if (beginObject(true))
    writeTtfText(matrix, direction, count, glyphIds, advances);
}

void Writer::writeTtfText(const double* matrix, const double* direction, uint32_t count, const uint64_t* glyphIds,
                          const double* advances)
{
  pad(8, 7);
  beginRecord(kMrTtfText);
  write(matrix, 128, true);
  write(direction, 24, true);
  put(count);
  // Ids and advances are interleaved, 16 bytes for each glyph, rather than stored as two runs.
  for (uint32_t i = 0; i < count; ++i) {
    put(glyphIds[i]);
    put(advances[i]);
  }
}

void Writer::appendPushMatrix(uint32_t type, const double* matrix)
{
  // The pending geometry goes out first; the record itself refuses a missing matrix.
  if (beginObject(false))
    writePushMatrix(type, matrix);
}

void Writer::writePushMatrix(uint32_t type, const double* matrix)
{
  // The type is read as signed: zero and values with the top bit set need no matrix.
  if (int32_t(type) > 0 && !matrix)
    hxSrVisFail(kSrVisNullArgument);
  // Two bytes, record type and matrix type, stand before the matrix, hence remainder 6.
  if (int32_t(type) > 0)
    pad(8, 6);
  beginRecord(kMrPushMatrix);
  put(uint8_t(type));
  if (type == kPushMatrix)
    write(matrix, 128, true);
}

void Writer::appendPopMatrix()
{
  if (beginObject(false))
    writePopMatrix();
}

void Writer::writePopMatrix()
{
  beginRecord(kMrPopMatrix);
}

void Writer::appendMetafile(uint64_t id)
{
  if (beginObject(true))
    writeMetafile(id);
  resetStreamAfterObject(); // the nested metafile may change any reader state
}

void Writer::writeMetafile(uint64_t id)
{
  pad(8, 7);
  beginRecord(kMrMetafile);
  put(id);
}

void Writer::appendExtensionObject(uint64_t id)
{
  if (beginObject(true))
    writeExtensionObject(id);
  // Done even if nothing was written, so a run without a container tracks the same state as a
  // writing one.
  resetStreamAfterObject();
}

void Writer::writeExtensionObject(uint64_t id)
{
  pad(8, 7);
  beginRecord(kMrExtensionObject);
  put(id);
}

void Writer::appendPoint(const HxGePoint3d& p)
{
  if (beginObject(true))
    writePoint(p);
}

void Writer::appendLine(const HxGePoint3d& p, const HxGePoint3d& q)
{
  if (beginObject(true))
    writeLine(p, q);
}

// Serves appendPoint and also the flush, which uses it for a package of one lone point instead of
// enabling a vertex array.
void Writer::writePoint(const HxGePoint3d& p)
{
  if (m_flags & kDoublePrecision) {
    pad(8, 7);
    beginRecord(kMrDPoint);
    put(p);
    return;
  }
  writePointFlt(FltDataType<3>{{float(p.x), float(p.y), float(p.z)}});
}

void Writer::writePointFlt(const FltDataType<3>& p)
{
  pad(4, 3);
  beginRecord(kMrVPoint);
  put(p);
}

void Writer::writeLine(const HxGePoint3d& p, const HxGePoint3d& q)
{
  if (m_flags & kDoublePrecision) {
    pad(8, 7);
    beginRecord(kMrDLine);
    put(p);
    put(q);
    return;
  }
  pad(4, 3);
  beginRecord(kMrVLine);
  put(FltDataType<3>{{float(p.x), float(p.y), float(p.z)}});
  put(FltDataType<3>{{float(q.x), float(q.y), float(q.z)}});
}

void Writer::writeLineFlt(const FltDataType<3>& p, const FltDataType<3>& q)
{
  // Widens the points and leaves the record to writeLine, which takes its double branch under the
  // same flag and does not call back.
  if (m_flags & kDoublePrecision) {
    writeLine(HxGePoint3d{p.v[0], p.v[1], p.v[2]}, HxGePoint3d{q.v[0], q.v[1], q.v[2]});
    return;
  }
  pad(4, 3);
  beginRecord(kMrVLine);
  put(p);
  put(q);
}

void Writer::writeIndexPoint(int32_t i)
{
  pad(4, 3);
  beginRecord(kMrIPoint);
  put(i);
}

void Writer::writeIndexLine(int32_t i, int32_t j)
{
  pad(4, 3);
  beginRecord(kMrILine);
  put(i);
  put(j);
}

void Writer::writeDrawArrays(uint32_t prim, int32_t first, int32_t count)
{
  // Type byte on 2 and primitive on 3 put both integers on multiples of 4.
  pad(4, 2);
  beginRecord(kMrDrawArrays);
  put(uint8_t(prim));
  put(first);
  put(count);
}

// Stores the indexes as an array of their own in the container; the record carries only the
// primitive, the count and that array's position.
template <class Index>
void Writer::writeDrawElements(uint32_t prim, int32_t count, const Index* indexes)
{
  pad(4, 2);
  beginRecord(kMrDrawElements);
  put(uint8_t(prim));
  put(count);
  // 32-bit indexes only when allowed and the vertex array is beyond 16-bit reach.
  const uint32_t vertexId = m_packager.arrayIds[kWrVertices];
  // The vertex array's count is in scalars, three to a point, so 196605 means 65535 points. The
  // test on vertexId comes first because array() throws for a position outside the list.
  const bool wide = (m_flags & kAllowIntIndexes) && vertexId < m_container->numArrays() &&
                    m_container->array(vertexId).count() >= 196605;
  HxSrVisArrayWrapper array;
  if (sizeof(Index) == 4) {
    const auto* src = reinterpret_cast<const uint32_t*>(indexes);
    if (wide)
      array.setArray(HxSrVisArrayWrapper::kIndexes, src, uint32_t(count), HxSrVisArrayWrapper::kDs32);
    else
      array.setArray_ush(HxSrVisArrayWrapper::kIndexes, src, uint32_t(count));
  } else {
    const auto* src = reinterpret_cast<const uint16_t*>(indexes);
    if (wide)
      array.setArray_int(HxSrVisArrayWrapper::kIndexes, src, uint32_t(count));
    else
      array.setArray(HxSrVisArrayWrapper::kIndexes, src, uint32_t(count), HxSrVisArrayWrapper::kDs16);
  }
  put(m_container->appendArray(std::move(array)));
}

// The flush calls this template from another source file with both index types, so they must be
// instantiated here, where the body is.
template void Writer::writeDrawElements<int32_t>(uint32_t, int32_t, const int32_t*);
template void Writer::writeDrawElements<uint16_t>(uint32_t, int32_t, const uint16_t*);

// Remainder 2 leaves room for the type byte and the array type, so the array position that
// writeAppendArray puts next is aligned to 4.
void Writer::writeEnableArray(uint8_t arrayType)
{
  pad(4, 2);
  beginRecord(kMrEnableArray);
  put(arrayType);
  m_lastRecordMergeable = false;
}

void Writer::writeEnableMarkerArray(uint8_t markerType)
{
  pad(4, 2);
  beginRecord(kMrEnableMarkerArray);
  put(markerType);
  m_lastRecordMergeable = false;
}

// No position follows, so no padding is needed.
void Writer::writeDisableArray(uint8_t arrayType)
{
  beginRecord(kMrDisableArray);
  put(arrayType);
  m_lastRecordMergeable = false;
}

// Marker types use the numbers 0 and 1, which plain arrays use as well; the separate record type
// tells them apart.
void Writer::writeDisableMarkerArray(uint8_t markerType)
{
  beginRecord(kMrDisableMarkerArray);
  put(markerType);
  m_lastRecordMergeable = false;
}
