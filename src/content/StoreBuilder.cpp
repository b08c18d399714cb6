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

const glm::vec4 SheetDim{0.0f, 0.0f, 0.0f, 0.6f};
const glm::vec4 SheetFace{0.95f, 0.95f, 0.97f, 1.0f};
const glm::vec4 ConfirmFace{0.2f, 0.6f, 0.3f, 1.0f};
// The store's own words, not the game's texts.
constexpr const char* SheetTitle = "Test purchase";
constexpr const char* SheetNote = "Test mode: nothing is charged";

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
    auto& view = scene.CreateObject("Store").AddComponent<StoreSheet>();
    engine::SceneObject& sheet = scene.CreateObject("StoreSheet");
    sheet.AddComponent<engine::Canvas>().sortOrder = SheetSortOrder;
    sheet.AddComponent<engine::RectTransform>().fillParent();
    sheet.AddComponent<engine::Image>().color = SheetDim;
    sheet.AddComponent<engine::ModalPanel>();
    view.sheet = &sheet;

    engine::Image& dialog = make.image("StoreSheetDialog", sheet, make.at("StoreSheetDialog"), SheetFace);
    dialog.picture = PanelMaker::PanelPicture;
    engine::SceneObject& face = dialog.object();
    make.label("StoreSheetTitle", face, make.at("StoreSheetTitle"), make.fontAt("StoreSheetTitle"),
               SheetTitle)
        .faceColor = PanelMaker::Ink;
    view.product = &make.label("StoreSheetProduct", face, make.at("StoreSheetProduct"),
                               make.fontAt("StoreSheetProduct"));
    view.product->faceColor = PanelMaker::Ink;
    make.label("StoreSheetNote", face, make.at("StoreSheetNote"), make.fontAt("StoreSheetNote"), SheetNote)
        .faceColor = PanelMaker::Ink;
    sheetButton(make, face, "BtnStoreConfirm", ConfirmFace, "Confirm").onClick.bind(view, "Confirm");
    sheetButton(make, face, "BtnStoreCancel", PanelMaker::QuietButtonFace, "Cancel")
        .onClick.bind(view, "Cancel");
    sheet.SetActive(false);
}

}  // namespace holdfast
