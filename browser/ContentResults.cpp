/*
 * Shows the browser's shown items that the filter left visible as a grid of toggle-button rows.
 * The rows fill each column top to bottom, and the grid scrolls sideways. The selection lives in
 * the buttons' toggle states. Each Result pairs an item with its button, and the panel listens to
 * every button's mouse events. selectIndex() turns those events into single, toggle or range
 * selection and reports clicks to the listeners. selectedItem, selectedCount, anchorIndex and
 * rangeEndIndex are adjusted by the methods that add, remove, sort or toggle rows. Rows stay in
 * natural name order, and an inline editor placed over a row handles renames, with warnings.
 */
#include "browser/ContentResults.h"
#include "browser/BrowserIcons.h"
#include "browser/ContentBrowser.h"
#include "core/content/ContentItem.h"
#include "core/content/ContentSource.h"
#include "core/content/NaturalCompare.h"

#include <set>
#include <unordered_map>

using namespace juce;

namespace
{
const Colour selectedRowColour = Colour (0xffe85100).brighter (0.2f);
const Colour panelColour { 0xffe3e3e3 };
}

//==============================================================================
void ContentResults::Result::LF::drawButtonBackground (Graphics& g, Button& b, const Colour&, bool, bool)
{
    // Only rows that are on draw a background; rows that are off show the panel behind them.
    if (b.getToggleState())
        g.fillAll (selectedRowColour);
}

void ContentResults::Result::LF::drawButtonText (Graphics& g, TextButton& b, bool, bool)
{
    // Read-only items are drawn bold, and the text of rows that are off is a lighter black.
    auto& row = static_cast<ResultButton&> (b).row;
    g.setFont (row.item != nullptr && row.item->isReadOnly() ? getDefaultBoldFont() : getDefaultFont());
    g.setColour (b.getToggleState() ? Colours::black : Colours::black.brighter (0.3f));
    g.drawFittedText (b.getButtonText(), b.getLocalBounds().reduced (3, 0), Justification::centredLeft, 1, 1.0f);
}

ContentResults::Result::ResultButton::ResultButton (Result& owner)
    : TextButton (owner.item != nullptr ? owner.item->getName() : String()), row (owner)
{
    // Rows never take keyboard focus, so arrow keys and shortcuts keep reaching the panel's
    // keyPressed().
    setWantsKeyboardFocus (false);
    setLookAndFeel (&row.lf);
}

ContentResults::Result::Result (ContentResults& owner, ContentItem* resultItem)
    : item (resultItem), lf (owner.rowLook), button (std::make_unique<ResultButton> (*this))
{
    // The panel receives each button's mouse events. mouseDown() and mouseDoubleClick() find the
    // row through the event's component.
    button->addMouseListener (&owner, false);
    button->setInterceptsMouseClicks (true, false);
}

ContentResults::Result::~Result()
{
    // Detaches the button from the row's look-and-feel before the Result's members are destroyed.
    button->setLookAndFeel (nullptr);
}

//==============================================================================
ContentResults::ContentResults (ContentBrowser& owner)
    : browser (owner)
{
    setWantsKeyboardFocus (true);

    BrowserIcons::setToggleButtonImages (expandButton, BrowserIcons::expandOff, BrowserIcons::expandOn);
    expandButton.setClickingTogglesState (true);
    addAndMakeVisible (header);

    // Only the horizontal scroll bar is shown: rows fill columns of the viewport's height, and
    // extra columns run off to the right. The viewport does not own the content.
    viewport.setScrollBarsShown (false, true, false, true);
    viewport.setViewedComponent (&content, false);
    viewport.setWantsKeyboardFocus (false);
    addAndMakeVisible (viewport);

    renameEditor.setSelectAllOnFocus (true);
    // A drop onto the editor cancels the rename rather than committing it.
    renameEditor.onDrop = [this] { commitRename (false); };
    renameEditor.setIndents (3, 3);
    renameEditor.addListener (this);
    addChildComponent (renameEditor);
}

ContentResults::~ContentResults()
{
    // The warning goes first, and then the rows delete their buttons.
    renameWarning.reset();
    rows.clear();
}

