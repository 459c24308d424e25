/*
 * Tests ModulationMatrixComponent by pressing its toolbar buttons through buttonClicked, with the
 * command modifier held or not, and then checking both the view's rows and the ModulationMatrix
 * model it is attached to. The fixture owns the model and the view and attaches them in its
 * constructor, so each test starts with no routes and no rows. Without the command key the move
 * buttons step the selection; with it they move the selected route and its row component together.
 * Changes made to the model from outside reach the view through the routes broadcaster and rebuild
 * its rows. Pixel checks on a rendering cover the row shading, and a plain test covers the amount
 * text.
 */
#include "skin/modulation/ModulationMatrixComponent.h"
#include "tests/skin/SkinControlTestKit.h"

using namespace valtrune::test;

namespace
{
using Route = ModulationMatrix::Route;

/** A matrix view over a model, with the command key held or not while a toolbar button is clicked. */
class MatrixView : public ::testing::Test
{
protected:
    MatrixView()
    {
        view.setSize (640, 240);
        view.setModel (&model);
    }

    // Clears the global modifier state once more, so no modifier set during a test is still held
    // when the next test runs.
    ~MatrixView() override { juce::ModifierKeys::currentModifiers = {}; }

    void click (juce::Button& button, bool command = false)
    {
        // buttonClicked reads the current modifiers to choose between moving and selecting, so the
        // command key is set only for this one call and cleared right after it.
        juce::ModifierKeys::currentModifiers = command ? juce::ModifierKeys::commandModifier : juce::ModifierKeys();
        view.buttonClicked (&button);
        juce::ModifierKeys::currentModifiers = {};
    }

    void addRows (int n)
    {
        for (int i = 0; i < n; ++i)
            click (view.getAddButton());
    }

    // The tests give route i the destination i, so this list shows the order of the routes after a
    // move.
    juce::Array<int> destinations() const
    {
        juce::Array<int> result;
        for (int i = 0; i < model.getNumRoutes(); ++i)
            result.add (model.getRoute (i).destination);
        return result;
    }

    ScopedDefaultLookAndFeel laf;
    ModulationMatrix model;
    ModulationMatrixComponent view;
};
} // namespace

TEST_F (MatrixView, AddRowShowsAnEmptyUnselectedRouteAndAppendsItToTheModel)
{
    click (view.getAddButton());

    ASSERT_EQ (view.getNumRows(), 1);
    auto& row = *view.getRow (0);
    EXPECT_EQ (row.getSourceBox().getSelectedIndex(), -1);
    EXPECT_EQ (row.getDestinationBox().getSelectedIndex(), -1);
    // A zero amount is shown without a sign, unlike the positive amounts below.
    EXPECT_EQ (row.getAmountText().getText(), "0.0000");
    EXPECT_FALSE (row.isSelected());
    EXPECT_EQ (view.getSelectedRow(), -1);
    ASSERT_EQ (model.getNumRoutes(), 1);
    // A source of -1 marks a route with nothing chosen yet.
    EXPECT_EQ (model.getRoute (0).source, -1);
}

TEST_F (MatrixView, DeleteRowNeedsASelectionAndLeavesNoneAfterTheLast)
{
    addRows (1);
    click (view.getDeleteButton());
    // With no row selected, delete does nothing.
    EXPECT_EQ (view.getNumRows(), 1) << "nothing selected, nothing deleted";

    // Move down with nothing selected selects row 0 rather than moving anything.
    click (view.getMoveDownButton());   // selects the first row
    EXPECT_EQ (view.getSelectedRow(), 0);
    click (view.getDeleteButton());
    EXPECT_EQ (view.getNumRows(), 0);
    EXPECT_EQ (model.getNumRoutes(), 0);
    EXPECT_EQ (view.getSelectedRow(), -1);
}

TEST_F (MatrixView, MovesWithTheCommandKeyAndSelectsWithout)
{
    addRows (3);
    for (int i = 0; i < 3; ++i)
        model.setRoute (i, { 0, i, 0.0f });

    // With nothing selected, move up does nothing, with or without the command key.
    click (view.getMoveUpButton());
    click (view.getMoveUpButton(), true);
    EXPECT_EQ (view.getSelectedRow(), -1) << "nothing to move or select above nothing";

    click (view.getMoveDownButton());
    EXPECT_EQ (view.getSelectedRow(), 0);
    click (view.getMoveUpButton());
    click (view.getMoveUpButton(), true);
    EXPECT_EQ (view.getSelectedRow(), 0) << "the first row stays first";

    // Without the command key each move down steps the selection one row: 0, then 1, then 2.
    click (view.getMoveDownButton());
    click (view.getMoveDownButton());
    EXPECT_EQ (view.getSelectedRow(), 2);
    click (view.getMoveDownButton(), true);
    EXPECT_EQ (view.getSelectedRow(), 2) << "the last row stays last";
    EXPECT_EQ (destinations(), juce::Array<int> ({ 0, 1, 2 }));

    // Moving with the command key moves the row component itself: the same object is now at index
    // 1, knows its new index and keeps the selection, and the model's order becomes 0, 2, 1.
    auto* moved = view.getRow (2);
    click (view.getMoveUpButton(), true);
    EXPECT_EQ (view.getSelectedRow(), 1);
    EXPECT_EQ (view.getRow (1), moved);
    EXPECT_EQ (moved->getRowIndex(), 1);
    EXPECT_TRUE (moved->isSelected());
    EXPECT_FALSE (view.getRow (2)->isSelected());
    EXPECT_EQ (destinations(), juce::Array<int> ({ 0, 2, 1 }));
}

