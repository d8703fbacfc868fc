#pragma once

namespace vemla::test
{
    /** Counts the operator-new calls made on the calling thread between start() and stop(), so
        a test can show that a path allocates nothing. A test program gets it by linking
        vemla_allocation_counter, which replaces the global allocator: one program, one counter. */
    struct AllocationCounter
    {
        static void start();
        static long stop();
    };
}
