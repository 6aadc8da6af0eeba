/*
 * Obtains one JSON object of named values and answers typed reads from it, with the caller's
 * defaults behind it. A fetch takes the document from the local file if one is set, else from a
 * cache entry that is young enough, else from the server, and parks it in fetched_. Reads don't
 * see it until Activate moves it to active_, so the order is fetch, Activate, read. At
 * construction a cached document of whatever age may become active, which gives reads something to
 * use before the first fetch ends.
 */
#include "data/RemoteConfigSource.h"

#include "engine/storage/BoundedFile.h"

#include "engine/core/Log.h"
#include "foundation/JsonDepth.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/Settings.h"
#include "engine/storage/DataFolder.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <set>

namespace {

using Json = nlohmann::ordered_json;

// The defaults apply when a setting is absent or not a positive whole number; the maxima cap
// larger ones, so a timeout of 90000 becomes 60000.
constexpr int kDefaultTimeoutMs = 8000;
constexpr long long kMaxTimeoutMs = 60000;
constexpr size_t kDefaultMaxBytes = 256 * 1024;
constexpr long long kMaxMaxBytes = 16 * 1024 * 1024;

// Returns the document only if it passes every check; otherwise `why` (which must not be null)
// receives a phrase that fits after "is", as in "the server's answer is not valid JSON". The size
// is tested first, so an oversized text is never parsed.
std::optional<Json> Parse(std::string_view text, size_t maxBytes, int maxDepth, std::string* why) {
  if (text.size() > maxBytes) {
    *why = "larger than " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  }
  // The last argument turns exceptions off: bad text yields a discarded value, tested next,
  // instead of a throw.
  Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded()) {
    *why = "not valid JSON";
    return std::nullopt;
  }
  if (!doc.is_object()) {
    *why = "not a JSON object";
    return std::nullopt;
  }
  if (JsonDepth(doc) > maxDepth) {
    *why = "nested more than " + std::to_string(maxDepth) + " levels deep";
    return std::nullopt;
  }
  return doc;
}

// The result is a view into the caller's text and must not outlive it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Accepts a JSON switch, the integers 0 and 1, and the listed words in either case with spaces
// around them. Anything else, such as 2, 1.0 or "maybe", gives none, so that Read falls back to
// the default rather than guess.
std::optional<bool> ToBool(const Json& v) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number_integer()) {
    if (v == 0) return false;
    if (v == 1) return true;
    return std::nullopt;
  }
  if (v.is_string()) {
    static const std::set<std::string> yes = {"true", "1", "t", "yes", "y", "on"};
    static const std::set<std::string> no = {"false", "0", "f", "no", "n", "off", ""};
    std::string s = Lower(Trim(v.get_ref<const std::string&>()));
    if (yes.count(s)) return true;
    if (no.count(s)) return false;
  }
  return std::nullopt;
}

std::optional<int64_t> ToLong(const Json& v) {
  // Must come before the is_number_integer test, which is true for unsigned numbers as well: a
  // value above the int64_t maximum would otherwise wrap to a negative one.
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_float()) {
    double d = v.get<double>();
    // Whole numbers only, and inside the range (2^63 itself is not).
    if (!std::isfinite(d) || d != std::trunc(d) || d < -9.2233720368547758e18 ||
        d >= 9.2233720368547758e18)
      return std::nullopt;
    return static_cast<int64_t>(d);
  }
  if (v.is_string()) {
    std::string_view s = Trim(v.get_ref<const std::string&>());
    // from_chars does not accept a leading plus sign, so it is removed here.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int64_t out = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text has to be used up: "+12" gives 12, while "12px" stops early and gives none,
    // as does a number too large for int64_t.
    if (!s.empty() && ec == std::errc() && p == s.data() + s.size()) return out;
  }
  return std::nullopt;
}

std::optional<double> ToDouble(const Json& v) {
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) {
    std::string_view s = Trim(v.get_ref<const std::string&>());
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double out = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also reads "inf" and "nan", hence the finite test.
    if (!s.empty() && ec == std::errc() && p == s.data() + s.size() && std::isfinite(out))
      return out;
  }
  return std::nullopt;
}

// A string is returned without quotes. Other values become compact JSON, so 5 gives "5" and true
// gives "true"; bytes that are not valid UTF-8 are replaced, because dump would throw on them by
// default.
std::optional<std::string> ToText(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null() || v.is_discarded()) return std::nullopt;
  // Numbers, switches and whole JSON values (a rule tree written inline) as their text.
  return v.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Lets a default pass through the same converter as a remote value, so a default given as the text
