#pragma once
// Generic walker over a record stream: interprets the layout strings and hands out
// one record start or one field at a time, pointing into the container's buffer.

#include <cstdint>

#include "format/HxSrVisLayoutWalker.h"
#include "format/HxSrVisMetaRecType.h"

class HxBaseMetafileContainer;

class HxSrVisMetafileParser {
 public:
  enum Scheme : uint32_t { kScheme0 = 0, kScheme1 = 1 };
  enum NextStepOp : uint32_t { kNextRecord = 0, kNextItem = 1 };

  struct VarState {
    uint32_t recType = kMrNumTypes;  // kMrNumTypes: end of stream
    int32_t kind = -1;               // 0 record start, 1..20 data field, -1 none
    uint32_t ordinal = 0;            // 0 for the record start, then 1, 2, ...
    const uint8_t* data = nullptr;
  };

  struct TypeSpec {
    uint8_t elementSize;
    uint8_t elementCount;
    uint8_t basis;
    uint32_t bytes() const { return uint32_t(elementSize) * elementCount; }
  };
  using RegLoadFunc = void (*)(uint32_t& reg, const VarState& step);
  using CompareFunc = bool (*)(const void* a, const void* b, uint32_t count);
  struct BasisFunc {
    RegLoadFunc loadRegister;
    CompareFunc compare;
  };

  static constexpr uint32_t kNumKinds = 21;
  static const char* const s_schemes[kMrNumTypes][2];
  static const TypeSpec s_typeSpec[kNumKinds];
  static const BasisFunc s_basisFunc[6];

  // Fixed byte count of a record type whose layout has no control codes, or 0.
  static uint32_t fixedRecordSize(uint32_t recType, Scheme scheme);

  void initialize(const HxBaseMetafileContainer* container, Scheme scheme);
  void rewind();
  void reset();
  const VarState& nextStep(NextStepOp op);
  const VarState& step() const { return m_step; }

  // Records of a type whose bit is set are walked but never delivered.
  void setSkipMask(uint64_t mask) { m_skipMask = mask; }

  // Offset of the current data position from the stream start.
  uint32_t offset() const;

 private:
  void setEnd();

  const HxBaseMetafileContainer* m_container = nullptr;
  Scheme m_scheme = kScheme0;
  uint32_t m_size = 0;
  const uint8_t* m_begin = nullptr;
  const uint8_t* m_end = nullptr;
  const uint8_t* m_pos = nullptr;
  HxSrVisLayoutWalker m_walker;
  bool m_filtered = false;
  VarState m_step;
  uint64_t m_skipMask = 0;
};
