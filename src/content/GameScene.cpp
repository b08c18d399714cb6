#include "content/GameScene.h"

#include <vector>

#include "audio/Sound.h"
#include "content/AdvertisingBuilder.h"
#include "content/BackgroundBuilder.h"
#include "content/ContentData.h"
#include "content/ContentXml.h"
#include "content/FingerBuilder.h"
#include "content/GameServicesBuilder.h"
#include "content/HudBuilder.h"
#include "content/LightingBuilder.h"
#include "content/MenuScreensBuilder.h"
#include "content/OptionsScreenBuilder.h"
#include "content/PanelMaker.h"
#include "content/RunAutomation.h"
#include "content/RunBuilder.h"
#include "content/ShopScreenBuilder.h"
#include "content/StoreBuilder.h"
#include "content/WorldBuilder.h"
#include "gameplay/MotorGame.h"
#include "localisation/Translate.h"
#include "persistence/Params.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "playfield/BackgroundGenerator.h"
#include "playfield/Generation.h"
#include "services/PlayGamesScript.h"
#include "ui/Menu.h"

namespace holdfast {

namespace {

ContentData loadContent(const engine::Scene& scene) {
    const engine::Resources* resources = scene.services().resources;
    if (!resources) throw ContentError("no asset folder to read the game's content from");
    return ContentData::load(*resources);
}

// The playfield, the display and the run, in the order their start hooks must run: the text table
// before the labels, the background chain and the run controller before the menu, which shows the
// profile's world as it starts.
void buildGame(engine::Scene& scene, const ContentData& content, Params& boot) {
    GameServicesBuilder::build(scene);
    BackgroundBuilder::build(scene, *scene.services().resources);
    scene.CreateObject("Translate").AddComponent<Translate>();
    const BuiltLighting lighting = LightingBuilder::build(scene, content.playfield);
    RunBuilder run(scene, content);
    engine::Camera& camera = run.buildCamera();
    BackgroundGenerator& chain = run.buildBackgroundChain();
    WorldBuilder worldBuilder(scene, content);
    std::vector<BuiltWorld> worlds;
    for (const WorldTuning& world : content.worlds) worlds.push_back(worldBuilder.build(world));
    MotorGame& game = run.buildRunController(camera, chain);
    HudBuilder hud(scene, content);
    Menu& menu = hud.build(worlds, lighting);
    MenuScreensBuilder::build(scene, hud.canvas(), menu);
    // The finger choice fills its screen's part of the menu and binds its buttons to the menu.
    FingerBuilder::build(scene, FingerBuilder::read(*scene.services().resources), boot, menu, menu);
    run.buildPopups(game, hud.canvas());
    hud.bindBoosters(game);
    run.buildMoments(camera, hud.canvas(), menu.Clock);
    const HudBuilder::BoosterParts& boosters = hud.boosterParts();
    run.buildBoosterShow(game, boosters.boostTimerIcon, boosters.slowTimerIcon, boosters.boostGlow);
    hud.buildCoinFlight(menu);
    // The overlay panels draw over everything else on the canvas; the advertising views have their own.
    ShopScreenBuilder::build(scene, hud.canvas(), menu, menu, menu, menu);
    OptionsScreenBuilder::build(scene, hud.canvas(), menu, menu, boot,
                                scene.Find("GameServices")->RequireComponent<PlayGamesScript>());
    AdvertisingBuilder::build(scene, menu, menu);
    StoreBuilder::build(scene);
    hud.checkEveryLookUsed();
    PanelMaker::checkEveryPlaceUsed(scene, content.screens);
    scene.CreateObject("RunAutomation").AddComponent<RunAutomation>();
}

}  // namespace

void GameScene::build(engine::Scene& scene) {
    // The audio service comes first, then the boot object: creation hooks run in creation order, so
    // when the boot object's preference step starts the channels already exist and the stored
    // preferences and language are applied during its creation, before any start hook reads a text.
    // The music loader waits frame by frame for the boot object and its preferences.
    scene.CreateObject("Sound").AddComponent<Sound>();
    Params& boot = scene.CreateObject("Params").AddComponent<Params>();
    buildGame(scene, loadContent(scene), boot);
}

void GameScene::resetStatics() {
    Params::resetStatics();
    MotorGame::resetStatics();
    Menu::resetStatics();
    Sound::resetStatics();
    PlayGamesScript::resetStatics();
    Generation::resetStatics();
    Translate::resetStatics();
}

}  // namespace holdfast
