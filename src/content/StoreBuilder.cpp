/*
 * Builds the purchase sheet and hands it to the component that drives it. The StoreSheet component
 * goes on an object named "Store", while the canvas, the dialog and its widgets hang under a
 * second object, "StoreSheet". The build gives the component pointers to the sheet's root and to
 * the product label, and binds the two buttons to its operations. After that the component alone
 * decides when the sheet shows.
 */
#include "content/StoreBuilder.h"

#include <string>

#include "content/ClickSound.h"
#include "content/PanelMaker.h"
#include "content/StoreSheet.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/RectTransform.h"

namespace holdfast {

namespace {

// The store's own words, not the game's texts.
constexpr const char* SheetTitle = "Test purchase";
constexpr const char* SheetNote = "Test mode: nothing is charged";

// The name also finds the layout: "BtnStoreConfirm" needs places under "BtnStoreConfirm" and
// "BtnStoreConfirmLabel", and a font under the latter. The button comes back unbound, so the
// caller must give it its operation.
engine::Button& sheetButton(PanelMaker& make, engine::SceneObject& dialog, const std::string& name,
                            glm::vec4 face, const char* caption) {
    engine::Button& button = make.plainButton(name, dialog, make.at(name), face);
    ClickSound::bindTo(button);
    make.label(name + "Label", button.object(), make.at(name + "Label"), make.fontAt(name + "Label"),
               caption);
    return button;
}

}  // namespace

void StoreBuilder::build(engine::Scene& scene) {
    PanelMaker make(scene);
    // Kept apart from the sheet, so hiding the sheet leaves the object whose Update has to show it
    // again active.
    auto& view = scene.CreateObject("Store").AddComponent<StoreSheet>();
    engine::SceneObject& sheet = scene.CreateObject("StoreSheet");
    sheet.AddComponent<engine::Canvas>().sortOrder = SheetSortOrder;
    sheet.AddComponent<engine::RectTransform>().fillParent();
    sheet.AddComponent<engine::Image>().color = make.colour("SheetDim");
    sheet.AddComponent<engine::ModalPanel>();
    view.sheet = &sheet;

    engine::Image& dialog =
        make.image("StoreSheetDialog", sheet, make.at("StoreSheetDialog"), make.colour("SheetFace"));
    dialog.picture = PanelMaker::PanelPicture;
    engine::SceneObject& face = dialog.object();
    make.label("StoreSheetTitle", face, make.at("StoreSheetTitle"), make.fontAt("StoreSheetTitle"),
               SheetTitle)
        .faceColor = make.colour("Ink");
    // Made without text: StoreSheet::Update writes the product in when a purchase is asked for.
    view.product = &make.label("StoreSheetProduct", face, make.at("StoreSheetProduct"),
                               make.fontAt("StoreSheetProduct"));
    view.product->faceColor = make.colour("Ink");
    make.label("StoreSheetNote", face, make.at("StoreSheetNote"), make.fontAt("StoreSheetNote"), SheetNote)
        .faceColor = make.colour("Ink");
    // Operations are bound by name, so these strings must match the ones in
    // StoreSheet::operations.
    sheetButton(make, face, "BtnStoreConfirm", make.colour("StoreConfirmFace"), "Confirm")
        .onClick.bind(view, "Confirm");
    sheetButton(make, face, "BtnStoreCancel", make.colour("QuietButtonFace"), "Cancel")
        .onClick.bind(view, "Cancel");
    sheet.SetActive(false);
}

}  // namespace holdfast
