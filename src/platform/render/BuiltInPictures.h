#pragma once

namespace engine {

class Picture;
class PictureRegistry;

// The icons every game gets: white and grey shapes on transparent ground, so that an Image's colour
// tints them. Names: circle, roundedRect, button, coin, star, shield, lock, finger, ring, boost,
// hourglass, glow. roundedRect and button keep their corners when stretched (see Picture::border).
class BuiltInPictures {
public:
    static constexpr int Size = 128;
    static constexpr int RoundedRectBorder = 24;
    static constexpr int ButtonBorder = 38;

    static void addTo(PictureRegistry& registry);

    static Picture ring();  // a bubble with a bright rim (the shield held)
    static Picture circle();
    static Picture roundedRect();
    static Picture button();
    static Picture coin();
    static Picture star();
    static Picture shield();
    static Picture lock();
    static Picture finger();
    static Picture boost();      // two upward chevrons: more of something
    static Picture hourglass();  // time running slower
    static Picture glow();       // a soft round light, fading to nothing at its edge
};

}  // namespace engine
