/*
 * Screens outside data before the framework's readers see it: strict UTF-8 checking, bounded reads
 * of regular files only, XML parsing only after checkedXmlDepth accepts the bytes, base64 checked
 * against its own byte count, and number readers that cannot overflow. The XML paths check size
 * first, then encoding, depth and shape through checkedXmlDepth, and only then build a
 * juce::XmlDocument.
 */
#include "platform/OutsideData.h"
#include "platform/OutsideXml.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

namespace vemla::outsideData
{
    namespace
    {
        // Longer texts are not numbers the framework or this project ever wrote.
        constexpr int maxNumberCharacters = 64;

        // A sign, digits with at most one decimal point, and an exponent of at most three digits:
        // the forms the framework writes numbers in, and nothing its reader could overflow on.
        bool isPlainDecimal (const juce::String& text)
        {
            auto p = text.getCharPointer();
            int mantissaDigits = 0;

            if (*p == '+' || *p == '-')
                ++p;

            for (; p.isDigit(); ++p)
                ++mantissaDigits;

            if (*p == '.')
                for (++p; p.isDigit(); ++p)
                    ++mantissaDigits;

            // Digits before and after the point count together, so "5." and ".5" pass while ".",
            // "-" and an empty text fail.
            if (mantissaDigits == 0)
                return false;

            if (*p == 'e' || *p == 'E')
            {
                ++p;

                if (*p == '+' || *p == '-')
                    ++p;

                int exponentDigits = 0;

                for (; p.isDigit(); ++p)
                    ++exponentDigits;

                // An exponent marker needs one to three digits: "2e10" passes, "2e" and "2e1000"
                // fail.
                if (exponentDigits == 0 || exponentDigits > 3)
                    return false;
            }

            return p.isEmpty();
        }
    }

    bool isValidUtf8 (const void* data, std::size_t numBytes) noexcept
    {
        // The smallest code point each sequence length may carry; anything below it is an overlong
        // form, so C0 80, which decodes to 0, is refused because 0 is under 0x80.
        static constexpr std::uint32_t smallestOfLength[4] { 0, 0x80, 0x800, 0x10000 };
        const auto* text = static_cast<const unsigned char*> (data);

        for (std::size_t i = 0; i < numBytes;)
        {
            const auto lead = text[i];

            if (lead == 0)
                return false;

            if (lead < 0x80)
            {
                ++i;
                continue;
            }

            std::size_t extra = 0;
            std::uint32_t c = 0;

            // The lead byte's high bits give the number of continuation bytes and its low bits the
            // first bits of the code point.
            if ((lead & 0xE0) == 0xC0)      { extra = 1; c = lead & 0x1Fu; }
            else if ((lead & 0xF0) == 0xE0) { extra = 2; c = lead & 0x0Fu; }
            else if ((lead & 0xF8) == 0xF0) { extra = 3; c = lead & 0x07u; }
            else return false;

            // Refuses a sequence cut off by the end of the buffer: with i at the last byte and
            // extra 1, numBytes - i is 1.
            if (numBytes - i <= extra)
                return false;

            for (std::size_t k = 1; k <= extra; ++k)
            {
                const auto next = text[i + k];

                if ((next & 0xC0) != 0x80)
                    return false;

                c = (c << 6) | (next & 0x3Fu);
            }

            // isUnicodeScalar then refuses surrogates D800..DFFF and values above 10FFFF, which
            // four-byte leads F5..F7 would otherwise reach (F5 alone gives 0x140000).
            if (c < smallestOfLength[extra] || ! isUnicodeScalar (c))
                return false;

            i += extra + 1;
        }

        return true;
    }

    std::unique_ptr<juce::XmlElement> parseXml (const juce::String& text)
    {
        if (text.length() > maxXmlCharacters)
            return {};

        const auto* utf8 = text.toRawUTF8();
        // Below 1 covers every refusal, since checkedXmlDepth returns -1 when it refuses and the
        // depth of the tree otherwise.
        if (checkedXmlDepth (utf8, text.getNumBytesAsUTF8(), maxXmlDepth) < 1)
            return {};

        juce::XmlDocument document (text);
        return document.getDocumentElement();
    }

