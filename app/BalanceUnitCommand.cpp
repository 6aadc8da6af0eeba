/*
 * Plays one unit inside the current process and prints its result line. RunBalanceUnit parses the
 * command line, and PlayBalanceUnit then checks the assets, installs a temporary data folder,
 * loads the remote configuration and lets the bot play one level. The data folder, the preferences
 * and the configuration are process-wide state, so units must not be played side by side in one
 * process. A problem in any of these steps becomes a failed result; only a wrong command line ends
 * without one.
 */
#include "app/BalanceUnitCommand.h"

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "core/ClockController.h"
#include "data/FirebaseRemoteConfigMgr.h"
#include "data/RemoteConfigSource.h"
#include "engine/assets/AssetPaths.h"
#include "engine/platform/Display.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PrefStore.h"

#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;
using Mgr = FirebaseRemoteConfigMgr;

// Results keep hundredths of a second: enough for the report, and the same text everywhere.
double Hundredths(double v) { return std::round(v * 100) / 100; }

// The whole text must be a finite number: "1.5x", "" and "inf" are refused. *out may have been
// written even then, so use it only after true.
bool ParseNumber(const std::string& text, double* out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return ec == std::errc() && p == text.data() + text.size() && std::isfinite(*out);
}

// A data folder of its own for one unit, removed with the object.
class UnitDataFolder {
 public:
  UnitDataFolder() {
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    std::string tmpl = (tmp / "twinfall-unit-XXXXXX").string();
    // mkdtemp fills in the X characters in place. If it fails, path_ stays empty, which Install
    // reports and the destructor takes as nothing to remove.
    if (mkdtemp(tmpl.data())) path_ = tmpl;
  }
  ~UnitDataFolder() {
    // The order matters: the global pointers are cleared before the objects they point to go away,
    // and the files are deleted last, once the store on them is gone.
    engine::PlayerPrefs::SetStore(nullptr);
    engine::DataFolder::SetCurrent(nullptr);
    prefs_.reset();
    folder_.reset();
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  bool Install(std::string* error) {
    if (path_.empty()) {
      *error = "cannot create a temporary data folder";
      return false;
    }
    folder_ = std::make_unique<engine::DataFolder>(path_);
    // The globals are set only after the store has opened, so a failed Install leaves them as they
    // were.
    prefs_ = engine::PrefStore::Open(folder_->root() + "/prefs.db", error);
    if (!prefs_) return false;
    engine::DataFolder::SetCurrent(folder_.get());
    engine::PlayerPrefs::SetStore(prefs_.get());
    return true;
  }

 private:
  std::string path_;
  std::unique_ptr<engine::DataFolder> folder_;
  std::unique_ptr<engine::PrefStore> prefs_;
};

// Without the model packs the level spawns nothing and the bot "fails" every level: a
// unit on a machine without the game's assets must say so rather than give such a result.
bool HaveModelPacks(std::string* error) {
  fs::path packs = engine::AssetPaths::Discover().Root() / "Packs";
  std::error_code ec;
  // is_empty also returns false when it cannot read the folder, so the error code has to be tested
  // after it.
  if (fs::is_directory(packs, ec) && !fs::is_empty(packs, ec) && !ec) return true;
  *error = "no model packs in " + packs.string() + " (set " + engine::AssetPaths::ENV_VARIABLE + ")";
  return false;
}

}  // namespace

bool LoadBalanceConfig(const std::string& file, std::string* error) {
  // Starts from the built-in values, so nothing from a configuration loaded earlier in this
  // process shows through where the document is silent.
  Mgr::ResetToBuiltInDefaults();
  RemoteConfigSource::Options options;
  options.localFile = file;
  options.writeCache = false;
  auto source = std::make_shared<RemoteConfigSource>(options, nullptr);
  Mgr::SetSource(source);
  source->SetDefaults(Mgr::InAppDefaults());
  // An empty name skips the fetch and is no error; the manager is then told that nothing was
  // fetched. A named document that cannot be loaded is an error, never a silent fallback to the
  // built-in values.
  bool fetched = !file.empty() && source->FetchBlocking(0);
  if (!fetched && !file.empty()) {
    *error = file + ": " + source->lastError();
    Mgr::SetSource(nullptr);
    return false;
  }
  Mgr::OnFetchComplete(fetched);
  // The source is detached on both ways out, so it serves this one load only.
  Mgr::SetSource(nullptr);
  return true;
}

