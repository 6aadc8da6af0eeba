#pragma once

#include <string>
#include <string_view>

namespace engine {

class DataFolder;

// A random identifier of one installation: made once per data folder and kept in
// it, so it lives exactly as long as the player's data. It is not a secret and
// not tied to the hardware; a copied data folder carries its id along.
class InstallId {
 public:
  static constexpr const char* FILE_NAME = "install-id";

  // The id stored in `folder`; when there is none (or it is damaged) a new one is
  // made and stored. If it cannot be stored the new id is still returned, and a
  // later call makes another: callers that need one id per run cache it.
  static std::string Get(const DataFolder& folder);

  // 32 lowercase hexadecimal digits (128 random bits).
  static std::string Generate();
  static bool IsValid(std::string_view id);
};

}  // namespace engine