//==============================================================================
void ContentResults::rebuild()
{
    // clearRows() drops both the selection and the anchor, so both are kept here by item pointer
    // and matched against the new rows after sorting.
    std::set<const ContentItem*> remembered;
    for (auto* item : getSelectedItems())
        remembered.insert (item);
    const auto* anchorItem = getRowItem (anchorIndex);
    clearRows();

    for (auto* item : browser.getShownItems())
        if (! item->isHiddenByFilter())
            addRow (item);
    sortRows();

    // Shift-click goes on from the same item when the filter left it shown.
    if (const int anchorRow = getRowIndex (anchorItem); anchorRow >= 0)
        anchorIndex = anchorRow;

    // Each remembered item that is still shown is turned on again. selectedItem ends on the last
    // of them in row order, and listeners hear once.
    for (int i = 0; i < rows.size(); ++i)
    {
        if (remembered.count (rows[i]->item) != 0)
        {
            rows[i]->button->setToggleState (true, dontSendNotification);
            ++selectedCount;
            selectedItem = rows[i]->item;
        }
    }

    listeners.call ([this] (Listener& l) { l.selectionChanged (this); });
}

void ContentResults::setItems (const Array<ContentItem*>& items)
{
    // Unlike rebuild(), this takes the given items whether or not the filter hid them. It keeps no
    // selection and tells no listener.
    clearRows();
    for (auto* item : items)
        addRow (item);
    sortRows();
}

void ContentResults::addItem (ContentItem* item)
{
    // Null items and items already listed are ignored.
    if (item == nullptr || getRowIndex (item) >= 0)
        return;
    addRow (item);
    sortRows();
}

void ContentResults::addRow (ContentItem* item)
{
    auto* row = rows.add (new Result (*this, item));
    row->button->addListener (this);
    content.addAndMakeVisible (*row->button);
}

void ContentResults::removeItemRow (ContentItem* item)
{
    const int index = getRowIndex (item);
    if (index < 0)
        return;

    // Counters and pointers that refer to the row are cleared before it goes. The anchor moves
    // down one when a row before it is removed, so it stays on the same item.
    if (rows[index]->button->getToggleState())
        --selectedCount;
    if (selectedItem == item)
        selectedItem = nullptr;
    if (renamingItem == item)
        commitRename (false);
    rows.remove (index);
    if (index < anchorIndex)
        --anchorIndex;
    rangeEndIndex = -1;
    layoutRows();
}

void ContentResults::removeReadOnlyRows()
{
    // Walks backwards, so removing row i leaves the rows still to visit at their indices.
    for (int i = rows.size(); --i >= 0;)
        if (rows[i]->item->isReadOnly())
            removeItemRow (rows[i]->item);
    // Lays the rows out again even when no row was removed.
    layoutRows();
}

void ContentResults::clearRows()
{
    // Items may be about to go with a rescan: nothing may keep pointing at them.
    commitRename (false);
    renamingItem = nullptr;
    // Detached from the last child backwards first: a child deleted while attached searches its
    // parent's list from the front, which over thousands of rows costs more than the rest of a rebuild.
    content.removeAllChildren();
    rows.clear();
    // With the rows already gone, clearSelection() only zeroes selectedItem and selectedCount.
    clearSelection();
    rangeEndIndex = -1;
}

//==============================================================================
void ContentResults::clearSelection()
{
    selectedItem = nullptr;
    selectedCount = 0;
    for (auto* row : rows)
        row->button->setToggleState (false, dontSendNotification);
}

Array<ContentItem*> ContentResults::getSelectedItems() const
{
    Array<ContentItem*> selected;
    for (auto* row : rows)
        if (row->button->getToggleState())
            selected.add (row->item);
    return selected;
}

void ContentResults::selectItem (ContentItem* item, bool clearFirst, bool notify)
{
    // A null item clears the selection and selects nothing. Otherwise the row is toggled, so with
    // clearFirst false an item that is already on goes off if another row is on too.
    if (clearFirst || item == nullptr)
        clearSelection();

    const int index = getRowIndex (item);
    if (item != nullptr && index >= 0)
        selectIndex (index, toggleSelect, arrowKeyCode, notify);
}

