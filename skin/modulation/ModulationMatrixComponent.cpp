/*
 * Shows a ModulationMatrix's routes as a scrolling table of rows under a four-button toolbar, and
 * writes the user's edits back to the model when one is attached. The component owns the rows and
 * the table, and keeps each row's index equal to its position in `rows`: `layoutRows` renumbers
 * them after every add, delete, move or rebuild, before `refreshSelectionMarks` compares indices
 * with `selectedRow`. Row edits go up through `rowChanged` to `model->setRoute`. The model's two
 * broadcasters come back through `changeListenerCallback`: a routes change rebuilds every row, and
 * a source-values change only redraws the modulation on each amount slider.
 */
#include "skin/modulation/ModulationMatrixComponent.h"

#include "skin/panel/BaseGFXController.h"
#include "skin/archive/SkinSource.h"
#include "widgets/DefaultLookAndFeel.h"

using namespace juce;

namespace
{
// `background` fills the component, even rows and the row area; `oddRow` shades rows with odd
// indices; `selectedRowColour` replaces either on the selected row.
const Colour background (0xffc5c5c5);
const Colour oddRow (0xffa3a3a3);
const Colour selectedRowColour (0xffd09b59);
constexpr int toolbarButtonSize = 24;
} // namespace

//==============================================================================
ModulationMatrixComponent::ModulationMatrixComponent()
    : addButton ("Add Row", DefaultLookAndFeel::addRowIcon),
      deleteButton ("Delete Row", DefaultLookAndFeel::deleteRowIcon),
      moveUpButton ("Move Up", DefaultLookAndFeel::moveUpIcon),
      moveDownButton ("Move Down", DefaultLookAndFeel::moveDownIcon),
      table (std::make_unique<Table>())
{
    toolbar.setAlignment (ComponentRow::alignStart);
    toolbar.setSpacing (0);

    // Each toolbar button is a fixed 24 x 24 square, and this component listens to all four.
    for (auto* b : { &addButton, &deleteButton, &moveUpButton, &moveDownButton })
    {
        b->setSize (toolbarButtonSize, toolbarButtonSize);
        b->addListener (this);
        toolbar.addAndMakeVisible (b);
    }

    addAndMakeVisible (toolbar);
    addAndMakeVisible (*table);

    // One menu item per source, numbered by the source itself.
    for (int source = 0; source < ModulationMatrix::numSources; ++source)
        sourceMenu.addItem (source, ModulationMatrix::getModulationSourceName (source));

    setSize (400, 200);
    sendLookAndFeelChange();
}

ModulationMatrixComponent::~ModulationMatrixComponent()
{
    // Detaching first stops the model's broadcasters from calling back into a component that is
    // being torn down.
    detachModel();

    for (auto* b : { &addButton, &deleteButton, &moveUpButton, &moveDownButton })
        b->removeListener (this);

    // Rows go while the row area that parents them still exists; the table follows.
    rows.clear();
    table.reset();
}

void ModulationMatrixComponent::configure (const XmlElement& element, SkinSource& source)
{
    // The binding is configured whatever the element's tag.
    configureBinding (element, source.getParameterManager(), source.getEventsMap());

    if (! element.hasTagName ("ModulationMatrix"))
    {
        setSize (400, 200);
        return;
    }

    // A size child without width or height gives 0 for that side, because the attribute reads
    // default to 0.
    if (auto* size = BaseGFXController::findChild (element, "size"))
        setSize (size->getIntAttribute ("width"), size->getIntAttribute ("height"));
    else
        setSize (400, 200);

    if (auto* pos = BaseGFXController::findChild (element, "pos"))
        setTopLeftPosition (pos->getIntAttribute ("left"), pos->getIntAttribute ("top"));
}

void ModulationMatrixComponent::setModel (ModulationMatrix* newModel)
{
    // Re-attaching the same model is a no-op, so no listener is added twice and the rows are not
    // rebuilt.
    if (newModel == model)
        return;

    detachModel();
    model = newModel;

    if (model != nullptr)
    {
        model->getRoutesBroadcaster().addChangeListener (this);
        model->getSourceValuesBroadcaster().addChangeListener (this);
    }

    // Runs with a null model too, which leaves the table empty.
    rebuild();
}

void ModulationMatrixComponent::detachModel()
{
    if (model == nullptr)
        return;

    model->getRoutesBroadcaster().removeChangeListener (this);
    model->getSourceValuesBroadcaster().removeChangeListener (this);
    model = nullptr;
}

