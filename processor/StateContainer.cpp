#include "processor/StateContainer.h"

#include <cstring>

namespace vemla
{

namespace StateContainer
{
namespace
{
bool isSpace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Exactly the ASCII characters the framework's parser takes into a tag or attribute name.
bool isNameCharacter (char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || c == '_' || c == '-' || c == ':' || c == '.';
}

bool isUnicodeScalar (juce::uint32 c) noexcept
{
    return c <= 0x10FFFF && ! (c >= 0xD800 && c <= 0xDFFF);
}

/** Strict UTF-8: no zero byte, no overlong form, no surrogate, nothing beyond U+10FFFF. */
bool isValidUtf8 (const unsigned char* text, size_t numBytes) noexcept
{
    static constexpr juce::uint32 smallestOfLength[4] { 0, 0x80, 0x800, 0x10000 };

    for (size_t i = 0; i < numBytes;)
    {
        const auto lead = text[i];

        if (lead == 0)
            return false;

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        size_t extra = 0;
        juce::uint32 c = 0;

        if ((lead & 0xE0) == 0xC0)      { extra = 1; c = lead & 0x1Fu; }
        else if ((lead & 0xF0) == 0xE0) { extra = 2; c = lead & 0x0Fu; }
        else if ((lead & 0xF8) == 0xF0) { extra = 3; c = lead & 0x07u; }
        else return false;

        if (numBytes - i <= extra)
            return false;

        for (size_t k = 1; k <= extra; ++k)
        {
            const auto next = text[i + k];

            if ((next & 0xC0) != 0x80)
                return false;

            c = (c << 6) | (next & 0x3Fu);
        }

        if (c < smallestOfLength[extra] || ! isUnicodeScalar (c))
            return false;

        i += extra + 1;
    }

    return true;
}

/** Walks an XML text the way the framework's parser walks a well-formed one, without
    recursion, and refuses whatever that parser might read differently. */
class TreeScanner
{
public:
    TreeScanner (const char* text, size_t numBytes) noexcept : p (text), end (text + numBytes) {}

    int depthOfTree() noexcept
    {
        if (! skipSpacesAndComments (true) || ! isAtStartTag())
            return -1;

        int deepest = 0;

        for (;;)
        {
            Name name;
            bool selfClosing = false;

            if (! readStartTag (name, selfClosing) || depth + 1 > maxDepth)
                return -1;

            deepest = juce::jmax (deepest, depth + 1);

            if (! selfClosing)
                open[depth++] = name;

            // Close elements until the next start tag, or the end of the root.
            for (;;)
            {
                if (depth == 0)
                    return skipSpacesAndComments (false) && p == end ? deepest : -1;

                if (! skipSpacesAndComments (false) || p >= end)
                    return -1;

                if (startsWith ("</"))
                {
                    if (! readEndTag (open[depth - 1]))
                        return -1;

                    --depth;
                    continue;
                }

                if (! isAtStartTag())
                    return -1;

                break;
            }
        }
    }

private:
    struct Name
    {
        const char* start = nullptr;
        size_t length = 0;

        bool operator== (const Name& other) const noexcept
        {
            return length == other.length && std::memcmp (start, other.start, length) == 0;
        }
    };

    bool startsWith (const char* prefix) const noexcept
    {
        const auto n = std::strlen (prefix);
        return (size_t) (end - p) >= n && std::memcmp (p, prefix, n) == 0;
    }

    bool isAtStartTag() const noexcept
    {
        return p < end && *p == '<' && ! startsWith ("</") && ! startsWith ("<!") && ! startsWith ("<?");
    }

    bool skipPast (const char* terminator) noexcept
    {
        const auto n = std::strlen (terminator);

        for (; (size_t) (end - p) >= n; ++p)
        {
            if (std::memcmp (p, terminator, n) == 0)
            {
                p += n;
                return true;
            }
        }

        return false;
    }

    // Spaces and comments; before the root also processing instructions (the declaration).
    bool skipSpacesAndComments (bool beforeRoot) noexcept
    {
        for (;;)
        {
            while (p < end && isSpace (*p))
                ++p;

            if (startsWith ("<!--"))
            {
                p += 4;
                if (! skipPast ("-->"))
                    return false;
            }
            else if (beforeRoot && startsWith ("<?"))
            {
                p += 2;
                if (! skipPast ("?>"))
                    return false;
            }
            else
            {
                return true;
            }
        }
    }

    bool readName (Name& name) noexcept
    {
        name.start = p;

        while (p < end && isNameCharacter (*p))
            ++p;

        name.length = (size_t) (p - name.start);
        return name.length > 0;
    }

