/*
 * Fills a scene with a fixed set of objects and returns pointers to the components a caller may
 * want to inspect or change. The model is registered first, then come camera, light and grading
 * volume, the solid shapes, and last the canvas with its widgets. Small helpers create an object,
 * attach its component and hand back a reference for further settings. The returned pointers own
 * nothing and hold only as long as the components in the scene do.
 */
#include "demo/DemoScene.h"

#include <array>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRegistry.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

namespace engine {

namespace {

// The direction must not be zero, which cannot be normalised, nor point straight up or down, where
// the up vector gives no sideways axis.
glm::quat lookingAlong(glm::vec3 direction) {
    return glm::quatLookAt(glm::normalize(direction), glm::vec3(0.0f, 1.0f, 0.0f));
}

// Adds a coloured primitive and returns its renderer, so that settings only some shapes need, such
// as corner radius, glow or model name, can follow the call.
MeshRenderer& shape(Scene& scene, const char* name, MeshRenderer::Shape kind, glm::vec3 position,
                    glm::vec3 scale, glm::vec4 color) {
    SceneObject& object = scene.CreateObject(name);
    object.localPosition = position;
    object.localScale = scale;
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.shape = kind;
    renderer.color = color;
    return renderer;
}

// A widget placed by its centre and size in canvas units from the canvas's lower-left corner.
SceneObject& widget(Scene& scene, const char* name, SceneObject& parent, glm::vec2 center, glm::vec2 size) {
    SceneObject& object = scene.CreateObject(name, &parent);
    auto& layout = object.AddComponent<RectTransform>();
    layout.place(glm::vec2(0.0f), center, size);
    layout.pivot = glm::vec2(0.5f);
    return object;
}

// Builds on widget, so the object already has its RectTransform when the Image is added.
Image& image(Scene& scene, const char* name, SceneObject& parent, glm::vec2 center, glm::vec2 size,
             glm::vec4 color) {
    auto& result = widget(scene, name, parent, center, size).AddComponent<Image>();
    result.color = color;
    return result;
}

// Describes a sickle as three primitives around a common origin: a handle below it, a tilted blade
// above and to the side, and a small ball at the joint. The name given here must match the one set
// on the Sickle object's renderer.
void registerSickle(ModelRegistry& models) {
    using Shape = MeshRenderer::Shape;
    // The quaternions written as numbers have w first, so {1, 0, 0, 0} is no rotation. The blade
    // is turned 0.6 radians, about 34 degrees, around the z axis.
    const std::array<ModelRegistry::Part, 3> parts{{
        {Shape::Cylinder,
         {0.0f, -0.35f, 0.0f},
         {1, 0, 0, 0},
         {0.12f, 0.7f, 0.12f},
         {0.55f, 0.35f, 0.2f, 1.0f}},
        {Shape::RoundedBox,
         {0.25f, 0.15f, 0.0f},
         glm::angleAxis(0.6f, glm::vec3(0, 0, 1)),
         {0.7f, 0.12f, 0.05f},
         {0.85f, 0.88f, 0.92f, 1.0f},
         0.04f},
        {Shape::Sphere, {0.0f, 0.0f, 0.0f}, {1, 0, 0, 0}, {0.16f, 0.16f, 0.16f}, {0.3f, 0.3f, 0.3f, 1.0f}},
    }};
    models.add("demoSickle", parts);
}

}  // namespace

// Expects a scene without an earlier demo in it, as it creates all its objects anew on every call.
DemoScene DemoScene::build(Scene& scene) {
    DemoScene demo;
    // A scene without a model registry skips this step, yet the Sickle object is still created
    // further down and refers to the model by name.
    if (ModelRegistry* models = scene.services().models) registerSickle(*models);

    SceneObject& eye = scene.CreateObject("Camera");
    eye.localPosition = {0.0f, 3.0f, 7.0f};
    // From (0, 3, 7) this direction leads to (0, 0.5, 0), so the view centres just above the
    // middle of the floor.
    eye.localRotation = lookingAlong(glm::vec3(0.0f, -2.5f, -7.0f));
    demo.camera = &eye.AddComponent<Camera>();
    demo.camera->fieldOfView = 50.0f;
    demo.camera->background = {0.16f, 0.2f, 0.28f, 1.0f};

    SceneObject& sun = scene.CreateObject("Light");
    sun.localRotation = lookingAlong(glm::vec3(-0.4f, -1.0f, -0.6f));
    auto& light = sun.AddComponent<DirectionalLight>();
    light.color = {1.0f, 0.97f, 0.9f};
    light.ambient = glm::vec3(0.35f);

    demo.volume = &scene.CreateObject("Grading").AddComponent<PostProcessVolume>();

    // Only the floor and the red box are handed out; the other shapes are there to be drawn and
    // can't be reached through the result.
    demo.floor =
        &shape(scene, "Floor", MeshRenderer::Shape::Plane, {0, 0, 0}, {8, 1, 8}, {0.45f, 0.5f, 0.45f, 1});
    // The y position is half the height, here 0.5 for a scale of 1, and the same holds for the
    // rounded box at 0.45 of 0.9 and the cylinder at 0.6 of 1.2. A change of height needs a
    // matching change of y to keep their bases level.
    demo.redBox = &shape(scene, "RedBox", MeshRenderer::Shape::Box, {-1.3f, 0.5f, 0.3f}, glm::vec3(1.0f),
                         {0.9f, 0.12f, 0.1f, 1});
    auto& rounded = shape(scene, "RoundedBox", MeshRenderer::Shape::RoundedBox, {0.2f, 0.45f, -0.8f},
                          {1.2f, 0.9f, 0.9f}, {0.15f, 0.75f, 0.25f, 1});
    rounded.cornerRadius = 0.15f;
    shape(scene, "Cylinder", MeshRenderer::Shape::Cylinder, {1.6f, 0.6f, 0.2f}, {0.8f, 1.2f, 0.8f},
          {0.15f, 0.35f, 0.9f, 1});
    shape(scene, "Sphere", MeshRenderer::Shape::Sphere, {0.1f, 0.5f, 1.4f}, glm::vec3(0.9f),
          {0.95f, 0.8f, 0.2f, 1});
    // The alpha of 0.45 makes this the one see-through solid in the scene.
    auto& glass = shape(scene, "Glass", MeshRenderer::Shape::Sphere, {-0.6f, 1.6f, -0.2f}, glm::vec3(0.7f),
                        {0.6f, 0.9f, 1.0f, 0.45f});
    glass.emissive = 0.2f;
    auto& sickle = shape(scene, "Sickle", MeshRenderer::Shape::Model, {1.0f, 1.8f, 0.6f}, glm::vec3(1.2f),
                         glm::vec4(1.0f));
    sickle.model = "demoSickle";

    scene.CreateObject("EventSystem").AddComponent<EventSystem>();
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    // Centred at (540, 200) and 1000 by 300 in size, the panel spans x 40 to 1040 and y 50 to 350.
    // Both buttons lie within that area.
    demo.panel = &image(scene, "Panel", canvas, {540, 200}, {1000, 300}, {0.1f, 0.12f, 0.2f, 0.85f});
    demo.coin = &image(scene, "Coin", canvas, {160, 1780}, {140, 140}, {1.0f, 0.82f, 0.2f, 1});
    demo.coin->picture = "coin";
    demo.radial = &image(scene, "Timer", canvas, {920, 1760}, {200, 200}, {0.2f, 0.9f, 0.9f, 1});
    demo.radial->picture = "circle";
    demo.radial->fillMethod = Image::FillMethod::Radial360;
    demo.radial->fillAmount = 0.25f;

    auto& title = widget(scene, "Title", canvas, {540, 1500}, {900, 160}).AddComponent<Label>();
    // The tags raise the number to size 96 and colour it, while the word before it keeps the
    // label's own size of 72 and its white face colour.
    title.text = "Holdfast <size=96><color=#FFCC33>123</color></size>";
    title.fontSize = 72.0f;
    title.faceColor = {1, 1, 1, 1};
    demo.label = &title;

    // The panel's parent is the canvas, so the button is a sibling of the panel and its centre is
    // counted in canvas units. Under the panel itself the same numbers would put it elsewhere.
    SceneObject& play = widget(scene, "BtnPlay", *demo.panel->object().parent(), {330, 200}, {360, 160});
    demo.buttonImage = &play.AddComponent<Image>();
    demo.buttonImage->color = {0.95f, 0.55f, 0.15f, 1};
    demo.buttonImage->picture = "roundedRect";
    demo.button = &play.AddComponent<Button>();
    auto& caption = scene.CreateObject("Caption", &play).AddComponent<Label>();
    caption.text = "PLAY";
    caption.fontSize = 64.0f;

    SceneObject& sound = widget(scene, "BtnSound", canvas, {780, 200}, {140, 140});
    sound.AddComponent<Image>().color = {0.3f, 0.3f, 0.35f, 1};
    demo.toggle = &sound.AddComponent<Toggle>();
    // A child of the button, so its position counts from the button's lower-left corner: (70, 70)
    // is the middle of the 140 by 140 button, and a size of 100 leaves a margin of 20 on each
    // side.
    auto& mark = image(scene, "Check", sound, {70, 70}, {100, 100}, {0.4f, 1.0f, 0.5f, 1});
    mark.picture = "star";
    demo.toggle->graphic = &mark.object();
    // Comes after the graphic is assigned, so the toggle already has its mark when it is switched
    // on.
    demo.toggle->setIsOnWithoutNotify(true);
    return demo;
}

}  // namespace engine
