#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <string>

namespace engine {
class Button;
class Image;
class Label;
class Scene;
class SceneObject;
class Text;
}  // namespace engine

namespace holdfast {

// The purchase pop-up that the shop and the carousel share: a message, a confirm button carrying
// the price with its coin (or the watch-a-video caption) and a cancel button.
struct PurchasePopup {
    engine::SceneObject* BuyPopup = nullptr;
    engine::Text* BuyPopupText = nullptr;
    engine::Button* BtnBuyConfirm = nullptr;
    engine::Label* PriceText = nullptr;
    engine::Label* WatchAdText = nullptr;
    engine::Image* PriceIcon = nullptr;
    glm::vec4 priceColour{1.0f};         // the price on the confirm button
    glm::vec4 unaffordableColour{1.0f};  // a price the balance falls short of

    void openPopup() const;
    void closePopup() const;
    // The price on the confirm button with its coin, red while the balance falls short.
    void showPrice(std::int64_t price, bool affordable) const;
    void appendMessage(const std::string& line) const;
    // The neutral state: the confirm button with no action, no offer and no price, the message
    // reduced to its opening line.
    void reset(engine::Scene& scene, const std::string& opening) const;
};

}  // namespace holdfast
