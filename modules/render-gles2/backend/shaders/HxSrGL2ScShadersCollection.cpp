#include "HxSrGL2ScShadersCollection.h"

#include "HxSrFloatBits.h"
#include "HxSrVisScGenForParser.h"

#include <algorithm>
#include <cmath>

class HxSrGL2ScShadersCollection::TreesResponder : public HxSrVisScShadersCollectionTree::TreeInterface
{
public:
  TreesResponder(HxSrGL2ScShadersCollection& collection, unsigned tree) : m_collection(collection), m_tree(tree) {}

  std::unique_ptr<HxSrVisScShadersCollectionTree::ObjectNode> createNewObjectNode(std::uint64_t options) override
  {
    return onCreateNewEmbranchment(options);
  }
  void onObjectCreate(HxSrVisScShadersCollectionTree::ObjectNode& node, const void* userData) override
  {
    onCreateEmbranchment(node, *static_cast<const MoveableValues*>(userData));
  }
  void onObjectDestroy(HxSrVisScShadersCollectionTree::ObjectNode& node) override { onDeleteEmbranchment(node); }
  unsigned numOptimizationEntries() const override { return m_tree == kProgramTree ? 4 : 0; }
  bool isResorteable() const override { return false; }

private:
  // The program tree's objects are programs, the other trees' the shaders of their stage.
  std::unique_ptr<HxSrVisScShadersCollectionTree::ObjectNode> onCreateNewEmbranchment(std::uint64_t options)
  {
    if (m_tree == kProgramTree)
      return m_collection.onCreateNewProgramNode(options);
    return m_collection.onCreateNewShaderNode(m_tree, options);
  }
  void onCreateEmbranchment(HxSrVisScShadersCollectionTree::ObjectNode& node, const MoveableValues& values)
  {
    if (m_tree == kProgramTree)
      m_collection.onCreateProgramNode(static_cast<ProgramDefNode&>(node), values);
    else
      m_collection.onCreateShaderNode(m_tree, static_cast<ShaderDefNode&>(node), values);
  }
  void onDeleteEmbranchment(HxSrVisScShadersCollectionTree::ObjectNode& node)
  {
    if (m_tree == kProgramTree)
      m_collection.onDeleteProgramNode(static_cast<ProgramDefNode&>(node));
    else
      m_collection.onDeleteShaderNode(m_tree, static_cast<ShaderDefNode&>(node));
  }

  HxSrGL2ScShadersCollection& m_collection;
  unsigned m_tree;
};

HxSrGL2ScShadersCollection::HxSrGL2ScShadersCollection()
    : m_currentOptions(g_OptionDefs), m_defaultOptions(g_OptionDefs)
{
  for (unsigned i = 0; i <= kNumShaders; ++i) {
    m_responders[i] = std::make_unique<TreesResponder>(*this, i);
    m_trees[i] = std::make_unique<HxSrVisScShadersCollectionTree>(m_responders[i].get());
  }
}

HxSrGL2ScShadersCollection::~HxSrGL2ScShadersCollection()
{
  dropEverything();
}

void HxSrGL2ScShadersCollection::dropEverything()
{
  clear();
}

bool HxSrGL2ScShadersCollection::emitSbError(int code, const char* text)
{
  if (!text)
    return false;
  throw HxSrGL2ScBuildError(text);
}

void HxSrGL2ScShadersCollection::setValueInt(Value value, std::int32_t number)
{
  if (getValueInt(value) == number)
    return;
  HxSrGL2ScGeneratedShaders::setValueInt(value, number);
  dropChanged(std::uint64_t(1) << value);
}

void HxSrGL2ScShadersCollection::setValueFloat(Value value, float number)
{
  if (std::fabs(double(getValueFloat(value)) - double(number)) <= 1e-10)
    return;
  HxSrGL2ScGeneratedShaders::setValueFloat(value, number);
  dropChanged(std::uint64_t(1) << value);
}

void HxSrGL2ScShadersCollection::setValueString(Value value, const char* text)
{
  if (getValueString(value) == (text ? text : ""))
    return;
  HxSrGL2ScGeneratedShaders::setValueString(value, text);
  dropChanged(std::uint64_t(1) << value);
}

