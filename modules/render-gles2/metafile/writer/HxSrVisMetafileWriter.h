#pragma once
// Turns geometry and traits into one metafile: a record stream plus an array list in a
// metafile container. Callers take pack entries, fill them through the vertex-data
// operations, set traits on them or globally and release them; the writer packs
// consecutive compatible entries into shared arrays and writes only the trait changes
// a reader needs.

#include <atomic>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "format/HxMetafileContainerIO.h"
#include "format/HxSrVisArrayWrapper.h"
#include "format/HxSrVisMetaRecType.h"
#include "insertion/HxSrVisColorRGBA.h"
#include "insertion/InsAlgoProcs.h"
#include "kit/HxVector.h"
#include "writer/HxSrVisWrPackageEntry.h"
#include "writer/HxSrVisWrPackageEntryManager.h"
#include "writer/HxSrVisWrPackager.h"
#include "writer/HxSrVisWrTraitsState.h"

class HxCmEntityColor;
class HxSrVisRenderAbort;
class HxCmTransparency;
class HxSrVisFlatMetafileContainer;
class HxSrVisDelayedMappingEntry;
class HxSrVisWrReleaseBranch;
class HxSrVisMetafileWriter;

// The traits side of one writer flush: whether nothing had been written when the flush
// began (a writer keeping its traits then writes no trait records); when the flush ends,
// however it ends, the snapshot branch of such a flush becomes the stored branch.
class HxSrVisWrTraitsStateWrap
{
public:
  explicit HxSrVisWrTraitsStateWrap(HxSrVisMetafileWriter& writer);
  ~HxSrVisWrTraitsStateWrap();
  HxSrVisWrTraitsStateWrap(const HxSrVisWrTraitsStateWrap&) = delete;
  HxSrVisWrTraitsStateWrap& operator=(const HxSrVisWrTraitsStateWrap&) = delete;
  bool nothingWritten() const { return m_nothingWritten; }

private:
  HxSrVisMetafileWriter& m_writer;
  bool m_nothingWritten;
};

class HxSrVisMetafileWriter : public HxBaseMetafileOutputStream
{
public:
  // Source index lists of the vertex-data operations: 16-bit for float values, 32-bit
  // for the others.
  template <class V>
  using SourceIdOf = std::conditional_t<std::is_same<V, float>::value, uint16_t, int32_t>;

  enum Flags : uint16_t
  {
    kAlignRecords = 0x1,
    kJoinIndexed = 0x2,
    kFloatArrays = 0x4,
    kShortIndexes = 0x8,
    kDoublePrecision = 0x10,
    kAllowIntIndexes = 0x20,
    kNoStripReuse = 0x40,
    kKeepSnapshots = 0x80,
    kKeepAllSnapshots = 0x100,
    kKeepTraits = 0x200,
    kNoContainer = 0x400,
    kLockMemorySettings = 0x800,
    kLockVertexLimits = 0x1000,
    kLockArrayFlags = 0x2000,
    kLockTraitFlags = 0x4000,
    // Colours stay four normalised bytes a vertex in the container, as the entries hold them,
    // instead of four floats.
    kByteColors = 0x8000
  };
  enum ContentFlags : uint32_t
  {
    kContentTraits = 0x01,
    kContentColor = 0x02,
    kContentMaterial = 0x04,
    kContentArrays = 0x08,
    kContentGeometry = 0x10,
    kContentAnalysed = 0x20
  };
  using Entry = HxSrVisWrPackEntry;

  // The context of a state-form trait operation: mode 0 records, 1 applies (flushing
  // geometry before a named change), 2 writes records.
  struct FlushContext
  {
    Entry* entry;
    uint32_t mode;
  };

  HxSrVisMetafileWriter();
  ~HxSrVisMetafileWriter();
  HxSrVisMetafileWriter(const HxSrVisMetafileWriter&) = delete;
  HxSrVisMetafileWriter& operator=(const HxSrVisMetafileWriter&) = delete;

  // Lifecycle.
  void beginWriting(HxSrVisFlatMetafileContainer* container, bool append);
  void completeWriting(bool keepTraits);
  // Gives up the write under way: the entries gathered and the container are let go
  // unwritten, and the writer is ready for the next beginWriting.
  void abandonWriting();
  // Asked by the long parts of a write (flushes, splits of large entries) whether to go on;
  // once it answers true they throw HxSrVisWrAbandoned. Not owned; null asks nothing.
  void setAbort(const HxSrVisRenderAbort* abort) { m_abort = abort; }
  const HxSrVisRenderAbort* abort() const { return m_abort; }
  void setupTraitsDefaulting();
  void resetTraits();
  void clearArrays();
  void copySettings(HxSrVisMetafileWriter& destination, bool copySettings, bool copyDefaults) const;
  uint64_t cacheSize(bool countActive, bool countFree) const;

  uint16_t flags() const { return m_flags; }
  void setFlags(uint16_t flags) { m_flags = flags; }
  uint32_t contentFlags() const { return m_contentFlags; }
  const HxSrVisWrMemorySettings& memorySettings() const { return m_memory; }
  void setMemorySettings(const HxSrVisWrMemorySettings& s) { m_memory = s; }
  uint32_t vertexLimit(bool indexed) const { return indexed ? m_indexedLimit : m_plainLimit; }
  void setVertexLimits(uint32_t indexed, uint32_t plain)
  {
    m_indexedLimit = indexed;
    m_plainLimit = plain;
  }
  const HxSrVisWrTraitsState& defaults() const { return m_defaults; }
  const HxSrVisWrPackager& packager() const { return m_packager; }
  // Seven batch counters then seven largest counts by HxSrVisGeomPrim, or null.
  void setPrimitiveStatistics(uint32_t* statistics) { m_statistics = statistics; }
  uint32_t* primitiveStatistics() const { return m_statistics; }

