#include "engine/storage/StorageSync.h"

namespace engine {

// Files written here are durable when the write returns: nothing to do.
void StorageSync::Changed() {}
void StorageSync::Flush() {}

}  // namespace engine
