/*
 * Runs a table of argument lists through the parser and compares the resulting action, file list
 * and a fragment of the text. Each row names its own arguments in the failure message, so a broken
 * case can be found without counting rows.
 */
#include "ViewerTestSupport.h"

#include "app/CommandLine.h"

namespace {

using CommandLineTest = ViewerTest;

TEST_F(CommandLineTest, ParsesHelpVersionAndFiles)
{
  struct Case { QStringList args; CommandLine::Action action; QStringList files; const char* textPart; };
  // The program name comes first in every row and must not turn up among the files. After "--" an
  // option is plain text, so "--help" is expected back as a file name.
  const Case cases[] = {
    {{"HFNViewer"}, CommandLine::Action::Run, {}, ""},
    {{"HFNViewer", "a.stl", "dir/b.ifc"}, CommandLine::Action::Run, {"a.stl", "dir/b.ifc"}, ""},
    {{"HFNViewer", "--help"}, CommandLine::Action::ShowHelp, {}, "file"},
    {{"HFNViewer", "-h", "a.stl"}, CommandLine::Action::ShowHelp, {}, "--version"},
    {{"HFNViewer", "--help-all"}, CommandLine::Action::ShowHelp, {}, "[file...]"},
    {{"HFNViewer", "--version"}, CommandLine::Action::ShowVersion, {}, "22.8.0"},
    {{"HFNViewer", "--bogus"}, CommandLine::Action::Fail, {}, "bogus"},
    {{"HFNViewer", "--", "--help"}, CommandLine::Action::Run, {"--help"}, ""},
  };
  for (const Case& c : cases) {
    CommandLine line;
    line.parse(c.args);
    const QString joined = c.args.join(' ');
    EXPECT_EQ(line.action(), c.action) << joined.toStdString();
    EXPECT_EQ(line.files(), c.files) << joined.toStdString();
    EXPECT_TRUE(line.text().contains(c.textPart)) << joined.toStdString();
  }
}

} // namespace
