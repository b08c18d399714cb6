#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace holdfast {

// At game over, as the run's resources are counted into coins, a coin flies from the resources to
// the coins earned at every step of the count and the figure bumps as it lands. It watches the two
// figures the count writes and changes nothing of the count; the flights follow the figures while
// the screen drops in.
struct CoinFlight : engine::ComponentOf<CoinFlight> {
    static constexpr const char* TypeName = "CoinFlight";

    engine::Label* from = nullptr;      // the resources left to count
    engine::Label* to = nullptr;        // the coins earned so far
    std::vector<engine::Image*> coins;  // the flying coins, used in turn
    float flightSeconds = 0.45f;
    float arc = 170.0f;  // how far out a flight bows, in canvas units
    float bump = 0.18f;  // the coins' figure grows by this share as a coin lands

    // After the count's routine and the screen's drop-in have moved on this frame, so that a coin
    // leaves on the frame its step is counted and sits on the figures where they are drawn.
    bool wantsAnimation() const override { return true; }
    void Animate(float delta) override;

private:
    struct Flight {
        float age = -1.0f;  // below zero: not flying
    };
    void launch();
    void fly(float delta);
    void settle(float delta);
    void land();

    std::vector<Flight> flights_;
    std::string lastCount_;
    bool watching_ = false;
    std::size_t next_ = 0;
    float bumpLeft_ = 0.0f;
};

}  // namespace holdfast
