#pragma once

#include "content/ContentData.h"

namespace engine {
class Camera;
class Scene;
class SceneObject;
}  // namespace engine

namespace holdfast {

struct BackgroundGenerator;
struct MotorGame;

// The pieces of the run that every world shares: the camera the finger is cast through, the
// background chain root, and the run controller with its four extraction pop-ups.
class RunBuilder {
public:
    RunBuilder(engine::Scene& scene, const ContentData& content);

    // Looks down the track from behind the current block, so the playfield fills a portrait screen.
    engine::Camera& buildCamera();
    // The single background chain root, resting where it sits relative to the world on show.
    BackgroundGenerator& buildBackgroundChain();
    // The run controller. Start hooks run in creation order: made before the menu, it is the one
    // instance the menu reaches when it shows the first world at scene start.
    MotorGame& buildRunController(engine::Camera& camera, BackgroundGenerator& chain);
    // The run controller's extraction pop-ups, on the canvas above the display built so far.
    void buildPopups(MotorGame& game, engine::SceneObject& canvas);
    // The flash, the shake and the shield ring of a run's moments, on the canvas above the display.
    void buildMoments(engine::Camera& camera, engine::SceneObject& canvas, engine::Image* clock);

    // What shows the boosters while they run: the display's parts for them and the pop-ups' icons.
    void buildBoosterShow(const MotorGame& game, engine::SceneObject* boostTimerIcon,
                          engine::SceneObject* slowTimerIcon, engine::Image* boostGlow);

private:
    engine::SceneObject& buildPopup(int index, engine::SceneObject& canvas);

    engine::Scene& scene_;
    const ContentData& content_;
};

}  // namespace holdfast
