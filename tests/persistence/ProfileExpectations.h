/*
 * Supplies a profile whose members can be told apart and a comparison of two profiles member by
 * member. A test stores distinctRecord, reads it back and passes both to expectSameProgress, where
 * a lost, swapped or shortened member shows up as a mismatch. A member added to the profile needs
 * a line in both functions, or its loss goes unnoticed.
 */
#pragma once

#include <gtest/gtest.h>

#include "persistence/Profile.h"

namespace persistencetest {

// A record with a distinct, non-default value in every member.
inline holdfast::Profile distinctRecord() {
    holdfast::Profile p;
    p.Version = "indev_08";
    p.first = false;
    p.hasAcceptedPrivacyPolicy = true;
    p.Finger = 3;
    p.hasAds = false;
    p.Money = 123456;
    p.lastFreeCoins = holdfast::DateTime::fromCivil(2024, 12, 24, 18, 30, 5, holdfast::DateTime::Kind::Local);
    p.MoneyCollected = 2'000'000;
    p.MoneyBought = 4500;
    p.ExtractionBoost = 11;
    p.Shield = 12;
    p.WeaponSlower = 13;
    p.NumberOfThemes = 5;
    // Called with a list, these methods set the member; called with no argument, as in the
    // comparison below, they return it. The alternating values would reveal a shifted list.
    p.hasTheme({true, false, true, false, true});
    p.currentTheme(2);
    // Each list has its own hundred and counts up within it, so a wrong value tells which list and
    // slot it came from: 304 is the fourth slot of NumberOfGames.
    p.BestScore({101, 102, 103, 104, 105});
    // The last slot holds the largest unsigned 32-bit value, which a signed or narrower path would
    // not bring back intact.
    p.ResourceExtracted({201, 202, 203, 204, 0xFFFFFFFFu});
    p.NumberOfGames({301, 302, 303, 304, 305});
    // The same idea for 64 bits: the last slot would lose its upper half if the value passed
    // through 32 bits.
    p.TimeInGame({401, 402, 403, 404, 0xFFFFFFFFFFFFFFFFull});
    p.BlocksTouched({501, 502, 503, 504, 505});
    p.BlocksEmptied({601, 602, 603, 604, 605});
    p.TimeOnBlock({701, 702, 703, 704, 705});
    p.Death({801, 802, 803, 804, 805});
    p.BoostersUsed({901, 902, 903, 904, 905});
    return p;
}

// Every member but the version, which loading never copies.
inline void expectSameProgress(const holdfast::Profile& actual, const holdfast::Profile& expected) {
    // These are EXPECT checks, so one run reports every member that differs instead of stopping at
    // the first.
    EXPECT_EQ(actual.first, expected.first);
    EXPECT_EQ(actual.hasAcceptedPrivacyPolicy, expected.hasAcceptedPrivacyPolicy);
    EXPECT_EQ(actual.Finger, expected.Finger);
    EXPECT_EQ(actual.hasAds, expected.hasAds);
    EXPECT_EQ(actual.Money, expected.Money);
    EXPECT_EQ(actual.lastFreeCoins.raw(), expected.lastFreeCoins.raw());
    EXPECT_EQ(actual.MoneyCollected, expected.MoneyCollected);
    EXPECT_EQ(actual.MoneyBought, expected.MoneyBought);
    EXPECT_EQ(actual.ExtractionBoost, expected.ExtractionBoost);
    EXPECT_EQ(actual.Shield, expected.Shield);
    EXPECT_EQ(actual.WeaponSlower, expected.WeaponSlower);
    EXPECT_EQ(actual.NumberOfThemes, expected.NumberOfThemes);
    EXPECT_EQ(actual.hasTheme(), expected.hasTheme());
    EXPECT_EQ(actual.currentTheme(), expected.currentTheme());
    EXPECT_EQ(actual.BestScore(), expected.BestScore());
    EXPECT_EQ(actual.ResourceExtracted(), expected.ResourceExtracted());
    EXPECT_EQ(actual.NumberOfGames(), expected.NumberOfGames());
    EXPECT_EQ(actual.TimeInGame(), expected.TimeInGame());
    EXPECT_EQ(actual.BlocksTouched(), expected.BlocksTouched());
    EXPECT_EQ(actual.BlocksEmptied(), expected.BlocksEmptied());
    EXPECT_EQ(actual.TimeOnBlock(), expected.TimeOnBlock());
    EXPECT_EQ(actual.Death(), expected.Death());
    EXPECT_EQ(actual.BoostersUsed(), expected.BoostersUsed());
}

}  // namespace persistencetest
