/*
 * Draws real frames off screen and checks them by reading pixels back and by the renderer's own
 * frame counts. The first fixture covers the world and interface layers, warm-up, lighting,
 * blending, models, what is left out of a frame, and multisampling. The second draws the same
 * scene through two renderers, one grading in the world's shaders and one in a full-screen pass,
 * and holds both against the profile's own arithmetic or against each other. Tests place their
 * samples by projecting world points to the screen, and every test runs once for each of the two
 * GL interfaces.
 */
#include "platform/gles/GlRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "demo/DemoScene.h"
#include "platform/gles/GlWorldPass.h"
#include "platform/render/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRegistry.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/sdl/OffscreenWindow.h"

namespace {
using namespace engine;
using enginetest::colorNear;

class GlRendererTest : public enginetest::OffscreenTest {
protected:
    // Works through the demo's camera, so demo_ has to be filled first. Tests that build their own
    // scene take the middle of the screen or their own camera instead.
    glm::vec2 project(const glm::vec3& world) {
        return glm::vec2(demo_.camera->WorldToScreenPoint(world, screen()));
    }
    DemoScene demo_;
};

TEST_P(GlRendererTest, DrawsTheDemoSceneWithWorldAndInterface) {
    demo_ = DemoScene::build(scene());
    const PixelBuffer frame = draw();
    save(frame);
    ASSERT_EQ(frame.width(), 540);
    ASSERT_EQ(frame.height(), 960);
    EXPECT_EQ(runner().renderer().lastFrame().meshes, 7);

    std::set<std::uint32_t> colors;
    // Every fourth pixel both ways gives 135 × 240 = 32400 samples, plenty to find 200 shades
    // without visiting the whole frame.
    for (int y = 0; y < frame.height(); y += 4)
        for (int x = 0; x < frame.width(); x += 4) {
            const glm::u8vec4 p = frame.at(x, y);
            // Packs the three channels into one number so that a set can count distinct colours;
            // alpha is left out.
            colors.insert(p.r << 16 | p.g << 8 | p.b);
        }
    EXPECT_GT(colors.size(), 200u) << "a lit scene has many shades";
    // The sky is the camera's background, through a neutral grading.
    EXPECT_TRUE(colorNear(frame.at(10, 950), glm::vec3(demo_.camera->background), 1));
}

TEST_P(GlRendererTest, EachLayerCanBeLeftOut) {
    demo_ = DemoScene::build(scene());
    const glm::vec2 boxAt = project(demo_.redBox->object().position());
    const glm::vec2 coin = demo_.coin->object().GetComponent<RectTransform>()->screenRect().center();
    // The full picture is the reference: each layer drawn alone must repeat it exactly where that
    // layer is on top.
    const PixelBuffer both = draw();
    runner().renderer().setLayers({.world = false, .interface = true});
    const PixelBuffer interfaceOnly = draw();
    EXPECT_EQ(runner().renderer().lastFrame().meshes, 0);
    // Black with no tolerance: with the world left out not even the camera's background may show.
    EXPECT_TRUE(colorNear(interfaceOnly.at(boxAt), glm::vec3(0.0f), 0));
    EXPECT_EQ(interfaceOnly.at(coin), both.at(coin));
    runner().renderer().setLayers({.world = true, .interface = false});
    const PixelBuffer worldOnly = draw();
    EXPECT_EQ(worldOnly.at(boxAt), both.at(boxAt));
    // The coin's place must change once the interface is gone, which also proves that the coin was
    // visible there in the first place.
    EXPECT_NE(worldOnly.at(coin), both.at(coin));
    EXPECT_EQ(runner().renderer().lastFrame().uiDrawCalls, 0);
}

// The warm-up runs a part at a time between frames once the game shows: whatever a part draws or
// leaves set, the next frame is the picture it would have been without it, on either way to the screen.
TEST_P(GlRendererTest, WarmingUpBetweenFramesLeavesTheNextFrameAsItWas) {
    demo_ = DemoScene::build(scene());
    PostProcessProfile vignetted;
    // The vignette makes the grading other than neutral, so both settings below have grading work
    // to do and warm-up parts can disturb it.
    vignetted.vignette = 0.6f;
    demo_.volume->setProfile(vignetted);
    draw();
    const glm::ivec2 drawable = runner().drawableSize();
    for (const bool fullScreenGrading : {false, true}) {
        GlRenderer::Settings settings;
        settings.fullScreenGrading = fullScreenGrading;
        // A fresh renderer for each setting, so that its warm-up starts from the beginning.
        GlRenderer renderer(GetParam(), settings);
        renderer.render(scene(), drawable);
        // The scene is not stepped from here on, so the frames show the same moment and can be
        // compared byte for byte.
        const PixelBuffer cold = renderer.readPixels(drawable);
        bool warm = false;
        // A step returns true once nothing is left to prepare. The frame after the last part is
        // compared too, and the limit of ten turns an endless warm-up into a failure.
        for (int part = 1; !warm; ++part) {
            ASSERT_LE(part, 10) << "the warm-up never ends";
            warm = renderer.warmUpStep(runner().services(), drawable);
            renderer.render(scene(), drawable);
            EXPECT_TRUE(renderer.readPixels(drawable).bottomUp() == cold.bottomUp())
                << (fullScreenGrading ? "full screen" : "in shaders") << ", after part " << part;
        }
        EXPECT_TRUE(renderer.warmUpStep(runner().services(), drawable)) << "once warm, it stays so";
    }
}

struct ShapeCase {
    std::string object;
    int dominant;  // the channel that must stand out: 0 red, 1 green, 2 blue
};

TEST_P(GlRendererTest, ShapesShowTheirColourWhereTheyProject) {
    demo_ = DemoScene::build(scene());
    const PixelBuffer frame = draw();
    const std::vector<ShapeCase> cases{{"RedBox", 0}, {"RoundedBox", 1}, {"Cylinder", 2}};
    for (const ShapeCase& c : cases) {
        // Samples the pixel at the object's centre, which shows its nearest face provided nothing
        // stands in front.
        const glm::vec2 at = project(scene().Find(c.object)->position());
        const glm::u8vec4 p = frame.at(at);
        SCOPED_TRACE(c.object);
        for (int other = 0; other < 3; ++other) {
            if (other == c.dominant) continue;
            // Twice as strong as either other channel is a test of hue, so shading may darken the
            // colour freely. The product is computed as int and can't wrap at 255.
            EXPECT_GT(p[c.dominant], p[other] * 2) << "at " << at.x << ", " << at.y;
        }
    }
}

TEST_P(GlRendererTest, TheLightFallsOnFacesTurnedTowardsIt) {
    demo_ = DemoScene::build(scene());
    const PixelBuffer frame = draw();
    const glm::vec3 box = demo_.redBox->object().position();
    // The light comes from above and a little from the front: the top is brighter than the front.
    const int top = frame.at(project(box + glm::vec3(0.0f, 0.5f, 0.0f))).r;
    const int front = frame.at(project(box + glm::vec3(0.0f, 0.0f, 0.5f))).r;
    // A margin of 20 steps out of 255 keeps rounding from passing for a difference in light.
    EXPECT_GT(top, front + 20);
}

TEST_P(GlRendererTest, AFaceAwayFromTheLightShowsOnlyAmbientAndEmissiveAddsGlow) {
    // A plane facing the camera straight on, the light from behind it.
    SceneObject& eye = scene().CreateObject("Eye");
    eye.localPosition = {0, 0, 5};
    auto& camera = eye.AddComponent<Camera>();
    camera.background = {0, 0, 0, 1};
    SceneObject& sun = scene().CreateObject("Sun");
    sun.localRotation = glm::quatLookAt(glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));  // shining towards +z
    auto& light = sun.AddComponent<DirectionalLight>();
    light.ambient = glm::vec3(0.25f);
    SceneObject& wall = scene().CreateObject("Wall");
    wall.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));  // +Y turned to +Z
    wall.localScale = glm::vec3(4.0f);
    auto& paint = wall.AddComponent<MeshRenderer>();
    paint.shape = MeshRenderer::Shape::Plane;
    paint.color = {0.8f, 0.4f, 0.2f, 1.0f};
    const glm::vec2 centre = screen() * 0.5f;
    // Colour × ambient alone: 0.8, 0.4, 0.2 times 0.25 is 0.2, 0.1, 0.05.
    EXPECT_TRUE(colorNear(draw().at(centre), glm::vec3(0.2f, 0.1f, 0.05f), 2));
    // Emissive adds to the light factor, not to the colour: 0.25 + 0.5 = 0.75, so red becomes 0.8
    // × 0.75 = 0.6.
    paint.emissive = 0.5f;
    EXPECT_TRUE(colorNear(draw().at(centre), glm::vec3(0.6f, 0.3f, 0.15f), 2));
    // Turned to face the light instead: the sun adds its full strength (and a little shine).
    sun.localRotation = glm::quatLookAt(glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
    // The glow goes back to zero so that the next frame measures only ambient, sun and shine.
    paint.emissive = 0.0f;
    // base × (ambient + sun) + shine, which is at its strongest straight in front of the eye.
    const float shine = GlWorldPass::Specular;
    EXPECT_TRUE(colorNear(draw().at(centre), glm::vec3(1.0f, 0.4f * 1.25f + shine, 0.2f * 1.25f + shine), 3));
}

