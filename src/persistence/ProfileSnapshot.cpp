/*
 * Builds a JSON object from a Profile by reading its fields and getters, leaving the profile
 * unchanged. The keys are written out by hand, so a member added to Profile appears only once it
 * has a line here.
 */
#include "persistence/ProfileSnapshot.h"

#include <nlohmann/json.hpp>

#include "persistence/Profile.h"

namespace holdfast {

nlohmann::json ProfileSnapshot::of(const Profile& profile) {
    // Starting from an explicit array makes an empty list come out as [], where a default json
    // value would stay null.
    nlohmann::json hasTheme = nlohmann::json::array();
    for (const bool owned : profile.hasTheme()) hasTheme.push_back(owned);
    // The library turns a braced list of pairs that each start with a string into an object, not
    // an array.
    return {
        {"Version", profile.Version},
        {"first", profile.first},
        {"hasAcceptedPrivacyPolicy", profile.hasAcceptedPrivacyPolicy},
        {"Finger", profile.Finger},
        {"hasAds", profile.hasAds},
        {"Money", profile.Money},
        {"lastFreeCoins", profile.lastFreeCoins.raw()},
        {"MoneyCollected", profile.MoneyCollected},
        {"MoneyBought", profile.MoneyBought},
        {"ExtractionBoost", profile.ExtractionBoost},
        {"Shield", profile.Shield},
        {"WeaponSlower", profile.WeaponSlower},
        {"NumberOfThemes", profile.NumberOfThemes},
        {"hasTheme", hasTheme},
        {"currentTheme", profile.currentTheme()},
        {"BestScore", profile.BestScore()},
        {"ResourceExtracted", profile.ResourceExtracted()},
        {"NumberOfGames", profile.NumberOfGames()},
        {"TimeInGame", profile.TimeInGame()},
        {"BlocksTouched", profile.BlocksTouched()},
        {"BlocksEmptied", profile.BlocksEmptied()},
        {"TimeOnBlock", profile.TimeOnBlock()},
        {"Death", profile.Death()},
        {"BoostersUsed", profile.BoostersUsed()},
    };
}

}  // namespace holdfast
