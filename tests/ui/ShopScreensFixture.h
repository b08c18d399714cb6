#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "MenuFixture.h"
#include "content/AdvertisingBuilder.h"
#include "content/OptionsScreenBuilder.h"
#include "content/ShopScreenBuilder.h"
#include "localisation/Translate.h"
#include "persistence/Params.h"
#include "platform/scene/Fault.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiLookup.h"
#include "platform/ui/UiRaycaster.h"
#include "services/PlayGamesScript.h"
#include "ui/Options.h"
#include "ui/Shop.h"

namespace shoptest {

// The menu scene of MenuFixture with the game's own overlay panels built onto it: the shop and the
// purchase pop-up, the options panel, the advertising views and the retry button's rewarded
// advertisement. The English text table is loaded, and a boot object applies the first-launch
// settings (all on) as the scene starts.
class ShopScreensFixture : public menutest::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        resources.addText("Languages/en", readSource("assets/Languages/en.xml"));
        resources.addText("content/economy", readSource("assets/content/economy.xml"));
        holdfast::Translate::useServices(&services);
        holdfast::Translate::textchanged();
        engine::SceneObject& canvas = *scene->Find("Canvas");
        holdfast::ShopScreenBuilder::build(*scene, canvas, *menu, *menu, *menu, *menu);
        boot = &scene->CreateObject("Params").AddComponent<holdfast::Params>();
        boot->Fingers = bootObject->Fingers;  // the menu shows the chosen finger at scene start
        auto& gameServices = scene->Find("GameServices")->RequireComponent<holdfast::PlayGamesScript>();
        holdfast::OptionsScreenBuilder::build(*scene, canvas, *menu, *menu, *boot, gameServices);
        holdfast::AdvertisingBuilder::build(*scene, *menu, *menu);
    }

    static std::string readSource(const std::string& path) {
        std::ifstream in(std::filesystem::path(HOLDFAST_SOURCE_DIR) / path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // A finger's click on the named button or toggle: it happens only when the widget is on
    // screen, on top at its centre and interactable. False when the finger would miss it.
    bool click(const std::string& name) {
        const auto point = engine::UiLookup::screenPointOf(*scene, name);
        if (!point) return false;
        engine::Selectable* hit = engine::UiRaycaster::selectableAt(*scene, *point);
        if (hit == nullptr || &hit->object() != &ui(name) || !hit->interactable) return false;
        hit->performClick();
        return true;
    }

    engine::SceneObject& ui(const std::string& name) const {
        engine::SceneObject* found = engine::UiLookup::find(*scene, name);
        if (found == nullptr) throw engine::Fault("no UI object named " + name);
        return *found;
    }
    bool shown(const std::string& name) const { return ui(name).activeInHierarchy(); }

    holdfast::Shop& shop() const { return *menu->Shop; }
    holdfast::Options& options() const { return *menu->Options; }
    static std::string text(int id) { return holdfast::Translate::GetText(id); }

    // The main screen with the shop open, past the advertising client's start.
    void openShopWhenAdsAreReady() {
        startMenu();
        wait(AdsReadySeconds);
        menu->OpenShop();
        events.clear();
    }

    holdfast::Params* boot = nullptr;
};

}  // namespace shoptest
