/*
 * Checks the static kit tables. Every sample named by every kit must load from the sample bank.
 * Each style's suggestion list must resolve, by exact name, to at least three kit rows in a fixed
 * order. Kit names and categories must decode as UTF-8, and trackName must map six track indices
 * to labels and anything else to "?".
 */
#include "processor/KitTable.h"
#include "voices/SampleBank.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vemla;

TEST (KitTable, EverySampleOfEveryKitLoadsFromTheBank)
{
    auto& bank = vemla::SampleBank::instance();
    // Each of the eight sample slots of every kit must load; the failure message names both the
    // kit and the sample.
    for (const auto& kit : vemla::kitTable)
        for (const char* sample : { kit.kick, kit.hat, kit.openHat, kit.click, kit.perc, kit.secondPerc, kit.bass, kit.stab })
            EXPECT_NE (bank.loadSample (sample), nullptr) << kit.name << ": " << sample;
}

TEST (KitTable, EveryStyleListNamesAtLeastThreeKitsThatExist)
{
    // Expected rows of each style's suggestions, in order.
    const std::vector<int> expectedRows[vemla::styleKitListCount] = {
        { 13, 20, 5, 31 }, { 31, 20, 13, 30 }, { 20, 28, 13, 31 }, { 12, 19, 9, 6 },
        { 12, 7, 9, 6 }, { 14, 22, 36, 37 }, { 15, 11, 13, 10 }, { 3, 2, 0, 5 },
        { 21, 39, 32, 9 }, { 17, 18, 26, 33, 40 }, { 13, 5, 20 }, { 36, 37, 14, 8 },
        { 8, 30, 22, 42 }, { 34, 38, 43, 41, 1 }, { 2, 3, 13 }, { 16, 23, 24 }
    };
    for (int style = 0; style < vemla::styleKitListCount; ++style)
    {
        std::vector<int> rows;
        for (const char* name : vemla::styleKitLists[style])
        {
            // An empty name ends a style's list, so the slots after it are not read.
            if (*name == '\0')
                break;
            int row = -1;
            // A linear search by exact strcmp. A name that matches no kit leaves -1 in rows, which
            // then fails the comparison with expectedRows.
            for (int k = 0; k < vemla::kitCount && row < 0; ++k)
                if (std::strcmp (vemla::kitTable[k].name, name) == 0)
                    row = k;
            rows.push_back (row);
        }
        // Checked on its own, so a list that is too short is reported even when the row comparison
        // also fails.
        EXPECT_GE (rows.size(), 3u) << style;
        EXPECT_EQ (rows, expectedRows[style]) << style;
    }
}

TEST (KitTable, KitNamesReachTheFrameworkAsUtf8)
{
    EXPECT_EQ (juce::String::fromUTF8 (vemla::kitTable[1].name), juce::String (juce::CharPointer_UTF8 ("J\xc3\xa4rnverket")));
    // length() counts characters rather than bytes, so this holds only when the multibyte UTF-8
    // sequences are decoded.
    EXPECT_EQ (juce::String::fromUTF8 (vemla::kitTable[38].name).length(), 9); // Ångvälten
    // The plain char constructor is used here, so this name is expected to be pure ASCII.
    EXPECT_EQ (juce::String (vemla::kitTable[6].name), "Start Ren");
    EXPECT_EQ (juce::String::fromUTF8 (vemla::kitTable[43].category).length(), 28); // Rå och hård: ångvälts-techno
}

TEST (KitTable, TrackNamesCoverSixTracksAndAQuestionMarkOutside)
{
    const std::pair<int, const char*> cases[] = {
        { 0, "KICK" }, { 1, "HAT" }, { 2, "CLICK" }, { 3, "PERC" }, { 4, "BAS" }, { 5, "STAB" },
        { 6, "?" }, { -1, "?" }, { 1000, "?" }
    };
    // The out-of-range cases include a negative index and one far past the end.
    for (const auto& [track, name] : cases)
        EXPECT_STREQ (vemla::trackName (track), name) << track;
}
