#include "processor/VemlaProcessor.h"

#include <limits>

VemlaProcessor::VemlaProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "VEMLA", createParameterLayout())
{
    startTimer (100);
}

VemlaProcessor::~VemlaProcessor()
{
    stopTimer();
}

const juce::String VemlaProcessor::getName() const
{
    return "VEMLA DEMO";
}

juce::AudioProcessorValueTreeState::ParameterLayout VemlaProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "volym", 1 }, "Volym",
                                                             juce::NormalisableRange<float> (0.0f, 1.0f), 0.8f));
    return layout;
}

void VemlaProcessor::prepareToPlay (double newSampleRate, int)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
}

void VemlaProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();
    midi.clear();
}

double VemlaProcessor::getTailLengthSeconds() const
{
    return std::numeric_limits<double>::infinity();
}

juce::AudioProcessorEditor* VemlaProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

void VemlaProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (auto xml = parameters.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void VemlaProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (auto xml = getXmlFromBinary (data, sizeInBytes))
        if (xml->hasTagName (parameters.state.getType()))
            parameters.replaceState (juce::ValueTree::fromXml (*xml));
}

bool VemlaProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void VemlaProcessor::timerCallback()
{
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VemlaProcessor();
}
