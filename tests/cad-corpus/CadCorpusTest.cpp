// Every STEP, IGES and DXF file of the shared CAD corpus, whose faults earlier rounds mended,
// imported through the factory as the viewer imports it and held against Open CASCADE's or
// ezdxf's read of the same file (references/, made by tools/cad-corpus/make_references.py
// outside the tests): a mend on one file that breaks another fails here. A drawing's figures are
// read from scene-import-dump's entity list, block references exploded as ezdxf explodes them. A figure where the
// import and the reference differ for a reason the file's records decide is listed in
// known-differences.json with the import's value and that record; it is held at that value,
// or at the reference's once mended. With HFN_CORPUS_DIFFERENCES naming a file, each figure
// that differs and is not listed is written there, one JSON object a line, for whoever finds
// in the records why and lists it.
#include "EntityList.h"
#include "SceneFigures.h"

#include "CorpusFolder.h"

#include "lumiste/HxSkError.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkLumiste.h"
#include "lumiste/params/HxSkDwgImportParams.h"
#include "lumiste/params/HxSkMCADImportParams.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>

namespace {

using cadcorpus::Box;
using nlohmann::json;

const std::string kCorpus = (hfn_test::corpusFolder() / "cad").string() + "/";
const std::string kHere = std::string(HFN_SOURCE_DIR) + "/tests/cad-corpus/";

json readJson(const std::string& path)
{
  std::ifstream in(path);
  return json::parse(in);
}

std::vector<std::string> referenceNames()
{
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(kHere + "references"))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool near(const json& a, const json& b, double tolerance)
{
  if (a.is_number() && b.is_number())
    return std::fabs(a.get<double>() - b.get<double>()) <= tolerance;
  if (a.is_array() && b.is_array()) {
    if (a.size() != b.size())
      return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!near(a[i], b[i], tolerance))
        return false;
    return true;
  }
  return a == b;
}

// What the import's list lacks of the reference's and holds beyond it, each kept sorted; values
// within the tolerance of each other count as the same.
json listDifference(std::vector<json> ours, std::vector<json> reference, double tolerance = 0.0)
{
  json missing = json::array(), extra = json::array();
  std::vector<bool> matched(ours.size(), false);
  for (const json& wanted : reference) {
    bool found = false;
    for (std::size_t i = 0; i < ours.size() && !found; ++i)
      if (!matched[i] && near(ours[i], wanted, tolerance))
        matched[i] = found = true;
    if (!found)
      missing.push_back(wanted);
  }
  for (std::size_t i = 0; i < ours.size(); ++i)
    if (!matched[i])
      extra.push_back(ours[i]);
  return json{{"missing", missing}, {"extra", extra}};
}

const json kNoDifference = json{{"missing", json::array()}, {"extra", json::array()}};

json boxJson(const Box& box)
{
  return json::array({box[0], box[1], box[2], box[3], box[4], box[5]});
}

double diagonal(const json& box)
{
  double sum = 0.0;
  for (int i = 0; i < 3; ++i)
    sum += std::pow(box[i + 3].get<double>() - box[i].get<double>(), 2);
  return std::sqrt(sum);
}

class CadCorpus : public ::testing::TestWithParam<std::string>
{
protected:
  void SetUp() override
  {
    ASSERT_EQ(hxSkInitialize(), eHxSkOk);
    HFN_SKIP_WITHOUT_CORPUS();
    m_reference = readJson(kHere + "references/" + GetParam());
    m_file = m_reference["file"].get<std::string>();
    for (const json& known : readJson(kHere + "known-differences.json"))
      if (known["file"] == m_file)
        m_known[known["figure"].get<std::string>()] = known;
  }
  void TearDown() override { hxSkUninitialize(); }

  // The figure as the import gives it, held at the reference's value (within the tolerance),
  // or where the file's records decide otherwise, at the value the known difference lists.
  void hold(const std::string& figure, const json& ours, const json& reference, double tolerance = 0.0)
  {
    SCOPED_TRACE(m_file + ": " + figure);
    const auto known = m_known.find(figure);
    if (near(ours, reference, tolerance)) {
      if (known != m_known.end())
        std::printf("%s: %s now agrees with the reference; its known difference can go\n", m_file.c_str(),
                    figure.c_str());
      return;
    }
    if (known == m_known.end()) {
      ADD_FAILURE() << figure << ": the import gives " << ours.dump() << ", the reference " << reference.dump();
      if (const char* record = std::getenv("HFN_CORPUS_DIFFERENCES"))
        std::ofstream(record, std::ios::app)
            << json{{"file", m_file}, {"figure", figure}, {"ours", ours}, {"reference", reference}}.dump() << "\n";
      return;
    }
    EXPECT_TRUE(near(ours, known->second["ours"], tolerance))
        << figure << ": the import gives " << ours.dump() << ", the known difference " << known->second["ours"].dump()
        << " (the reference " << reference.dump() << ")";
  }

