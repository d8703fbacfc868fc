/*
 * Turns an export request into a type-1 MIDI file. composeMidiExport runs a private Conductor bar
 * by bar and asks each enabled track's loop for the hit at every song step. Each hit that sounds
 * is timed, shaped and passed to writeMidiFileNote, which adds it to that track's own sequence.
 * fromSettings fills a request by copying pins and the learned style through copyPins and
 * copyLearnedStyle, and composing only points at those copies. exportMidiFile composes the file
 * and writes it through a temporary file beside the target.
 */
#include "processor/MidiExport.h"

#include "conductor/Conductor.h"
#include "conductor/StyleTable.h"
#include "language/Translation.h"
#include "processor/MidiNoteWriter.h"
#include "processor/StepNotes.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace vemla
{

namespace
{
// Indexed by track number, so the order must follow the track indices; each name becomes that
// sequence's track-name meta event.
const char* const exportTrackNames[vemla::trackCount] { "KICK", "HAT", "CLICK", "PERC", "BAS", "STAB" };

constexpr int stepsPerQuarter = 4;

int midiVelocityOf (float velocity)
{
    // Velocity 0..1 is scaled to 0..127 and held to at least 1, so a note-on never reads as a
    // note-off: 0.3 gives 38.1 and then 38, and 0 gives 1.
    return std::clamp (juce::roundToInt (velocity * 127.0f), 1, 127);
}

// The chord of a STAB hit: a minor seventh on the note, like the STAB voice plays it.
constexpr int stabChord[4] { 0, 3, 7, 10 };
} // namespace

void writeMidiFileNote (juce::MidiMessageSequence (&sequences)[vemla::trackCount], int track,
                        int channel, int velocity, double start, double end, int ticksPerUnit,
                        int note)
{
    if (track < 0 || track >= vemla::trackCount)
        return;

    const int noteNumber = std::clamp (note, 0, 127);
    // MIDI channels 1..16 map onto the status byte's low nibble 0..15.
    const int channelBits = std::clamp (channel - 1, 0, 15);
    const auto velocityByte = (juce::uint8) std::clamp (velocity, 0, 127);

    juce::MidiMessage on (0x90 | channelBits, noteNumber, velocityByte);
    // start and end are in units of ticksPerUnit ticks; at 960 ticks per quarter, a start of
    // 1.0625 quarters lands on tick 1020.
    on.setTimeStamp (std::round ((double) ticksPerUnit * start));
    sequences[track].addEvent (on);

    juce::MidiMessage off (0x80 | channelBits, noteNumber, 0);
    off.setTimeStamp (std::round ((double) ticksPerUnit * end));
    sequences[track].addEvent (off);
}

void MidiExportRequest::copyPins (const vemla::PinnedBar* pinList, int count)
{
    pins.clear();

    // A null list leaves the request without pins, and a negative count copies nothing.
    if (pinList != nullptr)
        pins.assign (pinList, pinList + std::clamp (count, 0, maxPins));
}

void MidiExportRequest::copyLearnedStyle (const vemla::StyleRecord* style)
{
    hasLearnedStyle = style != nullptr;
    // Reset first, so a style from an earlier call never survives a null argument.
    learned = LearnedStyle {};

    if (style != nullptr)
        learned.copyFrom (*style);
}

MidiExportRequest MidiExportRequest::fromSettings (const vemla::ConductorSettings& settingsInForce, int root,
                                                   float swing, double bpm, bool onePerTrack, int bars)
{
    MidiExportRequest request;
    request.settings = settingsInForce;
    request.root = root;
    request.swing = swing;
    request.bpm = bpm;
    request.onePerTrack = onePerTrack;
    request.bars = bars;
    request.copyPins (settingsInForce.pins, settingsInForce.pinCount);
    request.copyLearnedStyle (settingsInForce.learnedStyle);
    return request;
}

juce::MidiFile composeMidiExport (const MidiExportRequest& request)
{
    const int bars = std::clamp (request.bars, MidiExportRequest::minBars, MidiExportRequest::maxBars);
    // Non-finite input falls back to defaults rather than reaching the tempo event or the timing.
    const double bpm = std::isfinite (request.bpm) ? std::clamp (request.bpm, 20.0, 400.0) : 126.0;
    const float userSwing = std::isfinite (request.swing) ? request.swing : 0.0f;

    // A conductor of its own: the one the audio thread plays from is never touched.
    auto settings = request.settings;
    // The settings point into the request's own copies, which stay valid because the request
    // outlives this function.
    settings.pins = request.pins.empty() ? nullptr : request.pins.data();
    settings.pinCount = (std::int32_t) request.pins.size();
    settings.learnedStyle = request.hasLearnedStyle ? &request.learned.style : nullptr;
    auto conductor = std::make_unique<vemla::Conductor>();
    conductor->setSettings (settings);

    juce::MidiMessageSequence sequences[vemla::trackCount];

    // The tempo event takes microseconds per quarter: 126 bpm gives 476190.
    sequences[0].addEvent (juce::MidiMessage::tempoMetaEvent (juce::roundToInt (60000000.0 / bpm)));
    sequences[0].addEvent (juce::MidiMessage::timeSignatureMetaEvent (4, 4));

    for (int t = 0; t < vemla::trackCount; ++t)
        sequences[t].addEvent (juce::MidiMessage::textMetaEvent (3, exportTrackNames[t]));

    for (int bar = 0; bar < bars; ++bar)
    {
        const auto& bp = conductor->barPattern (bar);
        const auto& styleRow = vemla::styleRecordFor (bp.style, settings.learnedStyle);

        for (int k = 0; k < vemla::stepsPerBar; ++k)
        {
            const std::int64_t songStep = (std::int64_t) bar * vemla::stepsPerBar + k;

            for (int t = 0; t < vemla::trackCount; ++t)
            {
                if (bp.enabled[t] == 0)
                    continue;

                const auto& loop = bp.tracks[t];
                // The clamp keeps the modulo from dividing by zero, and a loop shorter than a bar
                // wraps across the song: with 12 steps, song step 30 reads step 6.
                const int stepCount = std::clamp (loop.stepCount, 1, vemla::maxSteps);
                const auto& step = loop.steps[songStep % stepCount];

                if (step.hit == 0 || ! stepSounds (step, settings.seed, songStep, t))
                    continue;

                const float delay = stepDelayInSteps (step, t, songStep, bp, styleRow, userSwing);
                // There are four steps per quarter, so song step 17 delayed by 0.25 step starts at
                // 4.3125 quarters; the max keeps an early hit on step 0 from going negative.
                const double start = std::max (0.0, ((double) songStep + (double) delay) / stepsPerQuarter);
                const double end = start + (double) stepLengthInSteps (t, step.open != 0) / stepsPerQuarter;
                const int channel = midiChannelForTrack (t, request.onePerTrack);
                const int velocity = midiVelocityOf (stepVelocity (step, t, bp.energy));
                const int note = stepNoteNumber (step, t, request.root, bp.transposition);

                if (t == vemla::Track::stab)
                {
                    // Each chord note shares the root's channel, velocity, start and end.
                    for (int interval : stabChord)
                        writeMidiFileNote (sequences, t, channel, velocity, start, end,
                                           midiExportTicksPerQuarter, note + interval);
                }
                else
                {
                    writeMidiFileNote (sequences, t, channel, velocity, start, end,
                                       midiExportTicksPerQuarter, note);
                }
            }
        }
    }

    juce::MidiFile file;
    file.setTicksPerQuarterNote (midiExportTicksPerQuarter);

    for (auto& sequence : sequences)
        file.addTrack (sequence);

    return file;
}

juce::String exportMidiFile (const MidiExportRequest& request, const juce::File& file)
{
    const auto cannotWriteFile = vemla::tr ("Kunde inte skriva filen.");

    // A default File or a directory is refused before any composing work.
    if (file == juce::File() || file.isDirectory())
        return cannotWriteFile;

    const auto midi = composeMidiExport (request);

    // Written next to the target first, so a failed write never leaves half a file behind.
    juce::TemporaryFile temporary (file);

    {
        juce::FileOutputStream out (temporary.getFile());

        if (! out.openedOk())
            return cannotWriteFile;

        // The 1 asks for a type-1 file, keeping one MIDI track per instrument.
        if (! midi.writeTo (out, 1))
            return vemla::tr ("Kunde inte skriva MIDI.");

        out.flush();

        if (out.getStatus().failed())
            return cannotWriteFile;
    }

    if (! temporary.overwriteTargetFileWithTemporary())
        return cannotWriteFile;

    // An empty text tells the caller the export succeeded.
    return {};
}

} // namespace vemla
