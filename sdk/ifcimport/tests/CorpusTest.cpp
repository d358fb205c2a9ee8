// Every IFC file of the real-file corpus (its ifc/ folder), imported with each kernel and held
// product by product against IfcOpenShell 0.8.1's reading of it (its ifc-ios/ folder; the
// README there gives the format): each product present, its box within 1e-3 of the model's
// size, a closed one's volume within 2 %, its triangles within 5x of the reference's, closed
// where the reference is and never inside out. Where the two differ and the file's records side
// with this import, the difference is listed in CorpusDifferences.cpp with the record that
// decides it; a listed difference that no longer shows fails too, so that the list stays true.
// A file that neither reads has no reference and must come back without products.

#include "CorpusDifferences.h"

#include "document/EntityShells.h"
#include "document/IfcImporter.h"
#include "geometry/KernelChoice.h"

#include "lumiste/HxSkLumiste.h"

#include "CorpusFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using corpus_test::Check;
using corpus_test::Kernel;

const fs::path kCorpus = hfn_test::corpusFolder();

// The deviation the references are held at (millimetres), the viewer's default.
constexpr double kDeviationMm = 0.5;
constexpr double kBoxTolerance = 1e-3;    // of the model's size
constexpr double kVolumeTolerance = 0.02; // of the reference's volume
constexpr double kTriangleRatio = 5.0;
constexpr double kWeldMetres = 1e-5; // corners this close are one when sides are matched

struct Box
{
  double min[3] = {1e300, 1e300, 1e300};
  double max[3] = {-1e300, -1e300, -1e300};

  void add(const Box& other)
  {
    for (int i = 0; i < 3; ++i) {
      min[i] = std::min(min[i], other.min[i]);
      max[i] = std::max(max[i], other.max[i]);
    }
  }
  double diagonal() const { return std::hypot(max[0] - min[0], max[1] - min[1], max[2] - min[2]); }
  // The largest distance between a corner coordinate of one box and the same of the other.
  double offFrom(const Box& other) const
  {
    double off = 0.0;
    for (int i = 0; i < 3; ++i)
      off = std::max({off, std::fabs(min[i] - other.min[i]), std::fabs(max[i] - other.max[i])});
    return off;
  }
};

std::string text(const Box& b)
{
  std::ostringstream out;
  out.precision(6);
  out << "[" << b.min[0] << ", " << b.min[1] << ", " << b.min[2] << "] - [" << b.max[0] << ", " << b.max[1] << ", "
      << b.max[2] << "]";
  return out.str();
}

struct Product
{
  std::string type; // the reference's alone
  std::size_t triangles = 0;
  Box box; // metres
  bool closed = false;
  double volume = 0.0; // cubic metres, negative where the triangles face in
  double area = 0.0;   // square metres; ours alone
};

using Products = std::map<std::uint64_t, Product>;

Products referenceOf(const fs::path& file)
{
  std::ifstream in(file);
  const nlohmann::json json = nlohmann::json::parse(in);
  Products products;
  for (const auto& [id, p] : json.at("products").items()) {
    Product& product = products[std::stoull(id)];
    product.type = p.at("type").get<std::string>();
    product.triangles = p.at("tris").get<std::size_t>();
    product.closed = p.at("closed").get<bool>();
    product.volume = p.at("volume").get<double>();
    for (int i = 0; i < 3; ++i) {
      product.box.min[i] = p.at("min").at(i).get<double>();
      product.box.max[i] = p.at("max").at(i).get<double>();
    }
  }
  return products;
}