std::optional<BalanceUnit> ParseBalanceUnit(const CommandLine& cl, std::string* error) {
  BalanceUnit unit;
  unit.config = cl.ValueOr("--config", BalanceUnit::kBase);
  unit.remoteConfig = cl.ValueOr("--remote-config", "");
  // A malformed value leaves a message in error, while an absent option gives no value and no
  // message. The first check on error catches the former, the tests of level and seed below the
  // latter. The error must therefore be empty when this function is called.
  auto level = cl.Integer("--level", error);
  auto seed = cl.Integer("--seed", error);
  if (!error->empty()) return std::nullopt;
  if (unit.config != BalanceUnit::kBase && unit.config != BalanceUnit::kCompare) {
    *error = "--config must be base or compare";
  } else if (!level || *level < 1 || *level > INT32_MAX) {
    *error = "--level must be a level number from 1 up";
  } else if (!seed || *seed < 0) {
    *error = "--seed must be 0 or more";
  } else if (!ParseNumber(cl.ValueOr("--skill", ""), &unit.skill) || !(unit.skill > 0)) {
    *error = "--skill must be a number above 0";
  } else if (!ParseNumber(cl.ValueOr("--error-rate", "0"), &unit.errorRate) || unit.errorRate < 0 ||
             unit.errorRate > 1) {
    *error = "--error-rate must be within 0..1";
  }
  if (!error->empty()) return std::nullopt;
  // The range test above makes this cast lossless.
  unit.level = static_cast<int>(*level);
  unit.seed = static_cast<uint64_t>(*seed);
  return unit;
}

BalanceResult PlayBalanceUnit(const BalanceUnit& unit) {
  std::string error;
  // Comes first, so a machine without assets fails before any folder is created.
  if (!HaveModelPacks(&error)) return BalanceResult::Failed(unit, error);
  // Must live until the level has been played, since its destructor removes the folder and the
  // preferences in use.
  UnitDataFolder data;
  if (!data.Install(&error)) return BalanceResult::Failed(unit, error);
  if (!LoadBalanceConfig(unit.remoteConfig, &error)) return BalanceResult::Failed(unit, error);

  AutoplayOptions o;
  o.seed = unit.seed;
  o.firstLevel = o.lastLevel = unit.level;
  o.tapsPerSecond = static_cast<float>(unit.skill);
  o.errorRate = static_cast<float>(unit.errorRate);
  // Filled in by the callback after the level. It stays 0 when there is no clock, which is how a
  // result says so.
  double levelTime = 0;
  o.afterLevel = [&levelTime](engine::Scene&, const AutoplayResult&) {
    if (ClockController* clock = ClockController::I()) levelTime = clock->MAXTime();
  };
  std::vector<AutoplayResult> played = RunAutoplayLevels(o, false);
  // Exactly one level was asked for, so any other count means there is no result to report.
  if (played.size() != 1) return BalanceResult::Failed(unit, "the bot played no level");
  const AutoplayResult& a = played.front();
  BalanceResult r;
  r.unit = unit;
  r.result = a.result;
  r.pairs = a.pairs;
  r.levelTime = Hundredths(levelTime);
  // Time and stars count only for a clear; other endings store 0 even if the bot reports something
  // else. A clear with 83.4567 s left is stored as 83.46.
  r.timeLeft = a.result == "cleared" ? Hundredths(a.timeLeft) : 0;
  r.stars = a.result == "cleared" ? a.stars : 0;
  r.matches = a.matches;
  r.pairsLeft = a.result == "cleared" ? 0 : a.pairsLeft;
  return r;
}

int RunBalanceUnit(const CommandLine& cl) {
  std::string error;
  auto unit = ParseBalanceUnit(cl, &error);
  if (!unit) {
    std::fprintf(stderr, "twinfall balance --unit: %s\n", error.c_str());
    return 2;
  }
  BalanceResult r = PlayBalanceUnit(*unit);
  // One write of the whole line, so a line gathered from many units is never torn.
  std::string line = r.ToJsonLine() + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
  // The line has been printed in both cases, so the status only tells whether the unit failed.
  return r.failed() ? 1 : 0;
}
