#pragma once

#include "conductor/PatternRecords.h"
#include "conductor/StyleTable.h"

#include <juce_core/juce_core.h>

namespace vemla
{

/** A style learned from MIDI loops, in a record of fixed size that owns its texts.

    The conductor reads `style` like any row of the style table; its name, description and
    twelve step strings point at this record's own buffers. Copying a record re-aims those
    pointers at the copy's buffers, so a copy never reads another record's texts.

    The plug-in state keeps the texts and, of `style`, the tempo, swing, looseness, track
    weights and intervals. Every other field of `style` is a function of what the state keeps
    (see completeUnsavedFields), so a restored style composes exactly like the one saved.
*/
struct LearnedStyle
{
    static constexpr int stepTextBytes = 34;
    static constexpr int nameBytes = 40;
    static constexpr int originBytes = 160;

    char patternTexts[vemla::trackCount][stepTextBytes] {}; ///< base step strings KICK..STAB
    char maskTexts[vemla::trackCount][stepTextBytes] {};    ///< where hits may be added
    char nameText[nameBytes] {};                            ///< UTF-8, "LÄRD" at construction
    char originText[originBytes] {};                        ///< UTF-8: where it was learned from
    vemla::StyleRecord style {};

    /** Name "LÄRD", every other text empty, every number of the style zero. */
    LearnedStyle() noexcept;
    LearnedStyle (const LearnedStyle& other) noexcept;
    LearnedStyle& operator= (const LearnedStyle& other) noexcept;

    /** Takes over a style record: its texts copied into this record's buffers (cut to fit),
        its numbers as they are. */
    void copyFrom (const vemla::StyleRecord& record) noexcept;

    /** Points the style's name, description, patterns and masks at this record's buffers. */
    void aimTextPointers() noexcept;

    /** Set a text, cut to its buffer on a UTF-8 character boundary. */
    void setName (const juce::String& text) noexcept;
    void setOrigin (const juce::String& text) noexcept;
    void setPatternText (int track, const juce::String& stepString) noexcept;
    void setMaskText (int track, const juce::String& stepString) noexcept;

    juce::String getName() const     { return juce::String::fromUTF8 (nameText); }
    juce::String getOrigin() const   { return juce::String::fromUTF8 (originText); }

    /** Fills the fields of `style` the plug-in state does not keep: the loop-length candidates
        of HAT, CLICK and PERC (each track's own loop length first, then 16), and fixed kind
        weights, mute chance, macro bases and neighbours. Call it after the kept fields are set,
        both when learning and when restoring a state.
    */
    void completeUnsavedFields() noexcept;
};

/** Copies a UTF-8 text into a zero-terminated buffer of `capacity` bytes, cutting it on a
    character boundary when it does not fit. A null text gives the empty text.
*/
void copyUtf8Cut (char* destination, int capacity, const char* text) noexcept;

/** The pattern text of a loop, as the plug-in state stores pinned bars: the step count, then
    ";i,velocity,open,probability%,offset‰,semitone" for every hit step in step order
    (probability and offset rounded halves to even). A loop without hits is its step count.
*/
juce::String patternText (const vemla::TrackPattern& pattern);

} // namespace vemla
