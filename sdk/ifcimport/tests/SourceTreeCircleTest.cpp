// Relations that make an object a part of its own part: the source-model tree leaves that one
// link out and says which two instances it joined; the rest of the tree, and the scene, stay.
#include "ImportFixture.h"

#include "lumiste/HxSkPXMTreeStorage.h"

#include <chrono>
#include <set>

namespace {

using ifcimport_test::IfcImport;
using ifcimport_test::proxyFile;

// The proxy's box, and the project's site, building and storey, which holds the proxy.
constexpr const char* kStructure =
    "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,2.,3.);\n"
    "#60=IFCSITE('2xScRe4drECQ4DMSqUjd6d',$,'site',$,$,#20,$,$,.ELEMENT.,$,$,$,$,$);\n"
    "#61=IFCBUILDING('3xScRe4drECQ4DMSqUjd6d',$,'building',$,$,#20,$,$,.ELEMENT.,$,$,$);\n"
    "#62=IFCBUILDINGSTOREY('4xScRe4drECQ4DMSqUjd6d',$,'storey',$,$,#20,$,$,.ELEMENT.,0.);\n"
    "#70=IFCRELAGGREGATES('5xScRe4drECQ4DMSqUjd6d',$,$,$,#1,(#60));\n"
    "#71=IFCRELAGGREGATES('6xScRe4drECQ4DMSqUjd6d',$,$,$,#60,(#61));\n"
    "#72=IFCRELAGGREGATES('7xScRe4drECQ4DMSqUjd6d',$,$,$,#61,(#62));\n"
    "#73=IFCRELCONTAINEDINSPATIALSTRUCTURE('8xScRe4drECQ4DMSqUjd6d',$,$,$,(#40),#62);\n";

struct CircleCase
{
  const char* name;
  const char* relation; // the one record that closes the circle
  const char* note;     // what the report must say of it
};

const CircleCase kCircleCases[] = {
    {"StoreyAggregatesTheSite", "#74=IFCRELAGGREGATES('9xScRe4drECQ4DMSqUjd6d',$,$,$,#62,(#60));\n",
     "makes #60 (IfcSite) a part of #62 (IfcBuildingStorey): #60 (IfcSite) already holds #62 (IfcBuildingStorey)"},
    {"SiteAggregatesItself", "#74=IFCRELAGGREGATES('9xScRe4drECQ4DMSqUjd6d',$,$,$,#60,(#61,#60));\n",
     "makes #60 (IfcSite) a part of #60 (IfcSite)"},
    {"StoreyContainsTheBuilding", "#74=IFCRELCONTAINEDINSPATIALSTRUCTURE('9xScRe4drECQ4DMSqUjd6d',$,$,$,(#61),#62);\n",
     "makes #61 (IfcBuilding) a part of #62 (IfcBuildingStorey)"},
    {"ProxyNestsTheProject", "#74=IFCRELNESTS('9xScRe4drECQ4DMSqUjd6d',$,$,$,#40,(#1));\n",
     "makes #1 (IfcProject) a part of #40 (IfcBuildingElementProxy)"},
};

class SourceTreeCircle : public ::testing::TestWithParam<CircleCase>
{
protected:
  void SetUp() override { ASSERT_EQ(hxSkInitialize(), eHxSkOk); }
  void TearDown() override { hxSkUninitialize(); }
};

// The captions below the root down the first children, and the nodes reached.
std::vector<std::string> firstChain(const HxRxModelTreeBaseNodePtr& root,
                                    std::vector<std::weak_ptr<HxRxModelTreeBaseNode>>& nodes)
{
  std::vector<std::string> chain;
  for (HxRxModelTreeBaseNodePtr node = root; chain.size() < 20 && !node->childNodes().empty();) {
    node = node->childNodes().front();
    chain.push_back(ifcimport::toUtf8(node->caption()));
  }
  std::set<const HxRxModelTreeBaseNode*> seen;
  std::vector<HxRxModelTreeBaseNodePtr> pending{root};
  while (!pending.empty() && seen.size() < 1000) {
    const HxRxModelTreeBaseNodePtr node = pending.back();
    pending.pop_back();
    if (seen.insert(node.get()).second) {
      nodes.push_back(node);
      for (const HxRxModelTreeBaseNodePtr& child : node->childNodes())
        pending.push_back(child);
    }
  }
  return chain;
}

} // namespace

TEST_P(SourceTreeCircle, TheClosingLinkIsLeftOutByNameAndTheTreeStays)
{
  const CircleCase& c = GetParam();
  const std::string path = proxyFile(std::string(kStructure) + c.relation);
  HxSkIfcImportParams params;
  params.setNeedPXMTree(true);
  HxSkDatabaseId db = hxSkGetFactory().createDatabase();
  const auto start = std::chrono::steady_clock::now();
  const ifcimport::IfcImportReport report =
      ifcimport::IfcImporter(params).run(path, *db.openObject(HxSk::kForWrite), nullptr);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  std::filesystem::remove(path);

  EXPECT_EQ(report.scene.entities, 1u);
  const auto noted = std::count_if(report.notes.begin(), report.notes.end(),
                                   [&](const std::string& note) { return note.find(c.note) != std::string::npos; });
  EXPECT_EQ(noted, 1) << (report.notes.empty() ? std::string("no note") : report.notes.front());

  auto storages = db.openObject()->getPXMTreeStorages();
  ASSERT_EQ(storages.size(), 1u);
  HxRxModelTreeBaseNodePtr root = storages.front().openObject()->getModelTree()->getRootNode();
  std::vector<std::weak_ptr<HxRxModelTreeBaseNode>> nodes;
  const std::vector<std::string> chain = firstChain(root, nodes);
  EXPECT_EQ(chain, (std::vector<std::string>{"IfcProject p", "IfcSite site", "IfcBuilding building",
                                             "IfcBuildingStorey storey", "IfcBuildingElementProxy proxy"}));
  // The root, the project, the three levels and the proxy, each once.
  EXPECT_EQ(nodes.size(), 6u);
  // The proxy is still the node of its entity.
  {
    HxRxModelTreeBaseNodePtr last = root;
    for (std::size_t level = 0; level < chain.size(); ++level)
      last = last->childNodes().front();
    const auto proxy = std::dynamic_pointer_cast<HxSkPXMTreeNode>(last);
    ASSERT_TRUE(proxy);
    EXPECT_EQ(proxy->linkedEntities().size(), 1u);
  }
  // No circle of nodes owning each other outlives the database.
  root.reset();
  storages.clear();
  hxSkGetFactory().removeDatabase(db);
  for (const std::weak_ptr<HxRxModelTreeBaseNode>& node : nodes)
    EXPECT_TRUE(node.expired());
}

INSTANTIATE_TEST_SUITE_P(Import, SourceTreeCircle, ::testing::ValuesIn(kCircleCases),
                         [](const ::testing::TestParamInfo<CircleCase>& info) { return std::string(info.param.name); });
