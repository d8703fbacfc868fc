/*
 * Resolves a style index to its record and picks a seed's automatic style.
 */
#include "conductor/SeedHash.h"
#include "conductor/StyleTable.h"

namespace vemla
{

const StyleRecord& styleRecordFor (int styleIndex, const StyleRecord* learned) noexcept
{
    if (styleIndex == learnedStyleIndex && learned != nullptr)
        return *learned;

    // A learned index without a record, like any other index, wraps into the table; negatives
    // count back from its end.
    return styleTable[((styleIndex % styleRowCount) + styleRowCount) % styleRowCount];
}

int automaticStyleFor (std::int32_t seed) noexcept
{
    return static_cast<int> (seedHash (seedWord (seed), 87, 0) & 15u);
}

} // namespace vemla
