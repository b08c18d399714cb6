#pragma once

namespace engine {

class Button;
class Camera;
class Image;
class Label;
class MeshRenderer;
class PostProcessVolume;
class Scene;
class Toggle;

// A small scene that exercises every part of the renderer: a camera, a light, a floor, coloured
// primitives and a model made of parts, a post-processing volume, and a canvas with a panel, a picture,
// a radial fill, a label with markup, a button and a toggle. Renderer tests and benchmarks draw it.
struct DemoScene {
    Camera* camera = nullptr;
    MeshRenderer* redBox = nullptr;
    MeshRenderer* floor = nullptr;
    PostProcessVolume* volume = nullptr;
    Image* panel = nullptr;
    Image* coin = nullptr;
    Image* radial = nullptr;
    Label* label = nullptr;
    Button* button = nullptr;
    Image* buttonImage = nullptr;
    Toggle* toggle = nullptr;

    // Builds it into the scene (which the caller then begins); registers its model where the scene's
    // services hold a model registry.
    static DemoScene build(Scene& scene);
};

}  // namespace engine
