#pragma once

#include <cstddef>

namespace vemla
{
    /** One row of the interface's text table: a Swedish text and its English form,
        both static UTF-8 strings. */
    struct TextPair
    {
        const char* swedish;
        const char* english;
    };

    /** The rows of the text table in their fixed order; no Swedish text occurs twice. */
    struct TextPairRows
    {
        const TextPair* first;
        std::size_t count;

        const TextPair* begin() const noexcept  { return first; }
        const TextPair* end() const noexcept    { return first + count; }
        std::size_t size() const noexcept       { return count; }
    };

    /** Every Swedish/English pair the interface knows. */
    TextPairRows textPairs() noexcept;
}