  // Pack entries.
  Entry* getPackEntry(uint32_t packFlags, Entry* base, HxSrVisWrPackEntryAccessType access);
  // A handle that follows an entry until the writer releases or recycles it.
  void attachCachingEntry(Entry* entry, HxSrVisWrCachedPackEntry& handle) const
  {
    if (entry)
      handle.attach(entry);
  }
  void detachCachingEntry(Entry* entry, HxSrVisWrCachedPackEntry& handle) const
  {
    if (entry)
      handle.detach();
  }
  // The interest flags that name no trait.
  const uint32_t* empty_pof() const { return &g_traitsInterest[0]; }
  void releasePackEntry(Entry* entry);
  bool isPackEntryInherited(Entry* entry, Entry* other) const;
  void inheritPackEntry(Entry* entry, Entry* base);
  bool isPackEntryAfter(Entry* entry, Entry* other) const;
  void movePackEntryAfter(Entry* after, Entry* moved);
  void fixAddressation(Entry* entry);

  // Traits, entry forms (a null entry works on the global traits).
  // An attribute or shading above 7 has no bit: it is never held.
  void enableAttribute(Entry* e, uint32_t attribute) { setSwitch(e, attributeBit(attribute), 1); }
  void disableAttribute(Entry* e, uint32_t attribute) { setSwitch(e, attributeBit(attribute), 0); }
  void dropAttribute(Entry* e, uint32_t attribute) { setSwitch(e, attributeBit(attribute), -1); }
  void enableShading(Entry* e, HxSrVisShading shading) { setSwitch(e, 24 + shading, 1); }
  void disableShading(Entry* e, HxSrVisShading shading) { setSwitch(e, 24 + shading, 0); }
  void dropShading(Entry* e, HxSrVisShading shading) { setSwitch(e, 24 + shading, -1); }
  void setCullFace(Entry* e, uint32_t culling) { setValueTrait(e, HxSrVisWrTouchFlags::kCullFace, culling); }
  void setHLRStencil(Entry* e, bool on) { setValueTrait(e, HxSrVisWrTouchFlags::kHLRStencil, on); }
  void setGeometryMarker(Entry* e, HxSrVisGeomType type)
  {
    setValueTrait(e, HxSrVisWrTouchFlags::kGeometryMarker, type);
  }
  void setColor(Entry* e, const HxSrVisColorRGBA& color);
  void setLineStipple(Entry* e, uint8_t type) { setValueTrait(e, HxSrVisWrTouchFlags::kLineStipple, type); }
  void setPolygonStipple(Entry* e, HxPs::FillStyle fillStyle)
  {
    setValueTrait(e, HxSrVisWrTouchFlags::kPolygonStipple, uint8_t(fillStyle - 64));
  }
  void setVisibilityFlags(Entry* e, uint8_t flags) { setValueTrait(e, HxSrVisWrTouchFlags::kVisibilityFlags, flags); }
  void setLineweight(Entry* e, double value, bool worldUnits);
  void setLineweightPixels(Entry* e, int32_t pixels);
  void setLineweight(Entry* e, HxDb::LineWeight lineWeight);
  void setLineStyle(Entry* e, bool useDefault, HxPs::LineEndStyle endStyle, HxPs::LineJoinStyle joinStyle);
  void setProgram(Entry* e, uint64_t id) { setValueTrait(e, HxSrVisWrTouchFlags::kProgram, id); }
  void setMaterial(Entry* e, uint64_t id) { setValueTrait(e, HxSrVisWrTouchFlags::kMaterial, id); }
  void setVisualStyle(Entry* e, uint64_t id) { setValueTrait(e, HxSrVisWrTouchFlags::kVisualStyle, id); }
  void setSelectionStyle(Entry* e, uint32_t style) { setValueTrait(e, HxSrVisWrTouchFlags::kSelectionStyle, style); }
  void setSelectionMarker(Entry* e, uint64_t marker)
  {
    setValueTrait(e, HxSrVisWrTouchFlags::kSelectionMarker, marker);
  }
  void setMetafileMarker(Entry* e, uint64_t marker) { setValueTrait(e, HxSrVisWrTouchFlags::kMetafileMarker, marker); }
  void dropTrait(Entry* e, uint32_t bit);
  void touchTrait(Entry* e, uint32_t bit);
  // A pixel width; 0 ends the precedence of a pixel width in force.
  void setLineweight(Entry* e, int32_t pixels) { setLineweightPixels(e, pixels); }
  void touchAttribute(Entry* e, uint32_t attribute) { touchSwitchOf(e, attributeBit(attribute)); }
  void touchShading(Entry* e, HxSrVisShading shading) { touchSwitchOf(e, 24 + shading); }
  void dropCullFace(Entry* e) { dropTrait(e, HxSrVisWrTouchFlags::kCullFace); }
  void touchCullFace(Entry* e) { touchTrait(e, HxSrVisWrTouchFlags::kCullFace); }
  void dropHLRStencil(Entry* e) { dropTrait(e, HxSrVisWrTouchFlags::kHLRStencil); }
  void touchHLRStencil(Entry* e) { touchTrait(e, HxSrVisWrTouchFlags::kHLRStencil); }
  void dropGeometryMarker(Entry* e) { dropTrait(e, HxSrVisWrTouchFlags::kGeometryMarker); }
  void touchGeometryMarker(Entry* e) { touchTrait(e, HxSrVisWrTouchFlags::kGeometryMarker); }
  void dropColor(Entry* e) { dropTrait(e, HxSrVisWrTouchFlags::kColor); }
  void touchColor(Entry* e) { touchTrait(e, HxSrVisWrTouchFlags::kColor); }
  void dropLineStipple(Entry* e) { dropTrait(e, HxSrVisWrTouchFlags::kLineStipple); }
  void touchLineStipple(Entry* e) { touchTrait(e, HxSrVisWrTouchFlags::kLineStipple); }
  void dropPolygonStipple(Entry* e) { dropTrait(e, HxSrVisWrTouchFlags::kPolygonStipple); }
  void touchPolygonStipple(Entry* e) { touchTrait(e, HxSrVisWrTouchFlags::kPolygonStipple); }
  void dropVisibilityFlags(Entry* e) { dropTrait(e, HxSrVisWrTouchFlags::kVisibilityFlags); }
  void touchVisibilityFlags(Entry* e) { touchTrait(e, HxSrVisWrTouchFlags::kVisibilityFlags); }
  void dropLineweight(Entry* e) { dropTrait(e, HxSrVisWrTouchFlags::kLineweight); }
  void touchLineweight(Entry* e) { touchTrait(e, HxSrVisWrTouchFlags::kLineweight); }
  void dropLineStyle(Entry* e) { dropTrait(e, HxSrVisWrTouchFlags::kLineStyle); }
  void touchLineStyle(Entry* e) { touchTrait(e, HxSrVisWrTouchFlags::kLineStyle); }
  void dropProgram(Entry* e) { dropTrait(e, HxSrVisWrTouchFlags::kProgram); }
  void touchProgram(Entry* e) { touchTrait(e, HxSrVisWrTouchFlags::kProgram); }
  void dropMaterial(Entry* e) { dropTrait(e, HxSrVisWrTouchFlags::kMaterial); }
  void touchMaterial(Entry* e) { touchTrait(e, HxSrVisWrTouchFlags::kMaterial); }
  void dropVisualStyle(Entry* e) { dropTrait(e, HxSrVisWrTouchFlags::kVisualStyle); }
  void touchVisualStyle(Entry* e) { touchTrait(e, HxSrVisWrTouchFlags::kVisualStyle); }
  void dropSelectionStyle(Entry* e) { dropTrait(e, HxSrVisWrTouchFlags::kSelectionStyle); }
  void touchSelectionStyle(Entry* e) { touchTrait(e, HxSrVisWrTouchFlags::kSelectionStyle); }
  void dropSelectionMarker(Entry* e) { dropTrait(e, HxSrVisWrTouchFlags::kSelectionMarker); }
  void touchSelectionMarker(Entry* e) { touchTrait(e, HxSrVisWrTouchFlags::kSelectionMarker); }
  void dropMetafileMarker(Entry* e) { dropTrait(e, HxSrVisWrTouchFlags::kMetafileMarker); }
  void touchMetafileMarker(Entry* e) { touchTrait(e, HxSrVisWrTouchFlags::kMetafileMarker); }

