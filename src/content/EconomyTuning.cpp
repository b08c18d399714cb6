/*
 * Turns the economy XML into one checked EconomyTuning value and copies its shop part into the
 * Shop. A value comes back from read only once every check has passed, so applyTo never meets a
 * half-read one. applyTo leaves out runsPerInterstitial, which has to be taken from the value
 * itself.
 */
#include "content/EconomyTuning.h"

#include <optional>
#include <pugixml.hpp>

#include "content/ContentXml.h"
#include "platform/system/Resources.h"
#include "ui/Shop.h"

namespace holdfast {

namespace {

constexpr const char* EconomyPath = "content/economy";
// No price or grant beyond this: every balance stays far from the counter's limit.
constexpr int MostCoins = 10'000'000;
// Counts all four kinds of element together, so it must leave room for CoinPack::Count packs plus
// the three single elements.
constexpr std::size_t MaxElements = 16;
constexpr int MostRunsPerInterstitial = 1000;
constexpr std::size_t MaxEffectLength = 40;
constexpr std::size_t MaxPromiseLength = 40;

CoinPack readPack(const ContentXml& xml, const pugi::xml_node& node) {
    xml.allowOnly(node, {"coins", "effect"});
    CoinPack pack;
    // The lower bound of 1 keeps the number positive, so the cast to unsigned cannot wrap.
    pack.coins = static_cast<std::uint32_t>(xml.integer(node, "coins", 1, MostCoins));
    pack.effect = xml.text(node, "effect");
    if (pack.effect.size() > MaxEffectLength) xml.fail(node, "attribute 'effect' is too long");
    return pack;
}

}  // namespace

EconomyTuning EconomyTuning::read(const engine::Resources& resources) {
    std::optional<std::string> text = resources.loadText(EconomyPath);
    if (!text) throw ContentError(std::string(EconomyPath) + ".xml: missing from the asset folder");
    const ContentXml xml(std::move(*text), std::string(EconomyPath) + ".xml", "economy");
    const pugi::xml_node root = xml.root();
    xml.allowOnly(root, {});
    // Called for its check alone: the elements are fetched by name further down.
    xml.children(root, {"booster", "coinPack", "freeCoins", "interstitial"}, MaxElements);

    EconomyTuning economy;
    const pugi::xml_node booster = xml.child(root, "booster");
    xml.allowOnly(booster, {"price"});
    economy.boosterPrice = static_cast<std::uint32_t>(xml.integer(booster, "price", 0, MostCoins));

    std::size_t packs = 0;
    for (const pugi::xml_node node : root.children("coinPack")) {
        // Tested before the write: if Count were 3, a fourth pack would stop here instead of
        // landing in coinPacks[3]. Document order decides which slot a pack gets.
        if (packs == economy.coinPacks.size()) xml.fail(node, "more than one <coinPack> per shop button");
        economy.coinPacks[packs++] = readPack(xml, node);
    }
    if (packs != economy.coinPacks.size())
        xml.fail(root, "the shop needs one <coinPack> for each of its " + std::to_string(CoinPack::Count) +
                           " buttons");

    const pugi::xml_node free = xml.child(root, "freeCoins");
    xml.allowOnly(free, {"least", "most", "promise"});
    economy.freeCoinsLeast = xml.integer(free, "least", 0, MostCoins);
    economy.freeCoinsMost = xml.integer(free, "most", 0, MostCoins);
    // Equal bounds pass, which gives a fixed grant: 300 and 300 is accepted, 300 and 299 is not.
    if (economy.freeCoinsMost < economy.freeCoinsLeast) xml.fail(free, "attribute 'most' is below 'least'");
    // Free text that is not derived from the two bounds, so a change of range needs a change here
    // too.
    economy.freeCoinsPromise = xml.text(free, "promise");
    if (economy.freeCoinsPromise.size() > MaxPromiseLength) xml.fail(free, "attribute 'promise' is too long");

    const pugi::xml_node interstitial = xml.child(root, "interstitial");
    xml.allowOnly(interstitial, {"everyRuns"});
    economy.runsPerInterstitial = xml.integer(interstitial, "everyRuns", 1, MostRunsPerInterstitial);
    return economy;
}

void EconomyTuning::applyTo(Shop& shop) const {
    shop.BonusPrice = boosterPrice;
    shop.CoinPacks = coinPacks;
    shop.FreeCoinsLeast = freeCoinsLeast;
    shop.FreeCoinsMost = freeCoinsMost;
    shop.FreeCoinsPromise = freeCoinsPromise;
}

}  // namespace holdfast
