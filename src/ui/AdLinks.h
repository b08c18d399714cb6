#pragma once

#include <cstdint>
#include <string>

namespace holdfast {

struct BannerAdScript;
struct InterstitialAdsScript;

// The menu's side of the advertisements: its two bridges, the missed interstitial owed at the next
// return, and what a pending rewarded video grants.
struct AdLinks {
    std::string reward;                    // what a pending rewarded ad grants: "", "FreeCoins", "Revive"
    InterstitialAdsScript* ad = nullptr;   // interstitial bridge on the same object
    BannerAdScript* bannerAd = nullptr;    // banner bridge on the same object
    bool shouldAdShow = false;             // an interstitial was missed: show one next return
    std::int32_t runsPerInterstitial = 3;  // every this many runs started, a return shows one
};

}  // namespace holdfast