    std::optional<juce::MemoryBlock> readOutsideFile (const juce::File& file, size_t maxBytes)
    {
        if (file == juce::File())
            return std::nullopt;

        // Follows a symbolic link to what it names: only a regular file is read, and opening
        // anything else (a FIFO waits for a writer) never starts.
        std::error_code error;
        const auto status = std::filesystem::status (file.getFullPathName().toStdString(), error);
        if (error || status.type() != std::filesystem::file_type::regular)
            return std::nullopt;

        juce::FileInputStream in (file);
        if (! in.openedOk())
            return std::nullopt;

        // One byte beyond the limit tells a file that grew after the check from one that fits.
        juce::MemoryBlock bytes;
        in.readIntoMemoryBlock (bytes, (juce::pointer_sized_int) maxBytes + 1);

        // With maxBytes 1024, up to 1025 bytes are read; getting 1025 means the file is larger and
        // it is refused.
        if (bytes.getSize() > maxBytes)
            return std::nullopt;

        return bytes;
    }

    std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file)
    {
        const auto bytes = readOutsideFile (file, (size_t) maxXmlCharacters);
        if (! bytes.has_value()
            || checkedXmlDepth (static_cast<const char*> (bytes->getData()), bytes->getSize(), maxXmlDepth) < 1)
            return {};

        juce::XmlDocument document (juce::String::fromUTF8 (static_cast<const char*> (bytes->getData()), (int) bytes->getSize()));
        return document.getDocumentElement();
    }

    bool decodeBase64 (const juce::String& text, juce::MemoryBlock& out)
    {
        out.reset();

        const auto dot = text.indexOfChar ('.');
        // The count must start the text and have at most twelve digits, so getLargeIntValue reads
        // it whole and it cannot be negative.
        if (dot <= 0 || dot > 12)
            return false;

        const auto count = text.substring (0, dot);
        if (! count.containsOnly ("0123456789"))
            return false;

        // Example: "3." followed by four characters needs 24 bits against 24 available and passes;
        // "4." with the same four characters needs 32 and is refused.
        const auto numBytes = (juce::uint64) count.getLargeIntValue();
        const auto numChars = (juce::uint64) (text.length() - dot - 1);

        // Each character carries six bits: a count the text cannot fill is a forgery.
        if (numBytes > maxStateBytes || numBytes * 8 > numChars * 6)
            return false;

        if (! text.substring (dot + 1).containsOnly (".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"))
            return false;

        if (! out.fromBase64Encoding (text))
        {
            // out is emptied again so a failed decode never leaves partial bytes behind.
            out.reset();
            return false;
        }

        return true;
    }

    std::optional<double> readFiniteNumber (const juce::String& text)
    {
        const auto trimmed = text.trim();

        if (trimmed.length() > maxNumberCharacters || ! isPlainDecimal (trimmed))
            return std::nullopt;

        // from_chars, not the framework's reader: that one overflows an int on long exponents.
        const auto utf8 = trimmed.toStdString();
        const auto* first = utf8.data();
        const auto* last = first + utf8.size();
        // std::from_chars accepts a leading '-' but not '+', so the plus sign is skipped here.
        if (*first == '+')
            ++first;

        double value = 0.0;
        const auto [end, error] = std::from_chars (first, last, value);
        // A value too large for a double, such as "1e400", passes the shape check, but from_chars
        // reports it out of range, so it is refused.
        if (error != std::errc() || end != last || ! std::isfinite (value))
            return std::nullopt;

        return value;
    }

    std::int64_t readWholeNumber (const juce::String& text)
    {
        auto p = text.getCharPointer().findEndOfWhitespace();
        const bool negative = *p == '-';

        if (negative)
            ++p;

        constexpr std::int64_t ceiling = std::int64_t { 1 } << 40;
        std::int64_t value = 0;

        for (;;)
        {
            const auto c = p.getAndAdvance();

            // The loop ends at the first non-digit, including the terminating zero, so "12ab"
            // gives 12 and "-" gives 0.
            if (c < '0' || c > '9')
                break;

            // Clamping after each digit keeps value at most 2^40, so value * 10 never overflows;
            // "99999999999999" saturates to 1099511627776.
            value = std::min (value * 10 + (std::int64_t) (c - '0'), ceiling);
        }

        return negative ? -value : value;
    }
}