TEST_F (MatrixView, ChoicesAndAmountsReachTheModelWithTheAmountClamped)
{
    addRows (2);
    auto& row = *view.getRow (1);

    // Selecting with notification sends the choice on to the model, and the destination box then
    // offers the menu the view builds for source 3.
    row.getSourceBox().setSelectedIndex (3, true);
    EXPECT_EQ (model.getRoute (1).source, 3);
    EXPECT_EQ (row.getDestinationBox().getActiveMenu().getNumItems(),
               view.getDestinationMenu (3).getNumItems());

    // A value of 1.3 is clamped to 1.0 in both the model and the text.
    row.getAmountSlider().setValue (1.3, juce::sendNotificationSync);
    EXPECT_EQ (model.getRoute (1).amount, 1.0f);
    EXPECT_EQ (row.getAmountText().getText(), "+1.0000");

    row.getAmountSlider().setValue (-0.25, juce::sendNotificationSync);
    EXPECT_EQ (model.getRoute (1).amount, -0.25f);
    EXPECT_EQ (row.getAmountText().getText(), "-0.2500");
    EXPECT_EQ (model.getRoute (0).source, -1) << "the other row is untouched";
}

TEST_F (MatrixView, ARoutesChangeFromOutsideRebuildsTheRowsAndClearsTheSelection)
{
    addRows (1);
    click (view.getMoveDownButton());

    // The route is added without the view's help, so the view learns of it only from the broadcast
    // that follows.
    model.addRoute ({ 2, 7, 0.5f }, -1, false);
    model.getRoutesBroadcaster().sendSynchronousChangeMessage();

    ASSERT_EQ (view.getNumRows(), 2);
    // Rebuilding the rows drops the selection that move down had set on row 0.
    EXPECT_EQ (view.getSelectedRow(), -1);
    EXPECT_EQ (view.getRow (1)->getSourceBox().getSelectedIndex(), 2);
    EXPECT_EQ (view.getRow (1)->getAmountText().getText(), "+0.5000");

    view.setModel (nullptr);
    EXPECT_EQ (view.getNumRows(), 0);
    click (view.getAddButton());
    // After setModel (nullptr) the rows are gone, and add no longer reaches the model, which keeps
    // its two routes.
    EXPECT_EQ (model.getNumRoutes(), 2) << "a detached view changes only itself";
}

TEST_F (MatrixView, RowsAlternateTheirShadeAndTheSelectedOneIsOrange)
{
    addRows (3);
    click (view.getMoveDownButton());
    // The first move down selects row 0 and the second selects row 1.
    click (view.getMoveDownButton());   // row 1 selected

    const auto image = render (view);
    // The row area's position in view coordinates; each row then starts one Row::height further
    // down.
    const auto origin = view.getTable().getRowArea().getScreenPosition() - view.getScreenPosition();
    // Samples a column 3 pixels inside each row's right edge, 2 pixels below each row's top.
    const int x = origin.x + view.getRow (0)->getWidth() - 3;

    EXPECT_TRUE (pixelIs (image, x, origin.y + 2, juce::Colour (0xffc5c5c5)));
    // Rows 0 and 2 share one shade, and the selected row 1 is orange.
    EXPECT_TRUE (pixelIs (image, x, origin.y + ModulationMatrixComponent::Row::height + 2, juce::Colour (0xffd09b59)));
    EXPECT_TRUE (pixelIs (image, x, origin.y + 2 * ModulationMatrixComponent::Row::height + 2, juce::Colour (0xffc5c5c5)));

    click (view.getMoveDownButton());   // row 2 selected: row 1 shows its odd shade
    // Once unselected, row 1 shows a shade different from rows 0 and 2, so the shade alternates
    // with the row index.
    EXPECT_TRUE (pixelIs (render (view), x, origin.y + ModulationMatrixComponent::Row::height + 2,
                          juce::Colour (0xffa3a3a3)));
}

TEST (ModulationMatrixView, AmountText)
{
    // Positive amounts get a "+", zero gets no sign, and every amount shows four decimals.
    const std::pair<float, const char*> cases[] = { { 0.5f, "+0.5000" }, { -0.25f, "-0.2500" }, { 0.0f, "0.0000" },
                                                    { 1.0f, "+1.0000" } };
    for (auto [amount, text] : cases)
        EXPECT_EQ (ModulationMatrixComponent::formatAmount (amount), juce::String (text)) << amount;
}
