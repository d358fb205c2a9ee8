#pragma once

#include <cstdint>

// The op-stream language that the generated shader tables are written in: each stage is
// a small program that, run against option bits and values, concatenates GLSL fragments.
namespace HxSrVisScOps {

enum OpCode : std::uint32_t {
  kOpEmit = 0,
  kOpIfOption,
  kOpIfNotOption,
  kOpForValue,
  kOpForValueDown,
  kOpLoopEnd,
  kOpRegSet,
  kOpRegAdd,
  kOpRegMath,
  kOpIfReg,
  kOpIfNotReg,
  kOpForReg,
  kOpForRegDown,
  kOpLoadConst,
  kOpLoadOption,
  kOpLoadValue,
  kOpLoadReg,
  kOpLoadLoop,
  kOpIfOptionCmp,
  kOpIfNotOptionCmp,
  kOpIfValueCmp,
  kOpIfNotValueCmp,
  kOpIfRegCmp,
  kOpIfNotRegCmp,
  kOpRegAppend,
  kOpUseAttrib,
  kOpUseUniform,
  kOpEmitValue,
  kOpEmitReg,
  kOpEmitLoop,
  kOpWarning,
  kOpError,
  kOpEnd,
};

struct Op
{
  std::uint32_t code;
  std::uint32_t x;
  std::int32_t y;
};

// Operand type codes are class * 6 + relation.
enum TypeClass : int { kInt = 0, kFloat = 1, kText = 2 };
enum Relation : int { kEqual = 0, kNotEqual, kLess, kLessEqual, kGreater, kGreaterEqual };
constexpr std::int32_t typeCode(TypeClass c, Relation r) { return c * 6 + r; }

// Register index space.
constexpr std::uint32_t kFirstFlagReg = 240;
constexpr std::uint32_t kFirstIntReg = 256;
constexpr std::uint32_t kFirstFloatReg = 384;
constexpr std::uint32_t kFirstTextReg = 512;

// Text references: >= 0 a fragment, -1 empty, -2..-129 a text register, <= -130 a value's text.
constexpr std::int32_t kEmptyText = -1;
constexpr std::int32_t textRegRef(std::uint32_t textReg) { return -std::int32_t(textReg) - 2; }
constexpr std::int32_t valueTextRef(std::uint32_t value) { return -std::int32_t(value) - 130; }

// Modes of a run.
enum Mode : unsigned { kSourceMode = 0, kNoText = 1, kNoLoops = 2, kUsageMode = 3 };

// Which options a source tests, which values it reads, which attributes and uniforms it declares.
struct Usages
{
  std::uint64_t options = 0;
  std::uint64_t values = 0;
  std::uint64_t attribs = 0;
  std::uint64_t uniforms = 0;

  Usages& operator|=(const Usages& other)
  {
    options |= other.options;
    values |= other.values;
    attribs |= other.attribs;
    uniforms |= other.uniforms;
    return *this;
  }
  bool operator==(const Usages& o) const
  {
    return options == o.options && values == o.values && attribs == o.attribs && uniforms == o.uniforms;
  }
};

} // namespace HxSrVisScOps
