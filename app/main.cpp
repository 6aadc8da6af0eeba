/*
 * Turns the command line into one run of the program and its exit code. Help, version and the
 * named commands return early; a game run then checks what it needs, opens the player's storage,
 * and sets up language, settings, ads and online services, each step using what earlier ones made
 * ready. Control ends in the window, the journey or autoplay. The data folder, preference store
 * and settings are shared through process-wide pointers to objects that main owns, so those
 * objects have to live until the chosen run returns. Exit codes set here are 2 for bad input, 1
 * for missing packs or storage, and 4 for no display.
 */
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "app/AdsSetup.h"
#include "app/Autoplay.h"
#include "app/BalanceCommand.h"
#include "app/BuildInfo.h"
#include "app/CommandLine.h"
#include "app/ConfigCommand.h"
#include "app/DataCommand.h"
#include "app/EventsCommand.h"
#include "app/GameStartup.h"
#include "app/LevelsCommand.h"
#include "app/journey/Journey.h"
#ifdef TWINFALL_HAS_WINDOW
#include "app/WindowGame.h"
#endif
#include "core/GameManager.h"
#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PrefStore.h"
#include "screens/StateSetting.h"
#include "services/analytics/TrackingConsent.h"
#include "services/platform/ATTController.h"
#include "services/platform/OnlineServices.h"
#include "services/platform/StartupTimer.h"
#include "ui/Localization.h"

#include <cstdlib>

namespace {

// Adjacent literals join into one string, so every line needs its own \n. The text is passed to
// fprintf as an argument, not as the format, so a percent sign in it would print as it stands.
const char* kUsage =
    "Usage: twinfall [options]\n"
    "       twinfall data show [--data-dir DIR]\n"
    "       twinfall levels [--remote-config FILE] [--from A] [--to B] [--fails N] [--json]\n"
    "       twinfall config check FILE\n"
    "       twinfall events show [--data-dir DIR] [--json]\n"
    "       twinfall events flush [--data-dir DIR] [--settings FILE]\n"
    "       twinfall balance --levels A-B [--seeds N] [--skills 1.5,3,5] [--error-rate E]\n"
    "                        [--remote-config FILE] [--compare FILE] [--jobs J] --out DIR\n"
    "       twinfall balance --levels A-B ... --plan FILE\n"
    "       twinfall balance --collect RESULTS... --out DIR\n"
    "\n"
    "  --help               show this help\n"
    "  --version            print the version\n"
    "  --headless           run without a window (simulated time, no sound)\n"
    "  --data-dir DIR       keep the player's data in DIR\n"
    "                       (default: $XDG_DATA_HOME/twinfall or ~/.local/share/twinfall)\n"
    "  --seed N             seed of the game's random generator\n"
    "  --autoplay           a bot plays levels and prints one line each: in the window in\n"
    "                       front of you (from --level N, or --levels A-B), or --headless\n"
    "  --levels A-B         autoplay level numbers A to B (stores A as the player's level)\n"
    "  --count N            autoplay N levels from the player's stored progress\n"
    "  --skill R            autoplay: taps per second (default 4)\n"
    "  --error-rate E       autoplay: share of second taps that miss (0..1, default 0)\n"
    "  --journey            with --autoplay: the bot plays the whole game through its screens\n"
    "                       (--count N levels from the home screen), one JSON line per screen\n"
    "  --policy LIST        journey choices: continue=video|coins|no, skip=video|coins|no,\n"
    "                       boosters=use|buy|none, rate=yes|no, video=yes|no,\n"
    "                       visit=settings+leaderboard+pause+shop\n"
    "  --device NAME        phone, notch or tablet (default phone)\n"
    "  --settings FILE      settings file (default <data dir>/settings.json)\n"
    "  --remote-config FILE designer's remote configuration document instead of the server\n"
    "  --verbose            show the game's log on stderr\n"
    "  --lang zh|en         the game's language (default: the player's choice, else the\n"
    "                       system locale)\n"
    "  --ads LIST           the simulated ad network: off, or pieces such as\n"
    "                       fill=0.9,latency=0.8,showfail=0.05,order=normal|reward-after-close\n"
    "                       (default: on, with test ads)\n"
    "\n"
    "In the window:\n"
    "  (the game starts on the home screen)\n"
    "  --level N            start level number N at once (no home, no booster selection)\n"
    "  --resume             resume the unfinished level at once, if one is stored\n"
    "  --screenshot FILE    write the frame at --after SECONDS of simulated time to FILE and exit\n"
    "  --after SECONDS      simulated time of the screenshot (default 3)\n"
    "  --at-screen NAME     with --screenshot: the first frame at which screen NAME is fully open\n"
    "                       (with --autoplay --journey the bot plays there)\n"
    "  --startup            with --screenshot: picture the start (loading screen, then home)\n"
    "  --popup NAME         with --startup: open that popup over the home screen\n"
    "  --hold               hold an object once the pile has settled (for outline pictures)\n"
    "  --probe              print the level's state and a visible pair on stdout (for tests)\n"
    "  --size WxH           window size in pixels (default: half the device's)\n"
    "  --fps N              frames per second at most (default: the display's refresh rate)\n"
    "  --msaa N             multisampling (0 off)\n";

// The player's data folder and preference store, installed for the whole run.
struct PlayerStorage {
  // Declared before prefs on purpose: members are destroyed in reverse order, so the store, whose
  // file lies in this folder, goes first.
  std::unique_ptr<engine::DataFolder> folder;
  std::unique_ptr<engine::PrefStore> prefs;

