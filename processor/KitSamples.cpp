/*
 * Maps kit settings to kit rows, and kit rows to decoded samples. kitSamples builds a single table
 * of all 44 kits from the sample bank on its first call. decodeKitSamplesInBackground makes that
 * first call on a thread of its own, so the audio thread later only reads the table.
 */
#include "processor/KitSamples.h"

#include "processor/KitTable.h"
#include "voices/SampleBank.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <thread>

namespace vemla
{
namespace
{
// A linear search by exact byte match; -1 when no row has the name.
int kitRowNamed (const char* name) noexcept
{
    for (int row = 0; row < kitCount; ++row)
        if (std::strcmp (kitTable[row].name, name) == 0)
            return row;
    return -1;
}

const SampleData* lookUp (const char* name)
{
    return SampleBank::instance().loadSample (juce::String::fromUTF8 (name));
}
} // namespace

const KitSampleSet& kitSamples (int kitRow)
{
    // A function-local static: its initialiser runs once, and a caller arriving while it runs
    // waits for it to finish.
    static const auto table = []
    {
        std::array<KitSampleSet, kitCount> sets {};
        for (int row = 0; row < kitCount; ++row)
        {
            for (int track = 0; track < 6; ++track)
                sets[(size_t) row].main[track] = lookUp (kitSampleName (row, track));
            sets[(size_t) row].openHat = lookUp (kitTable[row].openHat);
            sets[(size_t) row].secondPerc = lookUp (kitTable[row].secondPerc);
        }
        return sets;
    }();

    return table[(size_t) std::clamp (kitRow, 0, kitCount - 1)];
}

void decodeKitSamplesInBackground()
{
    // Joined when the process (or the plug-in's library) goes: the decode may not outlive
    // the code and data it runs on.
    struct Decode
    {
        // Any row would do here, since the call builds the table for every row.
        std::thread thread { [] { kitSamples (0); } };
        ~Decode() { thread.join(); }
    };
    static Decode decode;
}

const char* kitSampleName (int kitRow, int track) noexcept
{
    const auto& kit = kitTable[std::clamp (kitRow, 0, kitCount - 1)];
    switch (track)
    {
        case 0:  return kit.kick;
        case 1:  return kit.hat;
        case 2:  return kit.click;
        case 3:  return kit.perc;
        case 4:  return kit.bass;
        default: return kit.stab;
    }
}

int kitRowFor (int kitChoice, int style, int seed) noexcept
{
    // Choice 1 gives row 0; choices above 44 are held to row 43.
    if (kitChoice >= 1)
        return std::min (kitChoice, kitCount) - 1;

    if (style >= styleKitListCount)
        return kitRowNamed ("Start Ren");

    const auto& list = styleKitLists[std::max (style, 0)];
    int names = 0;
    while (names < styleKitListSlots && list[names] != nullptr && list[names][0] != 0)
        ++names;
    if (names == 0)
        return 0;

    // Negative style or seed count as 0. Style 5 with seed 7 has four names, and 7 mod 4 = 3 picks
    // the fourth, row 37. A name that no row matches falls back to row 0.
    const int row = kitRowNamed (list[std::max (seed, 0) % names]);
    return row >= 0 ? row : 0;
}

} // namespace vemla
