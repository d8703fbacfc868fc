#pragma once

#include "voices/SampleData.h"

namespace vemla
{

/** The decoded samples of one kit row, for the tracks that follow the kit. */
struct KitSampleSet
{
    const SampleData* main[6] {};        ///< per track KICK..STAB; null when the bank lacks it
    const SampleData* openHat = nullptr;
    const SampleData* secondPerc = nullptr;
};

/** The samples of kit row 0..43 (held to that range). Every kit is looked up in the
    sample bank once per process, on the first call, which must not be on the audio
    thread; after that the audio thread reads the table freely. */
const KitSampleSet& kitSamples (int kitRow);

/** Starts building the kit table (and so decoding the sample bank) on a background thread,
    once per process; returns at once. A kitSamples call made meanwhile waits for it. */
void decodeKitSamplesInBackground();

/** The kit sample name a track takes from a kit row's own column (UTF-8). */
const char* kitSampleName (int kitRow, int track) noexcept;

/** The kit row the settings call for: `kit` choice 1..44 picks a row, 0 follows the style:
    row `styleKitLists[style]` entry seed mod n for a style row 0..15, "Start Ren" for the
    learned style (16). */
int kitRowFor (int kitChoice, int style, int seed) noexcept;

} // namespace vemla
