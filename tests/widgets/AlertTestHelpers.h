#pragma once

#include "widgets/AlertWindow.h"

#include <gtest/gtest.h>

namespace valtrune::test
{
/** The alert's button for a result code, or null. */
inline juce::TextButton* findAlertButton (const Zor::AlertWindow& alert, int code)
{
    for (int i = 0; i < alert.getNumButtons(); ++i)
        if (alert.getButtonCode (i) == code)
            return alert.getButton (i);
    return nullptr;
}

/** Clicks the open alert's button for a result code; the answer arrives once the message loop runs. */
inline void clickAlertButton (Zor::AlertWindow* alert, int code)
{
    ASSERT_NE (alert, nullptr);
    auto* button = findAlertButton (*alert, code);
    ASSERT_NE (button, nullptr) << "no button for code " << code;
    button->triggerClick();
}
}
