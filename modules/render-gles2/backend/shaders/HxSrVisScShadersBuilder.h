#pragma once

#include "HxSrVisScAccumulator.h"
#include "HxSrVisScDefinitions.h"
#include "HxSrVisScGenForParser.h"
#include "HxSrVisScOps.h"
#include "HxSrVisScRegisters.h"

#include <cstdint>
#include <string>

// Interprets one stage's op stream against an option set and values: in source mode it
// produces the GLSL source and the usages of that source in one pass; in usage mode it
// walks every branch once and collects only the usages. A builder serves one build.
class HxSrVisScShadersBuilder
{
public:
  HxSrVisScShadersBuilder(std::uint64_t options, const HxSrVisScValuesAccess& values,
                          const HxSrVisScFragment* fragments, HxSrVisScErrorHandler* handler);
  // Over parser definitions: any number of options, `fragmentCount` fragments (a reference
  // beyond them throws HxError_InvalidIndex).
  HxSrVisScShadersBuilder(const HxSrVisScVariableOptions& options, const HxSrVisScValuesAccess& values,
                          const HxSrVisScFragment* fragments, std::size_t fragmentCount,
                          HxSrVisScErrorHandler* handler);

  // Runs the stream. Answers false when the error handler stopped the build; then the
  // source is empty. Marks made before the stop stay in `usages`.
  bool run(const HxSrVisScOps::Op* stream, unsigned mode, HxSrVisScOps::Usages* usages, std::string* source);
  // Runs `count` ops (running past the last ends the stream as its end op does), the marks
  // collected as growable bits.
  bool run(const HxSrVisScOps::Op* stream, std::size_t count, unsigned mode,
           HxSrVisScGenForParser::UsagesCollector* usages, std::string* source);

private:
  struct TypedReg
  {
    std::int16_t type = 0;
    std::int32_t value = 0;
  };
  struct ForNestLevel
  {
    std::int32_t counter;
    std::int32_t end;
    int depth;
    ForNestLevel* parent;
    const HxSrVisScOps::Op* bodyStart; // where the loop end jumps back to
  };
  // A comparable or printable quantity: the class decides which member holds it.
  struct Scalar
  {
    int cls;
    std::int64_t i = 0;
    double f = 0;
    std::string t;
    static Scalar ofInt(std::int64_t value) { return Scalar{0, value, 0.0, std::string()}; }
    static Scalar ofFloat(double value) { return Scalar{1, 0, value, std::string()}; }
    static Scalar ofText(std::string value) { return Scalar{2, 0, 0.0, std::move(value)}; }
  };

  bool buildLevel(const HxSrVisScOps::Op*& it, ForNestLevel* level);
  bool execute(const HxSrVisScOps::Op*& it, ForNestLevel* level, bool& loopDone);
  bool openLoop(const HxSrVisScOps::Op*& it, ForNestLevel* level, std::int32_t count, bool down,
                std::int32_t bodyLength);
  bool message(const HxSrVisScOps::Op& op, bool error);
  static void skip(const HxSrVisScOps::Op*& it, std::int32_t count);

  void markOption(std::uint32_t option);
  void markValue(std::uint32_t value);
  bool option(std::uint32_t index) const
  {
    return m_variableOptions ? m_variableOptions->test(index) : index < 64 && ((m_options >> index) & 1u);
  }
  bool atEnd(const HxSrVisScOps::Op* it) const
  {
    return (m_streamEnd && it >= m_streamEnd) || it->code == HxSrVisScOps::kOpEnd;
  }
  void passOverUnknown(const HxSrVisScOps::Op*& it) const;
  const HxSrVisScFragment& fragment(std::uint32_t index) const;
  void markAttrib(std::uint32_t attrib);
  void markUniform(std::uint32_t uniform);
  bool emitsText() const { return !(m_mode & HxSrVisScOps::kNoText); }

  std::string textOf(std::int32_t reference) const;
  std::int32_t valueCount(std::uint32_t value) const;
  std::int32_t regGetInt(std::uint32_t reg) const;
  void regSet(std::uint32_t reg, std::int32_t value);
  void regMath(std::uint32_t reg, int code);
  bool compare(const Scalar& left, const TypedReg& right) const;
  Scalar operandScalar(const TypedReg& operand) const;
  Scalar valueScalar(std::uint32_t value) const;
  Scalar regScalar(std::uint32_t reg) const;
  // Text emission: a value, a register, an integer, in the forms the source takes them.
  void insSubst(std::uint32_t value);
  void insReg(std::uint32_t reg);
  void insInt(std::int64_t number);
  static std::string format(const Scalar& scalar);
  static const ForNestLevel* levelAt(const ForNestLevel* level, std::uint32_t depth);

  std::uint64_t m_options = 0;
  const HxSrVisScVariableOptions* m_variableOptions = nullptr;
  std::size_t m_fragmentCount = SIZE_MAX;
  const HxSrVisScOps::Op* m_streamEnd = nullptr;
  HxSrVisScGenForParser::UsagesCollector* m_collector = nullptr;
  const HxSrVisScValuesAccess& m_values;
  const HxSrVisScFragment* m_fragments;
  HxSrVisScErrorHandler* m_handler;
  HxSrVisScRegisters m_registers;
  TypedReg m_operand;
  unsigned m_mode = 0;
  HxSrVisScOps::Usages* m_usages = nullptr;
  HxSrVisScAccumulator m_text;
};
