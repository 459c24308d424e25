#pragma once

// Where the "Big" skin puts what a user clicks in its top bar (tools/skins/ProductSkin.cpp lays
// them out), and the toolbar of the browser docked under it; "Small" is the same at 0.75. The
// host-window tests click through these.

namespace valtrune::test::bigSkin
{
struct Point { int x, y; };

constexpr Point previousPresetButton { 395, 28 };
constexpr Point nextPresetButton { 737, 28 };
constexpr Point browseButton { 808, 28 };
constexpr Point saveButton { 888, 28 };
constexpr Point aboutButton { 1059, 28 };
constexpr Point optionsButton { 1095, 28 };
constexpr Point driveKnob { 301, 146 };

constexpr Point editModeButton { 55, 797 };
constexpr Point deleteButton { 146, 797 };
constexpr Point exportButton { 226, 797 };
constexpr Point importButton { 308, 797 };

constexpr int width = 1126;
constexpr int height = 394;
}