  // Returns false with nothing installed when either step fails, because the shared pointers are
  // set only after both objects exist. Code elsewhere therefore never meets a folder without its
  // store.
  bool Open(const std::string& root, std::string* error) {
    folder = std::make_unique<engine::DataFolder>(root);
    if (!folder->Ensure()) {
      *error = "cannot create the data folder " + root;
      return false;
    }
    // The folder has to exist by now, since the database file is opened inside it.
    prefs = engine::PrefStore::Open(folder->root() + "/prefs.db", error);
    if (!prefs) return false;
    // Damage found and repaired at open is said in one line, whatever the log setting.
    if (!prefs->status().openReport.empty()) std::fprintf(stderr, "twinfall: %s\n", prefs->status().openReport.c_str());
    // Both setters receive raw pointers while ownership stays in this struct, so it must outlive
    // every use of the preferences or the current folder.
    engine::DataFolder::SetCurrent(folder.get());
    engine::PlayerPrefs::SetStore(prefs.get());
    return true;
  }
  // The body runs before the members are released, so the shared pointers are cleared while their
  // objects still exist and never dangle. After a failed Open it only writes null over pointers
  // that Open did not set.
  ~PlayerStorage() {
    engine::PlayerPrefs::SetStore(nullptr);
    engine::DataFolder::SetCurrent(nullptr);
  }
};

// The language of every text: --lang, else the player's choice on the settings screen,
// else the system locale.
bool ChooseLanguage(const CommandLine& cl, std::string* error) {
  std::string language = cl.ValueOr("--lang", "");
  // Only a wrong --lang is an error, as the user can correct it at once. A stored choice that is
  // no longer known falls through to the locale instead of stopping the start.
  if (!language.empty() && !Localization::IsLanguage(language)) {
    *error = "--lang expects zh or en, got '" + language + "'";
    return false;
  }
  if (language.empty()) language = engine::PlayerPrefs::GetString(Localization::LANGUAGE_KEY, "");
  // The three variables are passed in the usual POSIX order of precedence. getenv gives null for
  // one that is unset, so FromLocale has to cope with null arguments.
  if (!Localization::IsLanguage(language))
    language = Localization::FromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                        std::getenv("LANG"));
  Localization::SetLanguage(language);
  return true;
}