TEST_P(GlRendererTest, SeeThroughMeshesBlendOverWhatIsBehind) {
    SceneObject& eye = scene().CreateObject("Eye");
    eye.localPosition = {0, 0, 5};
    eye.AddComponent<Camera>().background = {0, 0, 1, 1};
    SceneObject& veil = scene().CreateObject("Veil");
    veil.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    veil.localScale = glm::vec3(4.0f);
    auto& paint = veil.AddComponent<MeshRenderer>();
    paint.shape = MeshRenderer::Shape::Plane;
    paint.color = {1, 0, 0, 0.25f};  // without a light, colours show as they are
    const glm::u8vec4 p = draw().at(screen() * 0.5f);
    // A quarter of the red over three quarters of the blue background.
    EXPECT_TRUE(colorNear(p, glm::vec3(0.25f, 0.0f, 0.75f), 2));
    // At alpha 0 the mesh must leave no trace. The value goes in by its animation path, so the
    // test also shows that this path reaches the colour being drawn.
    ASSERT_TRUE(paint.setAnimatedValue("color.a", 0.0f));
    EXPECT_TRUE(colorNear(draw().at(screen() * 0.5f), glm::vec3(0, 0, 1), 1));
}

TEST_P(GlRendererTest, AReplacedModelShowsAtOnceAndAMissingOneIsSkipped) {
    SceneObject& eye = scene().CreateObject("Eye");
    eye.localPosition = {0, 0, 5};
    eye.AddComponent<Camera>().background = {0, 0, 0, 1};
    SceneObject& thing = scene().CreateObject("Thing");
    auto& paint = thing.AddComponent<MeshRenderer>();
    paint.shape = MeshRenderer::Shape::Model;
    // Named before any such model is registered; the name is looked up again for later frames,
    // which is what the replacement below relies on.
    paint.model = "testThing";
    ModelRegistry& models = runner().models();
    const ModelRegistry::Part red[] = {
        {MeshRenderer::Shape::Box, {}, {1, 0, 0, 0}, glm::vec3(1), {1, 0, 0, 1}}};
    const ModelRegistry::Part blue[] = {
        {MeshRenderer::Shape::Box, {}, {1, 0, 0, 0}, glm::vec3(1), {0, 0, 1, 1}}};
    ASSERT_TRUE(models.add("testThing", red));
    EXPECT_TRUE(colorNear(draw().at(screen() * 0.5f), glm::vec3(1, 0, 0), 1));
    // Adding under a name already in use replaces the model. The component isn't touched, yet the
    // very next frame must be blue.
    ASSERT_TRUE(models.add("testThing", blue));
    EXPECT_TRUE(colorNear(draw().at(screen() * 0.5f), glm::vec3(0, 0, 1), 1));
    paint.model = "noSuchModel";
    EXPECT_TRUE(colorNear(draw().at(screen() * 0.5f), glm::vec3(0, 0, 0), 1));
    // An unknown name is neither drawn nor counted, and the frame is otherwise completed, leaving
    // the plain background.
    EXPECT_EQ(runner().renderer().lastFrame().meshes, 0);
}

