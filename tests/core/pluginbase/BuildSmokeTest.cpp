/*
 * Checks that a callback posted with callAsync runs on the message thread once the test pumps the
 * message loop.
 */
#include <gtest/gtest.h>
#include "tests/support/TestSupport.h"

TEST (MessageLoop, AsyncCallbacksRunOnTheMessageThread)
{
    bool ran = false;
    juce::MessageManager::callAsync ([&ran] { ran = juce::MessageManager::getInstance()->isThisTheMessageThread(); });
    EXPECT_TRUE (valtrune::test::runMessageLoopUntil ([&ran] { return ran; }));
}
