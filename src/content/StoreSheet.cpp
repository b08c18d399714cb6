/*
 * Mirrors the local store client on screen by polling: each Update asks it for the waiting product
 * and shows or hides the sheet to match. The buttons only pass the answer to the client; the sheet
 * itself changes at a later Update.
 */
#include "content/StoreSheet.h"

#include "platform/scene/CloneMap.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Services.h"
#include "platform/services/LocalStoreClient.h"
#include "platform/ui/Label.h"

namespace holdfast {

// The cast gives null both for no store and for a store of another kind, so callers need one test
// only.
engine::LocalStoreClient* StoreSheet::client() const {
    return dynamic_cast<engine::LocalStoreClient*>(scene().services().store);
}

void StoreSheet::Update() {
    const engine::LocalStoreClient* local = client();
    const auto asked = local != nullptr ? local->sheetProduct() : std::nullopt;
    if (sheet != nullptr) sheet->SetActive(asked.has_value());
    // A hidden sheet keeps its last text; the next request overwrites it.
    if (asked && product != nullptr) product->text = *asked;
}

void StoreSheet::Confirm() {
    if (engine::LocalStoreClient* local = client()) local->confirm();
}

void StoreSheet::Cancel() {
    if (engine::LocalStoreClient* local = client()) local->cancel();
}

// A clone must point at its own sheet and label, not at those it was copied from.
void StoreSheet::remap(const engine::CloneMap& map) {
    sheet = map.map(sheet);
    product = map.map(product);
}

const engine::OperationTable& StoreSheet::operations() const {
    // Built on the first call and shared by all instances.
    static const engine::OperationTable table = engine::OperationsOf<StoreSheet>()
                                                    .op("Confirm", &StoreSheet::Confirm)
                                                    .op("Cancel", &StoreSheet::Cancel);
    return table;
}

}  // namespace holdfast