  // Traits, state forms.
  void setTrait(HxSrVisWrTraitsState& s, uint32_t bit, const HxSrVisWrTraitValue& v, FlushContext c);
  void dropTrait(HxSrVisWrTraitsState& s, uint32_t bit, FlushContext c);
  void touchTrait(HxSrVisWrTraitsState& s, uint32_t bit, FlushContext c);
  void setSwitch(HxSrVisWrTraitsState& s, uint32_t highBit, bool enable, FlushContext c);
  void dropSwitch(HxSrVisWrTraitsState& s, uint32_t highBit, FlushContext c);
  void touchSwitch(HxSrVisWrTraitsState& s, uint32_t highBit, FlushContext c);
  void dropTraits(HxSrVisWrTraitsState& s, uint32_t flags, FlushContext c);
  void flushTraits(HxSrVisWrTraitsState& s, const HxSrVisWrTraitsState& source, uint32_t flags, FlushContext c);
  void touchTraits(HxSrVisWrTraitsState& s, uint32_t flags, FlushContext c);
  void applyTraitChanges(HxSrVisWrTraitsState& s, const HxSrVisWrTraitsState& source, uint32_t& flags, FlushContext c);
  // The entry form: applies the modified global and entry traits.
  void applyTraitChanges(Entry* entry) { flushTraitsActivity(entry); }
  void flushTraitsActivity(Entry* entry);
  void flushTraitsDiff(const HxSrVisWrTraitsState& target, const HxSrVisWrTraitsStateWrap& flush);
  // Bracket of a complete re-specification of an entry's traits: traits not specified
  // again in between return to their defaults.
  void initTraitsRefinement(Entry* entry);
  void execTraitsRefinement(Entry* entry);
  // For the traits both entries ask for, the entry takes the other's values.
  void inheritTraitOverrides(Entry* entry, Entry* other);
  // Marker arrays are never shared with a base entry: the entry's own data set takes them.
  void proxySelectionMarkers(Entry* e)
  {
    if (e && (m_flags & kNoContainer))
      e->raiseDataSet(kWrSelectionMarkers);
  }
  void proxyMetafileMarkers(Entry* e)
  {
    if (e && (m_flags & kNoContainer))
      e->raiseDataSet(kWrMetafileMarkers);
  }

