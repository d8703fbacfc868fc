#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Binding controls to the processor's parameters. An id the state does not hold leaves
    the control unbound instead of failing, so an older or damaged layout never crashes
    the editor.
*/
namespace vemla::binding
{
    using ComboAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    /** Fills the box with the choices of a choice parameter (item id = choice index + 1) and
        centres its text. Any other or missing parameter leaves the box empty. */
    void fillWithChoices (juce::ComboBox& box, juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);

    /** The attachment for the id, or null when the state does not hold it. */
    std::unique_ptr<ComboAttachment> attach (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::ComboBox& box);
    std::unique_ptr<SliderAttachment> attach (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Slider& slider);
    std::unique_ptr<ButtonAttachment> attach (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Button& button);
}
