/*
 * Creates the scene objects a run is played with from the placements and looks in the content, and
 * connects their components. The camera and the background chain come first, because
 * buildRunController takes both. buildPopups then fills the controller's resourceHolder, which
 * buildBoosterShow reads, so the booster show has to be built after the pop-ups. buildMoments
 * depends on the camera and adds its overlay pieces to the canvas.
 */
#include "content/RunBuilder.h"

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "content/PortraitFit.h"
#include "gameplay/MotorGame.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "playfield/BackgroundGenerator.h"
#include "playfield/BoosterShow.h"
#include "playfield/ResourceHolder.h"
#include "playfield/RunMoments.h"

namespace holdfast {

namespace {
const glm::vec3 CameraUp{0.0f, 1.0f, 0.0f};
}  // namespace

RunBuilder::RunBuilder(engine::Scene& scene, const ContentData& content) : scene_(scene), content_(content) {}

engine::Camera& RunBuilder::buildCamera() {
    const CameraPlacement& placement = content_.playfield.camera;
    engine::SceneObject& eye = scene_.CreateObject("MainCamera");
    eye.localPosition = placement.position;
    // The position and lookAt must differ, since a zero vector cannot be normalized, and the view
    // must not run parallel to CameraUp, which would leave the roll undefined. From (0, 4, 8)
    // towards the origin the direction is about (0, -0.447, -0.894).
    eye.localRotation = glm::quatLookAt(glm::normalize(placement.lookAt - placement.position), CameraUp);
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.fieldOfView = placement.fieldOfView;
    camera.farClip = placement.farClip;
    camera.background = placement.background;
    auto& fit = eye.AddComponent<PortraitFit>();
    // PortraitFit computes from its own copy of the design view and overwrites the camera's value
    // when the screen's shape changes, so a field of view altered on the camera alone would be
    // lost.
    fit.designFieldOfView = placement.fieldOfView;
    fit.designAspect = placement.designAspect;
    fit.widestAspect = placement.widestAspect;
    return camera;
}

BackgroundGenerator& RunBuilder::buildBackgroundChain() {
    const ChainPlacement& placement = content_.playfield.background;
    // Tiles keep their world placement as they move between parking and the chain, so parking is
    // turned and scaled like the chain; it stays inactive, parked copies cost nothing and show nothing.
    engine::SceneObject& parking = scene_.CreateObject("BackupBackgrounds");
    parking.localPosition = placement.parking;
    // The content gives Euler angles in degrees while glm's quaternion takes radians: (0, 90, 0)
    // becomes about (0, 1.571, 0), a quarter turn about y.
    parking.localRotation = glm::quat(glm::radians(placement.rotation));
    parking.localScale = glm::vec3(placement.scale);
    parking.SetActive(false);
    engine::SceneObject& root = scene_.CreateObject("Background");
    root.localPosition = placement.position;
    root.localRotation = glm::quat(glm::radians(placement.rotation));
    root.localScale = glm::vec3(placement.scale);
    auto& chain = root.AddComponent<BackgroundGenerator>();
    chain.BackupBackgrounds = &parking;
    return chain;
}

MotorGame& RunBuilder::buildRunController(engine::Camera& camera, BackgroundGenerator& chain) {
    MotorGame& game = scene_.CreateObject("MotorGame").AddComponent<MotorGame>();
    game.Cam = &camera;
    // These are the same pictures from which buildPopup takes the first for each icon.
    game.resources = content_.hud.popup.pictures;
    game.Background = &chain;
    return game;
}

void RunBuilder::buildPopups(MotorGame& game, engine::SceneObject& canvas) {
    // Pop-ups are built in index order, so a position in resourceHolder matches the number in the
    // object's name and in its animation controller. The list is assigned whole, so another call
    // replaces it instead of extending it.
    std::vector<engine::SceneObject*> popups;
    for (int i = 0; i < ContentData::PopupCount; ++i) popups.push_back(&buildPopup(i, canvas));
    game.resourceHolder = std::move(popups);
}

// A pop-up fills the canvas; its image is placed at the finger by each extraction, and its "Go"
// animation lifts and fades the image and the amount, then hides them.
engine::SceneObject& RunBuilder::buildPopup(int index, engine::SceneObject& canvas) {
    const PopupLook& look = content_.hud.popup;
    const std::string n = std::to_string(index);
    engine::SceneObject& popup = scene_.CreateObject("ResourceHolder" + n, &canvas);
    // Each pop-up has a controller of its own, named by the prefix and its index, so raising
    // PopupCount also calls for another controller in the animations.
    popup.AddComponent<engine::Animator>(
        content_.animations.controller(ContentData::PopupControllerPrefix + n));
    popup.AddComponent<ResourceHolder>();

    engine::SceneObject& icon = scene_.CreateObject("ResourceImage" + n, &popup);
    // Anchored to the parent's lower-left corner with its pivot in its own centre, so a position
    // assigned later places the middle of the icon, measured from that corner.
    icon.AddComponent<engine::RectTransform>().place(glm::vec2(0.0f), glm::vec2(0.0f), look.size);
    icon.GetComponent<engine::RectTransform>()->pivot = glm::vec2(0.5f);
    auto& image = icon.AddComponent<engine::Image>();
    image.color = look.color;
    // The picture list must hold at least one entry, as front() on an empty one is undefined.
    image.picture = look.pictures.front();
    // The icon appears under the finger, so it must let presses through to what lies beneath.
    image.raycastTarget = false;
    icon.SetActive(false);

    // The amount is a child of the icon rather than of the pop-up, so it moves with the icon and
    // is hidden along with it.
    engine::SceneObject& amount = scene_.CreateObject("ResourceAmount" + n, &icon);
    amount.AddComponent<engine::RectTransform>().place(glm::vec2(0.5f), look.labelPosition, look.labelSize);
    auto& label = amount.AddComponent<engine::Label>();
    label.fontSize = look.fontSize;
    label.faceColor = look.labelColor;
    label.plate = look.labelPlate;
    return popup;
}

// The pieces start hidden and take no touch, so they cannot block play; RunMoments receives
// pointers to them, with the four border strips reached through their common parent.
void RunBuilder::buildMoments(engine::Camera& camera, engine::SceneObject& canvas, engine::Image* clock) {
    const ShieldLooks& shield = content_.playfield.shield;
    RunMoments& moments = scene_.CreateObject("RunMoments").AddComponent<RunMoments>();
    moments.looks = content_.playfield.moments;
    moments.camera = &camera;
    moments.clock = clock;

    // A frame of four strips round the screen, drawn only while an event runs.
    constexpr float Strip = 22.0f;
    engine::SceneObject& border = scene_.CreateObject("EventBorder", &canvas);
    border.AddComponent<engine::RectTransform>().fillParent();
    // Each strip is stretched between two anchors along one edge, where its size of 0 adds
    // nothing, and takes its thickness from the other axis. The top one spans x from 0 to 1 at y =
    // 1, so it is as wide as the canvas and 22 units high.
    const struct {
        const char* name;
        glm::vec2 anchorMin, anchorMax, size;
    } strips[] = {{"EventBorderTop", {0, 1}, {1, 1}, {0, Strip}},
                  {"EventBorderBottom", {0, 0}, {1, 0}, {0, Strip}},
                  {"EventBorderLeft", {0, 0}, {0, 1}, {Strip, 0}},
                  {"EventBorderRight", {1, 0}, {1, 1}, {Strip, 0}}};
    for (const auto& strip : strips) {
        engine::SceneObject& piece = scene_.CreateObject(strip.name, &border);
        auto& layout = piece.AddComponent<engine::RectTransform>();
        layout.anchorMin = strip.anchorMin;
        layout.anchorMax = strip.anchorMax;
        // The midpoint of the anchors lies on the screen's edge, (0.5, 1) for the top and (0, 0.5)
        // for the left, so the thickness extends inwards; a centred pivot would push half of each
        // strip off the screen.
        layout.pivot = (strip.anchorMin + strip.anchorMax) * 0.5f;
        layout.sizeDelta = strip.size;
        piece.AddComponent<engine::Image>().raycastTarget = false;
    }
    // Only the parent is switched off; the strips stay active themselves, so activating the border
    // shows all four together.
    border.SetActive(false);
    moments.eventBorder = &border;

    for (int i = 0; i < shield.sparks; ++i) {
        engine::SceneObject& spark = scene_.CreateObject("Spark" + std::to_string(i), &canvas);
        spark.AddComponent<engine::RectTransform>().place(glm::vec2(0.0f), glm::vec2(0.0f),
                                                          glm::vec2(shield.sparkSize));
        spark.GetComponent<engine::RectTransform>()->pivot = glm::vec2(0.5f);
        auto& image = spark.AddComponent<engine::Image>();
        // Every third spark, starting with the first, is a star: of seven, numbers 0, 3 and 6 are
        // stars and the other four circles.
        image.picture = i % 3 == 0 ? "star" : "circle";
        image.color = shield.sparkColor;
        image.raycastTarget = false;
        spark.SetActive(false);
        moments.sparks.push_back(&image);
    }

    engine::SceneObject& ring = scene_.CreateObject("ShieldRing", &canvas);
    ring.AddComponent<engine::RectTransform>().place(glm::vec2(0.0f), glm::vec2(0.0f),
                                                     glm::vec2(shield.ringSize));
    // As with the sparks, a centred pivot lets the ring be placed by its middle.
    ring.GetComponent<engine::RectTransform>()->pivot = glm::vec2(0.5f);
    auto& ringImage = ring.AddComponent<engine::Image>();
    ringImage.picture = "ring";
    ringImage.color = shield.ringColor;
    ringImage.raycastTarget = false;
    ring.SetActive(false);
    moments.shieldRing = &ringImage;

    engine::SceneObject& flash = scene_.CreateObject("MomentFlash", &canvas);
    flash.AddComponent<engine::RectTransform>().fillParent();
    auto& flashImage = flash.AddComponent<engine::Image>();
    // This matters most here, because an image filling the canvas would otherwise take the presses
    // meant for everything beneath it.
    flashImage.raycastTarget = false;
    flash.SetActive(false);
    moments.flash = &flashImage;
}

void RunBuilder::buildBoosterShow(const MotorGame& game, engine::SceneObject* boostTimerIcon,
                                  engine::SceneObject* slowTimerIcon, engine::Image* boostGlow) {
    BoosterShow& show = scene_.CreateObject("BoosterShow").AddComponent<BoosterShow>();
    show.looks = content_.playfield.boosters;
    show.boostTimerIcon = boostTimerIcon;
    show.slowTimerIcon = slowTimerIcon;
    show.boostGlow = boostGlow;
    // The icons are still inactive at this stage, hence the true passed to the search. A null
    // pop-up or one without an image is skipped, so popupIcons can be shorter than resourceHolder
    // and their indexes need not agree. Before buildPopups has run, the loop finds nothing to
    // collect.
    for (engine::SceneObject* popup : game.resourceHolder)
        if (auto* icon = popup ? popup->GetComponentInChildren<engine::Image>(true) : nullptr)
            show.popupIcons.push_back(icon);
}

}  // namespace holdfast
