#include "HxSrVisScShadersBuilder.h"
#include "kit/HxError.h"
#include "kit/HxNumberText.h"

#include "HxSrFloatBits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace HxSrVisScOps;

namespace {

constexpr double kFloatEpsilon = 1e-8;

float bitsToFloat(std::int32_t bits)
{
  return HxSrFloatBits::toFloat(bits);
}

std::int32_t floatToBits(float f)
{
  return HxSrFloatBits::toBits<std::int32_t>(f);
}

std::int64_t parseInt(const std::string& text)
{
  return std::strtoll(text.c_str(), nullptr, 10);
}

double parseFloat(const std::string& text)
{
  return hxStrToD(text.data(), text.data() + text.size()); // shader text never follows the C locale
}

std::int64_t integerPower(std::int64_t base, std::uint32_t exponent)
{
  std::int64_t result = 1;
  while (exponent) {
    if (exponent & 1u)
      result *= base;
    base *= base;
    exponent >>= 1;
  }
  return result;
}

// One math step on integers; codes past 19 and divisions by zero give 0.
std::int64_t intMath(std::int64_t reg, std::int64_t operand, int code)
{
  switch (code) {
  case 0: return operand;
  case 1: return ~operand;
  case 2:
  case 3: return std::min(reg, operand);
  case 4:
  case 5: return std::max(reg, operand);
  case 6: return reg + operand;
  case 7: return reg - operand;
  case 8: return reg * operand;
  case 9: return operand ? reg / operand : 0;
  case 10: return operand ? reg % operand : 0;
  case 11: return integerPower(reg, std::uint32_t(operand));
  case 12: return std::int64_t(std::sqrt(double(operand)));
  case 13: return std::int64_t(std::exp(double(operand)));
  case 14: return reg & operand;
  case 15: return reg | operand;
  case 16: return reg ^ operand;
  case 17: return reg & ~operand;
  case 18: return reg | ~operand;
  case 19: return ~(reg ^ operand);
  default: return 0;
  }
}

double floatMath(double reg, double operand, int code)
{
  if (code >= 14 && code <= 19)
    return double(intMath(std::int64_t(reg), std::int64_t(operand), code));
  switch (code) {
  case 0: return operand;
  case 1: return 1.0 / operand;
  case 2:
  case 3: return std::min(reg, operand);
  case 4:
  case 5: return std::max(reg, operand);
  case 6: return reg + operand;
  case 7: return reg - operand;
  case 8: return reg * operand;
  case 9: return reg / operand;
  case 10: return std::fmod(reg, operand);
  case 11: return std::pow(reg, operand);
  case 12: return std::sqrt(operand);
  case 13: return std::exp(operand);
  default: return 0.0;
  }
}

template <typename T>
bool relate(int relation, T left, T right)
{
  switch (relation) {
  case kEqual: return left == right;
  case kNotEqual: return left != right;
  case kLess: return left < right;
  case kLessEqual: return left <= right;
  case kGreater: return left > right;
  default: return left >= right;
  }
}

bool relateFloats(int relation, double left, double right)
{
  const double difference = left - right;
  const bool equal = std::fabs(difference) <= kFloatEpsilon;
  const bool less = difference < -kFloatEpsilon;
  const bool greater = difference > kFloatEpsilon;
  switch (relation) {
  case kEqual: return equal;
  case kNotEqual: return !equal;
  case kLess: return less;
  case kLessEqual: return less || equal;
  case kGreater: return greater;
  default: return greater || equal;
  }
}

} // namespace

HxSrVisScShadersBuilder::HxSrVisScShadersBuilder(std::uint64_t options, const HxSrVisScValuesAccess& values,
                                                 const HxSrVisScFragment* fragments, HxSrVisScErrorHandler* handler)
    : m_options(options), m_values(values), m_fragments(fragments), m_handler(handler)
{}

HxSrVisScShadersBuilder::HxSrVisScShadersBuilder(const HxSrVisScVariableOptions& options,
                                                 const HxSrVisScValuesAccess& values,
                                                 const HxSrVisScFragment* fragments, std::size_t fragmentCount,
                                                 HxSrVisScErrorHandler* handler)
    : m_variableOptions(&options),
      m_fragmentCount(fragmentCount),
      m_values(values),
      m_fragments(fragments),
      m_handler(handler)
{}

bool HxSrVisScShadersBuilder::run(const Op* stream, std::size_t count, unsigned mode,
                                  HxSrVisScGenForParser::UsagesCollector* usages, std::string* source)
{
  static const Op kEnd{kOpEnd, 0, 0};
  m_streamEnd = stream + count;
  m_collector = usages;
  return run(count ? stream : &kEnd, mode, nullptr, source);
}

