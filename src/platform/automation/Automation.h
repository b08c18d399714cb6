#pragma once

#include "platform/automation/SnapshotRegistry.h"
#include "platform/automation/TargetResolver.h"
#include "platform/services/AdsSetting.h"
#include "platform/services/StoreSetting.h"

namespace engine {

// What automation reaches in the running game: the named targets its pointer lines aim at, the
// sections of its state snapshot, and the advertising and store behaviour it sets. Game and UI layers
// register here through the scene's services; the entry is null where nothing automates the game.
struct Automation {
    TargetResolver targets;
    SnapshotRegistry snapshot;
    AdsSetting ads;
    StoreSetting store;
};

}  // namespace engine