  // Defaults: the value is stored even without has-default, which only says whether the
  // trait has a default in force.
  void setCullFaceDefault(bool has, uint32_t culling)
  {
    setValueDefault(HxSrVisWrTouchFlags::kCullFace, has, {culling});
  }
  void setHLRStencilDefault(bool has, bool on) { setValueDefault(HxSrVisWrTouchFlags::kHLRStencil, has, {on}); }
  void setGeometryMarkerDefault(bool has, HxSrVisGeomType type)
  {
    setValueDefault(HxSrVisWrTouchFlags::kGeometryMarker, has, {type});
  }
  void setColorDefault(bool has, const HxSrVisColorRGBA& color);
  void setLineStippleDefault(bool has, uint8_t type)
  {
    setValueDefault(HxSrVisWrTouchFlags::kLineStipple, has, {type});
  }
  void setPolygonStippleDefault(bool has, HxPs::FillStyle fillStyle)
  {
    setValueDefault(HxSrVisWrTouchFlags::kPolygonStipple, has, {uint8_t(fillStyle - 64)});
  }
  void setVisibilityFlagsDefault(bool has, uint8_t flags)
  {
    setValueDefault(HxSrVisWrTouchFlags::kVisibilityFlags, has, {flags});
  }
  void setLineweightDefault(bool has, const HxSrVisLwdSetting& s)
  {
    setValueDefault(HxSrVisWrTouchFlags::kLineweight, has, {s.bits, s.kind});
  }
  // The packed line-style byte (default-style flag, end and join styles).
  void setLineStyleDefault(bool has, HxSrVisLwdStyle style)
  {
    setValueDefault(HxSrVisWrTouchFlags::kLineStyle, has, {style.bits});
  }
  void setProgramDefault(bool has, uint64_t id) { setValueDefault(HxSrVisWrTouchFlags::kProgram, has, {id}); }
  void setMaterialDefault(bool has, uint64_t id) { setValueDefault(HxSrVisWrTouchFlags::kMaterial, has, {id}); }
  void setVisualStyleDefault(bool has, uint64_t id) { setValueDefault(HxSrVisWrTouchFlags::kVisualStyle, has, {id}); }
  void setSelectionStyleDefault(bool has, uint32_t style)
  {
    setValueDefault(HxSrVisWrTouchFlags::kSelectionStyle, has, {style});
  }
  void setSelectionMarkerDefault(bool has, uint64_t marker)
  {
    setValueDefault(HxSrVisWrTouchFlags::kSelectionMarker, has, {marker});
  }
  void setMetafileMarkerDefault(bool has, uint64_t marker)
  {
    setValueDefault(HxSrVisWrTouchFlags::kMetafileMarker, has, {marker});
  }
  void setAttributeDefaultEnabled(uint32_t attribute) { setSwitchDefault(attributeBit(attribute), 1); }
  void setAttributeDefaultDisabled(uint32_t attribute) { setSwitchDefault(attributeBit(attribute), 0); }
  void dropAttributeDefault(uint32_t attribute) { setSwitchDefault(attributeBit(attribute), -1); }
  void setShadingDefaultEnabled(uint32_t shading) { setSwitchDefault(shadingBit(shading), 1); }
  void setShadingDefaultDisabled(uint32_t shading) { setSwitchDefault(shadingBit(shading), 0); }
  void dropShadingDefault(uint32_t shading) { setSwitchDefault(shadingBit(shading), -1); }

  // Flushing.
  void flush(Entry* entry = nullptr);
  void flushGlobals();
  void flushArrays(uint32_t keepDataSet);
  // Makes an inherited entry independent: it copies the arrays it shares with its base.
  void selfRebase(Entry& entry);
  // Gives every entry that draws with the entry's arrays its own copy of them, so that a
  // split of the entry leaves none of them without vertices.
  void detachSharers(Entry& entry);

  // Object records (flush first; without a container only note the content).
  void appendUserEntry(const void* data, uint32_t bytes);
  // Brings pending geometry and the global traits into the stream; writes no record.
  void appendDummyObject() { beginObject(true); }
  void appendInitTexture(uint64_t id, bool flag);
  void appendUninitTexture();
  void appendTtfText(uint64_t key1, uint64_t key2, const uint32_t* codes, uint32_t count, const double* matrix,
                     const double* direction);
  void appendTtfText(const double* matrix, const double* direction, uint32_t count, const uint64_t* glyphIds,
                     const double* advances);
  void appendPushMatrix(uint32_t type, const double* matrix);
  void appendPopMatrix();
  void appendMetafile(uint64_t id);
  void appendExtensionObject(uint64_t id);
  void appendPoint(const HxGePoint3d& p);
  void appendLine(const HxGePoint3d& p, const HxGePoint3d& q);

  // Markers of an entry.
  void appendSelectionMarker(Entry* e, uint64_t previous, uint64_t marker);
  void appendMetafileMarker(Entry* e, uint64_t previous, uint64_t marker);