struct ViewCase {
    std::string name;
    glm::vec3 position;
    glm::vec3 scale;
    bool drawn;
};

// The wide box has its centre at x = 40, out of view, but is 82 wide and so reaches from -1 to 81,
// across the middle of the picture. A test of centres alone would drop it. A scale of zero along z
// still leaves a face to see, while zero on all axes leaves nothing.
TEST_P(GlRendererTest, MeshesOutsideTheViewAreLeftOutAndOnesReachingIntoItAreNot) {
    // The camera at z = 5 looks down -z.
    const std::vector<ViewCase> cases{
        {"inFront", {0, 0, 0}, glm::vec3(1), true},
        {"behindTheCamera", {0, 0, 12}, glm::vec3(1), false},
        {"farToTheSide", {40, 0, 0}, glm::vec3(1), false},
        {"centreOutsideButReachingIn", {40, 0, 0}, {82, 1, 1}, true},
        {"beyondTheFarPlane", {0, 0, -5000}, glm::vec3(1), false},
        {"shrunkToNothing", {0, 0, 0}, glm::vec3(0), false},
        {"flattenedButShowingAFace", {0, 0, 0}, {1, 1, 0}, true},
    };
    SceneObject& eye = scene().CreateObject("Eye");
    eye.localPosition = {0, 0, 5};
    eye.AddComponent<Camera>().background = {0, 0, 0, 1};
    SceneObject& thing = scene().CreateObject("Thing");
    // There is no light in this scene, so a box in view shows plain red.
    thing.AddComponent<MeshRenderer>().color = {1, 0, 0, 1};
    for (const ViewCase& c : cases) {
        thing.localPosition = c.position;
        thing.localScale = c.scale;
        const PixelBuffer frame = draw();
        EXPECT_EQ(runner().renderer().lastFrame().meshes, c.drawn ? 1 : 0) << c.name;
        // Six faces of two triangles. The flattened box counts 12 as well: a mesh is drawn whole
        // or left out whole.
        EXPECT_EQ(runner().renderer().lastFrame().triangles, c.drawn ? 12 : 0)
            << c.name << ": a box's triangles";
        if (c.drawn) {
            EXPECT_TRUE(colorNear(frame.at(screen() * 0.5f), glm::vec3(1, 0, 0), 1)) << c.name;
        }
    }
}