void HxSrGL2ScShadersCollection::setMoveableValues(const MoveableValues& values)
{
  std::uint64_t changed = 0;
  for (unsigned i = 0; i < kNumValues; ++i) {
    bool differs;
    switch (g_ValueDefs[i].type) {
    case 1: {
      HxSrGL2ScMoveableValuesAdaptor now(m_values), next(values);
      differs = std::fabs(double(now.valueFloat(i)) - double(next.valueFloat(i))) > 1e-10;
      break;
    }
    case 2: differs = m_values.texts[i] != values.texts[i]; break;
    default: differs = m_values.numbers[i] != values.numbers[i]; break;
    }
    if (differs)
      changed |= std::uint64_t(1) << i;
  }
  if (!changed)
    return;
  m_values = values;
  dropChanged(changed);
}

void HxSrGL2ScShadersCollection::setValuesDefault()
{
  MoveableValues defaults;
  if (m_parser) {
    for (std::size_t i = 0; i < m_parser->values.size() && i < kNumValues; ++i) {
      const HxSrVisScShadersParser::ValueDef& row = m_parser->values[i];
      defaults.numbers[i] = row.type == 0   ? std::uint32_t(row.intValue)
                            : row.type == 1 ? HxSrFloatBits::toBits<std::uint32_t>(row.floatValue)
                                            : 0u;
      defaults.texts[i] = row.type == 2 ? row.text : std::string();
    }
  } else {
    HxSrGL2ScGeneratedShaders::setValuesDefault(defaults);
  }
  setMoveableValues(defaults);
}

void HxSrGL2ScShadersCollection::attachParser(const HxSrVisScShadersParser* parser)
{
  m_parser = parser;
  m_parserState.reset();
  if (!parser)
    return;
  m_parserState = std::make_shared<ParserState>();
  for (std::size_t i = 0; i < parser->options.size() && i < 64; ++i)
    if (parser->options[i].isDefault)
      m_parserState->defaultOptions |= std::uint64_t(1) << i;
}

HxSrGL2ScShadersCollection::Usages HxSrGL2ScShadersCollection::getShaderUsages(unsigned stage) const
{
  if (!m_parser)
    return HxSrGL2ScGeneratedShaders::getShaderUsages(stage);
  const std::string name = getShaderName(stage);
  const auto mask = [](const std::vector<unsigned>& indices) {
    std::uint64_t bits = 0;
    for (unsigned index : indices)
      if (index < 64)
        bits |= std::uint64_t(1) << index;
    return bits;
  };
  Usages usages;
  usages.options = mask(m_parser->getShaderOptionsStat(name));
  usages.values = mask(m_parser->getShaderValuesStat(name));
  usages.attribs = mask(m_parser->getShaderAttribsStat(name));
  usages.uniforms = mask(m_parser->getShaderUniformsStat(name));
  return usages;
}

namespace {

template <class Rows, class Name>
const char* parserName(const Rows& rows, unsigned index, Name name)
{
  if (index >= rows.size())
    throw HxError_InvalidIndex();
  return name(rows[index]);
}

} // namespace

const char* HxSrGL2ScShadersCollection::getOptionName(unsigned option) const
{
  if (!m_parser)
    return HxSrGL2ScGeneratedShaders::getOptionName(Option(option));
  return parserName(m_parser->options, option, [](const auto& row) { return row.name.c_str(); });
}

const char* HxSrGL2ScShadersCollection::getValueName(unsigned value) const
{
  if (!m_parser)
    return HxSrGL2ScGeneratedShaders::getValueName(Value(value));
  return parserName(m_parser->values, value, [](const auto& row) { return row.name.c_str(); });
}

const char* HxSrGL2ScShadersCollection::getAttribName(unsigned attrib) const
{
  if (!m_parser)
    return HxSrGL2ScGeneratedShaders::getAttribName(Attrib(attrib));
  return parserName(m_parser->attribs, attrib, [](const std::string& name) { return name.c_str(); });
}

const char* HxSrGL2ScShadersCollection::getUniformName(unsigned uniform) const
{
  if (!m_parser)
    return HxSrGL2ScGeneratedShaders::getUniformName(Uniform(uniform));
  return parserName(m_parser->uniforms, uniform, [](const std::string& name) { return name.c_str(); });
}

