#pragma once

#include "editor/DiceButton.h"
#include "editor/Knob.h"
#include "processor/VemlaProcessor.h"

#include <functional>

namespace vemla
{
    /** One modulation lane of the BANOR page: its eight parameters, its die, and a ring of
        dots showing the lane's euclidean rhythm as the music plays.
    */
    class BanaPanel : public juce::Component
    {
    public:
        BanaPanel (VemlaProcessor& processor, int lane);
        ~BanaPanel() override;

        /** The owner's action for the lane's die; empty until set. */
        std::function<void()> onDice;

        /** True when lane step i of n is a hit for k hits turned by r steps. */
        static bool isHit (int step, int steps, int hits, int rotation) noexcept;

        juce::Rectangle<int> getRingArea() const noexcept   { return ringArea; }

        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        friend struct BanaPanelTestAccess;

        void bindChoice (juce::ComboBox& box, std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>& attachment,
                         const juce::String& field, const char* tooltip);
        void bindSlider (juce::Slider& slider, std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>& attachment,
                         const juce::String& field, const char* tooltip, const char* prefix);
        juce::String parameterId (const juce::String& field) const;

        VemlaProcessor* processor;
        int lane;

        juce::ComboBox malBox, sparBox, taktBox;
        std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> malAttachment, sparAttachment, taktAttachment;
        juce::Slider stegSlider, slagSlider, rotSlider;
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> stegAttachment, slagAttachment, rotAttachment;
        Knob djupKnob, decayKnob;
        DiceButton laneDice;
        juce::Rectangle<int> ringArea;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BanaPanel)
    };
}
