/*
 * Implements the panel's small actions as free functions that change parameters or call the
 * processor, then build the status text from the processor's answers. Parameter changes go through
 * one begin, set and end gesture so the host records them as the user's.
 */
#include "editor/PanelActions.h"

#include "language/Translation.h"
#include "processor/KitTable.h"
#include "processor/ParameterIds.h"
#include "processor/VemlaProcessor.h"

namespace vemla::panelActions
{
namespace
{
    // The amount handed to randomiseParameters when a track's dice meets a loaded plug-in.
    constexpr float trackDiceAmount = 0.25f;

    /** Sets a parameter to a plain value as one gesture, so the host records it as the user's. */
    void setAsUserGesture (juce::AudioProcessorValueTreeState& state, const char* id, float plainValue)
    {
        auto* parameter = state.getParameter (id);
        // An id missing from the state is ignored silently.
        if (parameter == nullptr)
            return;

        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
        parameter->endChangeGesture();
    }
}

void diceSeed (juce::AudioProcessorValueTreeState& state, juce::Random& random)
{
    // nextInt (9999) gives 0..9998, so the seed lands in 1..9999.
    setAsUserGesture (state, ParameterIds::seed, (float) (random.nextInt (9999) + 1));
}

juce::String diceKit (VemlaProcessor& processor, juce::Random& random)
{
    // Choice 0 is AUTO; the dice always lands on a specific kit.
    const int kit = random.nextInt (kitCount) + 1;
    setAsUserGesture (processor.parameterState(), ParameterIds::kit, (float) kit);
    processor.reloadTrackSounds();
    return tr ("Kit: ") + processor.getCurrentKitName();
}

juce::String pinPlayingBar (VemlaProcessor& processor)
{
    processor.requestPin();
    return tr ("Fäst! Från nästa takt kretsar allt kring detta.");
}

juce::String removeLatestPin (VemlaProcessor& processor)
{
    processor.requestUnpin();
    return tr ("Senaste fästet borttaget.");
}

juce::String diceLane (VemlaProcessor& processor, int lane)
{
    processor.randomiseLane (lane);
    return tr ("Bana ") + juce::String (lane + 1) + tr (" slumpad.");
}

TrackDiceResult diceTrack (VemlaProcessor& processor, int track)
{
    // A track index out of range gives an empty status and soundChanged false.
    if (! HostRack::isTrack (track))
        return {};

    auto& rack = processor.rack();
    // A loaded instrument takes the dice itself; the track's sample stays, so soundChanged is
    // false.
    if (rack.getSlot (track, false).instance != nullptr)
    {
        const int changed = rack.randomiseParameters (track, false, trackDiceAmount);
        return { rack.getInstrumentName (track) + tr (": ") + juce::String (changed)
                     + tr (" rattar knuffade. Ångra finns i menyn."),
                 false };
    }

    // Only without a plug-in does the sample change, so only here must the strips show a new
    // label.
    processor.randomiseTrackSound (track);
    return { tr (trackName (track)) + ": " + processor.getTrackSoundLabel (track), true };
}

void showInstrumentWindow (VemlaProcessor& processor, int track)
{
    if (HostRack::isTrack (track))
        processor.rack().showPluginWindow (track, false);
}
}