// The file as the viewer imports it with the kernel, its products measured in metres. A file
// without any product to draw comes back without products.
Products importOf(const fs::path& file, Kernel kernel, std::vector<std::string>& skipped)
{
  HxSkIfcImportParams params;
  params.setModelerType(kernel == Kernel::Solid ? 2 : 0);
  params.setDeviation(kDeviationMm);
  const HxSkDatabaseId db = hxSkGetFactory().createDatabase();
  ifcimport::IfcImportReport report;
  try {
    report = ifcimport::IfcImporter(params).run(file.string(), *db.openObject(HxSk::kForWrite), nullptr);
  } catch (const HxSkError& e) {
    if (e.code() == eHxSkEmptyImport)
      return {};
    throw;
  }
  for (const ifcimport::SkippedItem& s : report.skipped)
    skipped.push_back("#" + std::to_string(s.label) + " " + s.reason);
  const double unit = report.lengthUnit;
  Products products;
  for (const auto& [label, id] : report.entities) {
    const ifcimport::EntityShells s = ifcimport::measureShells(*id.openObject(), kWeldMetres / unit);
    Product& p = products[label];
    p.triangles = s.triangles;
    p.closed = s.closed();
    p.volume = s.volume * unit * unit * unit;
    p.area = s.area * unit * unit;
    const HxGePoint3d lo = s.box.minPoint(), hi = s.box.maxPoint();
    const double corners[2][3] = {{lo.x, lo.y, lo.z}, {hi.x, hi.y, hi.z}};
    for (int i = 0; i < 3; ++i) {
      p.box.min[i] = corners[0][i] * unit;
      p.box.max[i] = corners[1][i] * unit;
    }
  }
  return products;
}

struct CorpusCase
{
  std::string file; // relative to the corpus's IFC folder
  Kernel kernel;
};

void PrintTo(const CorpusCase& c, std::ostream* out)
{
  *out << c.file << (c.kernel == Kernel::Solid ? ", solid kernel" : ", mesh kernel");
}

std::vector<CorpusCase> corpusCases()
{
  std::vector<std::string> files;
  std::error_code error;
  for (fs::recursive_directory_iterator it(kCorpus / "ifc", error), end; !error && it != end; it.increment(error))
    if (it->path().extension() == ".ifc")
      files.push_back(fs::relative(it->path(), kCorpus / "ifc").generic_string());
  std::sort(files.begin(), files.end());
  std::vector<CorpusCase> cases;
  // Without the corpus one case stands for it, to be reported as skipped.
  if (files.empty())
    return {{"", Kernel::Mesh}};
  for (const std::string& file : files) {
    cases.push_back({file, Kernel::Mesh});
    if (ifcimport::isModelerAvailable(2))
      cases.push_back({file, Kernel::Solid});
  }
  return cases;
}

std::string caseName(const testing::TestParamInfo<CorpusCase>& info)
{
  if (info.param.file.empty())
    return "WithoutTheCorpus";
  std::string name = fs::path(info.param.file).replace_extension().generic_string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)))
      c = '_';
  return name + (info.param.kernel == Kernel::Solid ? "_solid" : "_mesh");
}

const char* checkName(Check check)
{
  switch (check) {
  case corpus_test::Present: return "missing";
  case corpus_test::Extra: return "extra";
  case corpus_test::Box: return "box off";
  case corpus_test::Volume: return "volume off";
  case corpus_test::Triangles: return "triangles off";
  case corpus_test::Closed: return "open";
  case corpus_test::InsideOut: return "inside out";
  }
  return "?";
}

constexpr Check kChecks[] = {corpus_test::Present,   corpus_test::Extra,  corpus_test::Box,      corpus_test::Volume,
                             corpus_test::Triangles, corpus_test::Closed, corpus_test::InsideOut};

// The differences of one file and kernel, held against the lists: an unlisted one fails, and
// so does a listed one that no longer shows.
class Differences
{
public:
  Differences(std::string file, Kernel kernel) : m_file(std::move(file)), m_kernel(kernel) {}

  void found(std::uint64_t product, Check check, const std::string& what)
  {
    if (corpus_test::listedDifference(m_file, product, check, m_kernel))
      m_shown.insert({product, check});
    else
      ADD_FAILURE() << m_file << " #" << product << " " << checkName(check) << ": " << what;
  }

  void expectListedShown() const
  {
    for (const corpus_test::Difference& d : corpus_test::listedDifferences(m_file, m_kernel))
      for (const Check check : kChecks)
        if ((d.checks & check) && !m_shown.count({d.product, check}))
          ADD_FAILURE() << m_file << " #" << d.product << " " << checkName(check)
                        << " is listed but no longer shows: take it off the list (" << d.why << ")";
  }

private:
  std::string m_file;
  Kernel m_kernel;
  std::set<std::pair<std::uint64_t, Check>> m_shown;
};

