#pragma once

namespace engine {

class Picture;
class PictureRegistry;

// The icons every game gets: white and grey shapes on transparent ground, so that an Image's colour
// tints them. Names: circle, roundedRect, coin, star, shield, lock, finger.
class BuiltInPictures {
public:
    static constexpr int Size = 128;

    static void addTo(PictureRegistry& registry);

    static Picture circle();
    static Picture roundedRect();
    static Picture coin();
    static Picture star();
    static Picture shield();
    static Picture lock();
    static Picture finger();
};

}  // namespace engine