// "12" can still be read as a number.
Json ToJson(const RemoteConfigSource::Value& value) {
  return std::visit([](const auto& v) { return Json(v); }, value);
}

// Tries the remote value, then the default, then T's zero value. `problem` is written only when a
// remote value exists but does not convert, and is otherwise left as it was, so the caller should
// pass it in empty. With remote "abc" and default 5, GetLong returns 5 and reports "not a whole
// number".
template <class T, class Convert>
T Read(const Json* remote, const RemoteConfigSource::Value* fallback, Convert convert,
       const char* what, std::string* problem) {
  if (remote) {
    if (auto v = convert(*remote)) return *v;
    if (problem) *problem = std::string("not ") + what;
  }
  if (fallback)
    if (auto v = convert(ToJson(*fallback))) return *v;
  return T{};
}

}  // namespace

RemoteConfigSource::Options RemoteConfigSource::OptionsFromSettings(
    const engine::Settings& settings, std::string localFile, engine::DataFolder* cacheFolder) {
  using engine::Settings;
  Options o;
  o.localFile = std::move(localFile);
  o.url = settings.GetOr(Settings::kRemoteConfigUrl, "");
  // Only the pointer is kept, so the folder must outlive the source built from these options.
  o.cacheFolder = cacheFolder;
  o.timeoutMs = kDefaultTimeoutMs;
  o.maxBytes = kDefaultMaxBytes;
  if (settings.Has(Settings::kRemoteConfigTimeoutMs)) {
    auto v = settings.GetInteger(Settings::kRemoteConfigTimeoutMs);
    if (v && *v > 0) {
      // The cap is applied before the cast, so the value fits an int.
      o.timeoutMs = static_cast<int>(std::min(*v, kMaxTimeoutMs));
    } else {
      engine::Log::Warning(std::string("Settings: ") + Settings::kRemoteConfigTimeoutMs +
                           " is not a positive whole number; using the default");
    }
  }
  if (settings.Has(Settings::kRemoteConfigMaxBytes)) {
    auto v = settings.GetInteger(Settings::kRemoteConfigMaxBytes);
    if (v && *v > 0) {
      o.maxBytes = static_cast<size_t>(std::min(*v, kMaxMaxBytes));
    } else {
      engine::Log::Warning(std::string("Settings: ") + Settings::kRemoteConfigMaxBytes +
                           " is not a positive whole number; using the default");
    }
  }
  return o;
}

RemoteConfigSource::RemoteConfigSource(Options options,
                                       std::shared_ptr<engine::MainThreadQueue> mainThread)
    : options_(std::move(options)),
      mainThread_(std::move(mainThread)),
      alive_(std::make_shared<bool>(true)) {
  LoadCacheAsActive();
}

// A delivery already posted to the main thread holds its own share of alive_, finds it false and
// returns without touching this object. The flag is a plain bool, so destruction belongs on that
// same thread.
RemoteConfigSource::~RemoteConfigSource() {
  *alive_ = false;
  http_.reset();  // cancels a transfer in flight; its callback never runs
}

void RemoteConfigSource::SetDefaults(std::map<std::string, Value> defaults) {
  defaults_.clear();
  // Moved one by one, because the parameter's map type lacks the string_view lookup that
  // DefaultValue needs. The former defaults are dropped entirely.
  for (auto& [k, v] : defaults) defaults_.emplace(k, std::move(v));
}

std::optional<Json> RemoteConfigSource::ParseDocument(std::string_view text, size_t maxBytes,
                                                      std::string* why) {
  std::string ignored;
  // Parse writes its reason without a null check, so a caller who wants none gets a throwaway
  // string.
  return Parse(text, maxBytes, MAX_DEPTH, why ? why : &ignored);
}