struct CoverCase {
    std::string name;
    glm::vec3 position;
    glm::vec3 scale;
    float turn;  // degrees about x: 90 shows its front to the camera, -90 its back
    int meshes;
    // How many of the ground's or cover's pixels the renderer saved itself: none, roughly half the
    // screen, or all of it.
    enum class Spared { None, Some, Whole } spared;
    bool coverAbove, coverBelow;  // whether the cover's red shows above and below the middle
};

// The nearer plane is drawn first, whichever of the two it is. With the cover at z = -2 the ground
// is nearer, so the red plane is the one left out: one mesh, the whole screen spared, and green
// everywhere. A plane showing its back hides nothing, so the ground must then be drawn in full.
TEST_P(GlRendererTest, AGroundIsDrawnOnlyWherePlanesDrawnBeforeItLeaveItToBeSeen) {
    // The camera at z = 5 looks down -z at a green ground filling the view at z = -1; a red plane
    // nearer than it covers some of it.
    using Spared = CoverCase::Spared;
    const std::vector<CoverCase> cases{
        {"coveringTheView", {0, 0, 0}, {40, 1, 40}, 90, 1, Spared::Whole, true, true},
        {"coveringTheLowerHalf", {0, -10, 0}, {40, 1, 20}, 90, 2, Spared::Some, false, true},
        {"turnedAway", {0, 0, 0}, {40, 1, 40}, -90, 2, Spared::None, false, false},
        {"beyondTheGround", {0, 0, -2}, {40, 1, 40}, 90, 1, Spared::Whole, false, false},
    };
    SceneObject& eye = scene().CreateObject("Eye");
    eye.localPosition = {0, 0, 5};
    auto& camera = eye.AddComponent<Camera>();
    camera.background = {0, 0, 0, 1};
    // A plane lies flat with its front upwards; a turn of 90 degrees about x brings the front
    // towards the camera, and -90 its back.
    const auto facing = [](float degrees) {
        return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0));
    };
    SceneObject& ground = scene().CreateObject("Ground");
    ground.localPosition = {0, 0, -1};
    ground.localRotation = facing(90);
    ground.localScale = glm::vec3(40, 1, 40);
    auto& groundPaint = ground.AddComponent<MeshRenderer>();
    groundPaint.shape = MeshRenderer::Shape::Plane;
    groundPaint.color = {0, 1, 0, 1};
    SceneObject& cover = scene().CreateObject("Cover");
    auto& coverPaint = cover.AddComponent<MeshRenderer>();
    coverPaint.shape = MeshRenderer::Shape::Plane;
    coverPaint.color = {1, 0, 0, 1};
    // In pixels, the unit of sparedPixels: 540 × 960 = 518400.
    const int wholeScreen = static_cast<int>(screen().x * screen().y);
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        cover.localPosition = c.position;
        cover.localRotation = facing(c.turn);
        // The half cover is 20 deep around y = -10, so once turned upright it spans -20 to 0. Its
        // upper edge is level with the camera and therefore falls on the middle of the screen at
        // any distance.
        cover.localScale = c.scale;
        const PixelBuffer frame = draw();
        const GlRenderer::FrameStats& stats = runner().renderer().lastFrame();
        EXPECT_EQ(stats.meshes, c.meshes);
        switch (c.spared) {
            case Spared::None:
                EXPECT_EQ(stats.sparedPixels, 0);
                break;
            case Spared::Some:
                // The cover takes about half the screen. The bounds of a quarter and three
                // quarters leave room for a renderer that rounds the spared area, but not for one
                // that spares nothing or everything.
                EXPECT_GT(stats.sparedPixels, wholeScreen / 4);
                EXPECT_LT(stats.sparedPixels, wholeScreen * 3 / 4);
                break;
            case Spared::Whole:
                EXPECT_EQ(stats.sparedPixels, wholeScreen);
                break;
        }
        // The counts alone can't show that the right part was spared: a ground cut away too far
        // would leave the black background at one of these points.
        for (const float y : {-0.1f, 0.1f}) {
            // Just below and just above the middle of the screen, where the half cover ends.
            const bool red = y < 0 ? c.coverBelow : c.coverAbove;
            // The point lies on the ground's plane at z = -1. What shows there is whichever plane
            // is nearer along that line of sight.
            const glm::vec2 at(camera.WorldToScreenPoint({1.0f, y, -1.0f}, screen()));
            EXPECT_TRUE(colorNear(frame.at(at), red ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0), 1))
                << "at " << at.x << ", " << at.y;
        }
    }
}

