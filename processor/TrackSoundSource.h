#pragma once

#include <juce_core/juce_core.h>

namespace vemla
{

/** The forms of a track's sound source text.

    "synt" plays the track's built-in voice, "vemla:<row>:<seed>" an acid patch, an empty text
    the sample the kit gives, and any other text the embedded sample of that name. Compared
    exactly and case-sensitively.
*/
namespace TrackSoundSource
{
    inline const juce::String syntText { "synt" };
    inline const juce::String acidPrefix { "vemla:" };

    /** Which voice of the track takes its notes: the voice bank's source modes. */
    enum Mode : int { builtInVoice = 0, sample = 1, acid = 2 };

    inline bool isBuiltInVoice (const juce::String& source) { return source == syntText; }
    inline bool isAcid (const juce::String& source) { return source.startsWith (acidPrefix); }

    /** An acid patch: preset row 0..9 and seed 0 or more. */
    struct AcidChoice
    {
        int row = 0;
        int seed = 0;
    };

    /** Reads "vemla:<row>:<seed>" leniently: missing or non-numeric pieces read 0, the row is
        held to 0..9 and a negative seed becomes 0. */
    AcidChoice parseAcid (const juce::String& source);

    /** The label of an acid source: "VEMLA ", the preset name, a blank and the seed mod 100. */
    juce::String acidLabel (const juce::String& source);

    /** The source text of an acid patch. */
    juce::String acidSource (int row, int seed);

    /** The pieces of an acid text split at every ":" (empty pieces count). */
    juce::StringArray acidPieces (const juce::String& source);
}

/** The style whose kit list the automatic kit follows, 0..15, or 16 for the learned style.

    style is the conductor's style setting (-1 automatic, 0..15 a row, 16 learned). While the
    song plays a bar made from these very settings (shownSettingsKey matches), the style of
    that bar wins, so with style wandering the kit follows the style actually heard.
*/
int styleForAutomaticKit (int seed, int style, bool playing, int shownSettingsKey, int shownStyle,
                          bool learnedStyleActive) noexcept;

} // namespace vemla
