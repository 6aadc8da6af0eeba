#pragma once

#include "engine/scene/Component.h"

#include <memory>
#include <string>

namespace Pelorin::FirebaseService {

// The anonymous sign-in: once the service bootstrap is ready, the player is known by the
// installation's anonymous id (no account, no personal data). The settings screen's
// feedback mail quotes `userID`.
class FirebaseAuth : public engine::Component {
 public:
  static inline std::string userID;
  static inline std::string userIDWithFacebook;
  static inline std::string userIDWithGameCenter;

  void Start() override;
  void OnDestroy() override { *alive_ = false; }
  void SignInAnonymously(bool ready);

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Pelorin::FirebaseService
