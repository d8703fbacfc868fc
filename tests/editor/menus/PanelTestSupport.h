#pragma once

#include "editor/PanelTestAccess.h"
#include "language/LanguageFlagsGuard.h"
#include "rack/RackTestSupport.h"

#include <gtest/gtest.h>

namespace vemla::menuTest
{
    /** A processor and its panel, in Swedish, with a home of their own. */
    struct PanelTest : public ::testing::Test
    {
        rackTest::TemporaryHome home;
        test::LanguageFlagsGuard swedish { true, false };
        VemlaProcessor processor;
        VemlaPanel panel { processor };
        VemlaPanelTestAccess access { panel };
    };
}
