/*
 * Gives the editor tests named handles on the child controls of a VemlaPanel and of a BanaPanel.
 * Each access object holds only a reference to its panel and returns references to the panel's own
 * members, so a test clicks, reads or sets the very controls the panel lays out. The panel must
 * therefore outlive the access object. The page methods group those controls by which page shows
 * them, or by whether every page shows them. Tests then check visibility after a page change.
 */
#pragma once

#include "editor/VemlaPanel.h"

#include <vector>

namespace vemla
{
    /** A lane panel's controls as the editor tests reach them. */
    struct BanaPanelTestAccess
    {
        // Keeps only the reference; nothing of the lane panel is copied.
        explicit BanaPanelTestAccess (BanaPanel& p) : lane (p) {}

        BanaPanel& lane;

        juce::ComboBox& malBox()        { return lane.malBox; }
        juce::Slider& stegSlider()      { return lane.stegSlider; }
        juce::Slider& slagSlider()      { return lane.slagSlider; }
        juce::Slider& rotSlider()       { return lane.rotSlider; }
        Knob& djupKnob()                { return lane.djupKnob; }
        DiceButton& laneDice()          { return lane.laneDice; }
    };

    /** The panel's children as the editor tests reach them. */
    struct VemlaPanelTestAccess
    {
        explicit VemlaPanelTestAccess (VemlaPanel& p) : panel (p) {}

        VemlaPanel& panel;

        // A Knob is returned by reference, so moving its slider here moves the panel's live
        // control.
        Knob& seedKnob()                  { return panel.seedKnob; }
        Knob& kaosKnob()                  { return panel.kaosKnob; }
        Knob& tempoKnob()                 { return panel.tempoKnob; }
        juce::TextButton& spelaToggle()   { return panel.spelaToggle; }
        juce::TextButton& evighetToggle() { return panel.evighetToggle; }
        juce::TextButton& newIdeaButton() { return panel.newIdeaButton; }
        juce::TextButton& sparkButton()   { return panel.sparkButton; }
        juce::TextButton& pinButton()     { return panel.pinButton; }
        juce::ComboBox& stilBox()         { return panel.stilBox; }
        juce::ComboBox& kitBox()          { return panel.kitBox; }
        juce::ComboBox& ekoTidBox()       { return panel.ekoTidBox; }
        // The index is cast to size_t and goes unchecked into the container; the page tests pass
        // 0, 1 and 2.
        juce::TextButton& pageTab (int i) { return panel.pageTabs[(size_t) i]; }
        // lanePanels holds pointers: this dereferences one, and lanesPage pushes them as they are.
        // The lane index is not range-checked.
        BanaPanel& lanePanel (int lane)   { return *panel.lanePanels[lane]; }
        // levelKnobs, like trackDice below, is indexed by track number from 0 to
        // VemlaPanel::tracks minus 1, with no bounds check.
        Knob& levelKnob (int track)       { return panel.levelKnobs[(size_t) track]; }
        DiceButton& trackDice (int track) { return panel.trackDice[(size_t) track]; }
        AboutOverlay& aboutOverlay()      { return panel.aboutOverlay; }
        // Returns a copy of the rectangle, so a test can read the logo's click area but cannot
        // move it.
        juce::Rectangle<int> logoArea()   { return panel.logoArea; }

        // The track strips' menu buttons and the MIDI file buttons.
        juce::TextButton& soundButton (int t)        { return panel.soundButtons[(size_t) t]; }
        juce::TextButton& showButton (int t)         { return panel.showButtons[(size_t) t]; }
        juce::TextButton& effectButton (int t)       { return panel.effectButtons[(size_t) t]; }
        // Indexed first by track, then by macro slot within that track's row of buttons.
        juce::TextButton& macroButton (int t, int k) { return panel.macroButtons[(size_t) t][(size_t) k]; }
        juce::TextButton& exportMidiButton()         { return panel.exportMidiButton; }
        juce::TextButton& learnMidiButton()          { return panel.learnMidiButton; }
        // A non-const reference, so a test can read the panel's tick count or preset it before
        // calling runTimerTick.
        unsigned int& tickCount()                    { return panel.tickCount; }
        TrackMenus& trackMenus()                     { return panel.trackMenus; }
        /** One tick of the panel's 33 ms timer, without waiting for it. */
        void runTimerTick()               { panel.timerCallback(); }

        juce::TextButton& prevIdeaButton() { return panel.prevIdeaButton; }
        juce::TextButton& nextIdeaButton() { return panel.nextIdeaButton; }
        juce::TextButton& unpinButton()    { return panel.unpinButton; }
        juce::TextButton& similarButton()  { return panel.similarButton; }
        juce::TextButton& newLanesButton() { return panel.newLanesButton; }
        DiceButton& kitDice()              { return panel.kitDice; }
        DiceButton& seedDice()             { return panel.seedDice; }

        /** Shown exactly on the DIRIGENT page (the standalone program's tempo knob and play
            switch apart). */
        std::vector<juce::Component*> conductorPage()
        {
            auto& p = panel;
            // The tempo knob and play switch are left out because their visibility depends on
            // whether the panel runs standalone. The plug-in and standalone tests check them
            // separately.
            return { &p.seedKnob, &p.kaosKnob, &p.energiKnob, &p.svangKnob, &p.pumpKnob, &p.volymKnob, &p.seedDice,
                     &p.stilBox, &p.frasBox, &p.langdBox, &p.rotBox, &p.kanalerBox, &p.kitBox, &p.kitDice,
                     &p.energiAutoToggle, &p.midiUtToggle, &p.evighetToggle, &p.stilVandringToggle, &p.tonVandringToggle,
                     &p.learnMidiButton, &p.pinButton, &p.unpinButton, &p.exportMidiButton };
        }

        /** Shown exactly on the BANOR page. */
        std::vector<juce::Component*> lanesPage()
        {
            // The new-lanes button comes first, then each lane panel in lanePanels order. Those
            // pointers already point to components, so they go in unchanged.
            std::vector<juce::Component*> list { &panel.newLanesButton };
            for (auto* lane : panel.lanePanels)
                list.push_back (lane);
            return list;
        }

        /** Shown exactly on the STÖK page. */
        std::vector<juce::Component*> noisePage()
        {
            auto& p = panel;
            return { &p.krossKnob, &p.skevKnob, &p.ekoFbKnob, &p.ekoTonKnob, &p.ekoNivKnob, &p.ekoTidBox };
        }

        /** The header, the track strips and the page tabs: shown on every page. */
        std::vector<juce::Component*> everyPage()
        {
            auto& p = panel;
            std::vector<juce::Component*> list { &p.newIdeaButton, &p.similarButton, &p.sparkButton, &p.prevIdeaButton, &p.nextIdeaButton };
            // For each track strip, seven per-track controls are appended and then every macro
            // button of that track. The page tabs follow only after all strips.
            for (size_t t = 0; t < (size_t) VemlaPanel::tracks; ++t)
            {
                // An initializer_list of Component pointers lets controls of different types share
                // one append loop.
                for (juce::Component* c : std::initializer_list<juce::Component*> { &p.lockButtons[t], &p.levelKnobs[t], &p.echoKnobs[t],
                                                                                    &p.soundButtons[t], &p.trackDice[t], &p.showButtons[t], &p.effectButtons[t] })
                    list.push_back (c);
                for (auto& macro : p.macroButtons[t])
                    list.push_back (&macro);
            }
            for (auto& tab : p.pageTabs)
                list.push_back (&tab);
            return list;
        }
    };
}