void compare(const Products& reference, const Products& ours, double modelSize, Differences& differences)
{
  const double boxTolerance = kBoxTolerance * modelSize;
  const double deviation = kDeviationMm * 1e-3;
  for (const auto& [id, ref] : reference) {
    const auto found = ours.find(id);
    if (found == ours.end()) {
      differences.found(id, corpus_test::Present, ref.type + " is not drawn");
      continue;
    }
    const Product& p = found->second;
    const std::string what = ref.type + ": ours ";
    if (p.box.offFrom(ref.box) > boxTolerance)
      differences.found(id, corpus_test::Box, what + text(p.box) + ", the reference's " + text(ref.box));
    if (ref.closed && !p.closed)
      differences.found(id, corpus_test::Closed, ref.type + " is open, the reference's closed");
    // A mesh within the deviation of the solid's surface holds its volume to within the
    // surface's area times the deviation: small round members cut at the deviation lose more
    // than the share by which the reference's finer cut differs.
    const double volumeTolerance = std::max(kVolumeTolerance * std::fabs(ref.volume), p.area * deviation);
    if (ref.closed && p.closed && !(std::fabs(p.volume - std::fabs(ref.volume)) <= volumeTolerance))
      differences.found(id, corpus_test::Volume,
                        what + std::to_string(p.volume) + " m3, the reference's " + std::to_string(ref.volume));
    if (ref.triangles > 0 &&
        !(p.triangles * kTriangleRatio >= ref.triangles && p.triangles <= kTriangleRatio * ref.triangles))
      differences.found(id, corpus_test::Triangles,
                        what + std::to_string(p.triangles) + ", the reference's " + std::to_string(ref.triangles));
  }
  for (const auto& [id, p] : ours) {
    if (p.closed && !(p.volume >= 0.0))
      differences.found(id, corpus_test::InsideOut, "ours " + std::to_string(p.volume) + " m3");
    // The reference reads surfaces and solids alone: products that draw lines only (axes, foot
    // prints, grids, alignments, structural members) are never in it.
    if (!reference.count(id) && p.triangles > 0)
      differences.found(id, corpus_test::Extra, "drawn with " + std::to_string(p.triangles) + " triangles");
  }
}

class Corpus : public testing::TestWithParam<CorpusCase>
{
protected:
  void SetUp() override { ASSERT_EQ(hxSkInitialize(), eHxSkOk); }
  void TearDown() override { hxSkUninitialize(); }
};

TEST_P(Corpus, EveryProductHoldsAgainstTheReference)
{
  HFN_SKIP_WITHOUT_CORPUS();
  const CorpusCase& c = GetParam();
  const fs::path reference = kCorpus / "ifc-ios" / fs::path(c.file).filename().replace_extension(".json");
  const char* unread = corpus_test::whyUnread(fs::path(c.file).filename().string());
  std::vector<std::string> skipped;
  if (unread) {
    EXPECT_FALSE(fs::exists(reference)) << c.file << " is listed as unread, but has a reference: take it off the list";
    EXPECT_TRUE(importOf(kCorpus / "ifc" / c.file, c.kernel, skipped).empty())
        << c.file << " is drawn, but is listed as unread: " << unread;
    return;
  }
  ASSERT_TRUE(fs::exists(reference)) << reference;
  const Products expected = referenceOf(reference);
  const Products ours = importOf(kCorpus / "ifc" / c.file, c.kernel, skipped);
  Box model;
  for (const auto& entry : expected)
    model.add(entry.second.box);
  Differences differences(fs::path(c.file).filename().string(), c.kernel);
  compare(expected, ours, expected.empty() ? 0.0 : model.diagonal(), differences);
  differences.expectListedShown();
  if (HasFailure())
    for (const std::string& s : skipped)
      std::cout << "skipped " << s << "\n";
}

INSTANTIATE_TEST_SUITE_P(Files, Corpus, testing::ValuesIn(corpusCases()), caseName);

} // namespace
