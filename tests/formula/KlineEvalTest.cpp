// tools/kline-eval on fixture CSV files: formulas from text and from the library, indicators, and
// the messages for bad input.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempAppDir.h"

namespace {

// The tool's exit status, or -1 if it could not start or did not exit normally, and its standard
// output split into lines.
struct ToolRun {
  int status;
  std::vector<std::string> lines;
};

ToolRun RunTool(const std::string& args) {
  // Standard error is discarded, so only the CSV output is captured.
  std::string command = std::string(KRV_KLINE_EVAL) + " " + args + " 2>/dev/null";
  ToolRun run{-1, {}};
  // popen runs the command through the shell, so the arguments may hold quoted formula text.
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
  int status = pclose(pipe);
  // WEXITSTATUS only has meaning after a normal exit, so a signal gives -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) run.lines.push_back(line);
  return run;
}

const std::string kBars = std::string(KRV_FORMULA_REFERENCE_DIR) + "/bars.csv";

TEST(KlineEval, FormulaGivenAsTextWithParameters) {
  TempAppDir dir;
  dir.write("bars.csv",
            "time,open,high,low,close,volume,amount\n"
            "100,10,11,9,10.5,1000,10500\n"
            "200,10.5,12,10,11.5,1200,13800\n"
            "300,11.5,12.5,11,11,900,9900\n");
  // d is close minus open, and m is the N-bar average of close, with N set to 2 on the command
  // line.
  ToolRun run = RunTool(dir.file("bars.csv") + " --text 'd:c-o;m:ma(c,N);' --param N=2");
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.lines.size(), 4u);
  EXPECT_EQ(run.lines[0], "time,d,m");
  EXPECT_EQ(run.lines[1], "100,0.5,");  // no average before two bars
  // At bar 200, d = 11.5 - 10.5 = 1 and m = (10.5 + 11.5) / 2 = 11.
  EXPECT_EQ(run.lines[2], "200,1,11");
  // At bar 300, d = 11 - 11.5 = -0.5 and m = (11.5 + 11) / 2 = 11.25.
  EXPECT_EQ(run.lines[3], "300,-0.5,11.25");
}

TEST(KlineEval, FormulaFromTheLibraryByName) {
  TempAppDir dir;
  std::filesystem::create_directories(dir.path() + "self/formular");
  std::filesystem::copy_file(std::string(KRV_FORMULA_LIBRARY_DIR) + "/indexdata.dat",
                             dir.path() + "self/formular/indexdata.dat");
  // --app-dir points the tool at a folder that holds only the built index library.
  ToolRun run = RunTool(kBars + " --formula MACD --app-dir " + dir.path());
  ASSERT_EQ(run.status, 0);
  // One header line plus one line per bar of the fixture.
  ASSERT_EQ(run.lines.size(), 301u);
  EXPECT_EQ(run.lines[0], "time,dif,dea,macd");
  // rfind with position 0 checks only that the line starts with this text.
  EXPECT_EQ(run.lines[1].rfind("1672617600,0,0,0", 0), 0u);
  ToolRun missing = RunTool(kBars + " --formula NOPE --app-dir " + dir.path());
  // An unknown formula name exits with status 1.
  EXPECT_EQ(missing.status, 1);
}

TEST(KlineEval, IndicatorLinesAndStates) {
  // --index picks a built-in indicator by number, and its output has a state column after the
  // time.
  ToolRun run = RunTool(kBars + " --index 1");
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.lines.size(), 301u);
  EXPECT_EQ(run.lines[0], "time,state,dif,dea");
  // The first bar of this indicator has DIF = DEA = 0, state 2.
  EXPECT_EQ(run.lines[1], "1672617600,2,0,0");
  ToolRun quenmar = RunTool(kBars + " --index 5");
  ASSERT_EQ(quenmar.status, 0);
  EXPECT_EQ(quenmar.lines[0], "time,state,ma10,ma23,deviation,upper,lower,prevlower,signal");
}

TEST(KlineEval, BadInputIsReported) {
  TempAppDir dir;
  // The x in the low column makes the data row unreadable.
  dir.write("bad.csv", "time,open,high,low,close,volume,amount\n100,1,2,x,1,5,5\n");
  // Unreadable data, a missing file and an unknown indicator number each exit with status 1.
  EXPECT_EQ(RunTool(dir.file("bad.csv") + " --index 0").status, 1);
  EXPECT_EQ(RunTool(dir.file("none.csv") + " --index 0").status, 1);
  EXPECT_EQ(RunTool(kBars + " --index 7").status, 1);
  // Giving both --index and --formula, or neither, exits with status 2.
  EXPECT_EQ(RunTool(kBars + " --index 1 --formula MA").status, 2);
  EXPECT_EQ(RunTool(kBars).status, 2);
  // A formula that does not compile prints the statements before the error and fails.
  ToolRun partial = RunTool(kBars + " --text 'a:c;b:c+;'");
  EXPECT_EQ(partial.status, 1);
  // The header still names both statements, though b fails to compile.
  EXPECT_EQ(partial.lines[0], "time,a,b");
}

}  // namespace
