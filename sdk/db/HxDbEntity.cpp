/*
 * Validates drawing entities and converts them to and from their stored bytes. One flat record
 * layout serves every kind, with unused fields written too, so toBytes and fromBytes must handle
 * the same fields in the same order. Both run check, which keeps a malformed entity from being
 * written or handed out. The handle and kind are not in the bytes: the caller passes them to
 * fromBytes, and kindOf can supply the kind from a class name.
 */
#include "db/HxDbEntity.h"

#include "db/HxDbByteStream.h"
#include "kit/HxError.h"

#include <cmath>
#include <numeric>

namespace {

struct KindName
{
  HxDbEntity::Kind kind;
  const wchar_t* name;
};

// Serves both lookup directions. A kind without an entry here has no class name and so fails
// check.
const KindName kKindNames[] = {{HxDbEntity::kLine, L"AcDbLine"},
                               {HxDbEntity::kCircle, L"AcDbCircle"},
                               {HxDbEntity::kArc, L"AcDbArc"},
                               {HxDbEntity::kPolyline, L"AcDbPolyline"},
                               {HxDbEntity::kText, L"AcDbText"},
                               {HxDbEntity::kHatch, L"AcDbHatch"},
                               {HxDbEntity::kBlockReference, L"AcDbBlockReference"}};

bool finite(const HxDbPoint& p)
{
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Kinds that need only a centre or a position fall under the default of one point.
std::size_t fewestPoints(HxDbEntity::Kind kind)
{
  switch (kind) {
  case HxDbEntity::kLine:
  case HxDbEntity::kPolyline: return 2;
  case HxDbEntity::kHatch: return 3;
  default: return 1;
  }
}

} // namespace

const wchar_t* HxDbEntity::className(Kind kind)
{
  for (const KindName& entry : kKindNames)
    if (entry.kind == kind)
      return entry.name;
  return nullptr;
}

// The output kind is left untouched when the result is false.
bool HxDbEntity::kindOf(const HxString& className, Kind& kind)
{
  for (const KindName& entry : kKindNames)
    if (className == entry.name) {
      kind = entry.kind;
      return true;
    }
  return false;
}

void HxDbEntity::check() const
{
  bool valid = className(kind) != nullptr && points.size() >= fewestPoints(kind);
  for (const HxDbPoint& p : points)
    valid = valid && finite(p);
  for (double value : {radius, startAngle, endAngle, height, rotation, scale[0], scale[1], scale[2]})
    valid = valid && std::isfinite(value);
  switch (kind) {
  case kCircle:
  case kArc: valid = valid && radius > 0.0; break;
  case kText: valid = valid && height > 0.0; break;
  // The counts must use up the points exactly and each loop needs an area: with 7 points, counts 4
  // and 3 pass, while 2 and 5 fail although they add up.
  case kHatch:
    valid = valid && !loopCounts.empty() &&
            std::accumulate(loopCounts.begin(), loopCounts.end(), std::size_t(0)) == points.size();
    for (std::uint32_t count : loopCounts)
      valid = valid && count >= 3;
    break;
  // Negative factors pass, so mirrored references are allowed; a zero factor would flatten the
  // block.
  case kBlockReference: valid = valid && block != 0 && scale[0] != 0.0 && scale[1] != 0.0 && scale[2] != 0.0; break;
  default: break;
  }
  if (!valid)
    throw HxError(kInvalidInput, L"The drawing holds an entity that draws nothing it can");
}

std::string HxDbEntity::toBytes() const
{
  check();
  HxDbByteWriter writer;
  writer.writeUInt64(owner);
  writer.writeUInt64(layer);
  writer.writeUInt8(byLayer ? 1 : 0);
  writer.writeUInt32(color);
  writer.writeUInt32(std::uint32_t(points.size()));
  for (const HxDbPoint& p : points)
    for (double value : {p.x, p.y, p.z})
      writer.writeDouble(value);
  writer.writeUInt32(std::uint32_t(loopCounts.size()));
  for (std::uint32_t count : loopCounts)
    writer.writeUInt32(count);
  for (double value : {radius, startAngle, endAngle, height, rotation, scale[0], scale[1], scale[2]})
    writer.writeDouble(value);
  writer.writeUInt8(closed ? 1 : 0);
  writer.writeString(text);
  writer.writeUInt64(block);
  return writer.bytes();
}

HxDbEntity HxDbEntity::fromBytes(HxDbHandle handle, Kind kind, const std::string& bytes)
{
  HxDbByteReader reader(bytes);
  HxDbEntity entity;
  entity.handle = handle;
  entity.kind = kind;
  entity.owner = reader.readUInt64();
  entity.layer = reader.readUInt64();
  entity.byLayer = reader.readUInt8() != 0;
  entity.color = reader.readUInt32();
  // A stored point takes 24 bytes, three doubles of 8; a loop count below takes 4.
  entity.points.resize(reader.readCount(24));
  for (HxDbPoint& p : entity.points)
    for (double* value : {&p.x, &p.y, &p.z})
      *value = reader.readDouble();
  entity.loopCounts.resize(reader.readCount(4));
  for (std::uint32_t& count : entity.loopCounts)
    count = reader.readUInt32();
  for (double* value : {&entity.radius, &entity.startAngle, &entity.endAngle, &entity.height, &entity.rotation,
                        &entity.scale[0], &entity.scale[1], &entity.scale[2]})
    *value = reader.readDouble();
  entity.closed = reader.readUInt8() != 0;
  entity.text = reader.readString();
  entity.block = reader.readUInt64();
  // Leftover bytes mean that the data was not written in this layout, even if each field could be
  // read.
  if (!reader.atEnd())
    throw HxError(kInvalidDataSize);
  // Catches data that reads well but does not fit the kind, such as a line with one point.
  entity.check();
  return entity;
}
