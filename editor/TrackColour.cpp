/*
 * Picks a track's colour from a fixed six-entry table, clamping the index so tracks outside 0..5
 * reuse the first or last colour.
 */
#include "editor/TrackColour.h"
#include "editor/Palette.h"

#include <array>

namespace vemla
{
juce::Colour trackColour (int track)
{
    static const std::array<juce::Colour, 6> colours
    {
        palette::accent, palette::sand, palette::cyan, palette::teal, palette::accentDark, palette::cyan.brighter (0.3f)
    };
    return colours[(size_t) juce::jlimit (0, (int) colours.size() - 1, track)];
}
}
