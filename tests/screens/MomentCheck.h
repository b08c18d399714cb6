#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/gles/PixelBuffer.h"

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

    // What is wrong with a strip around a shield breaking: the ring shows at the finger while the
    // shield is held, the break's spark lights up the frames after it (more bright yellow-white than
    // on the frame before), the ring goes, and the run goes on.
    static std::vector<std::string> checkShieldBreak(const std::vector<Frame>& frames);
    // Pixels bright as the spark: red and green near full, blue well up.
    static long sparkPixels(const engine::PixelBuffer& picture);
    // The spark must add at least this share of the screen in bright pixels.
    static constexpr double MinSparkShare = 0.002;

    // Mean difference of two pictures of one size, 0 .. 1 over every channel.
    static double difference(const engine::PixelBuffer& a, const engine::PixelBuffer& b);
};

}  // namespace screencheck
