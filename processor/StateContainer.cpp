/*
 * Writes and reads the framework's binary state container: magic number, text byte count, one line
 * of UTF-8 XML and a terminating zero. Writing streams the header with a zero placeholder for the
 * count and patches it once the text length is known; reading checks size, magic number and
 * nesting depth before the XML parser sees the text.
 */
#include "processor/StateContainer.h"

#include "platform/OutsideXml.h"

namespace vemla
{

namespace StateContainer
{
void write (const juce::XmlElement& xml, juce::MemoryBlock& destData)
{
    destData.reset();

    {
        // The stream lives in its own scope so that it is gone, and the block holds exactly the
        // written bytes, before the size is read below.
        juce::MemoryOutputStream out (destData, false);
        out.writeInt ((int) magicNumber);
        out.writeInt (0);
        xml.writeTo (out, juce::XmlElement::TextFormat().singleLine());
        out.writeByte (0);
    }

    // The count covers the text, not the header or the terminating zero.
    const auto textBytes = (juce::uint32) (destData.getSize() - 9);
    // Stored little-endian at offset 4 on any machine, as read takes it back with littleEndianInt.
    const auto littleEndian = juce::ByteOrder::swapIfBigEndian (textBytes);
    destData.copyFrom (&littleEndian, 4, sizeof (littleEndian));
}

std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes)
{
    // Eight header bytes plus at least one byte of text are needed.
    if (data == nullptr || sizeInBytes <= 8 || sizeInBytes > maxBytes)
        return {};

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != magicNumber)
        return {};

    const auto storedCount = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
    // The count is believed only as far as the bytes reach: a count of 1000 in a 50-byte block
    // reads 42 bytes.
    auto numBytes = juce::jmin (storedCount, (size_t) sizeInBytes - 8);
    const char* text = bytes + 8;

    // A count that takes in the terminating zero still reads the same text.
    while (numBytes > 0 && text[numBytes - 1] == 0)
        --numBytes;

    if (numBytes == 0 || vemla::outsideData::checkedXmlDepth (text, numBytes, maxDepth) < 1)
        return {};

    juce::XmlDocument document (juce::String::fromUTF8 (text, (int) numBytes));
    return document.getDocumentElement();
}
} // namespace StateContainer

} // namespace vemla
