#pragma once

// Where the "Big" skin puts what a user clicks (tools/skins/ProductSkin.cpp lays it out), with the
// browser docked under it, the status bar and the windows they open; "Small" is the same at 0.75.
// The host-window tests click through these.

namespace valtrune::test::bigSkin
{
struct Point { int x, y; };

constexpr int width = 1126;
constexpr int height = 394;

// The top bar.
constexpr Point previousPresetButton { 395, 28 };
constexpr Point presetNameDisplay { 566, 28 };
constexpr Point nextPresetButton { 737, 28 };
constexpr Point browseButton { 808, 28 };
constexpr Point saveButton { 888, 28 };
constexpr Point aboutButton { 1059, 28 };
constexpr Point optionsButton { 1095, 28 };

// The panel.
constexpr Point lowCutSwitch { 81, 124 };
constexpr Point driveKnob { 301, 146 };
/** The value under the Drive knob, which a double-click opens for typing. */
constexpr Point driveValue { 300, 205 };
/** The "Tone High-Pass" value under its knob: 78 x 16 at (360, 307). */
constexpr int toneHighPassValueLeft = 360, toneHighPassValueTop = 307;
constexpr int toneHighPassValueWidth = 78, toneHighPassValueHeight = 16;

// The browser docked under the panel.
/** The first tags of the first filter column (the tag editor's, in Edit Mode). */
constexpr Point cleanTag { 212, 451 };
constexpr Point warmTag { 212, 555 };
/** "Alpha" and "Beta", the first two rows once Edit Mode shows only the user's presets. */
constexpr Point firstUserPreset { 448, 429 };
constexpr Point betaInEditMode { 448, 449 };
/** "No" on the delete question, placed above the first row it asks about. */
constexpr Point deleteQuestionNo { 659, 390 };
/** The name field in Save As, right-aligned in the browser's bottom row. */
constexpr Point saveAsNameField { 853, 798 };

/** The toolbar row lies this far above the editor's bottom edge, on every skin. */
constexpr int toolbarAboveTheBottom = 33;
constexpr Point editModeButton { 55, 797 };
/** The right end of the Edit Mode button, clear of its picture and text. */
constexpr int editModeButtonEnd = 99;
constexpr Point deleteButton { 146, 797 };
constexpr Point exportButton { 226, 797 };
constexpr Point importButton { 308, 797 };

// The status bar (under the panel alone, and under the docked browser) and its pages.
constexpr Point midiButton { 1044, 401 };
constexpr Point midiPageLoad { 990, 372 };
constexpr Point midiPageSave { 1040, 372 };
/** The GUI button under the docked browser and the skin page's "Small" over it. */
constexpr Point guiButton { 1100, 821 };
constexpr Point smallSkinChoice { 1085, 779 };

// The options window.
constexpr Point presetsPanelHeader { 340, 107 };
constexpr Point presetWarningBox { 301, 139 };
constexpr Point midiPanelHeader { 328, 132 };
constexpr Point midiMapBox { 301, 164 };
constexpr Point midiMapBrowse { 801, 164 };
constexpr Point optionsCloseButton { 827, 54 };

/** The "Small" skin is the "Big" one at three quarters. */
constexpr Point onSmallSkin (Point p) { return { p.x * 3 / 4, p.y * 3 / 4 }; }
}

namespace valtrune::test::smallSkin
{
using bigSkin::Point;

constexpr int width = bigSkin::width * 3 / 4;

constexpr Point optionsButton = bigSkin::onSmallSkin (bigSkin::optionsButton);
/** The options window's "USER INTERFACE" panel header, its skin combo box and the box's "Big". */
constexpr Point userInterfaceHeader { 224, 147 };
constexpr Point skinCombo { 453, 179 };
constexpr Point bigItem { 400, 216 };
}
