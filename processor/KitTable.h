#pragma once

namespace vemla
{

/** One kit: a name, its category and the sample each track takes from it.

    Texts are UTF-8 (the kit names are Swedish); pass them through
    juce::String::fromUTF8 before showing them.
*/
struct KitRecord
{
    const char* name;
    const char* category;
    const char* kick;
    const char* hat;
    const char* openHat;     ///< the HAT track's alternate sample
    const char* click;
    const char* perc;
    const char* secondPerc;  ///< the PERC track's alternate sample
    const char* bass;
    const char* stab;
};

constexpr int kitCount = 44;
constexpr int styleKitListCount = 16;
constexpr int styleKitListSlots = 5;

/** The 44 kits; the `kit` parameter's choice index is row + 1. */
extern const KitRecord kitTable[kitCount];

/** The suggested kit names of each style row, in order; unused slots are empty texts. */
extern const char* const styleKitLists[styleKitListCount][styleKitListSlots];

/** The track names KICK, HAT, CLICK, PERC, BAS, STAB for 0..5, "?" for any other track. */
const char* trackName (int track) noexcept;

} // namespace vemla
