#pragma once

#include "platform/AdsSetting.h"
#include "platform/SnapshotRegistry.h"
#include "platform/StoreSetting.h"
#include "platform/TargetResolver.h"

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