void HxSrVisScShadersBuilder::passOverUnknown(const Op*& it) const
{
  while (!(m_streamEnd && it >= m_streamEnd) && it->code > kOpEnd)
    ++it;
}

const HxSrVisScFragment& HxSrVisScShadersBuilder::fragment(std::uint32_t index) const
{
  if (index >= m_fragmentCount)
    throw HxError_InvalidIndex();
  return m_fragments[index];
}

bool HxSrVisScShadersBuilder::run(const Op* stream, unsigned mode, Usages* usages, std::string* source)
{
  m_mode = mode;
  m_usages = usages;
  m_text.clear();
  const Op* it = stream;
  const bool completed = buildLevel(it, nullptr);
  if (source)
    *source = completed ? m_text.text() : std::string();
  return completed;
}

bool HxSrVisScShadersBuilder::buildLevel(const Op*& it, ForNestLevel* level)
{
  passOverUnknown(it);
  for (;;) {
    if (atEnd(it))
      return true;
    bool loopDone = false;
    const Op* before = it;
    if (!execute(it, level, loopDone))
      return false;
    if (loopDone)
      return true;
    // A loop end that jumps back has already placed the iterator on the body's first op.
    if (!(before->code == kOpLoopEnd && it != before))
      ++it;
    passOverUnknown(it);
  }
}

bool HxSrVisScShadersBuilder::execute(const Op*& it, ForNestLevel* level, bool& loopDone)
{
  const Op op = *it;
  switch (op.code) {
  case kOpEmit:
    if (emitsText())
      m_text.append(fragment(op.x).text, fragment(op.x).length);
    break;
  case kOpIfOption:
  case kOpIfNotOption:
    markOption(op.x);
    if (option(op.x) != (op.code == kOpIfOption))
      skip(it, op.y);
    break;
  case kOpForValue:
  case kOpForValueDown: markValue(op.x); return openLoop(it, level, valueCount(op.x), op.code == kOpForValueDown, op.y);
  case kOpForReg:
  case kOpForRegDown: return openLoop(it, level, regGetInt(op.x), op.code == kOpForRegDown, op.y);
  case kOpLoopEnd:
    if ((m_mode & kNoLoops) || !level)
      break;
    level->counter += op.x == 0 ? 1 : -1;
    if (level->counter == level->end || op.y == 0) { // an empty body has nothing to repeat
      loopDone = true;
    } else {
      // A jump anywhere but back to the body (a parser's broken definition) would run
      // forever or outside the ops.
      if (it + op.y != level->bodyStart)
        throw HxError_InvalidIndex();
      it = level->bodyStart;
    }
    break;
  case kOpRegSet: regSet(op.x, op.y); break;
  case kOpRegAdd:
    if (HxSrVisScRegisters::bankOf(op.x) == HxSrVisScRegisters::kFloat)
      regSet(op.x, floatToBits(bitsToFloat(m_registers.rawNumber(op.x)) + bitsToFloat(op.y)));
    else if (HxSrVisScRegisters::bankOf(op.x) != HxSrVisScRegisters::kText)
      regSet(op.x, regGetInt(op.x) + op.y);
    break;
  case kOpRegMath: regMath(op.x, op.y); break;
  case kOpIfReg:
  case kOpIfNotReg:
    if ((regGetInt(op.x) != 0) != (op.code == kOpIfReg))
      skip(it, op.y);
    break;
  case kOpLoadConst: m_operand = {std::int16_t(op.x), op.y}; break;
  case kOpLoadOption:
    markOption(op.x);
    m_operand = {std::int16_t(op.y), option(op.x) ? 1 : 0};
    break;
  case kOpLoadValue: {
    markValue(op.x);
    const int type = m_values.valueType(op.x);
    std::int32_t raw = type == 0   ? m_values.valueInt(op.x)
                       : type == 1 ? floatToBits(m_values.valueFloat(op.x))
                                   : valueTextRef(op.x);
    m_operand = {std::int16_t(op.y), raw};
    break;
  }
  case kOpLoadReg: {
    std::int32_t raw = HxSrVisScRegisters::bankOf(op.x) == HxSrVisScRegisters::kText ? textRegRef(op.x - kFirstTextReg)
                                                                                     : m_registers.rawNumber(op.x);
    m_operand = {std::int16_t(op.y), raw};
    break;
  }
  case kOpLoadLoop:
    if (const ForNestLevel* found = levelAt(level, op.x))
      m_operand = {std::int16_t(op.y), found->counter};
    break;
  case kOpIfOptionCmp:
  case kOpIfNotOptionCmp: {
    markOption(op.x);
    const Scalar left = Scalar::ofInt(option(op.x) ? 1 : 0);
    if (compare(left, m_operand) != (op.code == kOpIfOptionCmp))
      skip(it, op.y);
    break;
  }
  case kOpIfValueCmp:
  case kOpIfNotValueCmp:
    markValue(op.x);
    if (compare(valueScalar(op.x), m_operand) != (op.code == kOpIfValueCmp))
      skip(it, op.y);
    break;
  case kOpIfRegCmp:
  case kOpIfNotRegCmp:
    if (compare(regScalar(op.x), m_operand) != (op.code == kOpIfRegCmp))
      skip(it, op.y);
    break;
  case kOpRegAppend:
    m_registers.textForAppend(op.x) += op.y == -1 ? format(operandScalar(m_operand)) : textOf(op.y);
    break;
  case kOpUseAttrib: markAttrib(op.x); break;
  case kOpUseUniform: markUniform(op.x); break;
  case kOpEmitValue:
    markValue(op.x);
    if (emitsText())
      insSubst(op.x);
    break;
  case kOpEmitReg:
    if (emitsText())
      insReg(op.x);
    break;
  case kOpEmitLoop:
    if (m_mode == kSourceMode)
      if (const ForNestLevel* found = levelAt(level, op.x))
        insInt(found->counter);
    break;
  case kOpWarning:
  case kOpError: return message(op, op.code == kOpError);
  default: break;
  }
  return true;
}

