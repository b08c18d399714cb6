/*
 * Owns the local clients and hands them to the game as plain pointers. The constructor builds what
 * needs no data folder; claimDataFolder then takes the folder, and useDataFolder opens the files
 * in it. As useDataFolder replaces the game services client, pointers from an earlier fillIn go
 * stale and fillIn has to run again.
 */
#include "platform/headless/LocalServices.h"

#include <system_error>

#include "platform/scene/Services.h"
#include "platform/services/GameServicesLocalClient.h"

namespace engine {

LocalServices::LocalServices(const std::filesystem::path& assets, std::function<double()> gameTime,
                             Choice choice)
    : resources_(assets), wantsGameServices_(choice.gameServices) {
    // The clients keep working with events_ and automation_, which are declared before them and so
    // are destroyed after them.
    if (choice.advertising) advertising_.emplace(gameTime, &events_, &automation_.ads);
    if (choice.store) store_.emplace(&events_, &automation_.store);
    // Until a data folder is in use, achievements and scores are kept in memory.
    if (wantsGameServices_)
        gameServices_ = std::make_unique<GameServicesLocalClient>(std::filesystem::path());
}

LocalServices::~LocalServices() = default;

std::optional<std::string> LocalServices::claimDataFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The result of create_directories is not what counts: a folder that already exists passes,
    // and a plain file of that name fails here.
    if (!std::filesystem::is_directory(folder, error))
        return "cannot use the data folder '" + folder.string() + "'";
    std::string busy;
    folderLock_ = DataFolderLock::acquire(folder, busy);
    if (!folderLock_) return busy;
    return std::nullopt;
}

Preferences& LocalServices::useDataFolder(const std::filesystem::path& folder) {
    preferences_ = std::make_unique<Preferences>(folder / "prefs.json", &events_);
    if (wantsGameServices_) gameServices_ = std::make_unique<GameServicesLocalClient>(folder);
    return *preferences_;
}

void LocalServices::fillIn(Services& services) {
    services.events = &events_;
    services.resources = &resources_;
    services.automation = &automation_;
    // Left-out clients, and preferences before useDataFolder, arrive as null.
    services.advertising = advertising();
    services.store = store();
    services.preferences = preferences();
    services.gameServices = gameServices();
}

void LocalServices::closeForExit() {
    gameServices_.reset();
    if (preferences_) preferences_->Flush();
}

void LocalServices::update() {
    if (advertising_) advertising_->update();
    if (store_) store_->update();
}

}  // namespace engine
