#include "platform/OutsideData.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vemla::outsideData
{
    namespace
    {
        using Pointer = juce::String::CharPointerType;

        /** Skips past the first occurrence of the terminator; false when it never comes. */
        bool skipPast (Pointer& p, const char* terminator)
        {
            const auto length = (int) std::strlen (terminator);

            for (; ! p.isEmpty(); ++p)
            {
                if (p.compareUpTo (juce::CharPointer_ASCII (terminator), length) == 0)
                {
                    p += length;
                    return true;
                }
            }

            return false;
        }

        bool startsWith (Pointer p, const char* prefix)
        {
            return p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (prefix), (int) std::strlen (prefix)) == 0;
        }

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

                if (exponentDigits == 0 || exponentDigits > 3)
                    return false;
            }

            return p.isEmpty();
        }
    }

    int xmlNestingDepth (const juce::String& text)
    {
        int depth = 0, deepest = 0;

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            if (*p != '<')
            {
                ++p;
                continue;
            }

            if (startsWith (p, "<!--"))          { if (! skipPast (p, "-->")) break; continue; }
            if (startsWith (p, "<![CDATA["))     { if (! skipPast (p, "]]>")) break; continue; }
            if (startsWith (p, "<?"))            { if (! skipPast (p, "?>")) break; continue; }
            if (startsWith (p, "<!"))            return -1;   // DOCTYPE, ENTITY and friends

            // The parser ends a closing tag at its first '>', quotes or not; counting it the
            // same way keeps a quote in a closing tag from hiding the nesting after it.
            if (startsWith (p, "</"))
            {
                if (! skipPast (p, ">"))
                    break;
                depth = juce::jmax (0, depth - 1);
                continue;
            }

            bool selfClosing = false;
            juce::juce_wchar quote = 0, previous = 0;

            for (++p; ! p.isEmpty(); ++p)
            {
                const auto c = *p;

                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                {
                    quote = c;
                }
                else if (c == '>')
                {
                    selfClosing = (previous == '/');
                    ++p;
                    break;
                }

                previous = c;
            }

            if (! selfClosing)
                deepest = juce::jmax (deepest, ++depth);
            else
                deepest = juce::jmax (deepest, depth + 1);
        }

        return deepest;
    }

    std::unique_ptr<juce::XmlElement> parseXml (const juce::String& text)
    {
        if (text.length() > maxXmlCharacters)
            return {};

        const auto depth = xmlNestingDepth (text);
        if (depth < 0 || depth > maxXmlDepth)
            return {};

        juce::XmlDocument document (text);
        return document.getDocumentElement();
    }

    std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file)
    {
        if (file == juce::File() || ! file.existsAsFile() || file.getSize() > maxXmlCharacters)
            return {};

        return parseXml (file.loadFileAsString());
    }

    bool decodeBase64 (const juce::String& text, juce::MemoryBlock& out)
    {
        out.reset();

        const auto dot = text.indexOfChar ('.');
        if (dot <= 0 || dot > 12)
            return false;

        const auto count = text.substring (0, dot);
        if (! count.containsOnly ("0123456789"))
            return false;

        const auto numBytes = (juce::uint64) count.getLargeIntValue();
        const auto numChars = (juce::uint64) (text.length() - dot - 1);

        // Each character carries six bits: a count the text cannot fill is a forgery.
        if (numBytes > maxStateBytes || numBytes * 8 > numChars * 6)
            return false;

        if (! text.substring (dot + 1).containsOnly (".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"))
            return false;

        if (! out.fromBase64Encoding (text))
        {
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
        if (*first == '+')
            ++first;

        double value = 0.0;
        const auto [end, error] = std::from_chars (first, last, value);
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

            if (c < '0' || c > '9')
                break;

            value = std::min (value * 10 + (std::int64_t) (c - '0'), ceiling);
        }

        return negative ? -value : value;
    }
}
