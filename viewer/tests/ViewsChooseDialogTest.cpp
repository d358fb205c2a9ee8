/*
 * Exercises the dialog that turns backslash-separated names into a tree of folders with a check
 * box for each name. One helper builds the request from name and flag pairs, and the other
 * flattens the finished tree to text so that a case compares as one string. The dialog writes its
 * ticks back into the feedback object it was given, so each test declares that object before the
 * dialog and reads the outcome from it.
 */
#include "ViewerTestSupport.h"

#include "params/import/HxSkUIViewsChooseDialog.h"

#include <QPushButton>
#include <QTreeWidget>

namespace {

using ViewsChooseDialogTest = ViewerTest;

HxSkFilerFeedbackForChooseObject request(std::initializer_list<std::pair<const wchar_t*, bool>> items)
{
  HxSkFilerFeedbackForChooseObject feedback(L"Views");
  for (const auto& item : items)
    feedback.getFilerFeedbackItemForChooseArrayPtr()->push_back({item.first, item.second});
  return feedback;
}

// The tree as nested text: "A(<V1>,<V2>),<V3>".
QString shape(QTreeWidgetItem* item)
{
  QStringList children;
  for (int i = 0; i < item->childCount(); ++i)
    children << shape(item->child(i));
  const QString own = item->text(0);
  if (children.isEmpty())
    return own;
  // Only a nameless item without a parent, as the invisible root is, drops the brackets. The
  // nameless folder in the middle of "A\\V" has A as its parent and keeps them, which gives
  // "A((<V>))".
  return own.isEmpty() && !item->parent() && item->treeWidget() ? children.join(',')
                                                                 : own + '(' + children.join(',') + ')';
}

TEST_F(ViewsChooseDialogTest, BuildsFoldersFromBackslashPaths)
{
  struct Case { std::initializer_list<std::pair<const wchar_t*, bool>> items; const char* tree; };
  const Case cases[] = {
    {{{L"A\\V1", true}, {L"A\\V2", false}, {L"V3", true}}, "A(<V1>,<V2>),<V3>"},
    {{{L"A\\B\\V1", true}, {L"A\\B\\V2", true}}, "A(B(<V1>,<V2>))"},
    {{{L"A\\A\\V1", true}}, "A(A(<V1>))"},
    {{{L"Solo", false}}, "<Solo>"},
    {{{L"A\\\\V", true}}, "A((<V>))"},
  };
  for (const Case& c : cases) {
    HxSkFilerFeedbackForChooseObject feedback = request(c.items);
    HxSkUIViewsChooseDialog dialog(feedback);
    EXPECT_EQ(shape(dialog.tree()->invisibleRootItem()), c.tree);
    // The loop below indexes the boxes by request position, so a wrong count has to end the test
    // here.
    ASSERT_EQ(dialog.checkBoxes().size(), int(c.items.size()));
    int i = 0;
    for (const auto& item : c.items)
      EXPECT_EQ(dialog.checkBoxes()[i++]->isChecked(), item.second);
  }
}

TEST_F(ViewsChooseDialogTest, OkWritesEveryFlagAndNeedsOneChosen)
{
  HxSkFilerFeedbackForChooseObject feedback = request({{L"A\\V1", true}, {L"V2", false}});
  HxSkUIViewsChooseDialog dialog(feedback);
  EXPECT_EQ(dialog.windowTitle(), "Views");
  dialog.checkBoxes()[0]->setChecked(false);
  dialog.checkBoxes()[1]->setChecked(true);
  dialog.submitChanges();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  const auto& items = feedback.getFilerFeedbackItemForChooseArray();
  EXPECT_FALSE(items[0].m_bChosen);
  EXPECT_TRUE(items[1].m_bChosen);

  // Puts back the opposite result, so the last check can tell that the second submit did not
  // accept.
  dialog.setResult(QDialog::Rejected);
  dialog.checkBoxes()[1]->setChecked(false);
  // Must exist before the submit: the message box blocks there, and only the closer's timer can
  // answer it.
  ModalCloser closer;
  dialog.submitChanges();
  EXPECT_EQ(closer.texts().size(), 1);
  EXPECT_TRUE(closer.texts().first().startsWith("It is need to choose at least one view."));
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // The flags are written even when the dialog refuses to close.
  EXPECT_FALSE(items[1].m_bChosen);
}

TEST_F(ViewsChooseDialogTest, EmptyRequestStillAsksForAChoice)
{
  HxSkFilerFeedbackForChooseObject feedback(L"Nothing");
  HxSkUIViewsChooseDialog dialog(feedback);
  EXPECT_EQ(dialog.tree()->topLevelItemCount(), 0);
  ModalCloser closer;
  dialog.submitChanges();
  EXPECT_EQ(closer.texts().size(), 1);
}

} // namespace