// The game needs its model packs; without them every level would "end" at once. Says
// where they were looked for.
bool ModelPacksFound() {
  if (engine::AssetPaths::Discover().HasModelPacks()) return true;
  std::string places;
  // The candidates are gathered only on failure, each on its own indented line of the message.
  for (const auto& dir : engine::AssetPaths::DiscoveryCandidates()) places += "\n  " + dir.string();
  std::fprintf(stderr,
               "twinfall: no model packs found (an assets folder holding Packs/<pack>/*.glb); "
               "looked in:%s\nSet %s to the game's assets folder.\n",
               places.c_str(), engine::AssetPaths::ENV_VARIABLE);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Stays the first statement: work placed above it would happen before the mark and be lost from
  // the startup time.
  StartupTimer::MarkProcessStart();
  CommandLine cl = CommandLine::Parse(argc, argv);
  // Tested ahead of --help, so a line with a parse error exits with 2 even if it also asks for
  // help. Usage goes to stderr here and to stdout when it was requested.
  if (!cl.error().empty()) {
    std::fprintf(stderr, "twinfall: %s\n\n%s", cl.error().c_str(), kUsage);
    return 2;
  }
  if (cl.Has("--help")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // The game's own log is for developers; the command line prints its results itself.
  engine::Log::SetEnabled(cl.Has("--verbose"));
  StateSetting::AppVersion = TwinfallVersion();
  GameManager::keepLogOutput = cl.Has("--verbose");
  if (cl.Has("--version")) {
    std::printf("twinfall %s\n", TwinfallVersion());
    return 0;
  }
  // The first positional word picks the command, which gets the whole command line to read its own
  // arguments from. These branches come before the checks for packs and a display, so main demands
  // neither for them.
  if (!cl.positional().empty() && cl.positional()[0] == "data") return RunDataCommand(cl);
  if (!cl.positional().empty() && cl.positional()[0] == "levels") return RunLevelsCommand(cl);
  if (!cl.positional().empty() && cl.positional()[0] == "config") return RunConfigCommand(cl);
  if (!cl.positional().empty() && cl.positional()[0] == "events") return RunEventsCommand(cl);
  if (!cl.positional().empty() && cl.positional()[0] == "balance") return RunBalanceCommand(cl);
  if (!cl.positional().empty()) {
    std::fprintf(stderr, "twinfall: unknown command '%s'\n\n%s", cl.positional()[0].c_str(), kUsage);
    return 2;
  }
  std::string error;
  uint64_t seed = static_cast<uint64_t>(
      cl.IntegerIn("--seed", 0, std::numeric_limits<long long>::max(), &error).value_or(1));
  if (!error.empty()) {
    std::fprintf(stderr, "twinfall: %s\n", error.c_str());
    return 2;
  }
  // Checked before storage is opened, so a start that cannot play leaves no new data folder
  // behind.
  if (!ModelPacksFound()) return 1;
#ifdef TWINFALL_HAS_WINDOW
  // Skipped for --headless, which lets such runs work on a machine without a display.
  if (!cl.Has("--headless") && !WindowCanBeShown(cl, error)) {
    std::fprintf(stderr, "twinfall: %s\n", error.c_str());
    return 4;  // the window's code for "no display"
  }
#endif
  // Declared ahead of settings and online because locals are destroyed in reverse order: the
  // online services go first, while the preferences and the data folder are still installed.
  PlayerStorage storage;
  if (!storage.Open(cl.ValueOr("--data-dir", engine::DataFolder::DefaultRoot()), &error)) {
    std::fprintf(stderr, "twinfall: %s\n", error.c_str());
    return 1;
  }
  (void)seed;
  // Has to follow the opening of storage, since the player's own choice is read from the
  // preferences.
  if (!ChooseLanguage(cl, &error)) {
    std::fprintf(stderr, "twinfall: %s\n", error.c_str());
    return 2;
  }
  if (cl.Has("--verbose")) std::fprintf(stderr, "twinfall: player data in %s\n", storage.folder->root().c_str());
  // Settings name the outside services; without any, nothing leaves the machine.
  std::optional<engine::Settings> settings =
      cl.Value("--settings") ? engine::Settings::Load(*cl.Value("--settings"), true, &error)
                             : engine::Settings::Load(engine::Settings::DefaultPath(storage.folder->root()),
                                                      false, &error);
  if (!settings) {
    std::fprintf(stderr, "twinfall: %s\n", error.c_str());
    return 2;
  }
  // Hands out the address of the value inside the optional, so settings must not be reset while
  // the run may still read it.
  engine::Settings::SetCurrent(&*settings);
  if (!ConfigureAds(cl, *settings, &error)) {
    std::fprintf(stderr, "twinfall: %s\n", error.c_str());
    return 2;
  }
  // Attribution and social tracking follow the player's answer on the consent prompt.
  TrackingConsent::SetSource([] { return ATTController::HasConsent(); });
  OnlineServices online;
  // The one set-up step whose failure does not end the run: a player can do without the outbox, so
  // it is only logged. The consent source is installed beforehand, so it is there from the moment
  // the services start.
  if (!online.Start(*settings, storage.folder->root(), &error))
    engine::Log::Warning("Analytics outbox unavailable; events are kept in memory for this run");
  // The remote parameters: server (or its cache) or a designer's file. The loading screen
  // fetches them itself; the other starts get them here. A good server answer is cached.
  bool loadingScreen = !cl.Has("--headless") && StartsWithLoadingScreen(cl);
  auto loadRemoteConfig = [&] {
    if (LoadRemoteConfigForTools(cl, cl.ValueOr("--remote-config", ""), &error, true)) return true;
    std::fprintf(stderr, "twinfall: %s\n", error.c_str());
    return false;
  };
  // Headless runs always load here, since loadingScreen is false for them. The lambda prints its
  // own message, leaving the caller just the exit code.
  if (!loadingScreen && !loadRemoteConfig()) return 2;
  if (!cl.Has("--headless")) {
#ifdef TWINFALL_HAS_WINDOW
    // Without a window nothing is played: a headless run (which changes the player's
    // progress) only starts when asked for with --headless.
    bool noWindow = false;
    return RunGameWindow(cl, noWindow);
#else
    std::printf("twinfall: built without a window; playing the headless demo\n");
    // Without a window there is no loading screen to fetch the parameters, so a start that was
    // counting on one loads them now. If loadingScreen is false, they were loaded above and are
    // not fetched twice.
    if (loadingScreen && !loadRemoteConfig()) return 2;
#endif
  }
  // A build with a window gets here only with --headless; one without a window also gets here for
  // other game starts. Autoplay is the fallback and does not require --autoplay to be given.
  if (cl.Has("--journey")) return RunJourney(cl);
  return RunAutoplay(cl);
}
