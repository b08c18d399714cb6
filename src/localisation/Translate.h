#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/scene/Component.h"

namespace engine {
struct Services;
}

namespace holdfast {

// The game's texts by numeric id, from the table of the current language (assets/Languages/<code>.xml;
// the id catalogue is assets/Languages/README.md). The table is process-wide: menus look texts up
// with GetText, labels through UiTranslate.
//
// Start-up order. The table is read from Params::language at the moment textchanged runs, and the
// menu reads it while building the main screen, so at scene start:
//   1. the stored language must already be in Params::language (the preference step of the boot
//      object has run);
//   2. the Translate object's start hook must run before the menu's and before any UiTranslate
//      label's. Start hooks run in creation order, so the scene creates the Translate object
//      before the menu and the labels.
// A boot that cannot create it first may instead call useServices(&services) and textchanged()
// itself just before the scene starts; the start hook then reads the same table again.
// UiTranslate labels also pick up any later reload by themselves (see UiTranslate).
//
// Languages. "en", "fr" and "it" have tables. A language that is empty, not a plain code, or has
// no table is read as "en" (a store altered outside the game can hold such a value); the player
// then reads English rather than a screen of fallback texts.
struct Translate : engine::ComponentOf<Translate> {
    static constexpr const char* TypeName = "Translate";
    // What every lookup of an id without an entry shows.
    static constexpr const char* FallbackText = "Sorry, this should be patched by my lazy devs ;-) !";
    // The table read when the current language has none.
    static constexpr const char* DefaultLanguage = "en";
    static constexpr const char* TableFolder = "Languages/";

    static std::map<std::int32_t, std::string> UiText;  // id → text of the current language

    // Clears the table and fills it again from the table asset of Params::language. A missing or
    // damaged asset leaves it empty (or partly filled) and writes one log line naming the asset.
    static void textchanged();
    // The text of ID, or FallbackText; never fails.
    static std::string GetText(int ID);

    // Counts the reloads since program start, so labels can tell that the table changed.
    static std::uint64_t revision() { return revision_; }
    // The services whose resources textchanged reads from; the start hook sets the scene's own.
    static void useServices(engine::Services* services) { services_ = services; }
    // Puts every static back to its value at program start (test fixtures).
    static void resetStatics();

    // Reads the table for the current language when the scene starts.
    void Start() override;

private:
    static engine::Services* services_;
    static std::uint64_t revision_;
};

}  // namespace holdfast