PopupMenuEx& ModulationMatrixComponent::getDestinationMenu (int source)
{
    // Source 2 gives menu 2; -1, or any number from numSources up, gives the extra last menu.
    return destinationMenus[isPositiveAndBelow (source, ModulationMatrix::numSources) ? (size_t) source
                                                                                      : destinationMenus.size() - 1];
}

String ModulationMatrixComponent::formatAmount (float amount)
{
    // Four decimals; a negative value carries its own minus and zero gets no sign, so 0.5 gives
    // "+0.5000" and 0 gives "0.0000".
    return (amount > 0.0f ? "+" : "") + String (amount, 4);
}

//==============================================================================
void ModulationMatrixComponent::buttonClicked (Button* button)
{
    // With Command the arrows move the selected row; without it they only move the selection.
    const bool command = ModifierKeys::currentModifiers.isCommandDown();

    if (button == &addButton)
        addRow();
    else if (button == &deleteButton)
        deleteSelectedRow();
    else if (button == &moveUpButton)
    {
        if (command)
            moveSelectedRow (-1);
        else if (selectedRow >= 1)
            selectRow (selectedRow - 1);
    }
    else if (button == &moveDownButton)
    {
        if (command)
            moveSelectedRow (1);
        else if (selectedRow < rows.size() - 1)
            selectRow (selectedRow + 1);
    }
}

void ModulationMatrixComponent::addRow()
{
    const auto& emptyRoute = ModulationMatrix::Route {};
    // The new row goes at the end and is shown before the model hears of it.
    auto* row = rows.add (std::make_unique<Row> (*this, rows.size()));
    row->showRoute (emptyRoute);
    table->getRowArea().addAndMakeVisible (row);

    if (model != nullptr)
        model->addRoute (emptyRoute, -1, true);

    giveRowItsMenus (*row);
    layoutRows();
    refreshSelectionMarks();
}

void ModulationMatrixComponent::deleteSelectedRow()
{
    // Without a selection there is nothing to delete.
    if (! isPositiveAndBelow (selectedRow, rows.size()))
        return;

    if (model != nullptr)
        model->removeRoute (selectedRow);

    rows.remove (selectedRow);
    layoutRows();
    // The selection stays at the same position, clamped to the new last row: with 3 rows and row 2
    // selected it becomes 1, and deleting the only row leaves -1.
    selectedRow = jmin (selectedRow, rows.size() - 1);
    refreshSelectionMarks();
}

void ModulationMatrixComponent::moveSelectedRow (int step)
{
    const int target = selectedRow + step;
    // Both ends must lie inside the table, so Up on the first row or Down on the last does
    // nothing.
    if (! isPositiveAndBelow (selectedRow, rows.size()) || ! isPositiveAndBelow (target, rows.size()))
        return;

    if (model != nullptr)
        model->moveRoute (selectedRow, target);

    // The model moves first, then the view; `layoutRows` renumbers the rows before the marks are
    // compared.
    rows.move (selectedRow, target);
    layoutRows();
    selectedRow = target;
    refreshSelectionMarks();
    // Repainted because rows that changed places also swap their stripe colour.
    table->repaint();
}

void ModulationMatrixComponent::selectRow (int index)
{
    // Re-selecting the current row changes nothing.
    if (index == selectedRow)
        return;

    selectedRow = index;
    refreshSelectionMarks();
}

void ModulationMatrixComponent::rowChanged (Row& row, bool amountChanged)
{
    if (model != nullptr)
    {
        auto route = row.getShownRoute();
        // Only the copy sent to the model is clamped to -1..1; the slider keeps the value it
        // shows.
        route.amount = jlimit (-1.0f, 1.0f, route.amount);
        model->setRoute (rows.indexOf (&row), route);
    }

    // The destination menu follows the source, so it is handed out again after every edit.
    giveRowItsMenus (row);

    if (amountChanged)
        row.refreshAmountText();
}

void ModulationMatrixComponent::giveRowItsMenus (Row& row)
{
    row.getSourceBox().setMenu (sourceMenu, false);
    row.getDestinationBox().setMenu (getDestinationMenu (row.getSourceBox().getSelectedIndex()), false);
}

void ModulationMatrixComponent::rebuild()
{
    // Every row is recreated from the model's routes in order, so any selection must be dropped.
    rows.clear();

    if (model != nullptr)
    {
        for (int i = 0; i < model->getNumRoutes(); ++i)
        {
            auto* row = rows.add (std::make_unique<Row> (*this, i));
            row->showRoute (model->getRoute (i));
            table->getRowArea().addAndMakeVisible (row);
        }
    }

    layoutRows();

    // New rows start unmarked, so marks need refreshing only if something was selected.
    if (selectedRow != -1)
    {
        selectedRow = -1;
        refreshSelectionMarks();
    }

    for (auto* row : rows)
        giveRowItsMenus (*row);

    refreshModulationDisplay();
}