int HxSrGL2ScShadersCollection::getValueType(unsigned value) const
{
  if (!m_parser)
    return HxSrGL2ScGeneratedShaders::getValueType(Value(value));
  if (value >= m_parser->values.size())
    throw HxError_InvalidIndex();
  return m_parser->values[value].type;
}

bool HxSrGL2ScShadersCollection::buildFromParser(unsigned stage, std::uint64_t options, const MoveableValues& values,
                                                 unsigned mode, Usages& usages, std::string* source)
{
  // The values become those of the parser's rows, each by its own row's type.
  const std::size_t rows = std::min<std::size_t>(m_parser->values.size(), kNumValues);
  const HxSrVisScGenForParser::Values parserValues(
      *m_parser, std::vector<std::uint32_t>(values.numbers.begin(), values.numbers.begin() + std::ptrdiff_t(rows)),
      std::vector<std::string>(values.texts.begin(), values.texts.begin() + std::ptrdiff_t(rows)));
  const HxSrVisScVariableOptions variable(options, kNumOptions);
  HxSrVisScGenForParser::UsagesCollector collected;
  const std::string stageName = getShaderName(stage);
  bool completed = true;
  if (mode == HxSrVisScOps::kSourceMode)
    *source = HxSrVisScGenForParser::buildShaderSource(*m_parser, stageName, variable, parserValues, this, &collected);
  else
    completed =
        HxSrVisScGenForParser::computeShaderUsages(*m_parser, stageName, variable, parserValues, this, collected);
  usages |= collected.masks();
  return completed;
}

void HxSrGL2ScShadersCollection::dropChanged(std::uint64_t changedValues)
{
  filterByValuesMask(changedValues);
}

HxSrGL2ScShadersCollection::ShaderDefNode* HxSrGL2ScShadersCollection::getShader(unsigned stage, std::uint64_t options,
                                                                                 const MoveableValues* values)
{
  const std::uint64_t masked = options & getShaderUsages(stage).options;
  return static_cast<ShaderDefNode*>(m_trees[stage]->createObject(masked, values ? values : &m_values));
}

HxSrGL2ScShadersCollection::ProgramDefNode* HxSrGL2ScShadersCollection::getProgram(std::uint64_t options,
                                                                                   const MoveableValues* values)
{
  return static_cast<ProgramDefNode*>(m_trees[kProgramTree]->createObject(options, values ? values : &m_values));
}

HxSrGL2ScShadersCollection::ShaderDefNode*
HxSrGL2ScShadersCollection::getExistShader(unsigned stage, const std::uint64_t* options) const
{
  const std::uint64_t masked = (options ? *options : m_currentOptions) & getShaderUsages(stage).options;
  return static_cast<ShaderDefNode*>(m_trees[stage]->findObject(masked));
}

HxSrGL2ScShadersCollection::ProgramDefNode*
HxSrGL2ScShadersCollection::getExistProgram(const std::uint64_t* options) const
{
  return static_cast<ProgramDefNode*>(m_trees[kProgramTree]->findObject(options ? *options : m_currentOptions));
}

bool HxSrGL2ScShadersCollection::computeShaderUsages(unsigned stage, Usages& usages, const std::uint64_t* options,
                                                     bool lookUp, bool compute)
{
  if (lookUp) {
    if (const ShaderDefNode* found = getExistShader(stage, options)) {
      usages = found->usages;
      usages.options = found->mask;
      return true;
    }
  }
  if (!compute)
    return false;
  if (m_parser)
    buildFromParser(stage, options ? *options : m_currentOptions, m_values, HxSrVisScOps::kUsageMode, usages, nullptr);
  else
    HxSrGL2ScGeneratedShaders::computeShaderUsages(stage, options ? *options : m_currentOptions, m_values, usages,
                                                   this);
  return true;
}

