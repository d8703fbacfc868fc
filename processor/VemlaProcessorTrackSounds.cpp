#include "processor/VemlaProcessor.h"

#include "language/Translation.h"
#include "processor/KitSamples.h"
#include "processor/KitTable.h"
#include "processor/ParameterIds.h"
#include "processor/TrackSoundSource.h"
#include "voices/SampleBank.h"

namespace vemla
{

namespace
{
int seedParameter (const juce::AudioProcessorValueTreeState& parameters)
{
    const auto* value = parameters.getRawParameterValue (ParameterIds::seed);
    return juce::jlimit (1, 9999, (int) value->load());
}
} // namespace

void VemlaProcessor::setTrackSound (int track, const juce::String& source)
{
    if (! juce::isPositiveAndBelow (track, trackCount))
        return;

    trackSoundSources[track] = source;
    reloadTrackSounds();
}

juce::String VemlaProcessor::getTrackSoundSource (int track) const
{
    return juce::isPositiveAndBelow (track, trackCount) ? trackSoundSources[track] : juce::String();
}

juce::String VemlaProcessor::getTrackSoundLabel (int track) const
{
    if (! juce::isPositiveAndBelow (track, trackCount))
        return {};

    describeSoundsIfPending();
    const auto& loaded = loadedSoundNames[track];
    if (loaded.isEmpty())
        return tr ("SYNT");
    if (TrackSoundSource::isAcid (loaded))
        return TrackSoundSource::acidLabel (loaded);
    return vemla::sampleDisplayName (loaded);
}

void VemlaProcessor::randomiseTrackSound (int track)
{
    if (! juce::isPositiveAndBelow (track, trackCount))
        return;

    auto& random = juce::Random::getSystemRandom();
    const auto& source = trackSoundSources[track];

    if (TrackSoundSource::isAcid (source))
    {
        const auto pieces = TrackSoundSource::acidPieces (source);
        const int row = random.nextFloat() < 0.3f ? random.nextInt (10)
                                                  : (pieces.size() > 1 ? pieces[1].getIntValue() : 0);
        setTrackSound (track, TrackSoundSource::acidSource (row, random.nextInt (999) + 1));
        return;
    }

    describeSoundsIfPending();
    auto candidates = vemla::listTrackSamples (track);
    candidates.removeString (loadedSoundNames[track]);
    if (! candidates.isEmpty())
        setTrackSound (track, candidates[random.nextInt (candidates.size())]);
}

int VemlaProcessor::resolveKitIndex() const
{
    const auto settings = readConductorSettings();
    const int style = styleForAutomaticKit (settings.seed, settings.style,
                                            displayState.playing.load(), displayState.settingsKey.load(),
                                            displayState.style.load(), activeLearnedStyle.load() >= 0);
    return vemla::kitRowFor ((int) params.kit->load(), style, seedParameter (parameterTree));
}

juce::String VemlaProcessor::getCurrentKitName() const
{
    describeSoundsIfPending();
    return juce::isPositiveAndBelow (loadedKit, vemla::kitCount) ? juce::String::fromUTF8 (vemla::kitTable[loadedKit].name)
                                                                : juce::String();
}

juce::String VemlaProcessor::getTrackName (int track)
{
    return juce::String::fromUTF8 (vemla::trackName (track));
}

TrackSoundChoice VemlaProcessor::chooseTrackSound (int track, const juce::String& source)
{
    TrackSoundChoice choice;
    if (TrackSoundSource::isBuiltInVoice (source))
    {
        choice.mode = TrackSoundSource::builtInVoice;
        return choice;
    }

    if (TrackSoundSource::isAcid (source))
    {
        // The patch goes first; the audio thread gives the track to the acid voice only
        // after it has taken this choice, and the voice draws the patch at its next note.
        const auto acid = TrackSoundSource::parseAcid (source);
        auto& voice = bank.acidVoice (track);
        voice.patchRow.store (acid.row);
        voice.patchSeed.store (acid.seed);
        voice.patchPending.store (true);
        choice.mode = TrackSoundSource::acid;
        return choice;
    }

    // A sample by name, else the kit's sample (null here: the kit is chosen per piece).
    choice.sample = source.isEmpty() ? nullptr : vemla::SampleBank::instance().loadSample (source);
    choice.kitAlternate = track == vemla::Track::perc && source.isEmpty();
    return choice;
}

void VemlaProcessor::describeLoadedSounds (int kitRow) const
{
    loadedKit = juce::jlimit (0, vemla::kitCount - 1, kitRow);
    const auto& kit = vemla::kitSamples (loadedKit);

    for (int t = 0; t < trackCount; ++t)
    {
        const auto& source = trackSoundSources[t];
        if (TrackSoundSource::isBuiltInVoice (source))
            loadedSoundNames[t] = {};
        else if (TrackSoundSource::isAcid (source))
            loadedSoundNames[t] = source;
        else if (source.isNotEmpty() && vemla::SampleBank::instance().loadSample (source) != nullptr)
            loadedSoundNames[t] = source;
        else if (kit.main[t] != nullptr)
            loadedSoundNames[t] = juce::String::fromUTF8 (vemla::kitSampleName (loadedKit, t));
        else
            loadedSoundNames[t] = {};   // neither sample exists: the built-in voice plays
    }
}

void VemlaProcessor::publishTrackSoundChoices()
{
    TrackSoundPlan::Choices choices;
    for (int t = 0; t < trackCount; ++t)
        choices[t] = chooseTrackSound (t, trackSoundSources[t]);

    soundPlan.publish (choices);
}

void VemlaProcessor::reloadTrackSounds()
{
    publishTrackSoundChoices();
    describeLoadedSounds (resolveKitIndex());
}

void VemlaProcessor::describeSoundsIfPending() const
{
    if (loadedKit < 0)
        describeLoadedSounds (resolveKitIndex());
}

void VemlaProcessor::followKit()
{
    // The audio thread switches the samples itself; this only keeps the labels in step.
    const int kit = resolveKitIndex();
    if (kit != loadedKit)
        describeLoadedSounds (kit);
}

int VemlaProcessor::kitForPiece (bool playing, std::int64_t songSample)
{
    const auto& settings = conductor.getSettings();
    // While playing, the style of the bar the piece is in: with style wandering the kit
    // changes at the first sample of the bar whose style changed.
    const int style = playing ? conductor.barPattern (juce::jmax (0, barAtSample (songSample))).style
                              : styleForAutomaticKit (settings.seed, settings.style, false, 0, 0,
                                                      activeLearnedStyle.load() >= 0);

    return vemla::kitRowFor ((int) params.kit->load (std::memory_order_relaxed), style,
                             juce::jlimit (1, 9999, (int) params.seed->load (std::memory_order_relaxed)));
}

void VemlaProcessor::putTrackSoundsInForce (bool playing, std::int64_t songSample)
{
    const bool newChoices = soundPlan.takeIfNew (playedChoices, playedPlanSerial);

    // While the song plays the kit changes only where a bar starts (or playback starts), so a
    // change of KIT, STIL or SEED anywhere in a bar is heard from the next bar's first sample,
    // wherever the host's blocks fall; a chosen sample or voice takes over at the next piece.
    int kit = playedKit;
    if (! playing || kitDue || songSample == songClock.sampleOfStep ((double) barAtSample (songSample) * vemla::stepsPerBar))
        kit = kitForPiece (playing, songSample);
    kitDue = false;

    if (! newChoices && kit == playedKit)
        return;

    playedKit = kit;
    const auto& kitSet = vemla::kitSamples (kit);

    for (int t = 0; t < trackCount; ++t)
    {
        const auto& choice = playedChoices[t];
        auto& voice = bank.sampleVoice (t);

        if (choice.mode == TrackSoundSource::acid)
        {
            bank.mode[t].store (TrackSoundSource::acid, std::memory_order_relaxed);
            continue;   // the sample voice keeps what it holds; it gets no notes
        }

        const vemla::SampleData* main = nullptr;
        const vemla::SampleData* alternate = nullptr;
        if (choice.mode != TrackSoundSource::builtInVoice)
        {
            main = choice.sample != nullptr ? choice.sample : kitSet.main[t];
            if (t == vemla::Track::hat)
                alternate = kitSet.openHat;
            else if (choice.kitAlternate)
                alternate = kitSet.secondPerc;
        }

        vemla::publishSample (voice.mainSample, main);
        vemla::publishSample (voice.altSample, alternate);
        bank.mode[t].store (main != nullptr ? TrackSoundSource::sample : TrackSoundSource::builtInVoice,
                            std::memory_order_relaxed);
    }
}

void VemlaProcessor::timerCallback()
{
    followKit();
    refreshStateCopies();
}

} // namespace vemla