void ModulationMatrixComponent::refreshModulationDisplay()
{
    for (auto* row : rows)
    {
        const int source = row->getSourceBox().getSelectedIndex();
        // A row whose source is out of range keeps its last modulation value.
        if (model != nullptr && isPositiveAndBelow (source, ModulationMatrix::numSources))
            row->getAmountSlider().setModulationValue (model->getSourceValue (source));
    }
}

void ModulationMatrixComponent::refreshSelectionMarks()
{
    for (auto* row : rows)
        row->setSelected (row->getRowIndex() == selectedRow);
}

void ModulationMatrixComponent::changeListenerCallback (ChangeBroadcaster* source)
{
    if (model == nullptr)
        return;

    // Source values only redraw the sliders; a routes change rebuilds every row.
    if (source == &model->getSourceValuesBroadcaster())
        refreshModulationDisplay();
    else if (source == &model->getRoutesBroadcaster())
        rebuild();
}

//==============================================================================
void ModulationMatrixComponent::mouseDown (const MouseEvent&)
{
    // A press on the component outside the rows clears the selection.
    if (selectedRow != -1)
        selectRow (-1);
}

void ModulationMatrixComponent::paint (Graphics& g)
{
    DefaultLookAndFeel::drawRoundedBox (g, getLocalBounds(), background, Colours::black, 8.0f, 3.0f);
}

void ModulationMatrixComponent::resized()
{
    toolbar.setTopLeftPosition (5, 4);
    const int tableY = toolbar.getBottom() + 3;
    // 8 pixels of margin at both sides and at the bottom; a 400-wide component gives a 384-wide
    // table.
    table->setBounds (8, tableY, jmax (0, getWidth() - 16), jmax (0, getHeight() - 8 - tableY));
    layoutRows();
}

void ModulationMatrixComponent::layoutRows()
{
    auto& area = table->getRowArea();
    // The row area is at least as tall as the visible table under the 19-pixel header and the
    // 2-pixel frame, so its background fills the view: 3 rows of 37 in a 150-high table gives
    // max(111, 129) = 129.
    area.setSize (area.getWidth(), jmax (rows.size() * Row::height, table->getHeight() - 21));

    for (int i = 0; i < rows.size(); ++i)
    {
        auto* row = rows.getUnchecked (i);
        row->setBounds (0, Row::height * i, area.getWidth(), Row::height);
        // Renumbering keeps the stripes and selection marks in step with the new order.
        row->setRowIndex (i);
    }
}

void ModulationMatrixComponent::parentHierarchyChanged()
{
    sendLookAndFeelChange();
}

//==============================================================================
ModulationMatrixComponent::Row::Row (ModulationMatrixComponent& ownerToUse, int index)
    : owner (ownerToUse), rowIndex (index)
{
    amountText.setEditable (false, false);
    amountText.setJustification (Justification::centredRight);
    // "+0.5000" must fit the narrow box whole.
    amountText.setIndent (2);

    // The list is typed as `Component*` because the four members have different types.
    for (auto* c : std::initializer_list<Component*> { &sourceBox, &destinationBox, &amountSlider, &amountText })
        addAndMakeVisible (c);

    sourceBox.addListener (this);
    destinationBox.addListener (this);
    amountSlider.addListener (this);

    // A press on a chooser or the slider selects the row too.
    for (auto* c : std::initializer_list<Component*> { &sourceBox, &destinationBox, &amountSlider })
        c->addMouseListener (this, false);
}

ModulationMatrixComponent::Row::~Row()
{
    // Listeners come off before the children are removed and destroyed.
    for (auto* c : std::initializer_list<Component*> { &sourceBox, &destinationBox, &amountSlider })
        c->removeMouseListener (this);

    sourceBox.removeListener (this);
    destinationBox.removeListener (this);
    amountSlider.removeListener (this);
    removeAllChildren();
}

void ModulationMatrixComponent::Row::showRoute (const ModulationMatrix::Route& route)
{
    // No notifications, so showing a route does not call `rowChanged` and write it back to the
    // model; the text is refreshed by hand instead.
    sourceBox.setSelectedIndex (route.source, false);
    destinationBox.setSelectedIndex (route.destination, false);
    amountSlider.setValue (route.amount, dontSendNotification);
    refreshAmountText();
}

ModulationMatrix::Route ModulationMatrixComponent::Row::getShownRoute() const
{
    return { sourceBox.getSelectedIndex(), destinationBox.getSelectedIndex(), (float) amountSlider.getValue() };
}

