/*
 * Polls the text of the coins' figure once a frame and turns a change into a flying coin. Animate
 * runs in a fixed order: launch starts a flight, fly moves the active ones and calls land at the
 * end, and settle then shrinks the bump, so a landing shows in the same frame. flights_ runs
 * parallel to coins, index by index.
 */
#include "ui/CoinFlight.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiLayout.h"

namespace holdfast {

namespace {

constexpr float BumpSeconds = 0.15f;

// Where a left-aligned figure's text begins on screen: a little in from its left end, half way up.
std::optional<glm::vec2> figurePoint(const engine::Label& label) {
    // For a figure 200 wide and 40 high the point lies 40 in and 20 up; at a width of 60, half the
    // width wins and it lies 30 in.
    const auto placement = engine::UiLayout::of(label.object());
    if (!placement) return std::nullopt;
    const float height = std::abs(placement->extent.y);
    return glm::vec2(placement->origin.x + std::min(height, std::abs(placement->extent.x) * 0.5f),
                     placement->origin.y + placement->extent.y * 0.5f);
}

}  // namespace

void CoinFlight::Animate(float delta) {
    if (from == nullptr || to == nullptr) return;
    const bool counting = to->object().activeInHierarchy();
    if (!counting) {
        // Forgets the count while the figure is hidden, so its first text on return is only
        // recorded and launches nothing.
        watching_ = false;
        for (engine::Image* coin : coins)
            if (coin->object().activeSelf()) coin->object().SetActive(false);
        flights_.assign(coins.size(), Flight{});
        bumpLeft_ = 0.0f;
        to->object().localScale = glm::vec3(1.0f);
        return;
    }
    // The figures the screen opens with are the last run's or the reset ones: only a change counts.
    if (watching_ && to->text != lastCount_ && !to->text.empty()) launch();
    lastCount_ = to->text;
    watching_ = true;
    fly(delta);
    settle(delta);
}

void CoinFlight::launch() {
    if (coins.empty()) return;
    if (flights_.size() != coins.size()) flights_.assign(coins.size(), Flight{});
    // When all coins are in use, the oldest flight restarts from the beginning.
    flights_[next_] = Flight{0.0f};
    coins[next_]->object().SetActive(true);
    next_ = (next_ + 1) % coins.size();
}

void CoinFlight::fly(float delta) {
    const auto start = figurePoint(*from);
    const auto end = figurePoint(*to);
    const auto placement = engine::UiLayout::of(to->object());
    // Without a layout the ages stand still, so flights wait instead of being lost.
    if (!start || !end || !placement) return;
    const float pixelsPerUnit = std::abs(placement->unitScale.y);
    for (std::size_t i = 0; i < flights_.size() && i < coins.size(); ++i) {
        Flight& flight = flights_[i];
        if (flight.age < 0.0f) continue;
        flight.age += delta;
        engine::SceneObject& coin = coins[i]->object();
        const float t = std::clamp(flight.age / flightSeconds, 0.0f, 1.0f);
        if (t >= 1.0f) {
            flight.age = -1.0f;
            coin.SetActive(false);
            land();
            continue;
        }
        // A bow out to the right of the figures and back, quick to leave and easing in.
        const float eased = 1.0f - (1.0f - t) * (1.0f - t);
        const glm::vec2 line = *end - *start;
        // The factor 4e(1 - e) peaks at 1 when eased is 0.5, so the bow reaches exactly arc canvas
        // units sideways. At t = 0.5 eased is 0.75 and the bow is 0.75 of arc.
        const float out = arc * pixelsPerUnit * 4.0f * eased * (1.0f - eased);
        engine::UiLayout::placeAtScreenPoint(coin, *start + line * eased + glm::vec2(out, out * 0.4f));
        const float size = 1.0f - 0.3f * eased;
        coin.localScale = glm::vec3(size, size, 1.0f);
    }
}

void CoinFlight::land() {
    // Restarts the bump instead of adding to it, so landings close together never exceed the full
    // size.
    bumpLeft_ = BumpSeconds;
}

void CoinFlight::settle(float delta) {
    bumpLeft_ = std::max(0.0f, bumpLeft_ - delta);
    // With bump at 0.18 and half the time left, the scale is 1.09.
    const float grow = 1.0f + bump * (bumpLeft_ / BumpSeconds);
    to->object().localScale = glm::vec3(grow, grow, 1.0f);
}

}  // namespace holdfast
