/*
 * Loads remote configuration into the static parameters of FirebaseRemoteConfigMgr, either to
 * check one document and print the outcome or to prepare the values for a tool. Both entry points
 * keep the same order: reset to built-in values, install a source, give it the defaults, fetch,
 * apply with OnFetchComplete. The source is detached again on every way out once it has been
 * installed. The results stay behind in statics, which is where the printing helpers read them.
 */
#include "app/ConfigCommand.h"

#include "app/CommandLine.h"
#include "core/CustomLevel.h"
#include "core/LevelFailSupporter.h"
#include "data/FirebaseRemoteConfigMgr.h"
#include "data/RemoteConfigSource.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/storage/DataFolder.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>

namespace {

using Mgr = FirebaseRemoteConfigMgr;
using Report = Mgr::KeyReport;

// Keys the game declares but does not read.
const std::set<std::string> kDeclaredUnused = {FRCKeys::FBASE_NEWGAME, FRCKeys::FBASE_NEWGAME_GIF};

// The node itself counts as one, so a root with two leaf children gives 1 + 1 + 1 = 3. Child
// pointers are followed unchecked and must not be null.
int CountNodes(const CustomLevel& node) {
  int n = 1;
  for (const auto& child : node.subCustomLevels) n += CountNodes(*child);
  return n;
}

// Only text over 120 bytes is cut, and the dots are added on top: 121 bytes become 123, while 120
// stay as they are.
std::string Shorten(std::string text) {
  constexpr size_t kMax = 120;
  if (text.size() > kMax) text = text.substr(0, kMax) + "...";
  return text;
}

// The custom level is a tree, so its size is printed instead of its text. An empty value is shown
// as a pair of quotes, so the output line does not look unfinished.
std::string Describe(const Report& r) {
  if (r.key == Mgr::CUSTOM_LEVEL) {
    if (!Mgr::CustomLevelData) return "none (levels use their built-in values)";
    return "rule set of " + std::to_string(CountNodes(*Mgr::CustomLevelData)) + " nodes";
  }
  return r.value.empty() ? "\"\"" : r.value;
}

// Fetches the text the source holds, because a refused key's report describes the value used in
// its place. The conversion error is dropped: the caller prints the report's own reason.
std::string RemoteText(const RemoteConfigSource& source, const std::string& key) {
  std::string ignored;
  return Shorten(source.GetString(key, &ignored));
}

// Adds to `rejected` without clearing it, so the caller must start it at 0.
void PrintReports(const std::vector<Report>& reports, const RemoteConfigSource& source,
                  int* rejected) {
  for (const auto& r : reports) {
    if (r.status == Report::Status::Rejected) {
      ++*rejected;
      std::printf("%s: REJECTED %s: %s; the game uses %s\n", r.key.c_str(),
                  RemoteText(source, r.key).c_str(), r.reason.c_str(), Describe(r).c_str());
    } else {
      std::printf("%s: %s (%s)\n", r.key.c_str(), Describe(r).c_str(),
                  r.status == Report::Status::Remote ? "from the file" : "built-in default");
    }
    // The rule set can be accepted as a whole while single rules in it are refused, so these
    // problems are listed apart from the key's status and each one counts as a rejection.
    if (r.key == Mgr::CUSTOM_LEVEL &&
        source.SourceOf(r.key) == RemoteConfigSource::ValueSource::Remote) {
      for (const auto& p : Mgr::customLevelProblems) {
        ++*rejected;
        std::printf("  CustomLevel REJECTED: %s\n", p.c_str());
      }
    }
  }
}

// Reads the manager's statics, so it is only meaningful after OnFetchComplete has applied the
// document.
void PrintDerived() {
  std::printf(
      "derived: minLevelFailCount %d, bonusTime %d, enableSkip %d, enableRepeatObject %s, "
      "loopObjectInLevel %d\n",
      Mgr::minLevelFailCount, Mgr::bonusTime, Mgr::enableSkip,
      Mgr::enableRepeatObject ? "true" : "false", Mgr::loopObjectInLevel);
  std::string rows;
  for (const auto& row : LevelFailSupporter::SupportLevelFailDatas) rows += " " + row.ToString();
  std::printf("failure relief rows (objects left > 2 x first, pairs fewer):%s\n", rows.c_str());
}

// Unknown keys are reported but not counted as rejections, so they leave the exit status alone.
void PrintUnknownKeys(const RemoteConfigSource& source, const std::vector<Report>& reports) {
  for (const auto& key : source.RemoteKeys()) {
    bool known =
        std::any_of(reports.begin(), reports.end(), [&](const Report& r) { return r.key == key; });
    if (known) continue;
    std::printf("%s: ignored (%s)\n", key.c_str(),
                kDeclaredUnused.count(key) ? "declared but not used by the game"
                                           : "not a key the game reads");
  }
}

}  // namespace