TEST_P(GlRendererTest, MultisamplingSmoothsEdgesAndChangesNothingElse) {
    demo_ = DemoScene::build(scene());
    const PixelBuffer plain = draw();
    GlRenderer::Settings settings;
    settings.multisamples = 4;
    GlRenderer smooth(GetParam(), settings);
    // Draws the scene as draw() left it, without another step, so that the sampling is the only
    // difference.
    smooth.render(scene(), runner().drawableSize());
    EXPECT_TRUE(smooth.lastFrame().offScreen);
    const PixelBuffer multisampled = smooth.readPixels(runner().drawableSize());
    save(multisampled);
    int differing = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            // Widened to signed values before subtracting, since 8-bit channels would wrap below
            // zero.
            const glm::ivec4 d = glm::abs(glm::ivec4(plain.at(x, y)) - glm::ivec4(multisampled.at(x, y)));
            // Counts a pixel as changed when its three channels together differ by more than 12
            // steps, which lets rounding pass.
            differing += d.r + d.g + d.b > 12;
        }
    const double share = static_cast<double>(differing) / (plain.width() * plain.height());
    // The two bounds work together: of 518400 pixels more than 518 must change, or multisampling
    // did nothing, and fewer than 15552, or it touched more than outlines.
    EXPECT_GT(share, 0.001) << "no edge was smoothed";
    EXPECT_LT(share, 0.03) << "more than the edges changed";
}

// The world graded two ways: in its own shaders (the window's renderer here, on a software
// rasteriser) and through the off-screen copy and full-screen pass.
class GlPostProcessTest : public enginetest::OffscreenTest {
protected:
    void SetUp() override {
        // The base goes first, so what it sets up is in place before a second renderer is made.
        OffscreenTest::SetUp();
        GlRenderer::Settings settings;
        settings.fullScreenGrading = true;
        fullScreen_ = std::make_unique<GlRenderer>(GetParam(), settings);
    }
    struct Path {
        std::string name;
        GlRenderer* renderer;
    };
    // Both renderers with a name for failure messages, so a test can run the same checks on each.
    std::vector<Path> paths() {
        return {{"in shaders", &runner().renderer()}, {"full screen", fullScreen_.get()}};
    }
    // Begins the scene on the first call only and then moves it on by a sixtieth of a second per
    // call, so pictures from two calls are one step apart. The pixels are read from the same
    // renderer right after it has drawn.
    PixelBuffer drawWith(GlRenderer& renderer) {
        if (!scene().begun()) scene().begin();
        scene().frame(1.0f / 60.0f);
        renderer.render(scene(), runner().drawableSize());
        return renderer.readPixels(runner().drawableSize());
    }

