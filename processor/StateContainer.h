#pragma once

#include <juce_core/juce_core.h>

namespace vemla
{

/** The binary container a plug-in state travels in: the magic number 0x21324356, the byte
    count of the XML text, the XML text as one line of UTF-8, and a terminating zero; the same
    bytes juce::AudioProcessor::copyXmlToBinary writes.

    A state comes from outside (a project file, a preset, another version), so reading it
    checks everything before the framework's recursive XML parser sees it: the size, and that
    the text is the plain element tree outsideData::checkedXmlDepth accepts, no deeper than
    maxDepth. Anything else is refused whole.
*/
namespace StateContainer
{
    /** Largest state accepted, in bytes: as large as the rack lets a hosted plug-in's state be. */
    constexpr int maxBytes = 256 * 1024 * 1024;

    /** Deepest element nesting accepted; the state itself nests three deep. */
    constexpr int maxDepth = 16;

    constexpr juce::uint32 magicNumber = 0x21324356;

    /** Writes the element into a container, replacing the block's content. */
    void write (const juce::XmlElement& xml, juce::MemoryBlock& destData);

    /** Reads a container; null when the bytes are not one or the XML is refused. */
    std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes);
}

} // namespace vemla