bool LoadRemoteConfigForTools(const CommandLine& cl, const std::string& localFile,
                              std::string* error, bool writeCache) {
  std::string dataDir = cl.ValueOr("--data-dir", engine::DataFolder::DefaultRoot());
  std::optional<engine::Settings> settings;
  if (auto path = cl.Value("--settings")) {
    settings = engine::Settings::Load(*path, true, error);
  } else {
    settings = engine::Settings::Load(engine::Settings::DefaultPath(dataDir), false, error);
  }
  if (!settings) return false;
  // Reads the cached server document like the game; only the game itself writes it.
  auto folder = std::make_shared<engine::DataFolder>(dataDir);
  // A data folder that is already open is preferred to the temporary one. The source gets a plain
  // pointer, so `folder` has to live until the source is no longer used.
  engine::DataFolder* cache =
      engine::DataFolder::Current() ? engine::DataFolder::Current() : folder.get();
  auto options = RemoteConfigSource::OptionsFromSettings(*settings, localFile, cache);
  options.writeCache = writeCache;

  // Starts from the built-in values, whatever an earlier load in this process left in the statics.
  Mgr::ResetToBuiltInDefaults();
  auto source = std::make_shared<RemoteConfigSource>(options, nullptr);
  Mgr::SetSource(source);
  source->SetDefaults(Mgr::InAppDefaults());
  bool fetched = source->FetchBlocking(0);
  if (!fetched && !localFile.empty()) {
    // A file the designer named must be usable; a server may simply be unreachable.
    *error = localFile + ": " + source->lastError();
    Mgr::SetSource(nullptr);
    return false;
  }
  // Also called after a failed server fetch, with false, so the load is still completed and the
  // function returns true.
  Mgr::OnFetchComplete(fetched);
  // The values are in place; the source (and the folder it points to) is done.
  Mgr::SetSource(nullptr);
  return true;
}

int RunConfigCommand(const CommandLine& cl) {
  const auto& words = cl.positional();
  if (words.size() != 3 || words[0] != "config" || words[1] != "check") {
    std::fprintf(stderr, "usage: twinfall config check FILE\n");
    return 2;
  }
  const std::string& file = words[2];
  // Logging stays off for the rest of the process; nothing here turns it on again.
  engine::Log::SetEnabled(false);

  Mgr::ResetToBuiltInDefaults();
  // Only the file is set: this command loads no settings and passes no data folder, unlike the
  // shared loader above.
  RemoteConfigSource::Options options;
  options.localFile = file;
  auto source = std::make_shared<RemoteConfigSource>(options, nullptr);
  Mgr::SetSource(source);
  source->SetDefaults(Mgr::InAppDefaults());
  if (!source->FetchBlocking(0)) {
    std::fprintf(stderr, "twinfall: %s: %s\n", file.c_str(), source->lastError().c_str());
    Mgr::SetSource(nullptr);
    return 2;
  }
  std::vector<Report> reports = Mgr::OnFetchComplete(true);
  int rejected = 0;
  PrintReports(reports, *source, &rejected);
  PrintDerived();
  PrintUnknownKeys(*source, reports);
  // One refused key plus two refused custom level rules make 3, which gives exit status 1.
  if (rejected == 0) {
    std::printf("ok: every value is accepted\n");
  } else {
    std::printf("%d value(s) rejected\n", rejected);
  }
  Mgr::SetSource(nullptr);
  return rejected == 0 ? 0 : 1;
}
