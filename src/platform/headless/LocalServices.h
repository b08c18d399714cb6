#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/automation/Automation.h"
#include "platform/services/GameServicesClient.h"
#include "platform/services/LocalAdvertisingClient.h"
#include "platform/services/LocalStoreClient.h"
#include "platform/system/DataFolderLock.h"
#include "platform/system/EventLog.h"
#include "platform/system/Preferences.h"
#include "platform/system/Resources.h"

namespace engine {

struct Services;

// The services that live on this machine whichever backend draws: the event log, the assets,
// automation, the local advertising and store clients answering on game time, and, once the data
// folder is known, its preferences and the game services' store. The headless host and the window
// session both keep one.
class LocalServices {
public:
    // Clients the game may have to run without.
    struct Choice {
        bool advertising = true;
        bool store = true;
        bool gameServices = true;
    };

    LocalServices(const std::filesystem::path& assets, std::function<double()> gameTime, Choice choice);
    LocalServices(const LocalServices&) = delete;
    LocalServices& operator=(const LocalServices&) = delete;
    ~LocalServices();

    // Makes the folder if needed and takes it for this process; why not, when it cannot be made or
    // another process holds it.
    std::optional<std::string> claimDataFolder(const std::filesystem::path& folder);
    // The game's files live in the folder: its preferences (returned) and the game services' store.
    Preferences& useDataFolder(const std::filesystem::path& folder);
    // Points the services at everything here (the preferences once a data folder is in use).
    void fillIn(Services& services);
    // After each frame: the clients deliver their answers.
    void update();
    // The process ends without taking the scene down: the game services' store is closed (what it
    // journalled goes into its database) and the preferences are written if they changed. Nothing
    // of the scene may run after it.
    void closeForExit();

    EventLog& events() { return events_; }
    const EventLog& events() const { return events_; }
    Resources& resources() { return resources_; }
    Automation& automation() { return automation_; }
    const Automation& automation() const { return automation_; }
    // Null when left out.
    LocalAdvertisingClient* advertising() { return advertising_ ? &*advertising_ : nullptr; }
    LocalStoreClient* store() { return store_ ? &*store_ : nullptr; }
    Preferences* preferences() { return preferences_.get(); }
    GameServicesClient* gameServices() { return gameServices_.get(); }

private:
    // First: the data folder stays this process's until everything that writes to it is gone.
    std::unique_ptr<DataFolderLock> folderLock_;
    EventLog events_;
    Resources resources_;
    Automation automation_;
    std::optional<LocalAdvertisingClient> advertising_;
    std::optional<LocalStoreClient> store_;
    std::unique_ptr<Preferences> preferences_;
    std::unique_ptr<GameServicesClient> gameServices_;  // its store lives in the data folder
    bool wantsGameServices_;
};

}  // namespace engine