void ContentResults::addToSelection (const Array<ContentItem*>& items)
{
    // One map from item to row index lets each item be found without scanning all the rows.
    std::unordered_map<const ContentItem*, int> rowOfItem;
    for (int i = 0; i < rows.size(); ++i)
        rowOfItem.emplace (rows[i]->item, i);

    for (auto* item : items)
    {
        const auto found = rowOfItem.find (item);
        if (found == rowOfItem.end())
            continue;

        // Each found item becomes selectedItem and the anchor, so the last one found wins.
        // Listeners are not told.
        setRowOn (found->second, true);
        selectedItem = item;
        anchorIndex = found->second;
        rangeEndIndex = -1;
    }

    scrollToSelectedRow();
}

void ContentResults::setRowOn (int index, bool on)
{
    // An unchanged state is a no-op, so selectedCount stays equal to the number of rows that are
    // on.
    auto& button = *rows[index]->button;
    if (button.getToggleState() == on)
        return;
    button.setToggleState (on, dontSendNotification);
    selectedCount += on ? 1 : -1;
}

void ContentResults::selectIndex (int index, int selectMode, int code, bool notify)
{
    if (! isPositiveAndBelow (index, rows.size()))
        return;

    // Without multiple selection, every mode acts as a single click.
    if (! multipleSelection)
        selectMode = singleSelect;

    // The anchor outlives the rows it was set on; fewer rows now keep it on the last.
    anchorIndex = jmin (anchorIndex, rows.size() - 1);

    if (selectMode == rangeSelect && anchorIndex < 0)
    {
        // No anchor yet: nothing is selected, but the click is still reported.
    }
    else
    {
        selectedItem = rows[index]->item;

        if (selectMode == singleSelect)
        {
            anchorIndex = index;
            rangeEndIndex = -1;
            for (int i = 0; i < rows.size(); ++i)
                rows[i]->button->setToggleState (i == index, dontSendNotification);
            selectedCount = 1;
        }
        else if (selectMode == toggleSelect)
        {
            anchorIndex = index;
            rangeEndIndex = -1;
            // Toggling on always works. Toggling off works only while another row stays on, so a
            // toggle click never empties the selection.
            if (! rows[index]->button->getToggleState())
                setRowOn (index, true);
            else if (selectedCount >= 2)
                setRowOn (index, false);
        }
        else
        {
            // The first shift-click clears everything else. Later ones turn off only the previous
            // range before drawing the new one from the anchor. For example, anchor 2 and a
            // shift-click on 5 turn on rows 2 to 5; a shift-click on 3 then turns 2 to 5 off and 2
            // to 3 on.
            if (rangeEndIndex < 0)
            {
                clearSelection();
                selectedItem = rows[index]->item;
            }
            else
                for (int i = jmin (anchorIndex, rangeEndIndex); i <= jmax (anchorIndex, rangeEndIndex); ++i)
                    setRowOn (i, false);

            rangeEndIndex = index;
            for (int i = jmin (anchorIndex, index); i <= jmax (anchorIndex, index); ++i)
                setRowOn (i, true);
        }
    }

    // Listeners hear the click code even when range mode had no anchor and selected nothing.
    scrollToSelectedRow();
    if (notify)
        listeners.call ([this, code] (Listener& l) { l.itemClicked (this, code); });
}

void ContentResults::setMultipleSelection (bool shouldBeMultiple)
{
    if (multipleSelection == shouldBeMultiple)
        return;

    multipleSelection = shouldBeMultiple;
    // Turning multiple selection off keeps only selectedItem, if it still has a row, and notifies
    // no one.
    if (! multipleSelection)
    {
        auto* keep = selectedItem;
        clearSelection();
        if (keep != nullptr && getRowIndex (keep) >= 0)
            selectIndex (getRowIndex (keep), singleSelect, arrowKeyCode, false);
    }
}

