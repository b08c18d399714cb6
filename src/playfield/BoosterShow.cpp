#include "playfield/BoosterShow.h"

#include <algorithm>
#include <cmath>

#include "gameplay/MotorGame.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Services.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiLayout.h"
#include "playfield/Generation.h"
#include "playfield/Weapon.h"
#include "ui/WorldCarousel.h"

namespace holdfast {

namespace {

void showIf(engine::SceneObject* object, bool shown) {
    if (object != nullptr && object->activeSelf() != shown) object->SetActive(shown);
}

glm::vec4 tinted(glm::vec4 colour, glm::vec4 tint) {
    return {colour.r * tint.r, colour.g * tint.g, colour.b * tint.b, colour.a};
}

}  // namespace

void BoosterShow::Update() {
    const MotorGame* game = MotorGame::Instance;
    if (game == nullptr) return;
    const bool running = game->isRunning();
    const bool boosted = running && game->IsExtractionBoosted();
    const bool slowed = running && game->IsWeaponSlowed();
    showIf(boostTimerIcon, boosted);
    showIf(slowTimerIcon, slowed);
    showGlow(boosted && game->hasHit);
    tintPopups(boosted);
    tintBlade(slowed);
}

void BoosterShow::Animate(float) {
    const MotorGame* game = MotorGame::Instance;
    const Generation* area = WorldCarousel::areaOnShow();
    if (game == nullptr || !game->isRunning() || !game->IsWeaponSlowed() || area == nullptr ||
        area->Weapon == nullptr || looks.trails.empty())
        return;
    for (const std::string& name : looks.trails) {
        engine::SceneObject* trail = area->Weapon->object().Find("Blade/" + name);
        auto* piece = trail ? trail->GetComponent<engine::MeshRenderer>() : nullptr;
        if (piece) piece->color.a = std::min(1.0f, piece->color.a * looks.slowedTrail);
    }
}

void BoosterShow::showGlow(bool shown) {
    if (boostGlow == nullptr) return;
    const engine::Input* input = scene().services().input;
    shown = shown && input != nullptr && input->touchCount() > 0;
    showIf(&boostGlow->object(), shown);
    if (!shown) {
        glowTime_ = 0.0f;
        return;
    }
    glowTime_ += scene().deltaTime();
    engine::UiLayout::placeAtScreenPoint(boostGlow->object(), input->firstTouchPosition());
    const float breath = 1.0f + looks.glowPulse * std::sin(glowTime_ * 7.0f);
    boostGlow->object().localScale = glm::vec3(breath, breath, 1.0f);
}

// The pop-ups' animation keys only their fading, so their colour is theirs to keep.
void BoosterShow::tintPopups(bool boosted) {
    if (calmPopups_.size() != popupIcons.size()) {
        calmPopups_.clear();
        for (const engine::Image* icon : popupIcons) calmPopups_.push_back(icon->color);
    }
    for (std::size_t i = 0; i < popupIcons.size(); ++i) {
        const glm::vec4 calm = calmPopups_[i];
        const glm::vec4 wanted = boosted ? glm::vec4(glm::vec3(looks.boostedResources), calm.a) : calm;
        engine::Image& icon = *popupIcons[i];
        icon.color = glm::vec4(glm::vec3(wanted), icon.color.a);
    }
}

// Each frame from the colours the blade had before, so the tint never builds up; the ground edge is
// recoloured by the hazard itself every frame (calm or alarmed) before this runs, so it is tinted
// from its own colour of the frame. Only alpha is animated on the blade's pieces: it is left alone.
void BoosterShow::tintBlade(bool slowed) {
    if (!slowed && calmBlade_.empty()) return;  // a calm blade with nothing to put back
    const Generation* area = WorldCarousel::areaOnShow();
    if (area == nullptr || area->Weapon == nullptr) return;
    const auto* weapon = area->Weapon->object().GetComponent<Weapon>();
    const engine::MeshRenderer* edge = weapon ? weapon->edge : nullptr;
    for (engine::MeshRenderer* piece :
         area->Weapon->object().GetComponentsInChildren<engine::MeshRenderer>(true)) {
        if (piece == edge) {
            if (slowed) piece->color = tinted(piece->color, looks.slowedBlade);
            continue;
        }
        auto [calm, first] = calmBlade_.try_emplace(piece, piece->color);
        if (!slowed && first) {
            calmBlade_.erase(calm);  // never tinted: nothing to put back
            continue;
        }
        const glm::vec4 base = calm->second;
        piece->color = slowed ? tinted(glm::vec4(glm::vec3(base), piece->color.a), looks.slowedBlade)
                              : glm::vec4(glm::vec3(base), piece->color.a);
        if (!slowed) calmBlade_.erase(calm);
    }
}

}  // namespace holdfast
