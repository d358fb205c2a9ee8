#pragma once

#include "GeneratedSrGL2ShadDefs.h"
#include "HxSrVisScDefinitions.h"
#include "HxSrVisScOps.h"

#include <array>
#include <cstdint>
#include <string>

// The shader vocabulary (stages, options, values, attributes, uniforms) over the generated
// tables, and the current values that shader sources are built with.
class HxSrGL2ScGeneratedShaders : public GeneratedSrGL2ShadDefs
{
public:
  using Usages = HxSrVisScOps::Usages;

  // One slot per value: a number (an integer or a float's bits, by the value's type) and a text.
  struct MoveableValues
  {
    std::array<std::uint32_t, kNumValues> numbers{};
    std::array<std::string, kNumValues> texts;
  };

  HxSrGL2ScGeneratedShaders();
  virtual ~HxSrGL2ScGeneratedShaders() = default;

  static const char* getOptionName(Option option) { return g_OptionNames[option]; }
  static const char* getValueName(Value value) { return g_ValueNames[value]; }
  static const char* getAttribName(Attrib attrib) { return g_AttribNames[attrib]; }
  static const char* getUniformName(Uniform uniform) { return g_UniformNames[uniform]; }
  static const char* getShaderName(unsigned shader) { return shader < kNumShaders ? g_ShaderNames[shader] : ""; }
  static int getValueType(Value value) { return g_ValueDefs[value].type; }
  static std::int32_t getValueDefaultInt(Value value) { return g_ValueDefs[value].intDefault; }
  static float getValueDefaultFloat(Value value) { return g_ValueDefs[value].floatDefault; }
  static const char* getValueDefaultString(Value value) { return g_ValueDefs[value].textDefault; }
  static const Usages& getShaderUsages(unsigned shader) { return g_ShaderUsages[shader]; }
  static std::uint64_t getOptionsDefault() { return g_OptionDefs; }
  static void setValuesDefault(MoveableValues& values);

  // Runs the stage's stream in usage mode and ORs what it reaches into `usages`; false when
  // an error message stopped it.
  static bool computeShaderUsages(unsigned shader, std::uint64_t options, const MoveableValues& values, Usages& usages,
                                  HxSrVisScErrorHandler* handler);
  // Builds the stage's source; empty when an error message stopped the build.
  static std::string buildShaderSource(unsigned shader, std::uint64_t options, const MoveableValues& values,
                                       HxSrVisScErrorHandler* handler, Usages* usages = nullptr);

  std::int32_t getValueInt(Value value) const { return std::int32_t(m_values.numbers[value]); }
  float getValueFloat(Value value) const;
  const std::string& getValueString(Value value) const { return m_values.texts[value]; }
  // Virtual: a collection drops what depends on a value it is told has changed, whichever
  // interface the caller holds.
  virtual void setValueInt(Value value, std::int32_t number) { m_values.numbers[value] = std::uint32_t(number); }
  virtual void setValueFloat(Value value, float number);
  virtual void setValueString(Value value, const char* text) { m_values.texts[value] = text ? text : ""; }
  const MoveableValues& getMoveableValues() const { return m_values; }
  virtual void setMoveableValues(const MoveableValues& values) { m_values = values; }
  virtual void setValuesDefault() { setValuesDefault(m_values); }

protected:
  MoveableValues m_values;
};

// Reads a values record for the source builder.
class HxSrGL2ScMoveableValuesAdaptor : public HxSrVisScValuesAccess
{
public:
  explicit HxSrGL2ScMoveableValuesAdaptor(const HxSrGL2ScGeneratedShaders::MoveableValues& values) : m_values(values) {}
  int valueType(std::uint32_t value) const override;
  std::int32_t valueInt(std::uint32_t value) const override;
  float valueFloat(std::uint32_t value) const override;
  const std::string& valueText(std::uint32_t value) const override;

private:
  const HxSrGL2ScGeneratedShaders::MoveableValues& m_values;
};
