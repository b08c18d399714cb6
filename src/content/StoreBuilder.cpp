#include "content/StoreBuilder.h"

#include <string>

#include "content/ClickSound.h"
#include "content/PanelMaker.h"
#include "content/StoreSheet.h"
#include "content/UiAnchors.h"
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

using namespace uianchor;

const glm::vec4 SheetDim{0.0f, 0.0f, 0.0f, 0.6f};
const glm::vec4 SheetFace{0.95f, 0.95f, 0.97f, 1.0f};
const glm::vec4 ConfirmFace{0.2f, 0.6f, 0.3f, 1.0f};
const glm::vec2 SheetSize{1000.0f, 450.0f};
const glm::vec2 SheetButtonSize{420.0f, 120.0f};
// The store's own words, not the game's texts.
constexpr const char* SheetTitle = "Test purchase";
constexpr const char* SheetNote = "Test mode: nothing is charged";

engine::Button& sheetButton(PanelMaker& make, engine::SceneObject& dialog, const std::string& name, float x,
                            glm::vec4 face, const char* caption) {
    engine::Button& button = make.plainButton(name, dialog, {Bottom, {x, 25.0f}, SheetButtonSize}, face);
    ClickSound::bindTo(button);
    make.label(name + "Label", button.object(), {Middle, {0.0f, 0.0f}, SheetButtonSize}, PanelMaker::TextFont,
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

    engine::Image& dialog =
        make.image("StoreSheetDialog", sheet, {Top, {0.0f, -20.0f}, SheetSize}, SheetFace);
    dialog.picture = PanelMaker::PanelPicture;
    engine::SceneObject& face = dialog.object();
    make.label("StoreSheetTitle", face, {Top, {0.0f, -30.0f}, {940.0f, 80.0f}}, PanelMaker::TextFont,
               SheetTitle)
        .faceColor = PanelMaker::Ink;
    view.product =
        &make.label("StoreSheetProduct", face, {Top, {0.0f, -120.0f}, {940.0f, 70.0f}}, PanelMaker::TextFont);
    view.product->faceColor = PanelMaker::Ink;
    make.label("StoreSheetNote", face, {Top, {0.0f, -200.0f}, {940.0f, 60.0f}}, PanelMaker::SmallFont,
               SheetNote)
        .faceColor = PanelMaker::Ink;
    sheetButton(make, face, "BtnStoreConfirm", -230.0f, ConfirmFace, "Confirm").onClick.bind(view, "Confirm");
    sheetButton(make, face, "BtnStoreCancel", 230.0f, PanelMaker::QuietButtonFace, "Cancel")
        .onClick.bind(view, "Cancel");
    sheet.SetActive(false);
}

}  // namespace holdfast
