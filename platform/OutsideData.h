#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>

namespace vemla::outsideData
{
    /** Longest XML text accepted from a saved rack or the favourites file. */
    constexpr int maxXmlCharacters = 1 << 20;

    /** Deepest element nesting accepted; the framework's parser recurses per level. */
    constexpr int maxXmlDepth = 32;

    /** Largest plug-in state accepted from a saved rack. */
    constexpr size_t maxStateBytes = size_t (256) << 20;

    /** Strict UTF-8: no zero byte, no overlong form, no surrogate, nothing beyond U+10FFFF. */
    bool isValidUtf8 (const void* text, std::size_t numBytes) noexcept;

    /** A Unicode scalar value: at most U+10FFFF and no surrogate. */
    constexpr bool isUnicodeScalar (std::uint32_t c) noexcept
    {
        return c <= 0x10FFFF && ! (c >= 0xD800 && c <= 0xDFFF);
    }

    /** Parses XML that came from outside (a project, a settings file): rejects texts that
        are too long or that checkedXmlDepth refuses at maxXmlDepth, before the framework's
        parser sees them. Null when rejected or unparsable. */
    std::unique_ptr<juce::XmlElement> parseXml (const juce::String& text);

    /** The bytes of a file from outside, at most maxBytes of them whatever its size reports.
        None for a missing or larger file and for anything but a regular file: a device such as
        /dev/zero or a FIFO reports no size and may give bytes without end or never answer. */
    std::optional<juce::MemoryBlock> readOutsideFile (const juce::File& file, size_t maxBytes);

    /** Reads and parses an XML file of at most maxXmlCharacters bytes, as parseXml. */
    std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file);

    /** Decodes the framework's "<byte count>.<base64>" text, checking the byte count
        against the text before anything is allocated. False (and out empty) for a
        malformed, inconsistent or oversized text. */
    bool decodeBase64 (const juce::String& text, juce::MemoryBlock& out);

    /** A leading whole number the way the framework's getIntValue reads one (white space,
        an optional '-', digits; anything else ends it; no digits give 0), saturating at
        ±2^40 instead of overflowing. */
    std::int64_t readWholeNumber (const juce::String& text);

    /** A number stored as text: a sign, digits with at most one decimal point and an
        exponent of at most three digits, finite. None for anything else, so no text can
        overflow the framework's own number reader. */
    std::optional<double> readFiniteNumber (const juce::String& text);
}
