#pragma once

#include "engine/scene/SceneSystem.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;

// Where the system's own programs are reached: a link opened in the browser or the mail
// program, and the application sent to the background. A backend does what it can.
class ShellBackend {
 public:
  virtual ~ShellBackend() = default;
  virtual bool OpenURL(const std::string& url) = 0;
  virtual void MoveToBackground() = 0;
};

// The scene's shell service. Every request is recorded; the backend, if one is installed,
// carries it out. Without a backend (headless runs, tests, screenshots) nothing leaves the
// program. Only https: and mailto: links are opened, and a link is handed to the system's
// URL opener as it stands (never to a command interpreter). Get it with
// `scene.GetSystem<Shell>()`; the window installs SDL's opener (platform/backend).
class Shell final : public SceneSystem {
 public:
  struct Record {
    std::string kind;  // "url" or "background"
    std::string url;
  };

  explicit Shell(Scene& scene) {}
  ~Shell() override;

  // False (and nothing opened) for a link of another scheme or one holding control
  // characters or spaces.
  bool OpenURL(const std::string& url);
  void MoveToBackground();

  static bool IsOpenableUrl(const std::string& url);

  void SetBackend(std::unique_ptr<ShellBackend> backend);
  // SDL's URL opener and window minimising; defined in the SDL backend library.
  void UseSdl();

  const std::vector<Record>& records() const { return records_; }
  std::vector<std::string> OpenedUrls() const;

 private:
  std::unique_ptr<ShellBackend> backend_;
  std::vector<Record> records_;
};

}  // namespace engine
