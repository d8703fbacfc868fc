#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The bodies of the panel's small actions: the dice of seed, kit, tracks and lanes, pinning,
    and the plug-in window. Each runs on the message thread and returns the text for the
    panel's status line (empty when the action reports nothing). The idea buttons and
    SLUMPA BANOR need no body of their own: the processor's operation returns their text.
*/
namespace vemla
{
    class VemlaProcessor;

    namespace panelActions
    {
        /** Draws a new seed 1..9999 and hands it to the host as one user gesture. No report. */
        void diceSeed (juce::AudioProcessorValueTreeState&, juce::Random& = juce::Random::getSystemRandom());

        /** Draws one of the 44 kits (never AUTO), reloads the track sounds and names the kit. */
        juce::String diceKit (VemlaProcessor&, juce::Random& = juce::Random::getSystemRandom());

        /** GILLA: asks the audio thread to pin the bar playing. */
        juce::String pinPlayingBar (VemlaProcessor&);

        /** ÅNGRA: asks the audio thread to remove the latest pin. */
        juce::String removeLatestPin (VemlaProcessor&);

        /** A lane's dice: new rhythm and target for lane 0..7. */
        juce::String diceLane (VemlaProcessor&, int lane);

        /** A track's dice: nudges the knobs of the track's instrument plug-in when one is
            loaded, else picks another sample of the same kind. */
        struct TrackDiceResult
        {
            juce::String status;
            bool soundChanged = false;      ///< the track strips show another sound
        };
        TrackDiceResult diceTrack (VemlaProcessor&, int track);

        /** VISA: opens the window of the track's instrument plug-in (nothing when empty). */
        void showInstrumentWindow (VemlaProcessor&, int track);
    }
}
