// The browser's StorageSync: asks the page's script (DataFolderIdbfs.js, run before
// main) to copy the data folder into IndexedDB. Without that script (tests under node,
// whose files are real files) it does nothing.
#include "engine/storage/StorageSync.h"

#include <emscripten/emscripten.h>

namespace engine {

void StorageSync::Changed() {
  EM_ASM({
    if (Module.twinfallDataChanged) Module.twinfallDataChanged();
  });
}

void StorageSync::Flush() {
  EM_ASM({
    if (Module.twinfallStoreDataNow) Module.twinfallStoreDataNow();
  });
}

}  // namespace engine