  // Vertex data: add appends, reset overwrites (Parts of the insertion family).
  void addVertexes(Entry* e, uint32_t n, const HxGePoint3d* v, const int32_t* ids, uint32_t flags);
  void addVertexes(Entry* e, uint32_t n, const float* v, const uint16_t* ids, uint32_t flags);
  void resetVertexes(Entry* e, uint32_t n, const HxGePoint3d* v, bool absolute, uint32_t start, const int32_t* dstIds,
                     const int32_t* srcIds, uint32_t flags);
  void resetVertexes(Entry* e, uint32_t n, const float* v, bool absolute, uint32_t start, const int32_t* dstIds,
                     const uint16_t* srcIds, uint32_t flags);
  void addIndexes(Entry* e, uint32_t n, const int32_t* v, const int32_t* ids, bool absolute, uint32_t baseOffset,
                  uint32_t flags);
  void addIndexes(Entry* e, uint32_t n, const uint16_t* v, const uint16_t* ids, bool absolute, uint32_t baseOffset,
                  uint32_t flags);
  void resetIndexes(Entry* e, uint32_t n, const int32_t* v, bool absolute, uint32_t start, const int32_t* dstIds,
                    const int32_t* srcIds, uint32_t flags);
  void resetIndexes(Entry* e, uint32_t n, const uint16_t* v, bool absolute, uint32_t start, const int32_t* dstIds,
                    const uint16_t* srcIds, uint32_t flags);
  void addColors(Entry* e, uint32_t n, const HxSrVisColorRGBA* v, HxSrVisColorRGBA::ColorRep rep, uint8_t alpha,
                 const int32_t* ids, uint32_t flags);
  void addColors(Entry* e, uint32_t n, const HxSrVisColorRGBA* v, HxSrVisColorRGBA::ColorRep rep,
                 const HxSrVisColorRGBA* alphaSource, HxSrVisColorRGBA::ColorRep alphaRep, const int32_t* ids,
                 uint32_t flags);
  void addColors(Entry* e, uint32_t n, const double* rgba, const int32_t* ids, uint32_t flags);
  void addColors(Entry* e, uint32_t n, const float* rgba, const uint16_t* ids, uint32_t flags);
  // Entity colours give their red, green and blue; the alpha comes from the byte or from
  // the transparencies given.
  void addColors(Entry* e, uint32_t n, const HxCmEntityColor* v, uint8_t alpha, const int32_t* ids, uint32_t flags);
  void addColors(Entry* e, uint32_t n, const HxCmEntityColor* v, const HxCmTransparency* alphas, const int32_t* ids,
                 uint32_t flags);
  void resetColors(Entry* e, uint32_t n, const HxSrVisColorRGBA* v, HxSrVisColorRGBA::ColorRep rep, uint8_t alpha,
                   bool absolute, uint32_t start, const int32_t* dstIds, const int32_t* srcIds, uint32_t flags);
  void resetColors(Entry* e, uint32_t n, const HxSrVisColorRGBA* v, HxSrVisColorRGBA::ColorRep rep,
                   const HxSrVisColorRGBA* alphaSource, HxSrVisColorRGBA::ColorRep alphaRep, bool absolute,
                   uint32_t start, const int32_t* dstIds, const int32_t* srcIds, uint32_t flags);
  void resetColors(Entry* e, uint32_t n, const HxCmEntityColor* v, uint8_t alpha, bool absolute, uint32_t start,
                   const int32_t* dstIds, const int32_t* srcIds, uint32_t flags);
  void resetColors(Entry* e, uint32_t n, const HxCmEntityColor* v, const HxCmTransparency* alphas, bool absolute,
                   uint32_t start, const int32_t* dstIds, const int32_t* srcIds, uint32_t flags);
  // Four doubles or four floats a colour; n counts scalars.
  void resetColors(Entry* e, uint32_t n, const double* rgba, bool absolute, uint32_t start, const int32_t* dstIds,
                   const int32_t* srcIds, uint32_t flags);
  void resetColors(Entry* e, uint32_t n, const float* rgba, bool absolute, uint32_t start, const int32_t* dstIds,
                   const uint16_t* srcIds, uint32_t flags);
  // Normals: kind is one of the four normal array kinds.
  void addNormals(uint32_t kind, Entry* e, uint32_t n, const HxGeVector3d* v, bool negate, const int32_t* ids,
                  uint32_t flags);
  void addNormals(uint32_t kind, Entry* e, uint32_t n, const float* v, bool negate, const uint16_t* ids,
                  uint32_t flags);
  void resetNormals(uint32_t kind, Entry* e, uint32_t n, const HxGeVector3d* v, bool negate, bool absolute,
                    uint32_t start, const int32_t* dstIds, const int32_t* srcIds, uint32_t flags);
  // Float normals as x, y, z triples; n counts floats.
  void resetNormals(uint32_t kind, Entry* e, uint32_t n, const float* v, bool negate, bool absolute, uint32_t start,
                    const int32_t* dstIds, const uint16_t* srcIds, uint32_t flags);
  template <class V>
  void addPrimaryNormals(Entry* e, uint32_t n, const V* v, bool negate, const SourceIdOf<V>* ids, uint32_t flags)
  {
    addNormals(kWrPrimaryNormals, e, n, v, negate, ids, flags);
  }
  template <class V>
  void addSecondaryNormals(Entry* e, uint32_t n, const V* v, bool negate, const SourceIdOf<V>* ids, uint32_t flags)
  {
    addNormals(kWrSecondaryNormals, e, n, v, negate, ids, flags);
  }
  template <class V>
  void addBumpMappingTNormals(Entry* e, uint32_t n, const V* v, bool negate, const SourceIdOf<V>* ids, uint32_t flags)
  {
    addNormals(kWrTangentNormals, e, n, v, negate, ids, flags);
  }
  template <class V>
  void addBumpMappingBNormals(Entry* e, uint32_t n, const V* v, bool negate, const SourceIdOf<V>* ids, uint32_t flags)
  {
    addNormals(kWrBinormals, e, n, v, negate, ids, flags);
  }
  // Texture coordinates: kind is one of the three texture-coordinate array kinds. Points
  // give their x and y; floats come in u, v pairs, n counting floats.
  void addTextureCoordinates(uint32_t kind, Entry* e, uint32_t n, const HxSrVisWrTextureCoord* v, const int32_t* ids,
                             uint32_t flags);
  void addTextureCoordinates(uint32_t kind, Entry* e, uint32_t n, const HxGePoint2d* v, const int32_t* ids,
                             uint32_t flags);
  void addTextureCoordinates(uint32_t kind, Entry* e, uint32_t n, const HxGePoint3d* v, const int32_t* ids,
                             uint32_t flags);
  void addTextureCoordinates(uint32_t kind, Entry* e, uint32_t n, const float* v, const uint16_t* ids, uint32_t flags);
  template <class V>
  void addDiffuseTextureCoordinates(Entry* e, uint32_t n, const V* v, const SourceIdOf<V>* ids, uint32_t flags)
  {
    addTextureCoordinates(kWrDiffuseTexCoords, e, n, v, ids, flags);
  }
  template <class V>
  void addOpacityTextureCoordinates(Entry* e, uint32_t n, const V* v, const SourceIdOf<V>* ids, uint32_t flags)
  {
    addTextureCoordinates(kWrOpacityTexCoords, e, n, v, ids, flags);
  }
  template <class V>
  void addBumpMapTextureCoordinates(Entry* e, uint32_t n, const V* v, const SourceIdOf<V>* ids, uint32_t flags)
  {
    addTextureCoordinates(kWrBumpTexCoords, e, n, v, ids, flags);
  }
  void addDepths(Entry* e, uint32_t n, const double* v, const int32_t* ids, uint32_t flags);
  void addDepths(Entry* e, uint32_t n, const float* v, const uint16_t* ids, uint32_t flags);
  void resetDepths(Entry* e, uint32_t n, const double* v, bool absolute, uint32_t start, const int32_t* dstIds,
                   const int32_t* srcIds, uint32_t flags);
  // Float depths, one a vertex, addressed through a 16-bit source index list.
  void resetDepths(Entry* e, uint32_t n, const float* v, bool absolute, uint32_t start, const int32_t* dstIds,
                   const uint16_t* srcIds, uint32_t flags);
  void addSpriteCoordinates(Entry* e, uint32_t n, const HxGeVector2d* v, const int32_t* ids, uint32_t flags);
  void addSpriteCoordinates(Entry* e, uint32_t n, const float* v, const uint16_t* ids, uint32_t flags);

