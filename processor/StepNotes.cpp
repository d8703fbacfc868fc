/*
 * Turns a pattern step into a note for one track: whether it sounds, how late it comes, its
 * velocity, MIDI note and length. The functions share no state; the sounding draw depends only on
 * seed, song step and track, so a song plays the same hits on every run.
 */
#include "processor/StepNotes.h"

#include "conductor/SeedHash.h"

#include <algorithm>

namespace vemla
{

namespace
{
// Added to the track so each track draws from its own stream at the same step.
constexpr int probabilityPurpose = 991;
constexpr float alwaysSounds = 0.999f;
constexpr float swingStepShare = 0.25f; // full swing moves an odd step a quarter step late
}

bool stepSounds (const vemla::StepRecord& step, std::int32_t seed, std::int64_t songStep, int track) noexcept
{
    // Skips the draw for hits meant to sound every time.
    if (step.probability >= alwaysSounds)
        return true;

    auto stream = vemla::seedStream (vemla::seedWord (seed), (std::uint64_t) songStep,
                                     (std::uint64_t) (probabilityPurpose + track));
    return step.probability > vemla::drawUnit (stream);
}

float stepDelayInSteps (const vemla::StepRecord& step, int track, std::int64_t songStep,
                        const vemla::BarPattern& bar, const vemla::StyleRecord& style, float userSwing) noexcept
{
    float offset = step.offset;

    // Swing from all three sources is capped at full: style 0.6, user 0.3 and bar 0.2 make 1.1,
    // cut to 1, a quarter step late.
    if ((songStep & 1) != 0 && track != vemla::Track::kick)
        offset += std::min (style.swing + userSwing + bar.swingAdd, 1.0f) * swingStepShare;

    if (track == vemla::Track::stab)
        offset += bar.stabDelay;

    return offset;
}

float stepVelocity (const vemla::StepRecord& step, int track, float energy) noexcept
{
    // MIDI velocity 127 maps to 1.
    float velocity = (float) step.velocity / 127.0f;

    // HAT runs from 0.75 of its velocity at energy 0 to 1.1 at energy 1; the clamp then caps at 1.
    if (track == vemla::Track::hat)
        velocity *= energy * 0.35f + 0.75f;
    else if (track == vemla::Track::perc)
        velocity *= energy * 0.4f + 0.6f;

    // The floor of 0.05 keeps every sounding hit audible.
    return std::clamp (velocity, 0.05f, 1.0f);
}

int stepNoteNumber (const vemla::StepRecord& step, int track, int root, int transposition) noexcept
{
    switch (track)
    {
        case vemla::Track::kick:  return 36;
        case vemla::Track::hat:   return step.open != 0 ? 46 : 42;
        case vemla::Track::click: return 37;
        case vemla::Track::perc:  return std::clamp (75 + (int) step.semitone, 40, 110);
        case vemla::Track::bas:   return std::clamp (root + transposition + (int) step.semitone, 24, 72);
        // STAB and any other track land here.
        default:                  return std::clamp (root + transposition + 12, 36, 84);
    }
}

float stepLengthInSteps (int track, bool open) noexcept
{
    switch (track)
    {
        case vemla::Track::kick:  return 1.0f;
        case vemla::Track::hat:   return open ? 1.0f : 0.3f;
        case vemla::Track::click: return 0.25f;
        case vemla::Track::perc:  return 0.25f;
        case vemla::Track::bas:   return 0.8f;
        default:                  return 1.0f;
    }
}

} // namespace vemla