    std::unique_ptr<GlRenderer> fullScreen_;
};

// The neutral values are 1 for exposure, contrast, saturation and each tint channel, and 0 for the
// vignette; a case departs from them in what it wants to test.
PostProcessProfile profileOf(float exposure, float contrast, float saturation, glm::vec3 tint,
                             float vignette) {
    PostProcessProfile p;
    p.exposure = exposure;
    p.contrast = contrast;
    p.saturation = saturation;
    p.tint = tint;
    p.vignette = vignette;
    return p;
}

// Every pixel of an empty world is the background graded as the profile says.
TEST_P(GlPostProcessTest, GradesTheWorldAsTheProfileSays) {
    const glm::vec3 background(0.3f, 0.55f, 0.7f);
    SceneObject& eye = scene().CreateObject("Eye");
    eye.AddComponent<Camera>().background = glm::vec4(background, 1.0f);
    auto& volume = scene().CreateObject("Grading").AddComponent<PostProcessVolume>();
    const std::vector<std::pair<std::string, PostProcessProfile>> cases{
        {"neutral", {}},
        {"exposure", profileOf(1.6f, 1, 1, glm::vec3(1), 0)},
        {"contrast", profileOf(1, 1.8f, 1, glm::vec3(1), 0)},
        {"grey", profileOf(1, 1, 0, glm::vec3(1), 0)},
        {"tint", profileOf(1, 1, 1, {1.0f, 0.5f, 0.5f}, 0)},
        {"vignette", profileOf(1, 1, 1, glm::vec3(1), 0.9f)},
        {"all", profileOf(0.8f, 1.2f, 1.4f, {0.9f, 1.0f, 0.7f}, 0.5f)},
    };
    // The vignette depends on the place in the picture, so the points include two opposite
    // corners, the middle and the middle of the bottom edge, with some uneven ones between.
    const std::vector<glm::ivec2> points{{0, 0},    {539, 959}, {270, 480}, {100, 800},
                                         {500, 30}, {270, 0},   {37, 611}};
    // The volume stays in the scene and only its profile is swapped, so every case must also undo
    // what the one before it left behind.
    for (const Path& path : paths())
        for (const auto& [name, profile] : cases) {
            volume.setProfile(profile);
            const PixelBuffer frame = drawWith(*path.renderer);
            if (name == "vignette") save(frame, "-vignette");
            for (const glm::ivec2 point : points) {
                // The half moves to the pixel's centre, where the shaders evaluate it: the first
                // pixel is at 0.5 / 540 across, not at 0.
                const glm::vec2 uv = (glm::vec2(point) + 0.5f) / screen();
                EXPECT_TRUE(colorNear(frame.at(point.x, point.y), profile.apply(background, uv), 2))
                    << path.name << ", " << name << " at " << point.x << ", " << point.y;
            }
        }
}

// The vignette laid over a world graded in its shaders: no pixel left out or darkened twice, and the
// bands it is drawn in close enough to the curve for a full-strength vignette.
TEST_P(GlPostProcessTest, TheVignetteOverlayDarkensEveryPixelAsTheProfileSays) {
    const glm::vec3 background(0.8f, 0.7f, 0.6f);
    scene().CreateObject("Eye").AddComponent<Camera>().background = glm::vec4(background, 1.0f);
    auto& volume = scene().CreateObject("Grading").AddComponent<PostProcessVolume>();
    const PostProcessProfile profile = profileOf(1, 1, 1, glm::vec3(1), 1.0f);
    volume.setProfile(profile);
    const PixelBuffer frame = drawWith(runner().renderer());
    // Makes sure that the frame really took the direct way; otherwise the overlay would not be
    // what is measured.
    EXPECT_FALSE(runner().renderer().lastFrame().offScreen);
    int wrong = 0;
    glm::ivec2 first(-1);
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const glm::vec2 uv = (glm::vec2(x, y) + 0.5f) / screen();
            if (colorNear(frame.at(x, y), profile.apply(background, uv), 3)) continue;
            // Counts every miss but keeps only the first place, so a broken overlay gives one
            // message and not one for each pixel.
            if (wrong++ == 0) first = {x, y};
        }
    EXPECT_EQ(wrong, 0) << "the first at " << first.x << ", " << first.y;
}