  void resetTextureCoordinates(uint32_t kind, Entry* e, uint32_t n, const HxSrVisWrTextureCoord* v, bool absolute,
                               uint32_t start, const int32_t* dstIds, const int32_t* srcIds, uint32_t flags);
  void resetTextureCoordinates(uint32_t kind, Entry* e, uint32_t n, const HxGePoint2d* v, bool absolute, uint32_t start,
                               const int32_t* dstIds, const int32_t* srcIds, uint32_t flags);
  void resetTextureCoordinates(uint32_t kind, Entry* e, uint32_t n, const HxGePoint3d* v, bool absolute, uint32_t start,
                               const int32_t* dstIds, const int32_t* srcIds, uint32_t flags);
  void resetTextureCoordinates(uint32_t kind, Entry* e, uint32_t n, const float* v, bool absolute, uint32_t start,
                               const int32_t* dstIds, const uint16_t* srcIds, uint32_t flags);
  // The overwrites of one array kind each, in every given form.
  template <class V>
  void resetPrimaryNormals(Entry* e, uint32_t n, const V* v, bool negate, bool absolute, uint32_t start,
                           const int32_t* dstIds, const SourceIdOf<V>* srcIds, uint32_t flags)
  {
    resetNormals(kWrPrimaryNormals, e, n, v, negate, absolute, start, dstIds, srcIds, flags);
  }
  template <class V>
  void resetSecondaryNormals(Entry* e, uint32_t n, const V* v, bool negate, bool absolute, uint32_t start,
                             const int32_t* dstIds, const SourceIdOf<V>* srcIds, uint32_t flags)
  {
    resetNormals(kWrSecondaryNormals, e, n, v, negate, absolute, start, dstIds, srcIds, flags);
  }
  template <class V>
  void resetBumpMappingTNormals(Entry* e, uint32_t n, const V* v, bool negate, bool absolute, uint32_t start,
                                const int32_t* dstIds, const SourceIdOf<V>* srcIds, uint32_t flags)
  {
    resetNormals(kWrTangentNormals, e, n, v, negate, absolute, start, dstIds, srcIds, flags);
  }
  template <class V>
  void resetBumpMappingBNormals(Entry* e, uint32_t n, const V* v, bool negate, bool absolute, uint32_t start,
                                const int32_t* dstIds, const SourceIdOf<V>* srcIds, uint32_t flags)
  {
    resetNormals(kWrBinormals, e, n, v, negate, absolute, start, dstIds, srcIds, flags);
  }
  template <class V>
  void resetDiffuseTextureCoordinates(Entry* e, uint32_t n, const V* v, bool absolute, uint32_t start,
                                      const int32_t* dstIds, const SourceIdOf<V>* srcIds, uint32_t flags)
  {
    resetTextureCoordinates(kWrDiffuseTexCoords, e, n, v, absolute, start, dstIds, srcIds, flags);
  }
  template <class V>
  void resetOpacityTextureCoordinates(Entry* e, uint32_t n, const V* v, bool absolute, uint32_t start,
                                      const int32_t* dstIds, const SourceIdOf<V>* srcIds, uint32_t flags)
  {
    resetTextureCoordinates(kWrOpacityTexCoords, e, n, v, absolute, start, dstIds, srcIds, flags);
  }
  template <class V>
  void resetBumpMapTextureCoordinates(Entry* e, uint32_t n, const V* v, bool absolute, uint32_t start,
                                      const int32_t* dstIds, const SourceIdOf<V>* srcIds, uint32_t flags)
  {
    resetTextureCoordinates(kWrBumpTexCoords, e, n, v, absolute, start, dstIds, srcIds, flags);
  }
  void resetSpriteCoordinates(Entry* e, uint32_t n, const HxGeVector2d* v, bool absolute, uint32_t start,
                              const int32_t* dstIds, const int32_t* srcIds, uint32_t flags);
  // Float sprite coordinates in pairs; n counts floats.
  void resetSpriteCoordinates(Entry* e, uint32_t n, const float* v, bool absolute, uint32_t start,
                              const int32_t* dstIds, const uint16_t* srcIds, uint32_t flags);

