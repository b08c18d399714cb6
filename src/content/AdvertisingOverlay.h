#pragma once

#include "platform/scene/Component.h"

namespace engine {
class Label;
class LocalAdvertisingClient;
class SceneObject;
}  // namespace engine

namespace holdfast {

// What the local advertising client shows on screen, as a network client's own views would: the
// banner strip at the bottom while a banner is up, and the full-screen advertisement with its
// countdown and a close button (which skips it). Both follow the client every frame; with any other
// client, or none, they stay hidden.
struct AdvertisingOverlay : engine::ComponentOf<AdvertisingOverlay> {
    static constexpr const char* TypeName = "AdvertisingOverlay";

    engine::SceneObject* banner = nullptr;      // the banner strip
    engine::SceneObject* fullScreen = nullptr;  // the shown advertisement
    engine::Label* placement = nullptr;         // which placement is on screen
    engine::Label* countdown = nullptr;         // whole seconds left, rounded up

    void Update() override;
    // The close button of the shown advertisement: it ends Skipped.
    void Close();

    void remap(const engine::CloneMap& map) override;
    const engine::OperationTable& operations() const override;

private:
    engine::LocalAdvertisingClient* client() const;
};

}  // namespace holdfast
