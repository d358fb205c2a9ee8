#pragma once
// Weight functions: how alike the rendering states of two stream connections are, as a
// 16-bit value (65535 identical) and 16-bit flags (bit 0 no weight, bit 1 identical).

#include <cstdint>

#include "transitions/HxSrRndSgStreamConnection.h"
#include "transitions/HxSrRndSgTransitionStreamDiffCalc.h"

struct HxSrRndSgSceneGraphGlobalSettings;

struct HxSrRndSgWeight {
  enum Flags : uint16_t { kNoWeight = 1, kIdentical = 2 };
  uint16_t value = 0;
  uint16_t flags = kNoWeight;

  static constexpr HxSrRndSgWeight none();
  static constexpr HxSrRndSgWeight identical();
  bool operator==(const HxSrRndSgWeight& o) const { return value == o.value && flags == o.flags; }
};

// The ends of the scale: two connections that cannot be weighed, and two identical ones.
constexpr HxSrRndSgWeight kHxSrRndSgWorstConnectionWeight{0, HxSrRndSgWeight::kNoWeight};
constexpr HxSrRndSgWeight kHxSrRndSgBestConnectionWeight{0xFFFF, HxSrRndSgWeight::kIdentical};
constexpr HxSrRndSgWeight HxSrRndSgWeight::none() { return kHxSrRndSgWorstConnectionWeight; }
constexpr HxSrRndSgWeight HxSrRndSgWeight::identical() { return kHxSrRndSgBestConnectionWeight; }

class HxSrRndSgWeightFunction {
 public:
  enum Kind : int32_t { kStub = -1, kDisregard = 0, kBinary = 1, kExact = 2, kHeap = 3 };

  virtual ~HxSrRndSgWeightFunction() = default;
  // Whether the function still answers for these settings.
  virtual bool isValid(const HxSrRndSgSceneGraphGlobalSettings& settings) const;
  virtual int32_t id() const = 0;
  virtual HxSrRndSgWeight weight(const HxSrRndSgStreamConnection* c1, const HxSrRndSgStreamConnection* c2) const = 0;
  virtual HxSrRndSgWeight weight(const HxSrRndSgStreamConnection* c1, const HxSrRndSgStreamConnection* c2,
                                 HxSrRndSgTransitionStreamDiffCalc& calc) const {
    (void)calc;
    return weight(c1, c2);
  }
};

class HxSrRndSgWeightFunctionDefStub : public HxSrRndSgWeightFunction {
 public:
  static HxSrRndSgWeightFunctionDefStub& instance();
  int32_t id() const override { return kStub; }
  HxSrRndSgWeight weight(const HxSrRndSgStreamConnection*, const HxSrRndSgStreamConnection*) const override {
    return HxSrRndSgWeight::none();
  }
};

class HxSrRndSgDisregardWeightFunctionDef : public HxSrRndSgWeightFunction {
 public:
  int32_t id() const override { return kDisregard; }
  HxSrRndSgWeight weight(const HxSrRndSgStreamConnection*, const HxSrRndSgStreamConnection*) const override {
    return HxSrRndSgWeight::none();
  }
};

// Identical only when both are one connection with a transition stream.
class HxSrRndSgBinaryWeightFunctionDef : public HxSrRndSgWeightFunction {
 public:
  int32_t id() const override { return kBinary; }
  HxSrRndSgWeight weight(const HxSrRndSgStreamConnection* c1, const HxSrRndSgStreamConnection* c2) const override;
};

// Any two connections with transition streams are identical.
class HxSrRndSgHeapWeightFunctionDef : public HxSrRndSgWeightFunction {
 public:
  int32_t id() const override { return kHeap; }
  HxSrRndSgWeight weight(const HxSrRndSgStreamConnection* c1, const HxSrRndSgStreamConnection* c2) const override;
};

// Scores the difference of the two states against a ratio threshold.
class HxSrRndSgExactWeightFunctionDef : public HxSrRndSgWeightFunction {
 public:
  // Throws kSgInvalidInput for a denominator of 0.
  HxSrRndSgExactWeightFunctionDef(uint32_t numerator, uint32_t denominator, bool exactMode);

  bool isValid(const HxSrRndSgSceneGraphGlobalSettings& settings) const override;
  int32_t id() const override { return kExact; }
  HxSrRndSgWeight weight(const HxSrRndSgStreamConnection* c1, const HxSrRndSgStreamConnection* c2) const override;
  HxSrRndSgWeight weight(const HxSrRndSgStreamConnection* c1, const HxSrRndSgStreamConnection* c2,
                         HxSrRndSgTransitionStreamDiffCalc& calc) const override;

  double ratio() const { return m_ratio; }
  uint16_t mode() const { return m_mode; }

 private:
  uint32_t m_numerator;
  uint32_t m_denominator;
  double m_ratio;
  uint16_t m_mode;
};