bool HxSrGL2ScShadersCollection::computeProgramUsages(Usages& usages, const std::uint64_t* options, bool lookUp,
                                                      bool compute, bool lookUpShaders)
{
  if (lookUp) {
    if (const ProgramDefNode* found = getExistProgram(options)) {
      usages = found->usages;
      usages.options = found->mask;
      return true;
    }
  }
  if (!compute)
    return false;
  for (unsigned stage = 0; stage < kNumShaders; ++stage) {
    Usages stageUsages;
    computeShaderUsages(stage, stageUsages, options, lookUpShaders, true);
    usages |= stageUsages;
  }
  return true;
}

std::unique_ptr<HxSrGL2ScShadersCollection::ShaderDefNode>
HxSrGL2ScShadersCollection::onCreateNewShaderNode(unsigned stage, std::uint64_t options)
{
  return std::make_unique<ShaderDefNode>();
}

void HxSrGL2ScShadersCollection::onCreateShaderNode(unsigned stage, ShaderDefNode& node, const MoveableValues& values)
{
  Usages usages;
  if (m_parser)
    buildFromParser(stage, node.key, values, HxSrVisScOps::kSourceMode, usages, &node.source);
  else
    node.source = buildShaderSource(stage, node.key, values, this, &usages);
  node.usages = usages;
  node.mask = usages.options;
  node.key &= usages.options;
}

std::unique_ptr<HxSrGL2ScShadersCollection::ProgramDefNode>
HxSrGL2ScShadersCollection::onCreateNewProgramNode(std::uint64_t options)
{
  return std::make_unique<ProgramDefNode>();
}

void HxSrGL2ScShadersCollection::onCreateProgramNode(ProgramDefNode& node, const MoveableValues& values)
{
  Usages usages;
  for (unsigned stage = 0; stage < kNumShaders; ++stage) {
    node.shaders[stage] = getShader(stage, node.key, &values);
    usages |= node.shaders[stage]->usages;
    usages.options |= node.shaders[stage]->mask;
  }
  node.usages = usages;
  node.mask = usages.options;
  node.key &= usages.options;
}

void HxSrGL2ScShadersCollection::filterByValuesMask(std::uint64_t valueMask)
{
  for (unsigned tree = kNumShaders + 1; tree-- > 0;)
    m_trees[tree]->deleteByVal(valueMask);
}

void HxSrGL2ScShadersCollection::filterByOptionsMask(std::uint64_t optionMask)
{
  for (unsigned tree = kNumShaders + 1; tree-- > 0;)
    m_trees[tree]->deleteByOpt(optionMask);
}

void HxSrGL2ScShadersCollection::filterByProgram(const ProgramDefNode* program)
{
  m_trees[kProgramTree]->deleteByObj(program);
}

void HxSrGL2ScShadersCollection::clearPrograms()
{
  m_trees[kProgramTree]->clear();
}

void HxSrGL2ScShadersCollection::clearShaders()
{
  for (unsigned stage = 0; stage < kNumShaders; ++stage)
    clearShaders(stage);
}

void HxSrGL2ScShadersCollection::clearShaders(unsigned stage)
{
  m_trees[stage]->clear();
}

void HxSrGL2ScShadersCollection::clear()
{
  clearPrograms();
  clearShaders();
}

void HxSrGL2ScShadersCollection::clearAq()
{
  clearShadersAq();
  clearProgramsAq();
}

void HxSrGL2ScShadersCollection::clearShadersAq()
{
  for (unsigned stage = 0; stage < kNumShaders; ++stage)
    clearShadersAq(stage);
}

void HxSrGL2ScShadersCollection::clearShadersAq(unsigned stage)
{
  m_trees[stage]->traverse([](HxSrVisScShadersCollectionTree::ObjectNode& node) {
    static_cast<ScDefNode&>(node).flags &= ~1u;
    return true;
  });
}

void HxSrGL2ScShadersCollection::clearProgramsAq()
{
  m_trees[kProgramTree]->traverse([](HxSrVisScShadersCollectionTree::ObjectNode& node) {
    static_cast<ScDefNode&>(node).flags &= ~1u;
    return true;
  });
}

bool HxSrGL2ScShadersCollection::traversePrograms(const std::function<bool(ProgramDefNode&)>& visitor) const
{
  return m_trees[kProgramTree]->traverse([&visitor](HxSrVisScShadersCollectionTree::ObjectNode& node) {
    return visitor(static_cast<ProgramDefNode&>(node));
  });
}
