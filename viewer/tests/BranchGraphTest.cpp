/*
 * Tests the branch graph from commit order to cut pictures, using tiny histories in which a commit
 * is one letter. commit builds them, and order and PlacementRecorder turn results back into
 * letters that compare as plain text. The placement is checked without graphics first; the painter
 * and tree tests then read colours, scene items, picture heights and dumped images. The expected
 * link coordinates follow from the spacing and radii set in that test.
 */
#include "ViewerTestSupport.h"

#include "revisions/HxqBranchTree.h"
#include "revisions/HxqRevisionPainter.h"

#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

namespace {

// A commit named by one letter, dated by a packed day, with its parents' letters.
HxCommitDescription commit(wchar_t name, int day = 1, const wchar_t* parents = L"")
{
  // The order of the letters in parents matters: the first is the first parent, whose column rule
  // differs from that of merged ones.
  HxCommitDescription made;
  made.id = HxString(name, 1);
  made.message = made.id;
  made.commitInfo.annotation.date = HxTimeStamp(1, short(day), 2024);
  for (const wchar_t* p = parents; *p; ++p)
    made.parentIds.append(HxString(*p, 1));
  return made;
}

QString order(const HxArray<HxCommitDescription>& commits)
{
  QString text;
  for (const HxCommitDescription& c : commits)
    text += QChar(c.id.c_str()[0]);
  return text;
}

class BranchGraphDrawing : public ViewerTest
{
};
class BranchTreeTest : public ViewerTest
{
};

TEST(CommitOrder, NewestFirstAndEqualDatesKeepTheirOrder)
{
  struct Case
  {
    std::vector<std::pair<wchar_t, int>> commits;
    const char* sorted;
  };
  // The twenty equal dates are there because an unstable sort may keep a short list in order by
  // chance. The case after it mixes both rules: y and w share day 2 and come first in their given
  // order, then x and z of day 1.
  const Case cases[] = {
    {{{'a', 1}, {'c', 3}, {'b', 2}}, "cba"},
    {{{'a', 5}, {'b', 5}, {'c', 5}, {'d', 5}, {'e', 5}, {'f', 5}, {'g', 5}, {'h', 5}, {'i', 5}, {'j', 5},
      {'k', 5}, {'l', 5}, {'m', 5}, {'n', 5}, {'o', 5}, {'p', 5}, {'q', 5}, {'r', 5}, {'s', 5}, {'t', 5}},
     "abcdefghijklmnopqrst"},
    {{{'x', 1}, {'y', 2}, {'z', 1}, {'w', 2}}, "ywxz"},
    {{}, ""},
  };
  for (const Case& c : cases) {
    HxArray<HxCommitDescription> commits;
    for (const auto& entry : c.commits)
      commits.append(commit(entry.first, entry.second));
    sortCommitsNewestFirst(commits);
    EXPECT_EQ(order(commits), c.sorted);
  }
}

// Replaces drawing by a record: it keeps each link as child letter then parent letter, so the call
// order of draw shows in the list.
class PlacementRecorder : public RevisionPainter
{
public:
  QStringList links;

protected:
  void drawNode(const RevGuiNode&) override {}
  void drawBranch(const RevGuiNode& child, const RevGuiNode& parent) override
  {
    links << QString("%1%2").arg(QChar(child.commit->id.c_str()[0])).arg(QChar(parent.commit->id.c_str()[0]));
  }
};

TEST(BranchGraphLayout, ColumnsAndLinks)
{
  struct Case
  {
    const char* what;
    std::vector<HxCommitDescription> commits;
    std::vector<int> columns;
    QStringList links;
  };
  // In the merge, a is the first parent of m and stays in column 0, while b is its second parent
  // and opens column 1. With two heads, p follows h, the newest commit that names it first, so g
  // stays alone in column 1.
  const Case cases[] = {
    {"straight history", {commit('c', 3, L"b"), commit('b', 2, L"a"), commit('a', 1)}, {0, 0, 0}, {"cb", "ba"}},
    {"two heads on a common parent", {commit('h', 3, L"p"), commit('g', 2, L"p"), commit('p', 1)}, {0, 1, 0},
     {"hp", "gp"}},
    {"merge", {commit('m', 3, L"ab"), commit('a', 2), commit('b', 1)}, {0, 0, 1}, {"ma", "mb"}},
    {"parent not listed", {commit('c', 2, L"z")}, {0}, {}},
  };
  for (const Case& c : cases) {
    HxArray<HxCommitDescription> commits;
    for (const HxCommitDescription& made : c.commits)
      commits.append(made);
    PlacementRecorder painter;
    painter.setData(commits);
    painter.draw();
    std::vector<int> columns;
    for (unsigned i = 0; i < painter.nodes().size(); ++i) {
      columns.push_back(painter.nodes()[i].column);
      EXPECT_EQ(painter.nodes()[i].row, int(i));
    }
    EXPECT_EQ(columns, c.columns) << c.what;
    EXPECT_EQ(painter.links, c.links) << c.what;
  }
}

TEST(BranchGraphLayout, CornerRadiusStaysWithinHalfARow)
{
  PlacementRecorder painter;
  painter.setSpace(15, 30);
  // 20 is cut to 30 / 2 = 15; the lower rows of 20 then bring it down to 10.
  painter.setRadius(10, 20);
  EXPECT_EQ(painter.cornerRadius(), 15);
  painter.setSpace(15, 20);
  EXPECT_EQ(painter.cornerRadius(), 10);
}

TEST_F(BranchGraphDrawing, ColumnColours)
{
  QGraphicsScene scene;
  HxqRevisionPainter painter(&scene);
  // Columns 1, 10 and 19 share a colour, so the colours from column 1 on repeat every nine
  // columns; column 0 has its own, which -1 shares.
  const std::pair<int, QColor> cases[] = {
    {-1, QColor(44, 62, 80)},   {0, QColor(44, 62, 80)},    {1, QColor(39, 174, 96)},
    {9, QColor(127, 140, 141)}, {10, QColor(39, 174, 96)}, {19, QColor(39, 174, 96)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(painter.getBranchColor(RevGuiNode{nullptr, c.first, 0}), c.second) << c.first;
}

TEST_F(BranchGraphDrawing, LinkToAParentOnTheRightTurnsWithTheCornerRadius)
{
  struct Case
  {
    int parentColumn;
    int parentRow;
    QLineF vertical;
    QPointF arcEnd;
    QList<QLineF> horizontal;
  };
  // A node's centre lies at x = column * 15, y = row * 30 + 15. For column 3, row 4 that is (45,
  // 135): the line rises to 30, one corner radius below the child's 15, the arc ends at x = 45 -
  // 15 = 30, and a horizontal line covers the rest to 0. With column 1 the arc already reaches the
  // child.
  const Case cases[] = {
    {1, 1, QLineF(15, 45, 15, 30), QPointF(0, 15), {}},
    {3, 4, QLineF(45, 135, 45, 30), QPointF(30, 15), {QLineF(30, 15, 0, 15)}},
  };
  for (const Case& c : cases) {
    // The child is the newest commit (row 0, column 0); dummy rows put the parent in place.
    HxArray<HxCommitDescription> commits;
    commits.append(commit('c', 9, L"p"));
    for (int row = 1; row < c.parentRow; ++row)
      commits.append(commit(wchar_t('d' + row), 8));
    commits.append(commit('p', 1));
    QGraphicsScene scene;
    HxqRevisionPainter painter(&scene);
    painter.setSpace(15, 30);
    painter.setRadius(10, 15);
    painter.setData(commits);
    // The placement opens a column per head; move the parent to the wanted column.
    const_cast<RevGuiNode&>(painter.nodes()[unsigned(c.parentRow)]).column = c.parentColumn;
    painter.draw();

    QList<QLineF> lines;
    QList<QPointF> arcEnds;
    for (QGraphicsItem* item : scene.items(Qt::AscendingOrder)) {
      if (auto* line = qgraphicsitem_cast<QGraphicsLineItem*>(item); line && line->pen().color() != Qt::white)
        lines << line->line();
      if (auto* path = qgraphicsitem_cast<QGraphicsPathItem*>(item))
        arcEnds << path->path().currentPosition();
    }
    ASSERT_EQ(arcEnds.size(), 1);
    EXPECT_EQ(arcEnds[0], c.arcEnd);
    EXPECT_EQ(lines, QList<QLineF>{c.vertical} + c.horizontal);
  }
}

TEST_F(BranchTreeTest, GraphIsCutIntoOnePicturePerRow)
{
  HxArray<HxCommitDescription> commits;
  commits.append(commit('c', 3, L"b"));
  commits.append(commit('b', 2, L"a"));
  commits.append(commit('a', 1));
  HxqBranchTree tree;
  tree.updateGraphData(nullptr, {}, HxString());
  EXPECT_TRUE(tree.rowPictures().isEmpty());

  // With the dump folder present the whole graph and each band are written there too.
  QTemporaryDir home;
  const QByteArray oldHome = qgetenv("HOME");
  qputenv("HOME", home.path().toUtf8());
  QDir(home.path()).mkpath("HFN/grab");
  for (int i = 0; i < 3; ++i)
    (new QTreeWidgetItem(&tree, {QString(), "row"}))->setData(0, Qt::UserRole, i);
  tree.updateGraphData(&commits, {}, HxString());
  // HOME is put back before the first assertion, since a failing ASSERT leaves the test at once.
  qputenv("HOME", oldHome);

  const QImage whole(home.filePath("HFN/grab/graph_snc.png"));
  ASSERT_FALSE(whole.isNull());
  EXPECT_GE(whole.height(), 90);
  // Bands of height/3 rows, neighbours sharing one pixel row, the last ending at the bottom.
  ASSERT_EQ(tree.rowPictures().size(), 3);
  // For a height of 90 the tops are 0, 30 and 60 and the bottoms 30, 60 and 89, giving pictures
  // 31, 31 and 30 pixels high.
  const double h = whole.height() / 3.0;
  for (int j = 0; j < 3; ++j) {
    const int top = int(j * h);
    const int bottom = std::min(top + int(h), whole.height() - 1);
    EXPECT_EQ(tree.rowPictures()[j]->height(), bottom - top + 1) << j;
    EXPECT_EQ(QImage(home.filePath(QString("HFN/grab/graph_snc_%1.png").arg(j))).height(), bottom - top + 1);
  }

  tree.clear();
  tree.updateGraphData(nullptr, {}, HxString());
  EXPECT_TRUE(tree.rowPictures().isEmpty());
}

} // namespace