bool HxSrVisScShadersBuilder::openLoop(const Op*& it, ForNestLevel* level, std::int32_t count, bool down,
                                       std::int32_t bodyLength)
{
  // Usage mode walks the body once, straight through, to reach every mark in it.
  if (m_mode & kNoLoops)
    return true;
  // A negative count (a parser's value or a register) runs the body no time: the counter
  // would never meet the end.
  count = std::max(count, 0);
  if (bodyLength < 0)
    throw HxError_InvalidIndex();
  ForNestLevel inner{down ? count : -1, down ? -1 : count, level ? level->depth + 1 : 0, level, it + 1};
  it += bodyLength + 1; // onto the loop end, which starts the first round
  return buildLevel(it, &inner);
}

// Ops are skipped forward only: a negative count would come back to the same op for ever.
void HxSrVisScShadersBuilder::skip(const Op*& it, std::int32_t count)
{
  if (count < 0)
    throw HxError_InvalidIndex();
  it += count;
}

bool HxSrVisScShadersBuilder::message(const Op& op, bool error)
{
  if (!m_handler)
    return true;
  const std::string text(fragment(op.x).text, fragment(op.x).length);
  return error ? m_handler->emitSbError(op.y, text.c_str()) : m_handler->emitSbWarning(op.y, text.c_str());
}

void HxSrVisScShadersBuilder::markOption(std::uint32_t option)
{
  if (m_collector)
    m_collector->options.set(option);
  else if (m_usages && option < 64)
    m_usages->options |= std::uint64_t(1) << option;
}

void HxSrVisScShadersBuilder::markValue(std::uint32_t value)
{
  if (m_collector)
    m_collector->values.set(value);
  else if (m_usages && value < 64)
    m_usages->values |= std::uint64_t(1) << value;
}

void HxSrVisScShadersBuilder::markAttrib(std::uint32_t attrib)
{
  if (m_collector)
    m_collector->attribs.set(attrib);
  else if (m_usages && attrib < 64)
    m_usages->attribs |= std::uint64_t(1) << attrib;
}

void HxSrVisScShadersBuilder::markUniform(std::uint32_t uniform)
{
  if (m_collector)
    m_collector->uniforms.set(uniform);
  else if (m_usages && uniform < 64)
    m_usages->uniforms |= std::uint64_t(1) << uniform;
}

std::string HxSrVisScShadersBuilder::textOf(std::int32_t reference) const
{
  if (reference >= 0)
    return std::string(fragment(std::uint32_t(reference)).text, fragment(std::uint32_t(reference)).length);
  if (reference == kEmptyText)
    return std::string();
  if (reference >= -129)
    return m_registers.text(kFirstTextReg + std::uint32_t(-reference - 2));
  return m_values.valueText(std::uint32_t(-reference - 130));
}

std::int32_t HxSrVisScShadersBuilder::valueCount(std::uint32_t value) const
{
  switch (m_values.valueType(value)) {
  case 0: return m_values.valueInt(value);
  case 1: return std::int32_t(m_values.valueFloat(value));
  default: return std::int32_t(parseInt(m_values.valueText(value)));
  }
}

std::int32_t HxSrVisScShadersBuilder::regGetInt(std::uint32_t reg) const
{
  switch (HxSrVisScRegisters::bankOf(reg)) {
  case HxSrVisScRegisters::kFloat: return std::int32_t(bitsToFloat(m_registers.rawNumber(reg)));
  case HxSrVisScRegisters::kText: return std::int32_t(parseInt(m_registers.text(reg)));
  default: return m_registers.rawNumber(reg);
  }
}

