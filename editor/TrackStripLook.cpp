/*
 * Turns one track's processor and rack state into the captions, colours, enabling and tooltips of
 * its strip buttons. readTrackStrip snapshots the state, trackStripLook derives the look from that
 * snapshot and a tick count alone, and applyTrackStripLook writes the result into the buttons.
 */
#include "editor/TrackStripLook.h"

#include "editor/MacroMenu.h"
#include "editor/Palette.h"
#include "language/LetterCase.h"
#include "language/Translation.h"

namespace vemla
{
    namespace
    {
        // Effect captions are cut to 8 characters; the blink phase flips every 8 ticks.
        constexpr int kEffectCaptionLength = 8;
        constexpr unsigned int kBlinkTicks = 8;

        const juce::Colour& plainColour()     { return palette::surface; }
        juce::Colour pluginColour()           { return palette::teal.darker (0.5f); }
        juce::Colour ownSoundColour()         { return palette::accentDark.darker (0.6f); }

        // These setters touch a button only when the value differs, so repeated refreshes with the
        // same look leave buttons untouched.
        void setColourIfChanged (juce::TextButton& button, juce::Colour colour)
        {
            if (button.findColour (juce::TextButton::buttonColourId) != colour)
                button.setColour (juce::TextButton::buttonColourId, colour);
        }

        void setTextIfChanged (juce::TextButton& button, const juce::String& text)
        {
            if (button.getButtonText() != text)
                button.setButtonText (text);
        }

        void setEnabledIfChanged (juce::TextButton& button, bool enabled)
        {
            if (button.isEnabled() != enabled)
                button.setEnabled (enabled);
        }
    }

    TrackStripState readTrackStrip (const VemlaProcessor& processor, const HostRack& rack, int track)
    {
        TrackStripState state;
        state.track = track;

        // An invalid track gets the default state: nothing loaded, no learn pending (-1), no maps.
        if (! HostRack::isTrack (track))
            return state;

        const auto& instrument = rack.getSlot (track, false);
        const auto& effect = rack.getSlot (track, true);

        state.instrumentLoaded = instrument.instance != nullptr;
        state.instrumentName = state.instrumentLoaded ? instrument.description.name : juce::String();
        state.soundLabel = processor.getTrackSoundLabel (track);
        state.ownSound = processor.getTrackSoundSource (track).isNotEmpty();
        state.effectLoaded = effect.instance != nullptr;
        state.effectName = state.effectLoaded ? effect.description.name : juce::String();
        // load() reads the slot's atomic learn index once into the plain snapshot.
        state.learnMacro = instrument.learnMacro.load();

        for (int k = 0; k < HostRack::numMacros; ++k)
        {
            // Maps count only while an instrument is loaded; names are fetched only for mapped
            // macros, and the rest stay empty.
            state.macroMapped[k] = state.instrumentLoaded && rack.getMacro (track, k).isMapped();
            if (state.macroMapped[k])
                state.macroParameterNames[k] = rack.getMacroParameterName (track, k);
        }

        return state;
    }

    TrackStripLook trackStripLook (const TrackStripState& state, unsigned int tickCount)
    {
        TrackStripLook look;
        const bool loaded = state.instrumentLoaded;

        look.soundCaption = upperCaseText (loaded ? state.instrumentName : state.soundLabel) + tr (" ▾");
        // Colour priority: a loaded plug-in instrument, then a sound source other than the kit
        // sample, then the plain surface.
        look.soundColour = loaded ? pluginColour() : state.ownSound ? ownSoundColour() : plainColour();
        look.showEnabled = loaded;

        look.effectCaption = state.effectLoaded ? upperCaseText (state.effectName).substring (0, kEffectCaptionLength)
                                                : tr ("FX ▾");
        look.effectColour = state.effectLoaded ? pluginColour() : plainColour();

        // tickCount / 8 counts whole blink periods, and odd ones are bright: ticks 0..7 dark,
        // 8..15 bright, 16..23 dark.
        const bool brightPhase = ((tickCount / kBlinkTicks) % 2) == 1;

        for (int k = 0; k < 4; ++k)
        {
            const bool mapped = loaded && state.macroMapped[k];
            look.macroEnabled[k] = loaded;

            // Only a loaded instrument's learning macro blinks; otherwise mapped macros are teal
            // and free ones plain.
            if (loaded && state.learnMacro == k)
                look.macroColour[k] = brightPhase ? palette::accent : palette::accentDark;
            else
                look.macroColour[k] = mapped ? palette::teal : plainColour();

            // Mapped macros name their role and parameter; free ones get the hint on how to map.
            look.macroTooltip[k] = mapped ? tr ("M") + juce::String (k + 1) + " (" + tr (macroRoleNames[k]) + tr (") styr: ")
                                                + state.macroParameterNames[k]
                                          : tr ("Klicka, vrid sedan en ratt i pluggen: dirigenten tar över den. M1 följer energin.");
        }

        return look;
    }

    void applyTrackStripLook (const TrackStripLook& look, TrackStripButtons buttons)
    {
        setTextIfChanged (buttons.sound, look.soundCaption);
        setColourIfChanged (buttons.sound, look.soundColour);
        setEnabledIfChanged (buttons.show, look.showEnabled);
        setTextIfChanged (buttons.effect, look.effectCaption);
        setColourIfChanged (buttons.effect, look.effectColour);

        for (int k = 0; k < 4; ++k)
        {
            auto& button = *buttons.macros[k];
            setEnabledIfChanged (button, look.macroEnabled[k]);
            setColourIfChanged (button, look.macroColour[k]);

            if (button.getTooltip() != look.macroTooltip[k])
                button.setTooltip (look.macroTooltip[k]);
        }
    }
}