// Seconds since the epoch; options_.now, when set, replaces the system clock both for stamping the
// cache and for judging its age.
int64_t RemoteConfigSource::Now() const {
  if (options_.now) return options_.now();
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// The cache only stands in for the server: a designer's file or a build without an
// address never reads it.
void RemoteConfigSource::LoadCacheAsActive() {
  if (options_.url.empty() || !options_.localFile.empty() || !options_.cacheFolder) return;
  auto text = options_.cacheFolder->Read(kCacheFileName);
  if (!text) return;
  std::string why;
  // The wrapper adds one level and the re-written numbers may be a little longer.
  auto wrapper = Parse(*text, options_.maxBytes * 2 + 64, MAX_DEPTH + 1, &why);
  if (!wrapper || !wrapper->contains("document") || !(*wrapper)["document"].is_object()) {
    engine::Log::Warning("Remote config: the cached document is unusable, ignored");
    return;
  }
  // The age is not looked at here, unlike in FreshCache: an old document serves until Activate
  // installs a newer one.
  active_ = (*wrapper)["document"];
}

// True only when the cache can stand in for a request; `*document` is left alone otherwise. An
// expiry of 0 or less always forces a new fetch.
bool RemoteConfigSource::FreshCache(double cacheExpirySeconds, Json* document) const {
  if (cacheExpirySeconds <= 0 || !options_.cacheFolder) return false;
  auto text = options_.cacheFolder->Read(kCacheFileName);
  if (!text) return false;
  std::string why;
  auto wrapper = Parse(*text, options_.maxBytes * 2 + 64, MAX_DEPTH + 1, &why);
  // Indexing a missing key adds a null, which fails the type test, so an incomplete wrapper counts
  // as no cache. Parse has already made sure that it is an object, which this indexing requires.
  if (!wrapper || !(*wrapper)["fetchedAt"].is_number_integer() ||
      !(*wrapper)["document"].is_object())
    return false;
  int64_t age = Now() - (*wrapper)["fetchedAt"].get<int64_t>();
  // A negative age means the clock was set back, and the entry is then not used. With an expiry of
  // 3600, an age of 3599 is fresh and 3600 is not.
  if (age < 0 || static_cast<double>(age) >= cacheExpirySeconds) return false;
  *document = (*wrapper)["document"];
  return true;
}

RemoteConfigSource::FetchOutcome RemoteConfigSource::ReadLocalFile() const {
  FetchOutcome out;
  // Only a regular file, read only up to the document limit: a pipe or a huge file is refused.
  std::string why;
  auto text = engine::BoundedFile::Read(options_.localFile, options_.maxBytes, &why);
  if (!text) {
    out.error = "cannot read the remote configuration file (" + why + ")";
    return out;
  }
  out.document = Parse(*text, options_.maxBytes, MAX_DEPTH, &why);
  if (!out.document) {
    out.error = "the remote configuration file is " + why;
    return out;
  }
  out.success = true;
  return out;
}

// Turns a transfer result into an outcome and, on success, refreshes the cache. A failed transfer
// or an unusable body returns before the write, so the previous cache survives; a failed cache
// write is only logged and the fetch still succeeds.
RemoteConfigSource::FetchOutcome RemoteConfigSource::FromResponse(bool ok, const std::string& body,
                                                                  const std::string& error) {
  FetchOutcome out;
  if (!ok) {
    out.error = "fetch failed (" + error + ")";
    return out;
  }
  std::string why;
  out.document = Parse(body, options_.maxBytes, MAX_DEPTH, &why);
  if (!out.document) {
    out.error = "the server's answer is " + why;
    return out;
  }
  out.success = true;
  if (options_.writeCache && options_.cacheFolder) {
    // The stamp is the time the answer is handled. A later cache hit does not rewrite it, so
    // repeated fetches cannot keep an old document fresh.
    Json wrapper = {{"fetchedAt", Now()}, {"document", *out.document}};
    if (!options_.cacheFolder->WriteAtomic(kCacheFileName, wrapper.dump()))
      engine::Log::Warning("Remote config: cannot write the cache");
  }
  return out;
}

// A failure leaves fetched_ and active_ as they were, so an earlier fetch that was not activated
// yet can still be activated.
void RemoteConfigSource::Finish(FetchOutcome outcome) {
  if (outcome.success) {
    fetched_ = std::move(outcome.document);
    lastError_.clear();
  } else {
    lastError_ = outcome.error;
    engine::Log::Warning("Remote config: " + outcome.error);
  }
}

// Holds the calling thread for the whole transfer. True means that a document is waiting for
// Activate, not that reads have changed.
bool RemoteConfigSource::FetchBlocking(double cacheExpirySeconds) {
  FetchOutcome outcome;
  Json cached;
  if (!options_.localFile.empty()) {
    outcome = ReadLocalFile();
  } else if (options_.url.empty()) {
    outcome.error = "no remote configuration address is set";
  } else if (FreshCache(cacheExpirySeconds, &cached)) {
    outcome.success = true;
    outcome.document = std::move(cached);
  } else {
    engine::HttpRequest request;
    request.url = options_.url;
    request.timeoutMs = options_.timeoutMs;
    request.maxBytes = options_.maxBytes;
    engine::HttpResponse r = engine::HttpClient::GetBlocking(request);
    outcome = FromResponse(r.ok(), r.body, r.error);
  }
  bool success = outcome.success;
  Finish(std::move(outcome));
  return success;
}

// Without a main-thread queue the fetch blocks and `done` runs before this returns; with one, the
// outcome is delivered later.
void RemoteConfigSource::FetchAsync(double cacheExpirySeconds, std::function<void(bool)> done) {
  if (!mainThread_) {
    bool ok = FetchBlocking(cacheExpirySeconds);
    if (done) done(ok);
    return;
  }
  // alive_ is captured by value, so the flag can still be read after the source is gone; it is
  // tested before any member is used.
  auto deliver = [this, alive = alive_, done](FetchOutcome outcome) {
    if (!*alive) return;
    bool success = outcome.success;
    Finish(std::move(outcome));
    if (done) done(success);
  };
  bool useServer = options_.localFile.empty() && !options_.url.empty();
  Json cached;
  if (useServer && !FreshCache(cacheExpirySeconds, &cached)) {
    // Created on first use and kept as a member, which lets the destructor cancel a transfer still
    // running.
    if (!http_) http_ = std::make_unique<engine::HttpClient>(mainThread_);
    engine::HttpRequest request;
    request.url = options_.url;
    request.timeoutMs = options_.timeoutMs;
    request.maxBytes = options_.maxBytes;
    http_->Get(request, [this, deliver](engine::HttpResponse r) {
      deliver(FromResponse(r.ok(), r.body, r.error));
    });
    return;
  }
  FetchOutcome outcome;
  if (!options_.localFile.empty()) {
    // The file is read here, on the calling thread; only the delivery is deferred.
    outcome = ReadLocalFile();
  } else if (useServer) {
    // Reaching this branch means FreshCache returned true and filled `cached`, since a stale or
    // absent cache has already gone to the server.
    outcome.success = true;
    outcome.document = std::move(cached);
  } else {
    outcome.error = "no remote configuration address is set";
  }
  // Delivered like a network answer: later, on the main thread.
  mainThread_->Post([deliver, o = std::move(outcome)]() mutable { deliver(std::move(o)); });
}

// False when no new document is waiting; the active one then stays in use.
bool RemoteConfigSource::Activate() {
  if (!fetched_) return false;
  active_ = std::move(fetched_);
  // A moved-from optional still holds a value, so without the reset a second call would replace
  // the active document with an emptied one.
  fetched_.reset();
  return true;
}

// A JSON null counts as absent, which lets the default show through. The pointer leads into
// active_ and is good only until the next Activate.
const Json* RemoteConfigSource::ActiveValue(std::string_view key) const {
  if (!active_) return nullptr;
  auto it = active_->find(key);
  if (it == active_->end() || it->is_null()) return nullptr;
  return &*it;
}

const RemoteConfigSource::Value* RemoteConfigSource::DefaultValue(std::string_view key) const {
  auto it = defaults_.find(key);
  return it == defaults_.end() ? nullptr : &it->second;
}

bool RemoteConfigSource::GetBoolean(std::string_view key, std::string* problem) const {
  return Read<bool>(ActiveValue(key), DefaultValue(key), ToBool, "true or false", problem);
}

int64_t RemoteConfigSource::GetLong(std::string_view key, std::string* problem) const {
  return Read<int64_t>(ActiveValue(key), DefaultValue(key), ToLong, "a whole number", problem);
}

double RemoteConfigSource::GetDouble(std::string_view key, std::string* problem) const {
  return Read<double>(ActiveValue(key), DefaultValue(key), ToDouble, "a number", problem);
}

std::string RemoteConfigSource::GetString(std::string_view key, std::string* problem) const {
  return Read<std::string>(ActiveValue(key), DefaultValue(key), ToText, "text", problem);
}

// Tells where a value is present, not whether it converts: a remote "abc" gives Remote even though
// GetLong then returns the default.
RemoteConfigSource::ValueSource RemoteConfigSource::SourceOf(std::string_view key) const {
  if (ActiveValue(key)) return ValueSource::Remote;
  if (DefaultValue(key)) return ValueSource::Default;
  return ValueSource::Static;
}

// Counts each name once across both sources. Defaults a and b with active b, c and a null d give
// 3.
size_t RemoteConfigSource::ValueCount() const {
  std::set<std::string, std::less<>> keys;
  for (auto& [k, v] : defaults_) keys.insert(k);
  if (active_)
    for (auto it = active_->begin(); it != active_->end(); ++it)
      if (!it->is_null()) keys.insert(it.key());
  return keys.size();
}

// Lists the active document's keys in document order, including those with a null value, which
// ValueCount leaves out.
std::vector<std::string> RemoteConfigSource::RemoteKeys() const {
  std::vector<std::string> keys;
  if (active_)
    for (auto it = active_->begin(); it != active_->end(); ++it) keys.push_back(it.key());
  return keys;
}