void HxSrVisScShadersBuilder::regSet(std::uint32_t reg, std::int32_t value)
{
  switch (HxSrVisScRegisters::bankOf(reg)) {
  case HxSrVisScRegisters::kBool:
  case HxSrVisScRegisters::kFlag: m_registers.setRawNumber(reg, value != 0); break;
  case HxSrVisScRegisters::kText: m_registers.setText(reg, textOf(value)); break;
  default: m_registers.setRawNumber(reg, value); break;
  }
}

void HxSrVisScShadersBuilder::regMath(std::uint32_t reg, int code)
{
  const HxSrVisScRegisters::Bank bank = HxSrVisScRegisters::bankOf(reg);
  Scalar operand = operandScalar(m_operand);
  if (bank == HxSrVisScRegisters::kText) {
    if (code == 0)
      m_registers.setText(reg, format(operand));
    return;
  }
  if (operand.cls == kText) {
    if (bank == HxSrVisScRegisters::kFloat)
      operand = Scalar::ofFloat(parseFloat(operand.t));
    else
      operand = Scalar::ofInt(parseInt(operand.t));
  }
  if (bank == HxSrVisScRegisters::kFloat) {
    const double right = operand.cls == kFloat ? operand.f : double(operand.i);
    const double result = floatMath(bitsToFloat(m_registers.rawNumber(reg)), right, code);
    regSet(reg, floatToBits(float(result)));
  } else if (operand.cls == kFloat) {
    regSet(reg, std::int32_t(floatMath(double(regGetInt(reg)), operand.f, code)));
  } else {
    regSet(reg, std::int32_t(intMath(regGetInt(reg), operand.i, code)));
  }
}

bool HxSrVisScShadersBuilder::compare(const Scalar& left, const TypedReg& operand) const
{
  const Scalar right = operandScalar(operand);
  const int relation = operand.type % 6;
  if (left.cls == kText && right.cls == kText)
    return relate(relation, std::strcmp(left.t.c_str(), right.t.c_str()), 0);
  if (left.cls == kFloat || right.cls == kFloat) {
    auto asFloat = [](const Scalar& s) {
      return s.cls == kFloat ? s.f : s.cls == kText ? parseFloat(s.t) : double(s.i);
    };
    return relateFloats(relation, asFloat(left), asFloat(right));
  }
  auto asInt = [](const Scalar& s) { return s.cls == kText ? parseInt(s.t) : s.i; };
  return relate(relation, asInt(left), asInt(right));
}

HxSrVisScShadersBuilder::Scalar HxSrVisScShadersBuilder::operandScalar(const TypedReg& operand) const
{
  switch (operand.type / 6) {
  case kInt: return Scalar::ofInt(operand.value);
  case kFloat: return Scalar::ofFloat(bitsToFloat(operand.value));
  default: return Scalar::ofText(textOf(operand.value));
  }
}

HxSrVisScShadersBuilder::Scalar HxSrVisScShadersBuilder::valueScalar(std::uint32_t value) const
{
  switch (m_values.valueType(value)) {
  case 0: return Scalar::ofInt(m_values.valueInt(value));
  case 1: return Scalar::ofFloat(m_values.valueFloat(value));
  default: return Scalar::ofText(m_values.valueText(value));
  }
}

HxSrVisScShadersBuilder::Scalar HxSrVisScShadersBuilder::regScalar(std::uint32_t reg) const
{
  switch (HxSrVisScRegisters::bankOf(reg)) {
  case HxSrVisScRegisters::kFloat: return Scalar::ofFloat(bitsToFloat(m_registers.rawNumber(reg)));
  case HxSrVisScRegisters::kText: return Scalar::ofText(m_registers.text(reg));
  default: return Scalar::ofInt(m_registers.rawNumber(reg));
  }
}

void HxSrVisScShadersBuilder::insSubst(std::uint32_t value)
{
  m_text.append(format(valueScalar(value)));
}

void HxSrVisScShadersBuilder::insReg(std::uint32_t reg)
{
  m_text.append(format(regScalar(reg)));
}

void HxSrVisScShadersBuilder::insInt(std::int64_t number)
{
  m_text.append(std::to_string(number));
}

std::string HxSrVisScShadersBuilder::format(const Scalar& scalar)
{
  if (scalar.cls == kText)
    return scalar.t;
  if (scalar.cls == kInt)
    return std::to_string(scalar.i);
  // GLSL wants a decimal point whatever the C locale says.
  return hxDToStr(scalar.f, 'f', 8).c_str();
}

const HxSrVisScShadersBuilder::ForNestLevel* HxSrVisScShadersBuilder::levelAt(const ForNestLevel* level,
                                                                              std::uint32_t depth)
{
  for (; level; level = level->parent)
    if (level->depth == int(depth))
      return level;
  return nullptr;
}