bool ContentResults::moveSelection (int step, bool shift, bool byColumn)
{
    // Returns false when no move is possible at all: there are no rows, or a column step has no
    // layout yet. A column step from the first or last column returns true and changes nothing, so
    // the key still counts as used.
    if (rows.isEmpty() || (byColumn && rowsPerColumn <= 0))
        return false;

    const int index = getRowIndex (selectedItem);
    int target = 0;
    // With nothing selected, the move goes to row 0. For example, with 10 rows per column and 25
    // rows, moving row 17 right gives 27, which is clamped to row 24 in the last column. Moving
    // row 24 right stays put, because column 2 is the last.
    if (index >= 0)
    {
        if (byColumn)
        {
            const int column = index / rowsPerColumn, lastColumn = (rows.size() - 1) / rowsPerColumn;
            if ((step > 0 && column >= lastColumn) || (step < 0 && column == 0))
                return true;
        }
        target = jlimit (0, rows.size() - 1, index + step);
    }

    selectIndex (target, shift ? rangeSelect : singleSelect, arrowKeyCode, true);
    return true;
}

bool ContentResults::selectNextItem (bool shift)         { return moveSelection (1, shift, false); }
bool ContentResults::selectPreviousItem (bool shift)     { return moveSelection (-1, shift, false); }
void ContentResults::selectNextColumn (bool shift)       { moveSelection (rowsPerColumn, shift, true); }
void ContentResults::selectPreviousColumn (bool shift)   { moveSelection (-rowsPerColumn, shift, true); }

//==============================================================================
void ContentResults::startRename (bool keepText)
{
    const int index = getRowIndex (selectedItem);
    if (selectedItem == nullptr || index < 0)
        return;

    // With keepText the editor keeps its current text, so reopening after a warning keeps what the
    // user typed.
    renamingItem = selectedItem;
    if (! keepText)
        renameEditor.setText (renamingItem->getName(), false);

    auto& button = *rows[index]->button;
    // The editor covers the row's button, with the bounds mapped into this panel's coordinates.
    renameEditor.setBounds (getLocalArea (&button, button.getLocalBounds()));
    renameEditor.setVisible (true);
    renameEditor.toFront (false);
    if (renameEditor.isShowing())
        renameEditor.grabKeyboardFocus();
}

void ContentResults::commitRename (bool commit)
{
    if (! renameEditor.isVisible())
        return;

    // The editor is hidden before focus returns to the panel. The focus-lost callback this
    // triggers then finds it invisible and returns at once.
    renameEditor.setVisible (false);
    if (isShowing())
        grabKeyboardFocus();

    auto* item = renamingItem;
    const auto text = renameEditor.getText().trim();
    // A cancel, an item no longer in the rows, or an unchanged name ends the rename here.
    if (! commit || item == nullptr || getRowIndex (item) < 0 || text == item->getName())
        return;

    auto problem = ContentBrowser::nameProblem (*item->getSource(), text);
    // A change of case only, such as Bass to bass, skips the name-taken check, since the taken
    // name is the item's own. canRenameTo must still pass.
    if (problem.isEmpty() && (! item->canRenameTo (text)
                              || (! text.equalsIgnoreCase (item->getName()) && item->getSource()->isItemNameTaken (text))))
        problem = "Item with this name already exists.";

    if (problem.isNotEmpty())
    {
        // renamingItem is kept, so alertWindowResult() reopens the editor with the typed text once
        // the warning is dismissed.
        renameWarning = Zor::AlertWindow::showOk (this, "Rename warning", problem, &browser);
        browser.keepClearOfRows (*renameWarning, { item });
        return;
    }

    const ContentBrowser::ItemRef before { item->getSource(), item->getName() };
    if (! item->rename (text))
    {
        // After a failed rename, renamingItem is cleared, so the editor does not reopen.
        renamingItem = nullptr;
        renameWarning = Zor::AlertWindow::showOk (this, "Rename failed",
                                                  "The preset \"" + item->getName() + "\" could not be renamed.", &browser);
        browser.keepClearOfRows (*renameWarning, { item });
        return;
    }

    // The browser gets the old source and name first. Then the item is reloaded, its row is
    // relabelled and the rows are re-sorted so the row moves to the new name's place.
    browser.itemRenamed (before, *item);
    item->load (arrowKeyCode);
    rows[getRowIndex (item)]->button->setButtonText (item->getName());
    sortRows();
    renamingItem = nullptr;
    scrollToSelectedRow();
}

void ContentResults::alertWindowResult (Zor::AlertWindow* alert, int)
{
    // Only the rename warning reopens the editor, and only while the same item is still selected.
    if (alert != renameWarning.get())
        return;

    renameWarning.reset();
    if (renamingItem != nullptr && renamingItem == selectedItem)
        startRename (true);
}