void ModulationMatrixComponent::Row::setRowIndex (int newIndex)
{
    // Repaints only when the index, and with it the stripe, changes.
    if (newIndex == rowIndex)
        return;

    rowIndex = newIndex;
    repaint();
}

void ModulationMatrixComponent::Row::setSelected (bool shouldBeSelected)
{
    if (shouldBeSelected == selected)
        return;

    selected = shouldBeSelected;
    repaint();
}

void ModulationMatrixComponent::Row::refreshAmountText()
{
    amountText.setText (formatAmount ((float) amountSlider.getValue()));
}

void ModulationMatrixComponent::Row::comboBoxExChanged (ComboBoxEx*)
{
    // A chooser change leaves the amount text alone; a slider change refreshes it.
    owner.rowChanged (*this, false);
}

void ModulationMatrixComponent::Row::sliderValueChanged (Slider*)
{
    owner.rowChanged (*this, true);
}

void ModulationMatrixComponent::Row::mouseDown (const MouseEvent&)
{
    // Uses the row's position in the owner's array, not its stored index.
    owner.selectRow (owner.rows.indexOf (this));
}

void ModulationMatrixComponent::Row::paint (Graphics& g)
{
    // The selected colour overrides the stripe.
    g.fillAll (selected ? selectedRowColour : (rowIndex % 2 != 0 ? oddRow : background));
    g.setColour (Colours::black);
    g.drawHorizontalLine (getHeight() - 1, 0.0f, (float) getWidth());
}

void ModulationMatrixComponent::Row::resized()
{
    sourceBox.setBounds (4, 8, 150, 20);
    destinationBox.setBounds (sourceBox.getRight() + 4, 8, 150, 20);
    amountText.setBounds (getWidth() - 55, 8, 51, 20);
    const int sliderX = destinationBox.getRight() + 5;
    // Width 600 gives text at 545, slider x 313 (4+150+4+150+5) and slider width 600-12-51-313 =
    // 224.
    amountSlider.setBounds (sliderX, 2, jmax (0, getWidth() - 12 - amountText.getWidth() - sliderX), 30);
}

//==============================================================================
ModulationMatrixComponent::Table::Table()
{
    viewport.setWantsKeyboardFocus (false);
    viewport.setScrollBarsShown (true, false);
    viewport.getVerticalScrollBar().setAutoHide (false);
    // The viewport does not own the row area, which is a member here; the vertical bar stays
    // visible even when not needed.
    viewport.setViewedComponent (&rowArea, false);

    addAndMakeVisible (viewport);
    addAndMakeVisible (shape);
    addAndMakeVisible (header);
}

ModulationMatrixComponent::Table::~Table()
{
    // Unhooks the row area before the members are destroyed.
    viewport.setViewedComponent (nullptr, false);
}

void ModulationMatrixComponent::Table::resized()
{
    // The frame is added after the viewport, so it is drawn over it; clicks pass through it.
    shape.setBounds (getLocalBounds());
    header.setBounds (0, 0, getWidth(), headerHeight);
    viewport.setBounds (1, headerHeight + 1, jmax (0, getWidth() - 2), jmax (0, getHeight() - headerHeight - 2));

    // The rows get the viewport's inner width minus the scroll bar, if it is shown.
    const int scrollBar = viewport.getVerticalScrollBar().isVisible() ? viewport.getScrollBarThickness() : 0;
    rowArea.setSize (jmax (0, getWidth() - 2 - scrollBar), rowArea.getHeight());
}

void ModulationMatrixComponent::Table::RowArea::paint (Graphics& g)
{
    g.fillAll (background);
}

void ModulationMatrixComponent::Table::RowArea::resized()
{
    // The rows follow the area's width and keep their height.
    for (auto* child : getChildren())
        child->setSize (getWidth(), child->getHeight());
}

void ModulationMatrixComponent::Table::Shape::paint (Graphics& g)
{
    DefaultLookAndFeel::drawRoundedFrame (g, getLocalBounds(), background, Colours::white, 6.0f, 1.0f);
}

void ModulationMatrixComponent::Table::Header::paint (Graphics& g)
{
    g.fillAll (Colour (0xff5b5b5b));
    g.setColour (Colours::white);
    g.setFont (DefaultLookAndFeel::getDefaultBoldFont().withHeight (13.0f));
    // The label positions roughly follow the source and destination columns laid out in
    // `Row::resized`.
    g.drawText ("Source", 5, 0, 150, 20, Justification::centred, false);
    g.drawText ("Destination", 160, 0, 150, 20, Justification::centred, false);
    g.drawText ("Amount", 318, 0, 633, 20, Justification::centred, false);
}
