#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/sdl/PixelBuffer.h"

namespace screencheck {

// Whether a strip of frames shows the moment a run ends: the frames kept one a frame around the
// end, each with the snapshot dumped beside it. It looks for what a player would miss at a glance.
class MomentCheck {
public:
    // The frame the run ends on must differ from the one before by at least this much on average
    // (the flash), as a share of full brightness.
    static constexpr double MinFlash = 0.08;
    // The frames after the end keep changing for a while (the flash fading, the shake, the screen
    // dropping in): at least this many of the next ten differ from the frame before them.
    static constexpr int MinMovingFrames = 6;

    struct Frame {
        engine::PixelBuffer picture;
        nlohmann::json snapshot;
    };

    // What is wrong with the strip; empty when nothing is. The game-over screen must not be on
    // screen on the frame the run ends on, and must cover it by the last frame.
    static std::vector<std::string> check(const std::vector<Frame>& frames);

    // Mean difference of two pictures of one size, 0 .. 1 over every channel.
    static double difference(const engine::PixelBuffer& a, const engine::PixelBuffer& b);
};

}  // namespace screencheck
