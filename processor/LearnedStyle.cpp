/*
 * Keeps a learned style in fixed-size buffers and writes loops as text. Every text write goes
 * through copyUtf8Cut, so each buffer stays zero-terminated and ends on a whole UTF-8 character.
 * The constructor, copying and copyFrom fill the buffers and then call aimTextPointers, so that
 * `style` reads its name, description, patterns and masks from this object's own arrays. The
 * setters only rewrite buffer contents, so the pointers stay valid. completeUnsavedFields must run
 * after the kept fields are set, and patternText turns a TrackPattern into the pinned-bar text
 * form.
 */
#include "processor/LearnedStyle.h"

#include "conductor/StepString.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vemla
{

namespace
{
// Fields the plug-in state does not keep: the same for every learned style, so that a style
// read back from a project composes exactly like the one that was saved.
constexpr float learnedKindWeights[6] { 0.8f, 1.5f, 1.0f, 1.0f, 1.0f, 1.0f };
constexpr float learnedMuteChance = 0.1f;
constexpr float learnedDrive = 0.4f;
constexpr float learnedStabEcho = 0.5f;
constexpr float learnedHatTone = 0.5f;
constexpr float learnedBassResonance = 0.4f;
constexpr std::int32_t learnedNeighbours[4] { 0, 3, 8, 10 };

// The loop-length groups of the style record belong to HAT, CLICK and PERC.
constexpr int loopLengthTracks[3] { vemla::Track::hat, vemla::Track::click, vemla::Track::perc };

// Rounds halves to even; a value that is not finite writes 0.
int roundedHalfToEven (double value)
{
    return std::isfinite (value) ? juce::roundToInt (value) : 0;
}
} // namespace

void copyUtf8Cut (char* destination, int capacity, const char* text) noexcept
{
    // A null destination or a capacity of zero or less leaves memory untouched.
    if (destination == nullptr || capacity <= 0)
        return;

    if (text == nullptr)
    {
        destination[0] = '\0';
        return;
    }

    const auto length = std::strlen (text);
    // Example: capacity 5 with "abc" followed by a two-byte character (5 bytes) gives n = 4.
    // text[4] is a continuation byte, so n drops to 3 and only "abc" is kept.
    auto n = std::min (length, (size_t) capacity - 1);

    // Never keep the first bytes of a character whose remaining bytes were cut off.
    if (n < length)
        while (n > 0 && (static_cast<unsigned char> (text[n]) & 0xC0u) == 0x80u)
            --n;

    std::memcpy (destination, text, n);
    destination[n] = '\0';
}

LearnedStyle::LearnedStyle() noexcept
{
    copyUtf8Cut (nameText, nameBytes, "L\xc3\x84RD");
    aimTextPointers();
}

LearnedStyle::LearnedStyle (const LearnedStyle& other) noexcept
{
    *this = other;
}

LearnedStyle& LearnedStyle::operator= (const LearnedStyle& other) noexcept
{
    if (this != &other)
    {
        // The arrays are copied by value. `style` arrives still pointing into `other`, and the
        // later aimTextPointers call re-aims it at this object's buffers.
        std::memcpy (patternTexts, other.patternTexts, sizeof (patternTexts));
        std::memcpy (maskTexts, other.maskTexts, sizeof (maskTexts));
        std::memcpy (nameText, other.nameText, sizeof (nameText));
        std::memcpy (originText, other.originText, sizeof (originText));
        style = other.style;
    }

    // This runs outside the self-check as well, which is harmless because it is idempotent.
    aimTextPointers();
    return *this;
}

void LearnedStyle::copyFrom (const vemla::StyleRecord& record) noexcept
{
    // Copy the texts before the record: `record` may be this record's own style.
    char name[nameBytes] {}, origin[originBytes] {}, patterns[vemla::trackCount][stepTextBytes] {},
         masks[vemla::trackCount][stepTextBytes] {};

    copyUtf8Cut (name, nameBytes, record.name);
    copyUtf8Cut (origin, originBytes, record.description);

    for (int t = 0; t < vemla::trackCount; ++t)
    {
        copyUtf8Cut (patterns[t], stepTextBytes, record.patterns[t]);
        copyUtf8Cut (masks[t], stepTextBytes, record.masks[t]);
    }

    // This copies the record's pointers too, which may point into this object's buffers. That is
    // why the texts were saved first and the buffers are only overwritten afterwards.
    style = record;
    std::memcpy (nameText, name, sizeof (nameText));
    std::memcpy (originText, origin, sizeof (originText));
    std::memcpy (patternTexts, patterns, sizeof (patternTexts));
    std::memcpy (maskTexts, masks, sizeof (maskTexts));
    aimTextPointers();
}

void LearnedStyle::aimTextPointers() noexcept
{
    style.name = nameText;
    style.description = originText;

    for (int t = 0; t < vemla::trackCount; ++t)
    {
        style.patterns[t] = patternTexts[t];
        style.masks[t] = maskTexts[t];
    }
}

void LearnedStyle::setName (const juce::String& text) noexcept
{
    // The pointers are not re-aimed here, because the buffer address never changes.
    copyUtf8Cut (nameText, nameBytes, text.toRawUTF8());
}

void LearnedStyle::setOrigin (const juce::String& text) noexcept
{
    copyUtf8Cut (originText, originBytes, text.toRawUTF8());
}

void LearnedStyle::setPatternText (int track, const juce::String& stepString) noexcept
{
    // An out-of-range track is ignored without a write.
    if (track >= 0 && track < vemla::trackCount)
        copyUtf8Cut (patternTexts[track], stepTextBytes, stepString.toRawUTF8());
}

void LearnedStyle::setMaskText (int track, const juce::String& stepString) noexcept
{
    if (track >= 0 && track < vemla::trackCount)
        copyUtf8Cut (maskTexts[track], stepTextBytes, stepString.toRawUTF8());
}

void LearnedStyle::completeUnsavedFields() noexcept
{
    // A restored state arrives without valid pointers, so they are re-aimed before any of them is
    // read.
    aimTextPointers();

    for (int group = 0; group < 3; ++group)
    {
        // Example: a HAT pattern of 12 steps gives lengths {12, 16, 0, 0}, while a 16-step pattern
        // gives {16, 0, 0, 0}.
        const int ownLength = vemla::parseStepString (patternTexts[loopLengthTracks[group]]).stepCount;
        auto& lengths = style.loopLengths[group];

        lengths[0] = ownLength;
        lengths[1] = ownLength != vemla::stepsPerBar ? vemla::stepsPerBar : 0;
        lengths[2] = 0;
        lengths[3] = 0;
    }

    std::copy (std::begin (learnedKindWeights), std::end (learnedKindWeights), std::begin (style.kindWeights));
    std::copy (std::begin (learnedNeighbours), std::end (learnedNeighbours), std::begin (style.neighbours));
    style.muteChance = learnedMuteChance;
    style.drive = learnedDrive;
    style.stabEcho = learnedStabEcho;
    style.hatTone = learnedHatTone;
    style.bassResonance = learnedBassResonance;
}

juce::String patternText (const vemla::TrackPattern& pattern)
{
    const auto safe = vemla::withSafeStepCount (pattern);
    // The text starts as the step count itself, so a loop with no hits yields just that number.
    juce::String text (safe.stepCount);

    for (int i = 0; i < safe.stepCount; ++i)
    {
        const auto& step = safe.steps[i];

        if (step.hit == 0)
            continue;

        // Example: a 16-step loop whose only hit is step 4 (velocity 100, closed, probability 0.8,
        // offset 0.012, semitone 0) gives "16;4,100,0,80,12,0".
        text << ";" << i
             << "," << (int) step.velocity
             << "," << (step.open != 0 ? 1 : 0)
             << "," << roundedHalfToEven ((double) step.probability * 100.0)
             << "," << roundedHalfToEven ((double) step.offset * 1000.0)
             << "," << (int) step.semitone;
    }

    return text;
}

} // namespace vemla