  HxSkDatabaseId import(HxSkBaseImportParams& params)
  {
    HxSkResult result = eHxSkImportFailed;
    HxSkDatabaseId db;
    std::string error;
    try {
      db = hxSkGetFactory().importFile(HxString((kCorpus + m_file).c_str(), CP_UTF_8), &params, nullptr, &result);
    } catch (const HxSkError& e) {
      error = e.what();
    }
    // A file the import refuses for a reason its records give (nothing it can draw, parts in
    // files beside it that the corpus lacks) is a known difference of the figure "opened".
    hold("opened", !db.isNull(), true);
    if (db.isNull())
      std::printf("%s: %s\n", m_file.c_str(), error.c_str());
    return db;
  }

  void holdParts();
  void holdLayouts();

  json m_reference;
  std::string m_file;
  std::map<std::string, json> m_known;
};

void CadCorpus::holdParts()
{
  HxSkMCADImportParams params;
  if (m_reference.contains("codePage"))
    params.setNameCodePage(m_reference["codePage"].get<std::string>());
  HxSkDatabaseId db = import(params);
  if (db.isNull())
    return;
  const std::vector<cadcorpus::Part> parts = cadcorpus::partsOf(*db.openObject());
  hxSkGetFactory().removeDatabase(db);
  // A file Open CASCADE's own read stops on gives no figures: the import reads it, and draws.
  if (m_reference.contains("readerFailed")) {
    EXPECT_FALSE(parts.empty()) << m_reference["readerFailed"];
    return;
  }
  std::vector<std::string> names, colours, referenceNames, referenceColours;
  std::size_t triangles = 0, referenceTriangles = 0;
  Box box = {1e300, 1e300, 1e300, -1e300, -1e300, -1e300}, referenceBox = box;
  const auto extend = [](Box& into, const json& b) {
    for (int i = 0; i < 3; ++i) {
      into[i] = std::min(into[i], b[i].get<double>());
      into[i + 3] = std::max(into[i + 3], b[i + 3].get<double>());
    }
  };
  bool uncoloured = false;
  for (const cadcorpus::Part& part : parts) {
    names.push_back(part.name);
    colours.insert(colours.end(), part.colours.begin(), part.colours.end());
    triangles += part.triangles;
    extend(box, boxJson(part.box));
  }
  for (const json& part : m_reference["parts"]) {
    referenceNames.push_back(part["name"].get<std::string>());
    if (part["colour"].is_null())
      uncoloured = true;
    else
      referenceColours.push_back(part["colour"].get<std::string>());
    for (const json& c : part["faceColours"])
      referenceColours.push_back(c.get<std::string>());
    referenceTriangles += part["triangles"].get<std::size_t>();
    extend(referenceBox, part["box"]);
  }
  // A part the file gives no colour is drawn in the import's light grey.
  if (uncoloured)
    colours.erase(std::remove(colours.begin(), colours.end(), "#C8C8C8"), colours.end());
  for (std::vector<std::string>* list : {&names, &referenceNames, &colours, &referenceColours}) {
    std::sort(list->begin(), list->end());
    if (list == &colours || list == &referenceColours)
      list->erase(std::unique(list->begin(), list->end()), list->end());
  }
  hold("parts", parts.size(), m_reference["parts"].size());
  hold("names", listDifference({names.begin(), names.end()}, {referenceNames.begin(), referenceNames.end()}),
       kNoDifference);
  hold("colours", listDifference({colours.begin(), colours.end()}, {referenceColours.begin(), referenceColours.end()}),
       kNoDifference);
  hold("triangles", triangles, referenceTriangles, 0.01 * double(referenceTriangles));
  if (!parts.empty() && !m_reference["parts"].empty()) {
    const json reference = boxJson(referenceBox);
    hold("box", boxJson(box), reference, 1e-4 * diagonal(reference) + 1e-9);
  }
}

