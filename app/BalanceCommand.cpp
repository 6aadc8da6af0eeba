/*
 * Carries out the balance command in one of four ways: a single unit, a report from gathered
 * result lines, a plan file, or a full sweep. Sweep and collect both fill a BalanceCollector and
 * end in WriteReport, so they give the same kind of report. Options and documents are checked
 * before a sweep or plan writes anything. Apart from a single unit, which brings its own code, the
 * command returns 2 for wrong usage or an unreadable document, 1 for failed files or units, 130
 * for a stopped sweep and 0 otherwise.
 */
#include "app/BalanceCommand.h"

#include "app/BalanceCollector.h"
#include "app/BalanceCsvWriter.h"
#include "app/BalanceHtmlWriter.h"
#include "app/BalancePlanner.h"
#include "app/BalanceRunner.h"
#include "app/BalanceUnitCommand.h"
#include "app/CommandLine.h"
#include "core/LevelHelper.h"
#include "data/RemoteConfigSource.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: twinfall balance --levels A-B [--seeds N] [--skills 1.5,3,5] [--error-rate E]\n"
    "                        [--remote-config FILE] [--compare FILE] [--jobs J] --out DIR\n"
    "       twinfall balance --levels A-B ... --plan FILE\n"
    "       twinfall balance --collect RESULTS... --out DIR\n";

// Result lines as they come, so a stopped sweep still has them for --collect.
constexpr const char* kResultsFile = "results.jsonl";

// Hands the code back, so a caller can report and return in one statement.
int Fail(const std::string& message, int code) {
  std::fprintf(stderr, "twinfall balance: %s\n", message.c_str());
  return code;
}

// The documents must be readable before hundreds of units each find out they are not.
bool CheckDocument(const std::string& file, std::string* error) {
  // An empty name stands for the built-in values, so there is nothing to read.
  if (file.empty()) return true;
  RemoteConfigSource::Options options;
  options.localFile = file;
  // This is only a check, so the document it reads is not put in the cache.
  options.writeCache = false;
  RemoteConfigSource source(options, nullptr);
  if (source.FetchBlocking(0)) return true;
  *error = file + ": " + source.lastError();
  return false;
}

std::string ThisExecutable() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  // readlink adds no terminating zero, so the string is built from the returned length. If the
  // link cannot be read, the bare name is left for the shell to find when a plan runs.
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : "twinfall";
}

bool PrepareOut(const std::string& dir, std::string* error) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  // A folder that exists already is no error, so reports can go into it again.
  if (ec || !fs::is_directory(dir)) {
    *error = "cannot create the folder " + dir;
    return false;
  }
  return true;
}

int WriteReport(const BalanceCollector& results, const std::string& dir,
                const std::vector<std::string>& notes) {
  std::string error;
  std::string csv = (fs::path(dir) / "balance.csv").string(),
              html = (fs::path(dir) / "balance.html").string();
  // The CSV is written first, and if that fails the HTML is not attempted.
  if (!BalanceCsvWriter::Write(csv, results.Rows(), &error) ||
      !BalanceHtmlWriter::Write(html, results, notes, &error))
    return Fail(error, 1);
  for (const auto& p : results.problems()) std::fprintf(stderr, "twinfall balance: %s\n", p.c_str());
  auto failures = results.Failures();
  std::printf("balance: %zu units, %zu failed; wrote %s and %s\n", results.unitCount(), failures.size(),
              csv.c_str(), html.c_str());
  // Failed units make the exit code 1 although both files are complete. Noted problems are only
  // printed and do not change the code.
  return failures.empty() ? 0 : 1;
}

int RunCollect(const CommandLine& cl) {
  // The first positional is the command word itself, so the files start at the second.
  std::vector<std::string> files(cl.positional().begin() + 1, cl.positional().end());
  auto out = cl.Value("--out");
  if (files.empty() || !out)
    return Fail(std::string("--collect needs result files and --out DIR\n") + kUsage, 2);
  std::string error;
  if (!PrepareOut(*out, &error)) return Fail(error, 1);
  BalanceCollector results;
  // One unreadable file ends the command without a report, while bad lines inside a readable file
  // are only noted.
  for (const auto& f : files)
    if (!results.AddFile(f, &error)) return Fail(error, 1);
  std::vector<std::string> notes;
  if (results.duplicates() > 0)
    notes.push_back(std::to_string(results.duplicates()) + " result lines repeated a unit and counted once.");
  return WriteReport(results, *out, notes);
}

