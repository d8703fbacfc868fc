#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vemla
{
    /** A rotary control bound to one host parameter, with its caption and the parameter's
        current value written under the dial.
    */
    class Knob : public juce::Component
    {
    public:
        Knob();
        ~Knob() override;

        /** Binds the knob to a parameter by id, replacing any earlier binding. An id the state
            does not hold leaves the knob unbound; a double-click returns a bound knob to its
            parameter's default. The caption is shown through the translation. */
        void attach (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                     const juce::String& captionText);

        /** The colour of the value arc. */
        void setArcColour (juce::Colour colour);

        juce::Slider& getSlider() noexcept                   { return slider; }
        const juce::String& getCaption() const noexcept      { return caption; }
        bool isBound() const noexcept                        { return attachment != nullptr; }

        void paint (juce::Graphics&) override;
        void resized() override;

        /** Height of the caption and value lines under the dial. */
        static constexpr int labelHeight = 26;

    private:
        juce::Slider slider;
        juce::String caption;
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
    };
}
