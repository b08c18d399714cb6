#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/EconomyTuning.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessProfile.h"
#include "playfield/BoosterShow.h"
#include "playfield/RunMoments.h"
#include "ui/MenuTimings.h"
#include "vocabulary/ThemeEnum.h"

namespace engine {
class Resources;
}

namespace holdfast {

// A shape drawn by a MeshRenderer, placed in its parent's space (rotation as Euler degrees).
struct MeshLook {
    std::string name;
    engine::MeshRenderer::Shape shape = engine::MeshRenderer::Shape::Box;
    std::string model;  // for Shape::Model: a model the game registers (see GameModels)
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
    glm::vec3 scale{1.0f};
    glm::vec4 color{1.0f};
    float cornerRadius = 0.1f;
    float emissive = 0.0f;
};

// One block template (or a world's start block): what it holds and how long it stays, and its look.
struct BlockTuning {
    std::string name;
    int ressource = 0;
    float timer = 0.0f;
    bool pressable = false;
    engine::MeshRenderer::Shape shape = engine::MeshRenderer::Shape::Box;
    glm::vec3 size{20.0f};
    glm::vec4 color{1.0f};
    float cornerRadius = 0.1f;
};

// A world's hazard: its state machine (which sets its pace), its sweep sounds and its colours.
struct HazardLook {
    std::string controller;
    std::vector<std::string> sweepSounds;
    glm::vec4 edge{1.0f};
    glm::vec4 handle{1.0f};
    glm::vec4 spark{1.0f};
    // Named pieces of the blade (playfield.xml's <piece> names) in this world's own colour.
    std::vector<std::pair<std::string, glm::vec4>> pieceColors;
};

// Everything one world's file sets.
struct WorldTuning {
    ThemeEnum theme = ThemeEnum::Valley;
    int price = 0;
    float multiplier = 1.0f;
    glm::vec4 lightColor{1.0f};
    glm::vec3 lightRotation{0.0f};  // Euler degrees
    engine::PostProcessProfile grading;
    HazardLook hazard;
    BlockTuning startBlock;
    std::vector<BlockTuning> blocks;
    std::vector<MeshLook> scenery;
};

struct CameraPlacement {
    glm::vec3 position{0.0f};
    glm::vec3 lookAt{0.0f, 0.0f, -1.0f};
    float fieldOfView = 60.0f;
    float farClip = 1000.0f;
    float designAspect = 9.0f / 16.0f;  // narrower screens widen the view to keep the lanes in sight
    float widestAspect = 2.4f;          // wider screens see no further to the sides than this one
    glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
};

// Where the background chain root rests relative to the area it sits under, and its tiles' parking.
struct ChainPlacement {
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
    float scale = 1.0f;
    glm::vec3 parking{0.0f};
};

// The hazard's collider and parts, the same in every world. The edge and the handle hang from the
// blade's pivot, which the sweep tilts; the spark is the shield-break effect.
struct HazardShape {
    glm::vec3 colliderCenter{0.0f};
    glm::vec3 colliderSize{1.0f};
    glm::vec3 pivot{0.0f};
    MeshLook edge;
    MeshLook handle;
    MeshLook spark;
    // What the blade carries besides its keyed edge (steel, outline, the after-images of a sweep),
    // each named and in its own colour, and the shadow the hazard casts on the ground.
    std::vector<MeshLook> pieces;
    std::optional<MeshLook> shadow;
    // The warning as the blade sets off: the effect clip, and while the hazard runs faster than at
    // a run's start (its event, or from the score of the first pace step) the edge's colour and the
    // clip's playback rate.
    std::string windUpSound;
    glm::vec4 alarmEdge{1.0f};
    float alarmPitch = 1.0f;
    int alarmFromScore = 0;
};

// The shield as seen on the playfield: the ring at the finger while one is held, and the burst of
// sparks round the finger when the sickle breaks it.
struct ShieldLooks {
    glm::vec4 ringColor{1.0f};
    float ringSize = 190.0f;  // canvas units
    glm::vec4 sparkColor{1.0f};
    float sparkSize = 46.0f;
    int sparks = 15;
};

// What every world shares: the camera, the sunlight's strength, the parking places and the hazard's shape.
struct PlayfieldLayout {
    CameraPlacement camera;
    float lightIntensity = 1.0f;
    glm::vec3 ambient{0.35f};
    glm::vec3 parking{0.0f};
    glm::vec3 fingerHint{0.0f};
    ChainPlacement background;
    HazardShape hazard;
    MomentLooks moments;
    ShieldLooks shield;
    BoosterLooks boosters;
    // The soft shadow under every block: its colour and how far it reaches past the block's sides.
    glm::vec4 blockShadow{0.0f};
    float blockShadowReach = 1.0f;
};

// The place and look of one display widget, by its object's name.
struct WidgetLook {
    glm::vec2 anchor{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
    float fontSize = 36.0f;
    glm::vec4 color{1.0f};
    std::string picture;
    glm::vec4 plate{0.0f};  // a label's plate behind its text (none while clear)
};

// The extraction pop-ups: an icon with the amount beside it.
struct PopupLook {
    glm::vec2 size{90.0f};
    glm::vec4 color{1.0f};
    glm::vec2 labelPosition{0.0f};
    glm::vec2 labelSize{200.0f, 60.0f};
    float fontSize = 48.0f;
    glm::vec4 labelColor{1.0f};
    glm::vec4 labelPlate{0.0f};         // behind the amount, so it reads over any world
    std::vector<std::string> pictures;  // by units extracted, 1 to 4
};

struct HudLayout {
    std::map<std::string, WidgetLook> widgets;
    PopupLook popup;
};

// A row of like buttons whose number the game decides, centred on its place: the anchor and the
// position of the row's middle, the step from one button's middle to the next along x, each
// button's size and the share of it its icon takes.
struct RowLook {
    glm::vec2 anchor{0.5f};
    glm::vec2 position{0.0f};
    float spacing = 0.0f;
    glm::vec2 size{100.0f};
    float iconShare = 1.0f;
};

// The screens around a run (main screen, game over, first launch, shop, pop-up, options,
// advertising views): the places of their widgets by object name in hud.xml's widget format, their
// colours by role, the rows of buttons they lay out by number and the menu's pace.
struct ScreenLayout {
    std::map<std::string, WidgetLook> widgets;
    std::map<std::string, glm::vec4> colours;
    std::map<std::string, RowLook> rows;
    MenuTimings timings;
};

// The game's tuning and animation data from assets/content, read and checked as a whole before
// anything is built: playfield.xml, hud.xml, screens.xml, economy.xml, one file per world and
// animations.xml.
struct ContentData {
    // The state machines the scene's structure plays, by name; each world names its hazard's.
    static constexpr const char* BlockController = "Block";
    static constexpr const char* Carrier1Controller = "Carrier1";
    static constexpr const char* Carrier2Controller = "Carrier2";
    static constexpr const char* MoverController = "BackgroundMover";
    static constexpr const char* ShieldBreakController = "ShieldBreak";
    static constexpr const char* PopupControllerPrefix = "ResourcePopup";  // 0 to 3
    static constexpr int PopupCount = 4;
    static constexpr std::size_t MaxBlockTemplates = 16;

    // Reads every content file; a missing or faulty one throws a ContentError naming it.
    static ContentData load(const engine::Resources& resources);
    // Reads screens.xml alone, as the screen builders do; faults as load's.
    static ScreenLayout loadScreens(const engine::Resources& resources);

    const WorldTuning& world(ThemeEnum theme) const { return worlds.at(static_cast<std::size_t>(theme)); }

    PlayfieldLayout playfield;
    HudLayout hud;
    ScreenLayout screens;
    EconomyTuning economy;
    std::array<WorldTuning, NumberOfThemes> worlds;
    engine::AnimationLibrary animations;
};

}  // namespace holdfast