  // Room for n further vertices (indexes) in every array the entry's flags name.
  void reserveVertexes(Entry* e, uint32_t n);
  void reserveIndexes(Entry* e, uint32_t n);

  // Delayed mapping and selection-marker generation.
  void generateSelectionMarkers(Entry* e, const int64_t* markers, bool absolute, uint32_t first);
  void startDelayMappingEntry(HxSrVisDelayedMappingEntry* entry);
  void useDelayMapping(Entry* e);
  void clearDelayMappingCache() { m_delayed.setPhysicalLength(0); }
  void flushDelayMappingCache(uint32_t arrayBit, uint32_t arrayId, uint32_t vertexBase);

  HxSrVisWrPackageEntryManager& entryManager() { return m_entries; }

  // Record writers, one per trait: each writes its record unconditionally; force starts a
  // new record where the one just written would otherwise take the value. The trait-diff
  // path writes every value trait through these.
  void writeCullFace(HxSrVisFaceCulling culling, bool force);
  void writeHLRStencil(bool on, bool force);
  void writeGeometryMarker(HxSrVisGeomType type, bool force);
  void writeColor(const HxSrVisColorRGBA& color, bool force);
  void writeLineStipple(uint8_t lineType, bool force);
  // Takes the fill style itself; the record carries it minus 64.
  void writePolygonStipple(HxPs::FillStyle fillStyle, bool force);
  void writeVisibilityFlags(uint8_t flags, bool force);
  void writeLineweight(const HxSrVisLwdSetting& lineweight, bool force);
  void writeLineStyle(HxSrVisLwdStyle style, bool force);
  void writeProgram(uint64_t id, bool force) { writeIdRecord(kMrProgram, id, force); }
  void writeMaterial(uint64_t id, bool force) { writeIdRecord(kMrMaterial, id, force); }
  void writeVisualStyle(uint64_t id, bool force) { writeIdRecord(kMrVisualStyle, id, force); }
  void writeSelectionStyle(uint32_t index, bool force);
  void writeSelectionMarker(uint64_t marker, bool force) { writeIdRecord(kMrSelectionMarker, marker, force); }
  void writeMetafileMarker(uint64_t marker, bool force) { writeIdRecord(kMrMetafileMarker, marker, force); }
  void writeEnableAttribute(uint32_t attribute) { writeSwitchRecord(kMrEnableOpt, attribute); }
  void writeDisableAttribute(uint32_t attribute) { writeSwitchRecord(kMrDisableOpt, attribute); }
  void writeEnableShading(HxSrVisShading shading) { writeSwitchRecord(kMrEnableShading, shading); }
  void writeDisableShading(HxSrVisShading shading) { writeSwitchRecord(kMrDisableShading, shading); }

private:
  // Splits an entry over the vertex limit of its kind; answers the entry the flush writes
  // next (the entry itself, cut, or the first entry of the split, with the entry emptied).
  Entry* hardEntrySubdivision(Entry& entry, HxSrVisWrReleaseBranch& emptied);
  void setValueDefault(uint32_t bit, bool hasDefault, const HxSrVisWrTraitValue& v);
  void setSwitchDefault(uint32_t highBit, int enabled); // 1 on, 0 off, -1 no default
  friend class HxSrVisWrFlush;
  friend class HxSrVisWrTraitsStateWrap;

  // Entry forms of the traits.
  static uint32_t attributeBit(uint32_t attribute) { return attribute < 8 ? 16 + attribute : 32; }
  static uint32_t shadingBit(uint32_t shading) { return shading < 8 ? 24 + shading : 32; }
  void setValueTrait(Entry* e, uint32_t bit, uint64_t value);
  void setSwitch(Entry* e, uint32_t highBit, int enable);
  void touchSwitchOf(Entry* e, uint32_t highBit);
  void markModified(Entry* e, uint32_t bit);
  HxSrVisWrTraitsState& requested(Entry* e) { return e ? e->requestedTraits : m_requested; }
  uint32_t interestOf(FlushContext c) const;
  void flushForTrait(FlushContext c);
  bool defaultsHold(uint32_t bit) const { return m_defaults.holds(bit); }
  void changeMarkerTrait(HxSrVisWrTraitsState& s, uint32_t bit, uint64_t marker, FlushContext c);
  // Moves an unindexed entry's markers by the vertices written before its own.
  void rebaseSelectionMarkers(Entry& e, uint32_t shift) { rebaseMarkers(e, kWrSelectionMarkers, shift); }
  void rebaseMetafileMarkers(Entry& e, uint32_t shift) { rebaseMarkers(e, kWrMetafileMarkers, shift); }
  void rebaseMarkers(Entry& e, uint32_t kind, uint32_t shift);