// A drawing's figures per layout as scene-import-dump's entity list gives them, block
// references exploded into what they place, as ezdxf counts them.
struct LayoutFigures
{
  std::map<std::string, std::size_t> entities; // by DXF kind
  std::vector<json> texts;                     // of TEXT, ATTRIB and ATTDEF
  std::vector<json> dimensions;                // {"handle", "text"}: the value text each shows
};

// A dimension's value text as the characters it draws in their order: how its lines and
// stacked parts are laid out, and the spaces between them, are each reader's own.
std::string drawnCharacters(const std::string& text)
{
  std::string characters;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c)))
      characters += c;
  return characters;
}

json dimensionFigure(const std::string& handle, const json& text)
{
  return json{{"handle", handle}, {"text", text.is_string() ? json(drawnCharacters(text.get<std::string>())) : text}};
}

std::map<std::string, LayoutFigures> layoutFigures(const std::vector<ListedEntity>& entities, Box& extents,
                                                   bool& hasExtents)
{
  std::map<std::string, LayoutFigures> layouts;
  extents = {1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
  hasExtents = false;
  for (const ListedEntity& e : entities) {
    LayoutFigures& layout = layouts[e.layout];
    ++layout.entities[e.kind];
    if (e.kind == "TEXT" || e.kind == "ATTRIB" || e.kind == "ATTDEF")
      layout.texts.push_back(e.text);
    if (e.kind == "DIMENSION")
      layout.dimensions.push_back(dimensionFigure(e.handle, e.isText ? json(e.text) : json()));
    if (e.layout == "Model" && e.hasBox) {
      hasExtents = true;
      for (int i = 0; i < 3; ++i) {
        extents[i] = std::min(extents[i], e.box[i]);
        extents[i + 3] = std::max(extents[i + 3], e.box[i + 3]);
      }
    }
  }
  for (auto& [name, layout] : layouts) {
    std::sort(layout.texts.begin(), layout.texts.end());
    std::sort(layout.dimensions.begin(), layout.dimensions.end());
  }
  return layouts;
}

void CadCorpus::holdLayouts()
{
  HxSkDwgImportParams params;
  params.setDCRect(HxSkDCRect(0, 1920, 1080, 0));
  HxSkDatabaseId db = import(params);
  if (db.isNull())
    return;
  const std::vector<ListedEntity> entities =
      listEntities(*db.openObject(), importerKinds(kCorpus + m_file), BlockReferences::kExploded);
  hxSkGetFactory().removeDatabase(db);
  Box extents{};
  bool hasExtents = false;
  const std::map<std::string, LayoutFigures> layouts = layoutFigures(entities, extents, hasExtents);
  for (const auto& [name, reference] : m_reference["layouts"].items()) {
    const auto found = layouts.find(name);
    const LayoutFigures empty;
    const LayoutFigures& layout = found == layouts.end() ? empty : found->second;
    std::set<std::string> kinds;
    for (const auto& [kind, count] : reference["entities"].items())
      kinds.insert(kind);
    for (const auto& [kind, count] : layout.entities)
      kinds.insert(kind);
    for (const std::string& kind : kinds) {
      const auto ourCount = layout.entities.find(kind);
      hold("entities " + name + " " + kind, ourCount == layout.entities.end() ? 0 : ourCount->second,
           reference["entities"].value(kind, 0));
    }
    hold("texts " + name, listDifference(layout.texts, reference["texts"]), kNoDifference);
    std::vector<json> referenceDimensions;
    for (const json& d : reference["dimensions"])
      referenceDimensions.push_back(dimensionFigure(d["handle"].get<std::string>(), d["text"]));
    std::sort(referenceDimensions.begin(), referenceDimensions.end());
    hold("dimensions " + name, listDifference(layout.dimensions, referenceDimensions), kNoDifference);
  }
  if (!m_reference["extents"].is_null() && hasExtents)
    hold("extents", boxJson(extents), m_reference["extents"], 1e-3 * diagonal(m_reference["extents"]) + 1e-9);
}

TEST_P(CadCorpus, HoldsAgainstItsReference)
{
  if (m_reference.contains("layouts"))
    holdLayouts();
  else
    holdParts();
}

INSTANTIATE_TEST_SUITE_P(Corpus, CadCorpus, ::testing::ValuesIn(referenceNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param.substr(0, info.param.find(".json"));
                           std::replace_if(
                               name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                           return name;
                         });

} // namespace
