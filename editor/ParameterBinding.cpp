/*
 * Fills combo boxes from choice parameters and creates attachments only for parameter ids the
 * state actually holds.
 */
#include "editor/ParameterBinding.h"

namespace vemla::binding
{
void fillWithChoices (juce::ComboBox& box, juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    // The cast yields null for a missing or non-choice parameter. Items start at id 1 because a
    // ComboBox keeps 0 for "nothing selected".
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (state.getParameter (parameterId)))
        box.addItemList (choice->choices, 1);

    box.setJustificationType (juce::Justification::centred);
}

template <typename Attachment, typename Control>
static std::unique_ptr<Attachment> attachIfHeld (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, Control& control)
{
    // The id is checked before the attachment is constructed. A missing id returns an empty
    // pointer, which callers must allow for.
    if (state.getParameter (parameterId) == nullptr)
        return {};

    return std::make_unique<Attachment> (state, parameterId, control);
}

std::unique_ptr<ComboAttachment> attach (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::ComboBox& box)
{
    return attachIfHeld<ComboAttachment> (state, parameterId, box);
}

std::unique_ptr<SliderAttachment> attach (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Slider& slider)
{
    return attachIfHeld<SliderAttachment> (state, parameterId, slider);
}

std::unique_ptr<ButtonAttachment> attach (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Button& button)
{
    return attachIfHeld<ButtonAttachment> (state, parameterId, button);
}
}
