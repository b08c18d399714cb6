#pragma once

namespace engine {
class Button;
class Toggle;
}  // namespace engine

namespace holdfast {

// Every press of a button or toggle is answered with the interface click. Widgets whose own action
// does not play it get it from here, bound ahead of their action so that the click comes first; the
// scene's audio object ("Sound") must already exist.
struct ClickSound {
    static void bindTo(engine::Button& button);
    static void bindTo(engine::Toggle& toggle);
};

}  // namespace holdfast
