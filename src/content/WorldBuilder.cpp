/*
 * Turns one world's tuning into a tree of scene objects under a single area object. The
 * constructor registers the game's models, then each build makes the parts in turn and ends by
 * adding a Generation component that holds the world's values and pointers to those parts.
 * Geometry comes from the playfield data all worlds share, while colours, sounds, prices and block
 * lists come from the world's own tuning. Block templates are made outside the area and reached
 * only through Generation.
 */
#include "content/WorldBuilder.h"

#include <glm/gtc/quaternion.hpp>

#include "content/ContentXml.h"
#include "content/GameModels.h"
#include "content/MeshPieces.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/input/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Services.h"
#include "platform/system/Resources.h"
#include "playfield/Block.h"
#include "playfield/Carrier.h"
#include "playfield/Generation.h"
#include "playfield/ShieldBreak.h"
#include "playfield/Weapon.h"

namespace holdfast {

namespace {

// Tags the run controller's finger ray looks for.
constexpr const char* BlockTag = "Block";
constexpr const char* WeaponTag = "Weapon";
constexpr const char* BlockBodyName = "Body";
constexpr const char* HazardEdgeName = "Edge";
// The effect clips the sweep sounds are drawn from.
constexpr const char* SoundFolder = "Sounds";

// A block's body stands on its root: the box spans from the ground up to its height.
MeshLook bodyOf(const BlockTuning& tuning) {
    // The centre is raised by half the height: a block 4 high is centred at y = 2 and so spans 0
    // to 4.
    MeshLook look;
    look.shape = tuning.shape;
    look.position = glm::vec3(0.0f, tuning.size.y * 0.5f, 0.0f);
    look.scale = tuning.size;
    look.cornerRadius = tuning.cornerRadius;
    return look;
}

// A blade piece in the world's own colour where the world gives one, else in the playfield's.
glm::vec4 colourIn(const HazardLook& look, const MeshLook& piece) {
    // Matching is by exact piece name and the first match wins, so a second entry for the same
    // name has no effect.
    for (const auto& [name, colour] : look.pieceColors)
        if (name == piece.name) return colour;
    return piece.color;
}

}  // namespace

// Both references are kept, not copied, so the scene and the content must outlive the builder.
WorldBuilder::WorldBuilder(engine::Scene& scene, const ContentData& content)
    : scene_(scene), content_(content) {
    // Without a renderer there is no registry, and nothing to draw the models with.
    if (engine::ModelRegistry* models = scene.services().models) GameModels::addTo(*models);
}

std::shared_ptr<const engine::AnimatorController> WorldBuilder::controller(const std::string& name) const {
    return content_.animations.controller(name);
}

BuiltWorld WorldBuilder::build(const WorldTuning& world) {
    // The prefix keeps the parts of several worlds apart by name in one scene.
    const std::string prefix(toString(world.theme));
    engine::SceneObject& area = scene_.CreateObject(prefix + "Area");
    engine::SceneObject& carrier1 =
        buildCarrier(area, prefix + "Carrier1", ContentData::Carrier1Controller, false);
    // The second carrier starts free, so the first block of a run can go on it at once.
    engine::SceneObject& carrier2 =
        buildCarrier(area, prefix + "Carrier2", ContentData::Carrier2Controller, true);
    engine::SceneObject& parking = scene_.CreateObject(prefix + "BackupBlocks", &area);
    parking.localPosition = content_.playfield.parking;
    engine::SceneObject& startRoot = buildStartBlock(area, prefix, world.startBlock);
    engine::Animator& hazard = buildHazard(area, prefix, world.hazard);
    engine::SceneObject& mover = buildMover(area, prefix);
    engine::SceneObject& hint = scene_.CreateObject(prefix + "FingerTutorial", &area);
    hint.localPosition = content_.playfield.fingerHint;
    buildScenery(area, prefix, world.scenery);

    Generation& generation = area.AddComponent<Generation>();
    generation.Theme = world.theme;
    generation.Price = world.price;
    generation.Multiplier = world.multiplier;
    generation.lightColor = world.lightColor;
    // The tuning gives the angles in degrees; glm builds the quaternion from radians.
    generation.lightRotation = glm::quat(glm::radians(world.lightRotation));
    // Generation gets a copy of the grading, so it does not depend on the tuning staying alive.
    generation.POSTFX_profile = std::make_shared<const engine::PostProcessProfile>(world.grading);
    generation.StartBlockGO = &startRoot;
    // The list keeps the order of world.blocks, so an index means the same block in both.
    generation.Blocks = buildTemplates(prefix, world.blocks);
    generation.Weapon = &hazard;
    generation.backgroundMover = &mover;
    generation.Carrier1 = &carrier1;
    generation.Carrier2 = &carrier2;
    generation.BackupBlocks = &parking;
    return BuiltWorld{&generation, &hint};
}

engine::SceneObject& WorldBuilder::buildCarrier(engine::SceneObject& area, const std::string& name,
                                                const char* controllerName, bool isReset) {
    engine::SceneObject& carrier = scene_.CreateObject(name, &area);
    carrier.AddComponent<engine::Animator>(controller(controllerName));
    carrier.AddComponent<Carrier>().isReset = isReset;
    return carrier;
}

// The block is a child of the given root: callers hand out the root, while the tag, collider,
// animator and Block component sit on the child. The start block and the templates share this
// path, so a change here reaches both.
Block& WorldBuilder::buildBlockObject(engine::SceneObject& root, const std::string& name,
                                      const BlockTuning& tuning) {
    engine::SceneObject& object = scene_.CreateObject(name, &root);
    object.tag = BlockTag;
    // The collider takes the same size and raised centre as the visible body, so the finger ray
    // hits what the player sees. Change it together with bodyOf.
    auto& collider = object.AddComponent<engine::BoxCollider>();
    collider.size = tuning.size;
    collider.center = glm::vec3(0.0f, tuning.size.y * 0.5f, 0.0f);
    object.AddComponent<engine::Animator>(controller(ContentData::BlockController));
    Block& block = object.AddComponent<Block>();
    block.Ressource = tuning.ressource;
    // A block starts with its full amount; both fields must begin equal.
    block.currentRessource = tuning.ressource;
    block.Timer = tuning.timer;
    block.pressable = tuning.pressable;
    // The block's clips key its body by this name (the glow while held, the flash when emptied).
    MeshPieces::create(scene_, BlockBodyName, object, bodyOf(tuning), tuning.color);
    // A flat disc just above the ground, drawn see-through: it sets the block on the board.
    MeshLook shadow;
    shadow.shape = engine::MeshRenderer::Shape::Cylinder;
    // The reach scales the footprint only: with a reach of 1.2, a block 5 wide and 3 deep gets a
    // disc 6 by 3.6, always 0.1 thick.
    const float reach = content_.playfield.blockShadowReach;
    shadow.position = glm::vec3(0.0f, 0.3f, 0.0f);
    shadow.scale = glm::vec3(tuning.size.x * reach, 0.1f, tuning.size.z * reach);
    // A shadow colour with zero alpha means no shadow object at all, rather than an invisible one.
    if (content_.playfield.blockShadow.a > 0.0f)
        MeshPieces::create(scene_, "Shadow", object, shadow, content_.playfield.blockShadow);
    return block;
}

engine::SceneObject& WorldBuilder::buildStartBlock(engine::SceneObject& area, const std::string& prefix,
                                                   const BlockTuning& tuning) {
    engine::SceneObject& root = scene_.CreateObject(prefix + "StartBlockGO", &area);
    buildBlockObject(root, prefix + "StartBlock", tuning);
    return root;
}

std::vector<engine::SceneObject*> WorldBuilder::buildTemplates(const std::string& prefix,
                                                               const std::vector<BlockTuning>& blocks) {
    std::vector<engine::SceneObject*> templates;
    for (const BlockTuning& tuning : blocks) {
        // A template is made through CreateTemplate and has no area as parent, unlike the start
        // block's root.
        engine::SceneObject& root = scene_.CreateTemplate(prefix + tuning.name);
        buildBlockObject(root, prefix + tuning.name + "Block", tuning);
        templates.push_back(&root);
    }
    return templates;
}

engine::Animator& WorldBuilder::buildHazard(engine::SceneObject& area, const std::string& prefix,
                                            const HazardLook& look) {
    // The shape holds what all worlds' hazards have in common; the look adds this world's
    // controller, sounds and colours.
    const HazardShape& shape = content_.playfield.hazard;
    engine::SceneObject& hazard = scene_.CreateObject(prefix + "Weapon", &area);
    hazard.tag = WeaponTag;
    auto& collider = hazard.AddComponent<engine::BoxCollider>();
    collider.center = shape.colliderCenter;
    collider.size = shape.colliderSize;
    engine::Animator& animator = hazard.AddComponent<engine::Animator>(controller(look.controller));
    Weapon& weapon = hazard.AddComponent<Weapon>();
    weapon.SweepSounds = sweepSounds(look);
    weapon.WindUpSound = shape.windUpSound;
    // The calm colour is the one the edge mesh is created with below, so the blade starts out in
    // its calm state.
    weapon.calmEdge = look.edge;
    weapon.alarmEdge = shape.alarmEdge;
    weapon.alarmPitch = shape.alarmPitch;
    weapon.alarmFromScore = shape.alarmFromScore;
    // The sweep tilts the blade about its pivot; the collider stays upright on the hazard itself.
    engine::SceneObject& blade = scene_.CreateObject("Blade", &hazard);
    blade.localPosition = shape.pivot;
    // The sweep keys the edge's glow by this name: it flares as the blade winds up to swing.
    weapon.edge = &MeshPieces::create(scene_, HazardEdgeName, blade, shape.edge, look.edge)
                       .RequireComponent<engine::MeshRenderer>();
    // The handle and the further pieces hang on the blade and tilt with it. The shadow and the
    // spark below hang on the hazard itself, so the tilt does not carry them along.
    MeshPieces::create(scene_, prefix + "WeaponHandle", blade, shape.handle, look.handle);
    for (const MeshLook& piece : shape.pieces)
        MeshPieces::create(scene_, piece.name, blade, piece, colourIn(look, piece));
    if (shape.shadow) MeshPieces::create(scene_, "Shadow", hazard, *shape.shadow, shape.shadow->color);
    engine::SceneObject& spark =
        MeshPieces::create(scene_, prefix + "ShieldBreak", hazard, shape.spark, look.spark);
    spark.AddComponent<engine::Animator>(controller(ContentData::ShieldBreakController));
    spark.AddComponent<ShieldBreak>();
    return animator;
}

std::vector<std::shared_ptr<const engine::AudioClip>> WorldBuilder::sweepSounds(
    const HazardLook& look) const {
    // The clips are looked up while the world is built, so a missing folder or a misspelt name
    // stops the build instead of leaving a sweep silent during play.
    engine::Resources* resources = scene_.services().resources;
    if (!resources) throw ContentError("no asset folder to take the sweep sounds from");
    const auto clips = resources->loadAllClips(SoundFolder);
    std::vector<std::shared_ptr<const engine::AudioClip>> chosen;
    // The result follows the order of the look's list, and a name listed twice is taken twice,
    // which gives that clip two places. An empty list gives an empty result.
    for (const std::string& name : look.sweepSounds) {
        const auto found =
            std::find_if(clips.begin(), clips.end(), [&](const auto& clip) { return clip->name() == name; });
        if (found == clips.end())
            throw ContentError("sweep sound '" + name + "' of hazard '" + look.controller +
                               "' is not among the " + SoundFolder + " clips");
        chosen.push_back(*found);
    }
    return chosen;
}

engine::SceneObject& WorldBuilder::buildMover(engine::SceneObject& area, const std::string& prefix) {
    engine::SceneObject& mover = scene_.CreateObject(prefix + "BackgroundMover", &area);
    // The mover is made of the same two components as a carrier, but with its own controller and
    // with isReset left at the component's default.
    mover.AddComponent<engine::Animator>(controller(ContentData::MoverController));
    mover.AddComponent<Carrier>();
    return mover;
}

void WorldBuilder::buildScenery(engine::SceneObject& area, const std::string& prefix,
                                const std::vector<MeshLook>& scenery) {
    engine::SceneObject& group = scene_.CreateObject(prefix + "Scenery", &area);
    // Scenery names carry the world's prefix, unlike the blade's pieces, which keep their bare
    // names. An empty list still leaves the empty group object.
    for (const MeshLook& piece : scenery)
        MeshPieces::create(scene_, prefix + piece.name, group, piece, piece.color);
}

}  // namespace holdfast
