#pragma once

#include "editor/AboutOverlay.h"
#include "editor/BanaPanel.h"
#include "editor/DiceButton.h"
#include "editor/Knob.h"
#include "editor/MidiFileActions.h"
#include "editor/PanelTicker.h"
#include "editor/ParameterBinding.h"
#include "editor/TrackMenus.h"
#include "editor/VemlaLnF.h"
#include "processor/VemlaProcessor.h"

#include <array>

namespace vemla
{
    /** The one component that fills the editor window: every control of the instrument,
        each bound to its parameter or action, on a header, six track strips and a card of
        three pages (DIRIGENT, BANOR, STÖK).

        The editor builds it anew when the language changes, so it keeps no state of its own
        that matters: everything lives in the processor and its parameters.
    */
    class VemlaPanel : public juce::Component,
                       private juce::Timer
    {
    public:
        explicit VemlaPanel (VemlaProcessor& processor);
        ~VemlaPanel() override;

        static constexpr int panelWidth = 1260, panelHeight = 820;
        static constexpr int tracks = 6, macrosPerTrack = 4, laneCount = 8, pageCount = 3;

        /** Shows page 0 (DIRIGENT), 1 (BANOR) or 2 (STÖK); other values are clamped. */
        void setPage (int page);
        int getCurrentPage() const noexcept        { return currentPage; }

        /** Puts a text in the status line. */
        void setStatus (const juce::String& text);
        const juce::String& getStatus() const noexcept   { return statusText; }

        /** Rewrites every track strip's sound, VISA, FX and M1–M4 buttons from the processor
            and the rack. */
        void refreshTrackStrips();

        /** True when the processor runs in the standalone program, which has its own tempo
            knob and play switch. */
        bool runsStandalone() const noexcept;

        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        friend struct VemlaPanelTestAccess;

        void timerCallback() override;

        /** Gives the dice, idea, pin, lane and VISA buttons their actions. */
        void connectSmallActions();

        void buildConductorPage();
        void buildHeader();
        void buildTrackStrip (int track);
        void buildPageTabsAndLanes();
        void buildNoisePage();
        void connectMenus();

        //==============================================================================
        VemlaProcessor& processor;
        VemlaLnF lookAndFeel;
        juce::TooltipWindow tooltipWindow { this, 600 };

        Knob seedKnob, kaosKnob, energiKnob, svangKnob, pumpKnob, volymKnob, tempoKnob;
        DiceButton seedDice;
        juce::ComboBox stilBox, frasBox, langdBox, rotBox, kanalerBox, kitBox;
        std::array<std::unique_ptr<binding::ComboAttachment>, 6> choiceAttachments;
        DiceButton kitDice;

        juce::TextButton newIdeaButton, similarButton, prevIdeaButton, nextIdeaButton, sparkButton;
        std::array<DiceButton, tracks> trackDice;

        juce::TextButton energiAutoToggle, spelaToggle, midiUtToggle, evighetToggle, stilVandringToggle, tonVandringToggle;
        std::array<std::unique_ptr<binding::ButtonAttachment>, 6> toggleAttachments;

        juce::TextButton learnMidiButton, pinButton, unpinButton, exportMidiButton;
        juce::String statusText;

        std::array<juce::TextButton, tracks> lockButtons;
        std::array<std::unique_ptr<binding::ButtonAttachment>, tracks> lockAttachments;
        std::array<Knob, tracks> levelKnobs, echoKnobs;

        int currentPage = 0;
        std::array<juce::TextButton, pageCount> pageTabs;
        juce::OwnedArray<BanaPanel> lanePanels;
        juce::TextButton newLanesButton;

        Knob krossKnob, skevKnob, ekoFbKnob, ekoTonKnob, ekoNivKnob;
        juce::ComboBox ekoTidBox;
        std::unique_ptr<binding::ComboAttachment> ekoTidAttachment;
        juce::Rectangle<int> pageContentArea;

        std::array<juce::TextButton, tracks> soundButtons, showButtons, effectButtons;
        std::array<std::array<juce::TextButton, macrosPerTrack>, tracks> macroButtons;
        PanelTicker ticker;                 ///< hit meters and the timer's refresh rules
        unsigned int tickCount = 0;         ///< the ticker's count, for blinking what waits
        std::unique_ptr<juce::FileChooser> activeChooser;
        TrackMenus trackMenus { processor, processor.rack(), activeChooser,
                                [this] (const juce::String& text) { setStatus (text); },
                                [this] { refreshTrackStrips(); } };
        MidiFileActions midiFileActions { processor, activeChooser, [this] (const juce::String& text) { setStatus (text); } };

        AboutOverlay aboutOverlay;

        juce::Rectangle<int> headerArea, arrangementArea, trackArea, pageArea, logoArea, statusArea;
        std::array<juce::Rectangle<int>, tracks> trackRowAreas, patternAreas;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VemlaPanel)
    };
}
