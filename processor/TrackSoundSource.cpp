/*
 * Splits, parses and builds acid-patch source texts, and picks the style the automatic kit
 * follows. Piece 0 of an acid text is the prefix, piece 1 the row and piece 2 the seed.
 */
#include "processor/TrackSoundSource.h"

#include "conductor/StyleTable.h"
#include "voices/AcidPatchTable.h"

namespace vemla
{

namespace TrackSoundSource
{
juce::StringArray acidPieces (const juce::String& source)
{
    juce::StringArray pieces;
    pieces.addTokens (source, ":", {});
    return pieces;
}

AcidChoice parseAcid (const juce::String& source)
{
    const auto pieces = acidPieces (source);
    AcidChoice choice;
    // For example, "vemla:-3:7" reads as row 0 and seed 7.
    choice.row = juce::jlimit (0, vemla::kNumAcidPatches - 1, pieces.size() > 1 ? pieces[1].getIntValue() : 0);
    choice.seed = juce::jmax (0, pieces.size() > 2 ? pieces[2].getIntValue() : 0);
    return choice;
}

juce::String acidLabel (const juce::String& source)
{
    const auto pieces = acidPieces (source);
    const int row = juce::jlimit (0, vemla::kNumAcidPatches - 1, pieces.size() > 1 ? pieces[1].getIntValue() : 0);
    // Unlike parseAcid, this keeps a negative seed as it is, and C++ % keeps the sign, so a seed
    // of -123 shows as -23.
    const int seed = pieces.size() > 2 ? pieces[2].getIntValue() : 0;
    return "VEMLA " + juce::String::fromUTF8 (vemla::acidPatchTable[row].name) + " " + juce::String (seed % 100);
}

juce::String acidSource (int row, int seed)
{
    return acidPrefix + juce::String (row) + ":" + juce::String (seed);
}
} // namespace TrackSoundSource

int styleForAutomaticKit (int seed, int style, bool playing, int shownSettingsKey, int shownStyle,
                          bool learnedStyleActive) noexcept
{
    // For example, seed 3 with style 5 matches a key of 198.
    if (playing && shownSettingsKey == seed * 64 + style + 1)
        return shownStyle;
    if (style == vemla::learnedStyleIndex)
        return learnedStyleActive ? vemla::learnedStyleIndex : 0;
    if (style >= 0)
        return style % vemla::styleRowCount;
    // A negative style means automatic, so the seed chooses the style.
    return vemla::automaticStyleFor (seed);
}

} // namespace vemla