  // Record output.
  bool writing() const { return !(m_flags & kNoContainer) && m_container; }
  void pad(uint32_t modulus, uint32_t remainder);
  void beginRecord(uint8_t type, uint32_t variant = 0);
  template <class T>
  void put(const T& value)
  {
    write(&value, sizeof value, true);
  }
  // A value trait's change, written through the record writer of its trait.
  void writeTraitRecord(uint32_t bit, const HxSrVisWrTraitValue& v, bool force);
  // The value of a trait record, or the value of the record just written when it is of
  // the same type and shape, nothing came between and force is off; padded, when it
  // starts a record, to modulus k + remainder (no padding for modulus 0).
  void writeTraitValue(uint8_t type, uint32_t variant, const uint8_t* value, uint32_t bytes, uint32_t modulus,
                       uint32_t remainder, bool force);
  void writeByteRecord(uint8_t type, uint8_t value, bool force) { writeTraitValue(type, 0, &value, 1, 0, 0, force); }
  void writeIdRecord(uint8_t type, uint64_t id, bool force);
  // A switch record of its own type: the value byte as given, whatever its range.
  void writeSwitchRecord(uint8_t type, uint32_t value);
  void writeSwitchRecord(uint32_t highBit, bool enable);
  void writeTraitsDiff(const HxSrVisWrTraitsState& target, bool nothingWritten);
  // Flush bracket: a new current snapshot branch; the branch of a flush that began
  // while nothing had been written becomes the stored branch.
  bool beginFlushSnapshots();
  void endFlushSnapshots(bool nothingWritten);
  bool beginObject(bool globals);
  void resetStreamAfterObject();
  // The bare object records of the append forms.
  void writeUserEntry(const void* data, uint32_t bytes);
  void writeInitTexture(uint64_t id, bool flag);
  void writeUninitTexture();
  void writeTtfText(uint64_t key1, uint64_t key2, const uint32_t* codes, uint32_t count, const double* matrix,
                    const double* direction);
  void writeTtfText(const double* matrix, const double* direction, uint32_t count, const uint64_t* glyphIds,
                    const double* advances);
  void writePushMatrix(uint32_t type, const double* matrix);
  void writePopMatrix();
  void writeMetafile(uint64_t id);
  void writeExtensionObject(uint64_t id);
  void writePoint(const HxGePoint3d& p);
  void writePointFlt(const FltDataType<3>& p);
  void writeLine(const HxGePoint3d& p, const HxGePoint3d& q);
  void writeLineFlt(const FltDataType<3>& p, const FltDataType<3>& q);
  void writeIndexPoint(int32_t i);
  void writeIndexLine(int32_t i, int32_t j);
  void writeDrawArrays(uint32_t prim, int32_t first, int32_t count);
  template <class Index>
  void writeDrawElements(uint32_t prim, int32_t count, const Index* indexes);
  void writeEnableArray(uint8_t arrayType);
  void writeEnableMarkerArray(uint8_t markerType);
  void writeDisableArray(uint8_t arrayType);
  void writeDisableMarkerArray(uint8_t markerType);
  // Appends an entry's array of a kind to the container (new array or concatenation).
  void writeEntryArray(Entry& e, uint32_t kind, bool enabled);
  // A new array of the container from n source elements, its position answered and, when
  // asked, written to complete an enable record; or the elements appended to an array.
  template <class T>
  uint32_t writeAppendArray(HxSrVisArrayWrapper::Type type, const T* data, uint32_t n, bool writePosition);
  template <class T>
  void writeConcatArray(uint32_t position, const T* data, uint32_t n, bool writePosition);

  // Vertex data helpers.
  Entry* checkAdd(Entry* e, uint32_t n, const void* source, uint32_t arrayBit, uint32_t flags);
  void countBatch(Entry& e, uint32_t n);
  void raiseDataSet(Entry& e, uint32_t kind) { e.raiseDataSet(kind); }
  bool checkReset(Entry* e, uint32_t n, const void* source, uint32_t arrayBit, uint32_t flags);

  HxSrVisWrTraitsState m_applied;
  HxSrVisWrTraitsState m_defaults;
  HxSrVisWrTraitsState m_requested;
  uint32_t m_modified = HxSrVisWrTouchFlags::kNone;
  HxSrVisWrPackageEntryManager m_entries;
  HxSrVisWrPackager m_packager;
  uint32_t m_contentFlags = 0;
  uint32_t m_lastRecordType = 0;
  uint32_t m_lastRecordVariant = 0;
  bool m_lastRecordMergeable = false;
  uint32_t m_lastRecordValueBytes = 0;
  HxSrVisWrCachedPackEntry m_cached[8];
  uint32_t* m_statistics = nullptr;
  const HxSrVisRenderAbort* m_abort = nullptr;
  // Atomic: the pool copies the configuration writer's settings while that writer may
  // be lent out and in use on another thread.
  std::atomic<uint16_t> m_flags{0};
  HxSrVisWrMemorySettings m_memory;
  std::atomic<uint32_t> m_indexedLimit{0xFFFF};
  std::atomic<uint32_t> m_plainLimit{0xFFFFFFFFu};
  HxSrVisArrayWrapper::ReallocLogic m_arrayGrowth{-100};
  std::unique_ptr<HxSrVisFlatMetafileContainerWriter> m_cursor;
  HxSrVisFlatMetafileContainer* m_container = nullptr;
  HxVector<HxSrVisDelayedMappingEntry*> m_delayed; // not owned; grow length -200
};

// Appends a marker to one of an entry's marker arrays at the entry's element count: the
// geometry gathered before the first marker keeps the one in force (previous), and a
// marker with no geometry since the last one replaces it.
void HxSrVisMetafileWriter_appendMarker(HxSrVisWrPackEntry& entry, HxVector<HxSrVisMarker>& markers, uint64_t previous,
                                        uint64_t marker);
