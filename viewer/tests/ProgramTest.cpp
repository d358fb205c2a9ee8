#include "ViewerTestSupport.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

using ProgramTest = ViewerTest;

// The real program, started as a user would, with the splash and the start-up order.
TEST_F(ProgramTest, CommandLineHelpVersionAndErrors)
{
  struct Case { const char* argument; int exitCode; const char* stdoutPart; const char* stderrPart; };
  const Case cases[] = {
    {"--version", 0, "HFN Viewer 22.8.0", ""},
    {"--help", 0, "file", ""},
    {"--no-such-option", 1, "", "no-such-option"},
  };
  QTemporaryDir config;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_CONFIG_HOME", config.path());
  for (const Case& c : cases) {
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(HFN_VIEWER_BINARY, {c.argument});
    ASSERT_TRUE(program.waitForFinished(30000)) << c.argument;
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << c.argument;
    EXPECT_EQ(program.exitCode(), c.exitCode) << c.argument;
    EXPECT_TRUE(QString(program.readAllStandardOutput()).contains(c.stdoutPart)) << c.argument;
    EXPECT_TRUE(QString(program.readAllStandardError()).contains(c.stderrPart)) << c.argument;
  }
}

} // namespace
