#pragma once

namespace engine {
class Scene;
}

namespace holdfast {

// The local store's purchase sheet ("StoreSheet"), on a canvas of its own over the game's and the
// banner, under a shown advertisement: the product ("StoreSheetProduct") and the buttons
// "BtnStoreConfirm" and "BtnStoreCancel". Its buttons sit in the band above the shop's boosters,
// where neither a second tap on a coin pack reaches them nor a second tap on them reaches a button
// of the shop beneath once the sheet has gone.
class StoreBuilder {
public:
    static constexpr int SheetSortOrder = 190;

    static void build(engine::Scene& scene);
};

}  // namespace holdfast
