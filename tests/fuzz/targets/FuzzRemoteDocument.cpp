// A remote configuration document of any bytes, read as the designer's file, then
// every key the game reads taken in every type.
#include "data/RemoteConfigSource.h"
#include "tests/fuzz/targets/FuzzSupport.h"

// Called by libFuzzer once for each input. The bytes go to disk first because the source reads its
// document from a path.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = WriteFuzzFile("remote.json", data, size);
  RemoteConfigSource::Options options;
  options.localFile = path;
  RemoteConfigSource source(options, nullptr);
  // One default each of floating-point, text and integer type, so the typed reads below also meet
  // defaults of another type.
  source.SetDefaults({{"PercentTimeLevel", 0.5}, {"RepeatObject", std::string("0,1")}, {"CoinToContinue", int64_t{100}}});
  source.FetchBlocking(0);
  for (const char* key : {"TimeBetween2IntersGameplay", "TimeBetween2IntersGeneral", "CoinToContinue",
                          "ContinueWithTwoOption", "MinTimeMatchObject", "EnableCollection", "OptionLevelFail",
                          "OptionLimitVideoContinue", "RepeatObject", "CustomLevel", "PercentTimeLevel",
                          "SupportRestartTimeUp"}) {
    // Values and messages are dropped: the run looks for crashes, not for right answers.
    std::string problem;
    source.GetBoolean(key, &problem);
    source.GetLong(key, &problem);
    source.GetDouble(key, &problem);
    source.GetString(key, &problem);
  }
  std::string why;
  // The same bytes once more, straight from memory without the file.
  RemoteConfigSource::ParseDocument(std::string_view(reinterpret_cast<const char*>(data), size), 256 * 1024, &why);
  return 0;
}