void ContentResults::textEditorReturnKeyPressed (TextEditor&)   { commitRename (true); }
void ContentResults::textEditorEscapeKeyPressed (TextEditor&)   { commitRename (false); }
// Losing focus while a warning is up does not commit again.
void ContentResults::textEditorFocusLost (TextEditor&)          { if (renameWarning == nullptr) commitRename (true); }

//==============================================================================
void ContentResults::setExpandButtonState (bool on, NotificationType notification)
{
    expandButton.setToggleState (on, notification);
}

TextButton* ContentResults::getRowButton (int index) const
{
    // rows[] gives nullptr for an out-of-range index.
    auto* row = rows[index];
    return row != nullptr ? row->button.get() : nullptr;
}

int ContentResults::getRowIndex (const ContentItem* item) const
{
    // A linear search by pointer; a null item gives -1.
    if (item == nullptr)
        return -1;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i]->item == item)
            return i;
    return -1;
}

int ContentResults::indexOfButton (const Component* c) const
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i]->button.get() == c)
            return i;
    return -1;
}

bool ContentResults::comesBefore (const ContentItem* a, const ContentItem* b)
{
    // Names that natural comparison counts equal are ordered by plain comparison, so only
    // identical names tie.
    const int c = naturalCompare (a->getName(), b->getName());
    return c != 0 ? c < 0 : a->getName().compare (b->getName()) < 0;
}

void ContentResults::sortRows()
{
    // Stable, so rows whose names compare equal keep one order across rebuilds. The browser keeps its
    // shown items in this order, so after a filter click the check is all the sorting there is.
    const auto before = [] (const Result* a, const Result* b) { return comesBefore (a->item, b->item); };
    if (! std::is_sorted (rows.begin(), rows.end(), before))
    {
        // The anchor stays with its row; a range drawn over the old order means nothing in the new.
        const auto* anchorRow = rows[anchorIndex];
        std::stable_sort (rows.begin(), rows.end(), before);
        // rows[-1] gives nullptr, so an unset anchor stays unset.
        if (anchorRow != nullptr)
            anchorIndex = rows.indexOf (anchorRow);
        rangeEndIndex = -1;
    }
    layoutRows();
}

void ContentResults::layoutRows()
{
    const int viewWidth = viewport.getWidth();
    const int usableHeight = viewport.getHeight() - viewport.getScrollBarThickness();
    // A viewport shorter than one row keeps the old layout, so rowsPerColumn is never set to zero
    // here.
    if (usableHeight < rowHeight)
        return;

    // For example, with usableHeight 205 and rowHeight 20 there are 10 rows per column. If
    // minColumnWidth were 200, a viewport 650 wide would fit 3 columns of 216, and the content
    // would be shifted by 1 to centre the 2 pixels left over.
    rowsPerColumn = usableHeight / rowHeight;
    const int columnsThatFit = jmax (viewWidth / minColumnWidth, 1);
    columnWidth = viewWidth / columnsThatFit;

    // Rounds up, so 25 rows at 10 per column need 3 columns.
    const int numColumns = (rows.size() + rowsPerColumn - 1) / rowsPerColumn;
    content.setBounds ((viewWidth - columnsThatFit * columnWidth) / 2, (usableHeight - rowsPerColumn * rowHeight) / 2,
                       numColumns * columnWidth, rowsPerColumn * rowHeight);

    for (int i = 0; i < rows.size(); ++i)
        rows[i]->button->setBounds ((i / rowsPerColumn) * columnWidth, (i % rowsPerColumn) * rowHeight, columnWidth, rowHeight);
}

void ContentResults::scrollToSelectedRow()
{
    const int index = getRowIndex (selectedItem);
    if (index < 0)
        return;

    // Scrolls only sideways, and only far enough to bring the row's left or right edge into view.
    const auto bounds = rows[index]->button->getBounds();
    const auto view = viewport.getViewArea();
    if (bounds.getX() < view.getX())
        viewport.setViewPosition (bounds.getX(), view.getY());
    else if (bounds.getRight() > view.getRight())
        viewport.setViewPosition (bounds.getRight() - view.getWidth(), view.getY());
}