    static int digitValue (char c, bool hex) noexcept
    {
        if (c >= '0' && c <= '9')
            return c - '0';

        if (hex && c >= 'a' && c <= 'f')
            return c - 'a' + 10;

        if (hex && c >= 'A' && c <= 'F')
            return c - 'A' + 10;

        return -1;
    }

    // The five named entities and character references to a Unicode scalar other than zero.
    bool readEntity() noexcept
    {
        ++p;

        for (auto* named : { "amp;", "lt;", "gt;", "quot;", "apos;" })
        {
            if (startsWith (named))
            {
                p += std::strlen (named);
                return true;
            }
        }

        if (p >= end || *p != '#')
            return false;

        ++p;
        const bool hex = p < end && *p == 'x';

        if (hex)
            ++p;

        juce::uint32 value = 0;
        int digits = 0;

        for (; p < end && *p != ';'; ++p)
        {
            const int digit = digitValue (*p, hex);

            if (digit < 0 || ++digits > (hex ? 6 : 7))
                return false;

            value = value * (hex ? 16u : 10u) + (juce::uint32) digit;
        }

        if (p >= end || digits == 0)
            return false;

        ++p;
        return value != 0 && isUnicodeScalar (value);
    }

    bool readQuotedValue() noexcept
    {
        const char quote = *p++;

        while (p < end)
        {
            const char c = *p;

            if (c == quote)
            {
                ++p;
                return true;
            }

            if (c == '<')
                return false;

            if (c == '&')
            {
                if (! readEntity())
                    return false;
            }
            else
            {
                ++p;
            }
        }

        return false;
    }

    bool readStartTag (Name& name, bool& selfClosing) noexcept
    {
        ++p;

        if (! readName (name))
            return false;

        for (;;)
        {
            while (p < end && isSpace (*p))
                ++p;

            if (p >= end)
                return false;

            if (*p == '/')
            {
                selfClosing = true;
                p += 1;
                return p < end && *p++ == '>';
            }

            if (*p == '>')
            {
                ++p;
                selfClosing = false;
                return true;
            }

            // No namespaced attribute names: the framework would take a "base64:" prefix
            // as binary data and trust its byte count.
            Name attribute;

            if (! readName (attribute) || std::memchr (attribute.start, ':', attribute.length) != nullptr)
                return false;

            while (p < end && isSpace (*p))
                ++p;

            if (p >= end || *p != '=')
                return false;

            ++p;

            while (p < end && isSpace (*p))
                ++p;

            if (p >= end || (*p != '"' && *p != '\'') || ! readQuotedValue())
                return false;
        }
    }

    bool readEndTag (const Name& expected) noexcept
    {
        p += 2;
        Name name;

        if (! readName (name) || ! (name == expected))
            return false;

        while (p < end && isSpace (*p))
            ++p;

        if (p >= end || *p != '>')
            return false;

        ++p;
        return true;
    }

    const char* p;
    const char* const end;
    Name open[maxDepth];
    int depth = 0;
};
} // namespace

int checkedDepth (const char* text, size_t numBytes)
{
    if (text == nullptr || ! isValidUtf8 (reinterpret_cast<const unsigned char*> (text), numBytes))
        return -1;

    return TreeScanner (text, numBytes).depthOfTree();
}

void write (const juce::XmlElement& xml, juce::MemoryBlock& destData)
{
    destData.reset();

    {
        juce::MemoryOutputStream out (destData, false);
        out.writeInt ((int) magicNumber);
        out.writeInt (0);
        xml.writeTo (out, juce::XmlElement::TextFormat().singleLine());
        out.writeByte (0);
    }

    // The count covers the text, not the header or the terminating zero.
    const auto textBytes = (juce::uint32) (destData.getSize() - 9);
    const auto littleEndian = juce::ByteOrder::swapIfBigEndian (textBytes);
    destData.copyFrom (&littleEndian, 4, sizeof (littleEndian));
}

std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8 || sizeInBytes > maxBytes)
        return {};

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != magicNumber)
        return {};

    const auto storedCount = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
    auto numBytes = juce::jmin (storedCount, (size_t) sizeInBytes - 8);
    const char* text = bytes + 8;

    // A count that takes in the terminating zero still reads the same text.
    while (numBytes > 0 && text[numBytes - 1] == 0)
        --numBytes;

    if (numBytes == 0 || checkedDepth (text, numBytes) < 1)
        return {};

    juce::XmlDocument document (juce::String::fromUTF8 (text, (int) numBytes));
    return document.getDocumentElement();
}
} // namespace StateContainer

} // namespace vemla