TEST_P(GlPostProcessTest, BothWaysGiveTheSamePictureOfAWorld) {
    const DemoScene demo = DemoScene::build(scene());
    // Every setting is away from neutral, so a step that is missing or in another order in one of
    // the two ways shows up as a difference.
    demo.volume->setProfile(profileOf(1.15f, 1.25f, 1.3f, {1.0f, 0.85f, 0.75f}, 0.6f));
    const PixelBuffer inShaders = drawWith(runner().renderer());
    EXPECT_FALSE(runner().renderer().lastFrame().offScreen);
    const PixelBuffer fullScreen = drawWith(*fullScreen_);
    EXPECT_TRUE(fullScreen_->lastFrame().offScreen);
    save(inShaders, "-inShaders");
    save(fullScreen, "-fullScreen");
    int far = 0;
    double total = 0.0;
    for (int y = 0; y < inShaders.height(); ++y)
        for (int x = 0; x < inShaders.width(); ++x) {
            const glm::ivec4 d = glm::abs(glm::ivec4(inShaders.at(x, y)) - glm::ivec4(fullScreen.at(x, y)));
            total += d.r + d.g + d.b;
            // A pixel counts as far off when any one channel differs by more than 6 steps.
            // Together with the mean, this catches both a slight shift everywhere and a strong one
            // in few places.
            far += std::max({d.r, d.g, d.b}) > 6;
        }
    // Colours pushed past white are clamped at the corners of faces one way and at each pixel the
    // other, so highlights and see-through faces may differ a little; nothing else may.
    const double pixels = inShaders.width() * inShaders.height();
    EXPECT_LT(total / pixels / 3.0, 1.0) << "mean difference per channel, in 1/255 steps";
    EXPECT_LT(far / pixels, 0.03);
}

TEST_P(GlPostProcessTest, TintShiftsTheWorldButNotTheInterface) {
    const DemoScene demo = DemoScene::build(scene());
    const glm::vec2 boxAt =
        glm::vec2(demo.camera->WorldToScreenPoint(demo.redBox->object().position(), screen()));
    const glm::vec2 coin = demo.coin->object().GetComponent<RectTransform>()->screenRect().center();
    for (const Path& path : paths()) {
        // Each way starts from no profile, because the one before it leaves the cold tint set.
        demo.volume->setProfile(nullptr);
        const PixelBuffer before = drawWith(*path.renderer);
        PostProcessProfile cold;
        cold.tint = {0.5f, 0.5f, 1.0f};
        demo.volume->setProfile(cold);
        const PixelBuffer after = drawWith(*path.renderer);
        if (path.renderer == fullScreen_.get()) save(after, "-cold");
        const glm::u8vec4 box0 = before.at(boxAt), box1 = after.at(boxAt);
        // Halving the tint's red halves the box's red, 200 becoming 100, while blue is multiplied
        // by 1 and stays.
        EXPECT_NEAR(box1.r, box0.r * 0.5, 2.0) << path.name;
        EXPECT_NEAR(box1.b, box0.b, 1.0) << path.name;
        // Compared exactly: the interface is drawn after the grading or apart from it, so not even
        // rounding may change it.
        EXPECT_EQ(after.at(coin), before.at(coin)) << path.name;
    }
}

TEST_P(GlPostProcessTest, NeutralGradingNeedsNoFullScreenPass) {
    const DemoScene demo = DemoScene::build(scene());
    drawWith(*fullScreen_);
    // The setting allows the full-screen pass but does not force it: with nothing to grade, the
    // world goes straight to the screen.
    EXPECT_FALSE(fullScreen_->lastFrame().offScreen);
    PostProcessProfile almost;
    // A change too small to see still counts as grading, so only a truly neutral profile may skip
    // the pass.
    almost.exposure = 1.001f;
    demo.volume->setProfile(almost);
    drawWith(*fullScreen_);
    EXPECT_TRUE(fullScreen_->lastFrame().offScreen);
}

// Both fixtures read the interface through GetParam(), so each test above runs once per value
// listed here.
INSTANTIATE_TEST_SUITE_P(Gl, GlRendererTest, testing::Values(GlApi::Es30, GlApi::Core33),
                         enginetest::apiParamName);
INSTANTIATE_TEST_SUITE_P(Gl, GlPostProcessTest, testing::Values(GlApi::Es30, GlApi::Core33),
                         enginetest::apiParamName);

}  // namespace
