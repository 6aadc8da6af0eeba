/*
 * Filters links by scheme and characters, and records each accepted request before the backend
 * sees it, so the record shows what was asked for, not whether it succeeded.
 */
#include "engine/platform/Shell.h"

namespace engine {

Shell::~Shell() = default;

bool Shell::IsOpenableUrl(const std::string& url) {
  bool https = url.rfind("https://", 0) == 0 && url.size() > 8;
  bool mail = url.rfind("mailto:", 0) == 0 && url.size() > 7;
  if (!https && !mail) return false;
  // Unsigned, so that UTF-8 bytes above 0x7f do not turn negative and fail the test.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

bool Shell::OpenURL(const std::string& url) {
  if (!IsOpenableUrl(url)) return false;
  records_.push_back({"url", url});
  if (backend_) return backend_->OpenURL(url);
  return true;
}

void Shell::MoveToBackground() {
  records_.push_back({"background", ""});
  if (backend_) backend_->MoveToBackground();
}

void Shell::SetBackend(std::unique_ptr<ShellBackend> backend) { backend_ = std::move(backend); }

std::vector<std::string> Shell::OpenedUrls() const {
  std::vector<std::string> out;
  for (const auto& r : records_)
    if (r.kind == "url") out.push_back(r.url);
  return out;
}

}  // namespace engine
