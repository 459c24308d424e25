#include <gtest/gtest.h>
#include "tests/support/TestSupport.h"
#include "widgets/DefaultLookAndFeel.h"

TEST (DefaultLookAndFeel, Placeholder) { DefaultLookAndFeel laf; EXPECT_NE (laf.getDefaultFont().getTypefacePtr(), nullptr); }
