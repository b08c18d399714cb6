#pragma once

#include "platform/scene/Component.h"

namespace engine {
class Label;
class LocalStoreClient;
class SceneObject;
}  // namespace engine

namespace holdfast {

// What the local store client shows on screen, as a store's own purchase sheet would: while a
// purchase waits for the player, the sheet with the product and its Confirm and Cancel buttons. It
// follows the client every frame; with any other store, or none, it stays hidden.
struct StoreSheet : engine::ComponentOf<StoreSheet> {
    static constexpr const char* TypeName = "StoreSheet";

    engine::SceneObject* sheet = nullptr;  // the sheet on its own canvas
    engine::Label* product = nullptr;      // the product asked for

    void Update() override;
    // The sheet's buttons.
    void Confirm();
    void Cancel();

    void remap(const engine::CloneMap& map) override;
    const engine::OperationTable& operations() const override;

private:
    engine::LocalStoreClient* client() const;
};

}  // namespace holdfast
