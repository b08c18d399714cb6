/*
 * Holds compile-time strings and nothing else, so there is no state, no set-up and no order of
 * use. A constant handed to PlayGamesScript::UnlockAchievement or AddScoreToLeaderboard becomes a
 * std::string there, is written to the event log as the id, and goes on to the client with the
 * same text. Code that uses a constant by name needs no edit when its value changes, but the id in
 * the event log changes with it.
 */
#pragma once

namespace holdfast {

// The game service's identifiers for this game's achievements and leaderboards. The service issues
// the values when the game is registered with it; until then each identifier is its own name.
struct GameServiceIds {
    // Score reached in one run.
    static constexpr const char* achievement_sun_score_25 = "achievement_sun_score_25";
    // The number exists only inside the text: no threshold is stored here to compare a score with,
    // so moving a step means changing the code that reports it.
    static constexpr const char* achievement_sun_score_50 = "achievement_sun_score_50";
    static constexpr const char* achievement_sun_score_100 = "achievement_sun_score_100";
    static constexpr const char* achievement_sun_score_150 = "achievement_sun_score_150";
    static constexpr const char* achievement_sun_score_200 = "achievement_sun_score_200";
    static constexpr const char* achievement_sun_score_250 = "achievement_sun_score_250";
    static constexpr const char* achievement_sun_score_300 = "achievement_sun_score_300";
    // Boosters used over all worlds.
    static constexpr const char* achievement_boost_1 = "achievement_boost_1";
    // The word gains one more o at each step, so a search for one spelling finds one step only. A
    // slip in the count of o's names no constant and fails to compile.
    static constexpr const char* achievement_booost_5 = "achievement_booost_5";
    static constexpr const char* achievement_boooost_10 = "achievement_boooost_10";
    static constexpr const char* achievement_booooost_20 = "achievement_booooost_20";
    static constexpr const char* achievement_boooooost_40 = "achievement_boooooost_40";
    static constexpr const char* achievement_booooooost_50 = "achievement_booooooost_50";
    static constexpr const char* achievement_boooooooost_100 = "achievement_boooooooost_100";
    // Runs started over all worlds.
    static constexpr const char* achievement_play_1 = "achievement_play_1";
    static constexpr const char* achievement_play_5 = "achievement_play_5";
    static constexpr const char* achievement_play_10 = "achievement_play_10";
    static constexpr const char* achievement_play_20 = "achievement_play_20";
    static constexpr const char* achievement_play_40 = "achievement_play_40";
    static constexpr const char* achievement_play_50 = "achievement_play_50";
    static constexpr const char* achievement_play_100 = "achievement_play_100";
    static constexpr const char* achievement_play_200 = "achievement_play_200";
    // Worlds bought.
    static constexpr const char* achievement_desert = "achievement_desert";
    static constexpr const char* achievement_castle = "achievement_castle";
    static constexpr const char* achievement_forest = "achievement_forest";
    static constexpr const char* achievement_ice = "achievement_ice";
    // The credits opened.
    static constexpr const char* achievement_read_me_please = "achievement_read_me_please";
    // Blocks touched over all worlds (incremental).
    static constexpr const char* achievement_touch_100_blocks = "achievement_touch_100_blocks";
    // Progress is reported in percent, not in blocks, so a count has to be divided by this step's
    // own size: 100 blocks out of 200 is 50.
    static constexpr const char* achievement_touch_200_blocks = "achievement_touch_200_blocks";
    static constexpr const char* achievement_touch_400_blocks = "achievement_touch_400_blocks";
    static constexpr const char* achievement_touch_800_blocks = "achievement_touch_800_blocks";
    static constexpr const char* achievement_touch_1500_blocks = "achievement_touch_1500_blocks";
    static constexpr const char* achievement_touch_3000_blocks = "achievement_touch_3000_blocks";
    static constexpr const char* achievement_touch_5000_blocks = "achievement_touch_5000_blocks";
    // One leaderboard per world; the jungle one is registered but unused.
    static constexpr const char* leaderboard_valley = "leaderboard_valley";
    // A leaderboard id goes with a plain score instead of a percentage. Both kinds of id have the
    // same type, so the compiler cannot catch one used for the other.
    static constexpr const char* leaderboard_desert = "leaderboard_desert";
    static constexpr const char* leaderboard_castle = "leaderboard_castle";
    static constexpr const char* leaderboard_forest = "leaderboard_forest";
    static constexpr const char* leaderboard_ice = "leaderboard_ice";
    static constexpr const char* leaderboard_jungle = "leaderboard_jungle";
};

}  // namespace holdfast
