#pragma once

#include <cstddef>

namespace vemla::outsideData
{
    /** Most entity references (&amp;, &#10; and the like) accepted in one XML text from outside.
        The framework's parser decodes them in time quadratic in their number; a real state or
        settings file holds a few hundred at most. */
    constexpr int maxEntityReferences = 16384;

    /** Longest attribute value, in bytes with its quotes, that may hold entity references.
        Each reference makes the parser copy the value read so far, so the two limits together
        bound its work; long values without references (a hosted plug-in's base64 state) are
        read in one piece. */
    constexpr std::size_t maxEntityValueBytes = 64 * 1024;

    /** The element depth of an XML text from outside, or -1 when the framework's parser might
        read it otherwise than it looks, or when reading it could cost the parser unbounded
        time or stack.

        Accepted is a plain element tree in strict UTF-8: elements, attributes in quotes with
        names free of ':', the five named entities and character references to a Unicode
        scalar other than zero (at most maxEntityReferences, and only in values of at most
        maxEntityValueBytes), comments, and processing instructions before the root; no text
        between elements, no CDATA, no declarations. Counting stops, and the text is refused,
        beyond maxDepth. The scanner itself does not recurse. */
    int checkedXmlDepth (const char* text, std::size_t numBytes, int maxDepth);
}
