// Plays every style, and every kit, at default settings through the processor and prints how
// hard the mix drives the output saturator and how loud it is:
//   VemlaMixCheck [seconds per render, default 60] [style row for the kit renders, default 3]
//   VemlaMixCheck --tracks [seconds]   each style's tracks played one at a time: their balance

#include "conductor/StyleTable.h"
#include "processor/KitTable.h"
#include "tools/MixRender.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>

namespace
{

void printSpread (const char* what, const std::vector<double>& values)
{
    const auto [low, high] = std::minmax_element (values.begin(), values.end());
    std::printf ("%s: %.1f .. %.1f LUFS, spread %.1f LU\n\n", what, *low, *high, *high - *low);
}

} // namespace

/** The loudness of every track of every style played alone: how the kit's tracks sit together. */
int printTrackBalance (double seconds)
{
    std::printf ("%.0f s per style and track at default settings, each track alone (LUFS):\n\n", seconds);
    std::printf ("| style | KICK | HAT | CLICK | PERC | BAS | STAB | all |\n|---|---|---|---|---|---|---|---|\n");
    for (int row = 0; row < vemla::styleRowCount; ++row)
    {
        std::printf ("| %s |", vemla::styleTable[row].name);
        for (int track = 0; track < vemla::VemlaProcessor::trackCount; ++track)
            std::printf (" %.1f |", mixcheck::render (row + 1, 0, seconds, track).loudnessLufs);
        std::printf (" %.1f |\n", mixcheck::render (row + 1, 0, seconds).loudnessLufs);
        std::fflush (stdout);
    }
    return 0;
}

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;
    if (argc > 1 && juce::String (argv[1]) == "--tracks")
        return printTrackBalance (argc > 2 ? juce::jlimit (1.0, 600.0, juce::String (argv[2]).getDoubleValue()) : 60.0);

    const double seconds = argc > 1 ? juce::jlimit (1.0, 600.0, juce::String (argv[1]).getDoubleValue()) : 60.0;
    const int kitStyle = argc > 2 ? juce::jlimit (0, vemla::styleRowCount - 1, juce::String (argv[2]).getIntValue()) : 3;

    std::printf ("%.0f s per style at default settings (kit following the style):\n\n", seconds);
    std::printf ("| style | name | kit | squashed >= 2.4 dB | loudness | hottest into the saturator |\n");
    std::printf ("|---|---|---|---|---|---|\n");
    std::vector<double> styleLoudness;
    for (int row = 0; row < vemla::styleRowCount; ++row)
    {
        const auto f = mixcheck::render (row + 1, 0, seconds);
        std::printf ("| %d | %s | %s | %.2f %% | %.1f LUFS | %+.1f dB |\n", row, vemla::styleTable[row].name,
                     f.kit.toRawUTF8(), 100.0 * f.squashedShare, f.loudnessLufs, f.hottestDriveDb);
        std::fflush (stdout);
        styleLoudness.push_back (f.loudnessLufs);
    }
    printSpread ("\nacross the styles", styleLoudness);

    std::printf ("%.0f s per kit in style %s:\n\n", seconds, vemla::styleTable[kitStyle].name);
    std::printf ("| kit | name | squashed >= 2.4 dB | loudness |\n|---|---|---|---|\n");
    std::vector<double> kitLoudness;
    for (int kit = 0; kit < vemla::kitCount; ++kit)
    {
        const auto f = mixcheck::render (kitStyle + 1, kit + 1, seconds);
        std::printf ("| %d | %s | %.2f %% | %.1f LUFS |\n", kit, f.kit.toRawUTF8(), 100.0 * f.squashedShare, f.loudnessLufs);
        std::fflush (stdout);
        kitLoudness.push_back (f.loudnessLufs);
    }
    printSpread ("\nacross the kits", kitLoudness);
    return 0;
}
