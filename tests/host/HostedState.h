#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace vemla::test
{
    /** The host keeps the plug-in's bytes (its XML container, then the wrapper's own block)
        in base64 inside its own XML. Gives the plug-in's XML to `edit` and puts it back;
        empty when the state holds no plug-in XML. */
    inline juce::MemoryBlock withEditedPluginXml (const juce::MemoryBlock& hostState,
                                                  const std::function<void (juce::XmlElement&)>& edit)
    {
        auto host = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
        auto* component = host != nullptr ? host->getChildByName ("IComponent") : nullptr;
        if (component == nullptr)
            return {};

        juce::MemoryBlock pluginBytes;
        pluginBytes.fromBase64Encoding (component->getAllSubText());
        const auto* bytes = static_cast<const char*> (pluginBytes.getData());
        const auto textBytes = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
        const auto wrapperStart = 8 + textBytes + 1;
        if (wrapperStart > pluginBytes.getSize())
            return {};

        auto xml = juce::parseXML (juce::String::fromUTF8 (bytes + 8, (int) textBytes));
        if (xml == nullptr)
            return {};

        edit (*xml);

        juce::MemoryBlock edited;
        juce::AudioProcessor::copyXmlToBinary (*xml, edited);
        edited.append (bytes + wrapperStart, pluginBytes.getSize() - wrapperStart);

        component->deleteAllTextElements();
        component->addTextElement (edited.toBase64Encoding());

        juce::MemoryBlock result;
        juce::AudioProcessor::copyXmlToBinary (*host, result);
        return result;
    }

    /** The plug-in's current state as its host would store it. */
    inline juce::MemoryBlock stateOf (juce::AudioPluginInstance& plugin)
    {
        juce::MemoryBlock block;
        plugin.getStateInformation (block);
        return block;
    }
}
