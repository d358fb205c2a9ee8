#include "HxSrGL2ScGeneratedShaders.h"

#include "HxSrFloatBits.h"
#include "HxSrVisScShadersBuilder.h"

namespace {

float bitsToFloat(std::uint32_t bits)
{
  return HxSrFloatBits::toFloat(bits);
}

std::uint32_t floatToBits(float f)
{
  return HxSrFloatBits::toBits<std::uint32_t>(f);
}

} // namespace

HxSrGL2ScGeneratedShaders::HxSrGL2ScGeneratedShaders()
{
  setValuesDefault(m_values);
}

void HxSrGL2ScGeneratedShaders::setValuesDefault(MoveableValues& values)
{
  for (unsigned i = 0; i < kNumValues; ++i) {
    const ValueDef& def = g_ValueDefs[i];
    values.numbers[i] = def.type == 1 ? floatToBits(def.floatDefault) : std::uint32_t(def.intDefault);
    values.texts[i] = def.type == 2 && def.textDefault ? def.textDefault : "";
  }
}

bool HxSrGL2ScGeneratedShaders::computeShaderUsages(unsigned shader, std::uint64_t options,
                                                    const MoveableValues& values, Usages& usages,
                                                    HxSrVisScErrorHandler* handler)
{
  HxSrGL2ScMoveableValuesAdaptor adaptor(values);
  HxSrVisScShadersBuilder builder(options, adaptor, g_ShaderStrings, handler);
  return builder.run(g_Shaders[shader], HxSrVisScOps::kUsageMode, &usages, nullptr);
}

std::string HxSrGL2ScGeneratedShaders::buildShaderSource(unsigned shader, std::uint64_t options,
                                                         const MoveableValues& values,
                                                         HxSrVisScErrorHandler* handler, Usages* usages)
{
  HxSrGL2ScMoveableValuesAdaptor adaptor(values);
  HxSrVisScShadersBuilder builder(options, adaptor, g_ShaderStrings, handler);
  std::string source;
  builder.run(g_Shaders[shader], HxSrVisScOps::kSourceMode, usages, &source);
  return source;
}

float HxSrGL2ScGeneratedShaders::getValueFloat(Value value) const
{
  return bitsToFloat(m_values.numbers[value]);
}

void HxSrGL2ScGeneratedShaders::setValueFloat(Value value, float number)
{
  m_values.numbers[value] = floatToBits(number);
}

int HxSrGL2ScMoveableValuesAdaptor::valueType(std::uint32_t value) const
{
  return HxSrGL2ScGeneratedShaders::g_ValueDefs[value].type;
}

std::int32_t HxSrGL2ScMoveableValuesAdaptor::valueInt(std::uint32_t value) const
{
  return std::int32_t(m_values.numbers[value]);
}

float HxSrGL2ScMoveableValuesAdaptor::valueFloat(std::uint32_t value) const
{
  return bitsToFloat(m_values.numbers[value]);
}

const std::string& HxSrGL2ScMoveableValuesAdaptor::valueText(std::uint32_t value) const
{
  return m_values.texts[value];
}
