/*
 * Caches the id together with the folder root it was read for, both under one mutex, so calls from
 * different threads get the same id.
 */
#include "services/platform/AnonymousId.h"

#include "engine/platform/InstallId.h"
#include "engine/storage/DataFolder.h"

#include <mutex>

namespace {

std::mutex g_mutex;
std::string g_root;
std::string g_id;
bool g_cached = false;

}  // namespace

std::string AnonymousId::Get() {
  std::lock_guard lock(g_mutex);
  engine::DataFolder* folder = engine::DataFolder::Current();
  std::string root = folder ? folder->root() : std::string();
  // Also matches while there is still no folder, so a generated id is reused.
  if (g_cached && root == g_root) return g_id;
  g_root = root;
  g_id = folder ? engine::InstallId::Get(*folder) : engine::InstallId::Generate();
  g_cached = true;
  return g_id;
}

void AnonymousId::Reset() {
  std::lock_guard lock(g_mutex);
  g_cached = false;
}
