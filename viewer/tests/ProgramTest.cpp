#include "ViewerTestSupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

using ProgramTest = ViewerTest;

struct ProgramRun
{
  QProcess::ExitStatus status;
  int exitCode;
  QString out;
  QString err;
  qint64 milliseconds;
};

ProgramRun runProgram(const QProcessEnvironment& env, const QStringList& arguments,
                      const QString& binary = QStringLiteral(HFN_VIEWER_BINARY))
{
  QProcess program;
  program.setProcessEnvironment(env);
  QElapsedTimer clock;
  clock.start();
  program.start(binary, arguments);
  program.waitForFinished(30000);
  return {program.exitStatus(), program.exitCode(), program.readAllStandardOutput(), program.readAllStandardError(),
          clock.elapsed()};
}

QProcessEnvironment programEnvironment(const QTemporaryDir& config)
{
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", config.path());
  return env;
}

// The real program, started as a user would, with the splash and the start-up order.
TEST_F(ProgramTest, CommandLineHelpVersionAndErrors)
{
  struct Case
  {
    const char* argument;
    int exitCode;
    const char* stdoutPart;
    const char* stderrPart;
  };
  const Case cases[] = {
      {"--version", 0, "HFN Viewer 22.8.0", ""},
      {"--help", 0, "file", ""},
      {"--no-such-option", 1, "", "no-such-option"},
  };
  QTemporaryDir config;
  QProcessEnvironment env = programEnvironment(config);
  env.insert("QT_QPA_PLATFORM", "offscreen");
  for (const Case& c : cases) {
    const ProgramRun run = runProgram(env, {c.argument});
    EXPECT_EQ(run.status, QProcess::NormalExit) << c.argument;
    EXPECT_EQ(run.exitCode, c.exitCode) << c.argument;
    EXPECT_TRUE(run.out.contains(c.stdoutPart)) << c.argument;
    EXPECT_TRUE(run.err.contains(c.stderrPart)) << c.argument;
    if (c.exitCode == 0) {
      EXPECT_EQ(run.err, "") << c.argument; // nothing but the text asked for
    }
  }
}

// With nowhere to show the splash, help and version answer at once, and only with the
// text asked for (no notices of Qt's).
TEST_F(ProgramTest, WithoutADisplayHelpAndVersionAnswerAtOnce)
{
  struct Case
  {
    const char* argument;
    const char* stdoutPart;
  };
  const Case cases[] = {
      {"--version", "HFN Viewer 22.8.0\n"}, {"--help", "[file...]"}, {"-v", "22.8.0"}, {"--help-all", "[file...]"}};
  QTemporaryDir config;
  QProcessEnvironment env = programEnvironment(config);
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
    env.remove(name);
  for (const Case& c : cases) {
    const ProgramRun run = runProgram(env, {c.argument});
    EXPECT_EQ(run.status, QProcess::NormalExit) << c.argument;
    EXPECT_EQ(run.exitCode, 0) << c.argument;
    EXPECT_LT(run.milliseconds, 500) << c.argument;
    EXPECT_TRUE(run.out.contains(c.stdoutPart)) << c.argument << ": " << run.out.toStdString();
    EXPECT_EQ(run.err, "") << c.argument;
  }
}

// A virtual X display that resets when its last client goes away can refuse the next
// connection: the splash and the main window each connect anew. Twenty starts through the
// whole start-up (probe, splash, application) on the display of the test run must all end
// normally. This process stays off that display, so the program is its only client.
TEST_F(ProgramTest, TwentyStartsUnderTheVirtualDisplay)
{
  if (qEnvironmentVariableIsEmpty("DISPLAY"))
    GTEST_SKIP() << "needs the X display of the test run";
  QTemporaryDir config;
  QProcessEnvironment env = programEnvironment(config);
  env.insert("QT_QPA_PLATFORM", "xcb");
  // Under the address sanitizer Mesa's GLX driver, unloaded as the program exits, leaves
  // blocks whose only named frame is its loader: unwind fully so the suppression finds it.
  if (env.contains("ASAN_OPTIONS"))
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":fast_unwind_on_malloc=0");
  for (int start = 0; start < 20; ++start) {
    const ProgramRun run = runProgram(env, {"--version"});
    ASSERT_EQ(run.status, QProcess::NormalExit) << "start " << start << ": " << run.err.toStdString();
    ASSERT_EQ(run.exitCode, 0) << "start " << start << ": " << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("HFN Viewer 22.8.0")) << "start " << start;
  }
}

// A plain xvfb-run starts Xvfb without -noreset: the server resets whenever its last client
// leaves. Ten starts, each on a server of its own, must all get through the probe, the splash
// and the application object.
TEST_F(ProgramTest, TenStartsUnderAServerThatResetsWhenItsLastClientLeaves)
{
  const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
  if (xvfbRun.isEmpty())
    GTEST_SKIP() << "needs xvfb-run";
  QTemporaryDir config;
  QProcessEnvironment env = programEnvironment(config);
  env.remove("DISPLAY");
  env.insert("QT_QPA_PLATFORM", "xcb");
  if (env.contains("ASAN_OPTIONS"))
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":fast_unwind_on_malloc=0");
  for (int start = 0; start < 10; ++start) {
    const ProgramRun run = runProgram(env, {"-a", HFN_VIEWER_BINARY, "--version"}, xvfbRun);
    ASSERT_EQ(run.status, QProcess::NormalExit) << "start " << start << ": " << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << "start " << start << ": " << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("HFN Viewer 22.8.0")) << "start " << start << ": " << run.err.toStdString();
  }
}

} // namespace