//==============================================================================
void ContentResults::handleAsyncUpdate()
{
    // Runs the rebuild on a later message after an asynchronous trigger.
    rebuild();
}

void ContentResults::buttonClicked (Button*)
{
    // Row buttons act on mouse-down (below); their clicks carry nothing more.
}

void ContentResults::mouseDown (const MouseEvent& e)
{
    const int index = indexOfButton (e.eventComponent);
    if (index < 0)
        return;

    const auto mods = e.mods;
    // Shift wins over Ctrl. A right-button press reports rightClickCode.
    const int selectMode = mods.isShiftDown() ? rangeSelect : mods.isCtrlDown() ? toggleSelect : singleSelect;
    selectIndex (index, selectMode, mods.isRightButtonDown() ? rightClickCode : leftClickCode, true);
}

void ContentResults::mouseDoubleClick (const MouseEvent& e)
{
    // Ctrl double-clicks are ignored, since each of their clicks already toggled the row.
    if (indexOfButton (e.eventComponent) < 0 || e.mods.isCtrlDown())
        return;

    // While the browser is editing, a double click starts a rename instead of notifying.
    if (browser.isEditing())
        startRename (false);
    else
        listeners.call ([this] (Listener& l) { l.itemDoubleClicked (this); });
}

bool ContentResults::keyPressed (const KeyPress& key)
{
    const auto mods = key.getModifiers();
    const int code = key.getKeyCode();

    if (code == KeyPress::downKey)  { selectNextItem (mods.isShiftDown()); return true; }
    if (code == KeyPress::upKey)    { selectPreviousItem (mods.isShiftDown()); return true; }
    if (code == KeyPress::rightKey) { selectNextColumn (mods.isShiftDown()); return true; }
    if (code == KeyPress::leftKey)  { selectPreviousColumn (mods.isShiftDown()); return true; }

    if (code == KeyPress::returnKey)
    {
        if (browser.isEditing())
        {
            // Ctrl+Return starts a rename only when something is selected. Any other Return while
            // editing is left unused.
            if (mods.isCtrlDown() && selectedCount > 0)
            {
                startRename (false);
                return true;
            }
            return false;
        }

        // Without autoplay, Return is not handled. With autoplay, Return is used even when nothing
        // is selected, and Command picks autoplayCommandCode.
        if (! browser.getAutoplayButton().getToggleState())
            return false;
        if (selectedCount > 0)
        {
            const int clickCode = mods.isCommandDown() ? autoplayCommandCode : autoplayCode;
            listeners.call ([this, clickCode] (Listener& l) { l.itemClicked (this, clickCode); });
        }
        return true;
    }

    if (mods.isCommandDown() && (code == 'A' || code == 'a'))
    {
        // Toggles the rows from last to first, so selectedItem and the anchor end on row 0. The
        // per-row calls do not notify, so listeners hear once. Without multiple selection, the
        // single-select conversion leaves only row 0 on.
        clearSelection();
        for (int i = rows.size(); --i >= 0;)
            selectIndex (i, toggleSelect, arrowKeyCode, false);
        listeners.call ([this] (Listener& l) { l.selectionChanged (this); });
        return true;
    }

    return false;
}

void ContentResults::lookAndFeelChanged()
{
    // The rename editor uses the default bold font; the rows are then laid out again.
    renameEditor.setFont (DefaultLookAndFeel::getDefaultBoldFont());
    layoutRows();
}

void ContentResults::paint (Graphics& g)
{
    g.setColour (panelColour);
    // Fills from 2 pixels above the viewport down to the bottom edge.
    g.fillRect (0, viewport.getY() - 2, getWidth(), getHeight() - viewport.getY() + 2);
}

void ContentResults::resized()
{
    // The viewport starts 3 pixels below the header, or 3 pixels from the top when the header is
    // hidden, and is inset 2 pixels on each side.
    const int top = header.isVisible() ? header.getHeight() + 3 : 3;
    header.setSize (getWidth(), header.getHeight());
    viewport.setBounds (2, top, jmax (0, getWidth() - 4), jmax (0, getHeight() - top));
    layoutRows();
    scrollToSelectedRow();
}