// The order children start in: the longest units first (most pairs for the slowest bot),
// so that the sweep does not end with one big level running alone. Reports stay in
// sweep order whatever order the units ran in.
std::vector<BalanceUnit> LongestFirst(std::vector<BalanceUnit> units) {
  // Pair counts are kept per document and level, so the skills and seeds of a level share one
  // lookup.
  std::map<std::pair<std::string, int>, int> pairs;
  std::string error;
  std::optional<std::string> loaded;
  for (const auto& u : units) {
    auto key = std::make_pair(u.remoteConfig, u.level);
    if (pairs.count(key)) continue;
    // `loaded` starts without a value, so even the empty name of the built-in configuration is
    // loaded the first time. After that a document is loaded again only when the name changes.
    if (loaded != u.remoteConfig) {
      // The order only affects how long the sweep takes, so if a document fails to load the units
      // simply keep the order they came in.
      if (!LoadBalanceConfig(u.remoteConfig, &error)) return units;
      loaded = u.remoteConfig;
    }
    // The helper takes an index, one less than the level number. Level 1 is given no pairs, so its
    // cost is 0 and it starts after the levels that have some.
    pairs[key] = u.level > 1 ? LevelHelper::GetObjectCountByLevel(u.level - 1) : 0;
  }
  // Loads the built-in values again, so the last document used for counting does not stay in
  // force.
  LoadBalanceConfig("", &error);
  // An estimate of play time: 60 pairs cost 40 at skill 1.5 but 12 at skill 5, so the slower bot
  // starts first.
  auto cost = [&](const BalanceUnit& u) { return pairs[{u.remoteConfig, u.level}] / u.skill; };
  // Stable, so units of equal cost, such as the seeds of one level and skill, keep their sweep
  // order.
  std::stable_sort(units.begin(), units.end(),
                   [&](const BalanceUnit& a, const BalanceUnit& b) { return cost(a) > cost(b); });
  return units;
}

int RunSweep(const CommandLine& cl, const std::vector<BalanceUnit>& units) {
  auto out = cl.Value("--out");
  if (!out) return Fail(std::string("--out DIR is needed\n") + kUsage, 2);
  std::string error;
  // hardware_concurrency may answer 0 when the count is unknown; max turns that into one job.
  long long jobs = cl.Integer("--jobs", &error).value_or(std::max(1u, std::thread::hardware_concurrency()));
  if (!error.empty() || jobs < 1 || jobs > 4096) return Fail("--jobs must be a whole number from 1 up", 2);
  if (!PrepareOut(*out, &error)) return Fail(error, 1);
  std::string resultsPath = (fs::path(*out) / kResultsFile).string();
  // Truncates, so a second sweep into the same folder replaces the result lines of the first.
  std::ofstream lines(resultsPath, std::ios::binary | std::ios::trunc);
  if (!lines) return Fail("cannot write " + resultsPath, 1);

  BalanceRunner::Options options;
  options.jobs = static_cast<int>(jobs);
  options.progressIsTerminal = isatty(STDERR_FILENO) == 1;
  BalanceRunner runner(options);
  BalanceCollector results;
  auto summary = runner.Run(LongestFirst(units), [&](const BalanceResult& r) {
    // Lines are written in the order units finish; the collector puts them back into sweep order
    // for the report.
    lines << r.ToJsonLine() << '\n' << std::flush;
    results.Add(r);
  });
  std::vector<std::string> notes;
  if (summary.interrupted)
    notes.push_back("Stopped early: " + std::to_string(summary.finished) + " of " +
                    std::to_string(units.size()) + " units finished; the report shows those.");
  int code = WriteReport(results, *out, notes);
  // 130 is the shell's code for a program ended by Ctrl-C (128 + 2). It takes the place of the
  // report's own code, though the report is still written.
  return summary.interrupted ? 130 : code;
}

}  // namespace

int RunBalanceCommand(const CommandLine& cl) {
  if (cl.Has("--unit")) return RunBalanceUnit(cl);
  if (cl.Has("--collect")) return RunCollect(cl);
  // Only --collect takes further words, so here a second positional is refused rather than
  // ignored.
  if (cl.positional().size() > 1)
    return Fail(std::string("unexpected '") + cl.positional()[1] + "'\n" + kUsage, 2);
  std::string error;
  auto sweep = BalancePlanner::SweepFromCommandLine(cl, &error);
  if (!sweep) return Fail(error + "\n" + kUsage, 2);
  if (!CheckDocument(sweep->remoteConfig, &error) || !CheckDocument(sweep->compareConfig, &error))
    return Fail(error, 2);
  std::vector<BalanceUnit> units = BalancePlanner::Units(*sweep);
  // A plan runs no units and returns before --out is looked at, so it needs no folder.
  if (auto plan = cl.Value("--plan")) {
    if (!BalancePlanner::WritePlan(*plan, ThisExecutable(), units, &error)) return Fail(error, 1);
    std::printf("balance: %zu units planned in %s\n", units.size(), plan->c_str());
    return 0;
  }
  return RunSweep(cl, units);
}
