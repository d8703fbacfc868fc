/*
 * Checks, without recursion, that a UTF-8 text is a single element-only XML tree the framework's
 * parser will read as intended, and reports its depth. checkedXmlDepth validates the encoding,
 * then hands the bytes to a TreeScanner, which moves one pointer forward through start tags,
 * attributes, entities, end tags and comments. A stack of open element names, sized to the depth
 * limit, matches each end tag to its start tag. A refusal returns -1; success returns the deepest
 * nesting, at least 1.
 */
#include "platform/OutsideXml.h"
#include "platform/OutsideData.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace vemla::outsideData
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

/** Walks an XML text the way the framework's parser walks a well-formed one, without
    recursion, and refuses whatever that parser might read differently. */
class TreeScanner
{
public:
    // The stack is sized once to maxDepth; depthOfTree refuses a start tag before depth could
    // reach that size, so open[depth] always stays in range.
    TreeScanner (const char* text, std::size_t numBytes, int deepestAllowed)
        : p (text), end (text + numBytes), maxDepth (deepestAllowed)
    {
        open.resize ((std::size_t) maxDepth);
    }

    int depthOfTree() noexcept
    {
        // Before the root, comments and processing instructions such as the XML declaration may
        // appear; the first thing after them must be a start tag.
        if (! skipSpacesAndComments (true) || ! isAtStartTag())
            return -1;

        int deepest = 0;

        for (;;)
        {
            Name name;
            bool selfClosing = false;

            if (! readStartTag (name, selfClosing) || depth + 1 > maxDepth)
                return -1;

            // Example: "<a><b/></a>" opens a at depth 1, sees b at 2 without pushing it, closes a,
            // and returns 2.
            deepest = deepest > depth + 1 ? deepest : depth + 1;

            // Self-closing elements count toward the deepest level but are never pushed, so no end
            // tag is expected for them.
            if (! selfClosing)
                open[(std::size_t) depth++] = name;

            // Close elements until the next start tag, or the end of the root.
            for (;;)
            {
                // Once the root closes, only spaces and comments may follow, up to the end of the
                // text.
                if (depth == 0)
                    return skipSpacesAndComments (false) && p == end ? deepest : -1;

                if (! skipSpacesAndComments (false) || p >= end)
                    return -1;

                if (startsWith ("</"))
                {
                    if (! readEndTag (open[(std::size_t) depth - 1]))
                        return -1;

                    --depth;
                    continue;
                }

                // Anything other than an end or start tag here, including character data, CDATA or
                // a doctype, refuses the tree.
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
        std::size_t length = 0;

        bool operator== (const Name& other) const noexcept
        {
            return length == other.length && std::memcmp (start, other.start, length) == 0;
        }
    };

    bool startsWith (const char* prefix) const noexcept
    {
        const auto n = std::strlen (prefix);
        return (std::size_t) (end - p) >= n && std::memcmp (p, prefix, n) == 0;
    }

    bool isAtStartTag() const noexcept
    {
        return p < end && *p == '<' && ! startsWith ("</") && ! startsWith ("<!") && ! startsWith ("<?");
    }

    bool skipPast (const char* terminator) noexcept
    {
        const auto n = std::strlen (terminator);

        // On failure p is left within the last n - 1 bytes and the caller refuses the text.
        for (; (std::size_t) (end - p) >= n; ++p)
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

        name.length = (std::size_t) (p - name.start);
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
        // Counts every reference in the whole text, so a document with too many is refused
        // whatever the values hold.
        if (++entityReferences > maxEntityReferences)
            return false;

        ++p;

        for (auto* named : { "amp;", "lt;", "gt;", "quot;", "apos;" })
        {
            if (startsWith (named))
            {
                p += std::strlen (named);
                return true;
            }
        }

        // After the five names only a numeric reference may follow; any other name is refused.
        if (p >= end || *p != '#')
            return false;

        ++p;
        const bool hex = p < end && *p == 'x';

        if (hex)
            ++p;

        std::uint32_t value = 0;
        int digits = 0;

        for (; p < end && *p != ';'; ++p)
        {
            const int digit = digitValue (*p, hex);

            // Six hex or seven decimal digits are enough for 10FFFF (1114111) and keep value far
            // from uint32 overflow.
            if (digit < 0 || ++digits > (hex ? 6 : 7))
                return false;

            value = value * (hex ? 16u : 10u) + (std::uint32_t) digit;
        }

        if (p >= end || digits == 0)
            return false;

        ++p;
        // "&#0;" and surrogates such as "&#xD800;" are refused; "&#65;" passes.
        return value != 0 && isUnicodeScalar (value);
    }

    bool readQuotedValue() noexcept
    {
        const char* const start = p;
        const char quote = *p++;
        bool holdsEntity = false;

        while (p < end)
        {
            const char c = *p;

            if (c == quote)
            {
                ++p;
                // The length measured includes both quotes and applies only to values holding at
                // least one reference.
                return ! holdsEntity || (std::size_t) (p - start) <= maxEntityValueBytes;
            }

            if (c == '<')
                return false;

            if (c == '&')
            {
                holdsEntity = true;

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
                // After '/' the '>' must follow directly, so "<a/ >" is refused.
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

        // Names are compared byte for byte, so "</A>" does not close "<a>".
        if (! readName (name) || ! (name == expected))
            return false;

        while (p < end && isSpace (*p))
            ++p;

        if (p >= end || *p != '>')
            return false;

        ++p;
        return true;
    }

    // The scan position; every helper advances it and checks it against end before reading.
    const char* p;
    const char* const end;
    const int maxDepth;
    std::vector<Name> open;
    // Number of elements currently open, which is also the next free slot in open.
    int depth = 0;
    // References seen so far across the whole text, checked against maxEntityReferences.
    int entityReferences = 0;
};
} // namespace

int checkedXmlDepth (const char* text, std::size_t numBytes, int maxDepth)
{
    // Invalid UTF-8, including any zero byte, is refused before scanning, so the scanner's
    // byte-wise checks see only well-formed sequences.
    if (text == nullptr || maxDepth < 1 || ! isValidUtf8 (text, numBytes))
        return -1;

    return TreeScanner (text, numBytes, maxDepth).depthOfTree();
}
}
