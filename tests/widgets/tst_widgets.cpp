/*
 * Qt Test suite for a custom table view with per-row and per-column editor delegates, a segmented
 * tab button and a sliding switch. Most table tests build a DelegateTable fixture: a nine-row,
 * two-column model with one delegate per row under a read-only first column. They open editors
 * through the helpers fire, moveOnto and moveAway, feed input with editInEditor, and then check
 * the model and its dataChanged signal. Each data-driven test pairs a _data slot that adds rows
 * with a slot that reads them back through QFETCH. Switch tests either step the animation by hand
 * through invokeMethod("updateValue") or wait on its timer with QTRY_*, and segment tests paint
 * with grab() before hit-testing.
 */
#include "CheckBoxDelegate.h"
#include "ComboDelegate.h"
#include "DateDelegate.h"
#include "DoubleLineEditDelegate.h"
#include "OptionBtnDelegate.h"
#include "QCustomTableView.h"
#include "QSegment.h"
#include "QSwitchButton.h"
#include "ReadOnlyDelegate.h"
#include "SpinBoxDelegate.h"
#include "TimeDelegate.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// One delegate per row of a two-column table; column 0 is read-only, so the
// rows with an editor of their own show the row delegate winning there.
enum Row {
    RowPlain,
    RowCombo,
    RowDate,
    RowReadOnly,
    RowOption,
    RowTime,
    RowSpin,
    RowDecimal,
    RowCheck,
    RowCount
};
// The check box delegate is told to act on column 1, the value column, so column 0 of the same row
// must stay untouched by it.
const int kCheckColumn = 1;
// Zero is also the value of QAbstractItemView::NoEditTriggers, so no case label in fire matches it
// and it falls to the default branch that calls edit() directly.
const int kProgrammaticEdit = 0; // "trigger" of a direct edit() call

// Item list of the combo row; the fixture stores the second entry so a tested edit can visibly
// switch to the first.
const QStringList kShapes = {QString::fromUtf8("圆形"), QString::fromUtf8("矩形")};

// Fixture holding the model, the view and its delegates; every delegate gets the view as parent,
// so the view owns and deletes them. The constructor installs all delegates before any value is
// set, and the view must be shown through show() before key or mouse helpers are used.
struct DelegateTable {
    // RowCount (nine) rows by two columns: column 0 holds a key label, column 1 the value each
    // row's delegate edits.
    QStandardItemModel model{RowCount, 2};
    QCustomTableView view;
    CheckBoxDelegate *check = nullptr;

    DelegateTable()
    {
        view.setModel(&model);
        // Column 0 becomes read-only first; the row delegates installed after it are expected to
        // take precedence over it, which delegateEditors checks on column 0.
        view.setItemReadOnlyForCol(0);
        view.setItemWithComboForRow(RowCombo, kShapes);
        view.setItemWithDateForRow(RowDate);
        view.setItemReadOnlyForRow(RowReadOnly);
        view.setItemWithBtnForRow(RowOption);
        view.setItemDelegateForRow(RowTime, new TimeDelegate(&view));
        view.setItemDelegateForRow(RowSpin, new SpinBoxDelegate(&view));
        auto *decimal = new DoubleLineEditDelegate(&view);
        // Range 0 to 999 with 3 as the third argument, configured before the delegate is handed to
        // the row.
        decimal->setRange(0, 999, 3);
        view.setItemDelegateForRow(RowDecimal, decimal);
        check = new CheckBoxDelegate(&view);
        check->setColumn(kCheckColumn);
        view.setItemDelegateForRow(RowCheck, check);

        // Column 0 gets "key 0" to "key 8"; column 1 gets a value shaped for its row's editor,
        // e.g. ISO date text for the date row and 0 (unchecked) for the check row.
        for (int row = 0; row < RowCount; ++row)
            model.setData(model.index(row, 0), QString("key %1").arg(row));
        set(RowPlain, QString("plain"));
        set(RowCombo, kShapes.at(1));
        set(RowDate, QString("2024-03-05"));
        set(RowReadOnly, QString("fixed"));
        set(RowOption, QString::fromUtf8("检查井 A"));
        set(RowTime, QString("08:30:00"));
        set(RowSpin, 12.5);
        set(RowDecimal, QString("3.14"));
        set(RowCheck, 0);
        // 40 px per row (360 px for nine rows) keeps every row visible, so visualRect gives a
        // clickable rectangle for each cell.
        view.resize(500, 40 * RowCount);
    }

    void set(int row, const QVariant &value) { model.setData(model.index(row, 1), value); }
    QVariant value(int row) const { return model.data(model.index(row, 1)); }
    QModelIndex cell(int row, int column = 1) const { return model.index(row, column); }

    bool show()
    {
        view.show();
        view.activateWindow(); // keys and focus need the active window
        // Returns false when the window never becomes active, which callers turn into a test
        // failure through QVERIFY.
        return QTest::qWaitForWindowActive(&view);
    }

    // The open editor, if any: editors are the only children of the viewport.
    QWidget *editor() const
    {
        // Only direct children are searched, so widgets nested inside an editor (such as the
        // option row's line edit) are never returned themselves; a hidden child counts as no
        // editor.
        const auto children =
            view.viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget *child : children) {
            if (child->isVisible())
                return child;
        }
        return nullptr;
    }

    // Performs the user action matching one edit trigger on the given cell; callers restrict the
    // view to that single trigger first, so only this path can open an editor.
    void fire(const QModelIndex &index, int trigger)
    {
        const QPoint centre = view.visualRect(index).center();
        switch (trigger) {
        // Selecting the cell is itself the trigger.
        case QAbstractItemView::CurrentChanged:
            view.setCurrentIndex(index);
            break;
        case QAbstractItemView::DoubleClicked:
            // what a real double click delivers
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centre);
            QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, centre);
            QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, centre);
            break;
        case QAbstractItemView::SelectedClicked:
            // The cell is made current first so the following click lands on an already selected
            // item, which is what SelectedClicked requires.
            view.setCurrentIndex(index);
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centre);
            // the view waits out a double click before it edits
            QTest::qWait(QApplication::doubleClickInterval() + 150);
            break;
        case QAbstractItemView::EditKeyPressed:
            view.setCurrentIndex(index);
            // F2 is the usual platform edit key.
            QTest::keyClick(&view, Qt::Key_F2);
            break;
        case QAbstractItemView::AnyKeyPressed:
            view.setCurrentIndex(index);
            // Any printable key counts; A is an arbitrary one.
            QTest::keyClick(&view, Qt::Key_A);
            break;
        default:
            view.edit(index);
            break;
        }
    }

    // Opens the cell's editor by moving onto it, then moves on to a cell
    // without an editor, which commits and closes it.
    void moveOnto(int row) { view.setCurrentIndex(cell(row)); }
    // The read-only row's value cell has no editor, so moving there closes the open one without
    // opening another.
    void moveAway() { view.setCurrentIndex(cell(RowReadOnly)); }
};

// What the operator does in each kind of editor.
void editInEditor(QWidget *editor, const QVariant &input)
{
    // The specific classes are tested before the QLineEdit fallback because date, time and spin
    // editors contain an inner QLineEdit of their own that findChild would otherwise find.
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        combo->setCurrentIndex(input.toInt());
    else if (auto *date = qobject_cast<QDateEdit *>(editor))
        date->setDate(input.toDate());
    else if (auto *time = qobject_cast<QTimeEdit *>(editor))
        time->setTime(input.toTime());
    else if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor))
        spin->setValue(input.toDouble());
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(input.toString());
    else if (auto *inner = editor->findChild<QLineEdit *>())
        inner->setText(input.toString());
}

// grab() renders the widget into a pixmap, so colours can be read even when the widget was never
// shown.
QColor pixelAt(QWidget *widget, const QPoint &point)
{
    return widget->grab().toImage().pixelColor(point);
}
} // namespace

// Each private slot is one test; a slot with the suffix _data supplies the rows for the slot of
// the same name.
class TestWidgets : public QObject
{
    Q_OBJECT
private slots:
    void delegateEditors_data();
    void delegateEditors();
    void untouchedValuesSurviveMovingThrough_data();
    void untouchedValuesSurviveMovingThrough();
    void operatorEditsAreWritten_data();
    void operatorEditsAreWritten();
    void checkBoxEvents_data();
    void checkBoxEvents();
    void checkBoxByMouseInView();
    void comboItemsChangeForLaterEditors();
    void optionButtonServesEveryEditor();
    void pressReportsClickedAtOnce();
    void demonstrationTable();

    void segmentGeometry();
    void segmentAddTabIsQuiet();
    void segmentPressNeedsAPaint();
    void segmentSetCurrentIndex_data();
    void segmentSetCurrentIndex();
    void segmentColours();

    void switchSlidesInSteps();
    void switchAnimationEnds_data();
    void switchAnimationEnds();
    void switchReversesFromWhereItStands();
    void switchEndPositions_data();
    void switchEndPositions();
    void switchSetChecked();
    void switchJumpEndsTheGlide_data();
    void switchJumpEndsTheGlide();

    void showcase();
};

// Builds 24 rows from six triggers by four cells whose result does not depend on the trigger, then
// one row for the view's own default editor, then two rows per delegate editor.
void TestWidgets::delegateEditors_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("trigger");
    QTest::addColumn<QString>("editorClass"); // empty: no editor

    // Each trigger comes with its label, which becomes part of the row name through addRow's %s.
    const QList<QPair<const char *, int>> triggers = {
        {"current changed", QAbstractItemView::CurrentChanged},
        {"double click", QAbstractItemView::DoubleClicked},
        {"selected click", QAbstractItemView::SelectedClicked},
        {"F2", QAbstractItemView::EditKeyPressed},
        {"any key", QAbstractItemView::AnyKeyPressed},
        {"edit()", kProgrammaticEdit},
    };
    // The read-only row, the read-only column and the check box cell must never open an editor,
    // whatever the trigger; the combo row over column 0 must open its combo box for every trigger,
    // showing that the row delegate overrides the read-only column.
    for (const auto &trigger : triggers) {
        QTest::addRow("read-only row, %s", trigger.first)
            << int(RowReadOnly) << 1 << trigger.second << QString();
        QTest::addRow("read-only column, %s", trigger.first)
            << int(RowPlain) << 0 << trigger.second << QString();
        QTest::addRow("check box, %s", trigger.first)
            << int(RowCheck) << kCheckColumn << trigger.second << QString();
        QTest::addRow("combo row over read-only column, %s", trigger.first)
            << int(RowCombo) << 0 << trigger.second << QString("QComboBox");
    }

    // Without a delegate the view's own editor opens; QExpandingLineEdit is the class name the
    // test expects for it.
    QTest::newRow("no delegate: the view's own") << int(RowPlain) << 1
                                                 << int(QAbstractItemView::CurrentChanged)
                                                 << QString("QExpandingLineEdit");
    // For the option row the expected class is plain QWidget, the container that holds its line
    // edit and button.
    const QList<QPair<int, const char *>> editors = {
        {RowCombo, "QComboBox"},   {RowDate, "QDateEdit"},      {RowOption, "QWidget"},
        {RowTime, "QTimeEdit"},    {RowSpin, "QDoubleSpinBox"}, {RowDecimal, "QLineEdit"},
    };
    for (const auto &editor : editors) {
        // In column 1 the double click opens the editor.
        QTest::addRow("%s in its own column", editor.second)
            << editor.first << 1 << int(QAbstractItemView::DoubleClicked)
            << QString(editor.second);
        // Over column 0 the row delegate still wins, here reached by moving the current cell.
        QTest::addRow("%s over the read-only column", editor.second)
            << editor.first << 0 << int(QAbstractItemView::CurrentChanged)
            << QString(editor.second);
    }
}

// Opens one cell with one trigger and checks which editor, if any, appears and that it fills
// exactly the cell's rectangle.
void TestWidgets::delegateEditors()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, trigger);
    QFETCH(QString, editorClass);

    DelegateTable table;
    // For the programmatic case the view keeps its own triggers; edit() opens editors regardless
    // of them.
    if (trigger != kProgrammaticEdit)
        table.view.setEditTriggers(QAbstractItemView::EditTrigger(trigger));
    QVERIFY(table.show());
    table.fire(table.cell(row, column), trigger);

    if (editorClass.isEmpty()) {
        // Checked right after fire without waiting, so an editor that a trigger would open only
        // later is not caught here.
        QCOMPARE(table.editor(), nullptr);
        return;
    }
    // QTRY_ waits for the event loop because some triggers, such as the selected click, open the
    // editor asynchronously.
    QTRY_VERIFY(table.editor());
    QCOMPARE(QString(table.editor()->metaObject()->className()), editorClass);
    QCOMPARE(table.editor()->geometry(), table.view.visualRect(table.cell(row, column)));
}

// Stored values, including ones an editor cannot represent (text outside the combo list,
// unparsable dates and times, a number above the spin box range), must come back unchanged when
// the editor is merely opened and closed.
void TestWidgets::untouchedValuesSurviveMovingThrough_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QVariant>("stored");

    QTest::newRow("combo text outside the list") << int(RowCombo) << QVariant(QString::fromUtf8("未知管材"));
    QTest::newRow("combo text in the list") << int(RowCombo) << QVariant(kShapes.at(1));
    QTest::newRow("combo, empty") << int(RowCombo) << QVariant(QString());
    QTest::newRow("date that does not parse") << int(RowDate) << QVariant(QString("2024/03/05"));
    QTest::newRow("date, empty") << int(RowDate) << QVariant(QString());
    QTest::newRow("date") << int(RowDate) << QVariant(QString("2024-03-05"));
    QTest::newRow("time that does not parse") << int(RowTime) << QVariant(QString("25:61:00"));
    QTest::newRow("spin box, not a number") << int(RowSpin) << QVariant(QString("abc"));
    QTest::newRow("spin box, above its range") << int(RowSpin) << QVariant(500.0);
    QTest::newRow("spin box, text in range") << int(RowSpin) << QVariant(QString("23"));
    QTest::newRow("decimal text") << int(RowDecimal) << QVariant(QString("3.14"));
    QTest::newRow("option text") << int(RowOption) << QVariant(QString::fromUtf8("检查井 A"));
}

// Opens and closes the row's editor without touching it and expects the exact stored QVariant
// back.
void TestWidgets::untouchedValuesSurviveMovingThrough()
{
    QFETCH(int, row);
    QFETCH(QVariant, stored);

    DelegateTable table;
    table.set(row, stored);
    QVERIFY(table.show());
    // Spying from after show() counts only changes caused by the editor round trip, not the
    // fixture's own setData calls.
    QSignalSpy changes(&table.model, &QAbstractItemModel::dataChanged);

    table.moveOnto(row);
    QVERIFY(table.editor());
    table.moveAway();
    QTRY_COMPARE(table.editor(), nullptr);

    QCOMPARE(table.value(row), stored);
    // Zero dataChanged signals means the delegate did not even write back an equal value on close.
    QCOMPARE(changes.count(), 0);
}

// Each row stores a value, types an input into the editor and expects a written value, which may
// differ in type from the input.
void TestWidgets::operatorEditsAreWritten_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QVariant>("written");

    const QVariant unknown(QString::fromUtf8("未知管材"));
    // The combo input is an item index: 0 selects the first shape, and that text replaces the
    // stored one even when the stored text was not in the list.
    QTest::newRow("combo, unknown text replaced") << int(RowCombo) << unknown << QVariant(0)
                                                  << QVariant(kShapes.at(0));
    QTest::newRow("combo, known text replaced") << int(RowCombo) << QVariant(kShapes.at(1))
                                                << QVariant(0) << QVariant(kShapes.at(0));
    // A date entered as QDate is expected back as ISO text, e.g. QDate(2025, 1, 2) becomes
    // "2025-01-02"; the time row works the same way with "12:34:56".
    QTest::newRow("date") << int(RowDate) << QVariant(QString("bad")) << QVariant(QDate(2025, 1, 2))
                          << QVariant(QString("2025-01-02"));
    QTest::newRow("time") << int(RowTime) << QVariant(QString("08:30:00"))
                          << QVariant(QTime(12, 34, 56)) << QVariant(QString("12:34:56"));
    QTest::newRow("spin box") << int(RowSpin) << QVariant(12.5) << QVariant(2.25) << QVariant(2.25);
    QTest::newRow("decimal") << int(RowDecimal) << QVariant(QString("3.14"))
                             << QVariant(QString("2.5")) << QVariant(QString("2.5"));
    QTest::newRow("option") << int(RowOption) << QVariant(QString("A")) << QVariant(QString("B"))
                            << QVariant(QString("B"));
}

// Editing goes through the operator's path: move onto the cell, change the editor, move away to
// commit.
void TestWidgets::operatorEditsAreWritten()
{
    QFETCH(int, row);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, input);
    QFETCH(QVariant, written);

    DelegateTable table;
    table.set(row, stored);
    QVERIFY(table.show());
    table.moveOnto(row);
    QVERIFY(table.editor());
    editInEditor(table.editor(), input);
    table.moveAway();
    QTRY_COMPARE(table.editor(), nullptr);
    QCOMPARE(table.value(row), written);
}

// Calls the check box delegate's editorEvent directly with synthetic events, without a view, and
// checks both its return value and the stored value.
void TestWidgets::checkBoxEvents_data()
{
    QTest::addColumn<int>("eventType");
    QTest::addColumn<int>("button"); // mouse events
    QTest::addColumn<int>("key");    // key events
    QTest::addColumn<bool>("insideBox");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("before");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<int>("after");

    const int release = QEvent::MouseButtonRelease;
    const int press = QEvent::MouseButtonPress;
    const int dbl = QEvent::MouseButtonDblClick;
    const int key = QEvent::KeyPress;
    const int left = Qt::LeftButton;
    const int right = Qt::RightButton;
    const int c = kCheckColumn;
    // clang-format off
    QTest::newRow("left release inside: on") << release << left << 0 << true << c << 0 << true << 1;
    // Reading across: a left release inside the box toggles the value (0 to 1, 1 to 0); a release
    // outside the box or with the right button, and a double click, are consumed without change; a
    // press is not consumed; Space and Select toggle; other keys and other columns are not
    // consumed.
    QTest::newRow("left release inside: off") << release << left << 0 << true << c << 1 << true << 0;
    QTest::newRow("left release outside") << release << left << 0 << false << c << 0 << true << 0;
    QTest::newRow("right release inside") << release << right << 0 << true << c << 0 << true << 0;
    QTest::newRow("left double click inside") << dbl << left << 0 << true << c << 0 << true << 0;
    QTest::newRow("left press inside") << press << left << 0 << true << c << 0 << false << 0;
    QTest::newRow("space") << key << 0 << int(Qt::Key_Space) << false << c << 0 << true << 1;
    QTest::newRow("select") << key << 0 << int(Qt::Key_Select) << false << c << 1 << true << 0;
    QTest::newRow("other key") << key << 0 << int(Qt::Key_A) << false << c << 0 << false << 0;
    QTest::newRow("other column") << release << left << 0 << true << 0 << 0 << false << 0;
    // clang-format on
}

// One event against a 200 by 30 cell at (10, 20); "inside" is the centre of the box, "outside" is
// (12, 22), two pixels in from the cell's corner.
void TestWidgets::checkBoxEvents()
{
    QFETCH(int, eventType);
    QFETCH(int, button);
    QFETCH(int, key);
    QFETCH(bool, insideBox);
    QFETCH(int, column);
    QFETCH(int, before);
    QFETCH(bool, handled);
    QFETCH(int, after);

    QStandardItemModel model(1, 2);
    const QModelIndex index = model.index(0, column);
    model.setData(index, before);
    CheckBoxDelegate delegate;
    delegate.setColumn(kCheckColumn);
    QStyleOptionViewItem option;
    option.rect = QRect(10, 20, 200, 30);
    // The box must be centred in the cell: QRect(10, 20, 200, 30) has centre x (10 + 209) / 2 =
    // 109, so the box centre must be at x 109, and within one pixel of the cell's vertical centre.
    const QRect box = CheckBoxDelegate::CheckBoxRect(option);
    QVERIFY(!box.isEmpty());
    QCOMPARE(box.center().x(), option.rect.center().x());
    QVERIFY(qAbs(box.center().y() - option.rect.center().y()) <= 1);

    const QPoint at = insideBox ? box.center() : option.rect.topLeft() + QPoint(2, 2);
    QScopedPointer<QEvent> event;
    if (eventType == QEvent::KeyPress)
        event.reset(new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(" ")));
    else
        event.reset(new QMouseEvent(QEvent::Type(eventType), at, Qt::MouseButton(button),
                                    Qt::MouseButton(button), Qt::NoModifier));

    QCOMPARE(delegate.editorEvent(event.data(), &model, option, index), handled);
    QCOMPARE(model.data(index).toInt(), after);
}

// Same toggling through real mouse clicks in the shown view: box centre sets 1, a click in the
// cell corner leaves 1, the box again clears to 0, and no editor opens along the way.
void TestWidgets::checkBoxByMouseInView()
{
    DelegateTable table;
    QVERIFY(table.show());
    const QModelIndex index = table.cell(RowCheck, kCheckColumn);
    QStyleOptionViewItem option;
    // The option is built by hand from the visual rect, so the box lies where the delegate
    // computes it for that cell.
    option.rect = table.view.visualRect(index);
    const QRect box = CheckBoxDelegate::CheckBoxRect(option);

    QTest::mouseClick(table.view.viewport(), Qt::LeftButton, {}, box.center());
    QCOMPARE(table.value(RowCheck).toInt(), 1);
    QTest::mouseClick(table.view.viewport(), Qt::LeftButton, {}, option.rect.topLeft() + QPoint(3, 3));
    QCOMPARE(table.value(RowCheck).toInt(), 1);
    QTest::mouseClick(table.view.viewport(), Qt::LeftButton, {}, box.center());
    QCOMPARE(table.value(RowCheck).toInt(), 0);
    QCOMPARE(table.editor(), nullptr);
}

// Replacing combo items must affect editors opened afterwards, and calling it on a row whose
// delegate is not a combo (date) or that has none (plain) must change nothing.
void TestWidgets::comboItemsChangeForLaterEditors()
{
    DelegateTable table;
    QVERIFY(table.show());
    const QStringList longer = {"a", "b", "c"};
    table.view.ChangeItemWithComboForRow(RowCombo, longer);
    table.view.ChangeItemWithComboForRow(RowDate, longer);  // no combo there
    table.view.ChangeItemWithComboForRow(RowPlain, longer); // no delegate at all

    table.moveOnto(RowCombo);
    auto *combo = qobject_cast<QComboBox *>(table.editor());
    QVERIFY(combo);
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->itemText(2), QString("c"));
    table.moveAway();

    // The combo editor must be gone before the date row is entered, so editor() finds the date
    // editor and not the old combo.
    QTRY_COMPARE(table.editor(), nullptr);
    table.moveOnto(RowDate);
    QVERIFY(qobject_cast<QDateEdit *>(table.editor()));
    QCOMPARE(table.view.itemDelegateForRow(RowPlain), nullptr);
}

// The option row's editor is a container holding a line edit and a "..." push button 40 px wide;
// clicking the button emits OnOptionBtnClicked once and leaves the editor open.
void TestWidgets::optionButtonServesEveryEditor()
{
    DelegateTable table;
    QVERIFY(table.show());
    QSignalSpy option(&table.view, &QCustomTableView::OnOptionBtnClicked);

    // Two rounds check that the button still signals in a second, newly created editor, since each
    // round opens its own.
    for (int round = 1; round <= 2; ++round) {
        table.moveOnto(RowOption);
        QWidget *editor = table.editor();
        QVERIFY(editor);
        auto *button = editor->findChild<QPushButton *>();
        QVERIFY(button);
        QCOMPARE(button->text(), QString("..."));
        QCOMPARE(button->width(), 40);
        QCOMPARE(editor->findChild<QLineEdit *>()->text(), QString::fromUtf8("检查井 A"));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(option.count(), round);
        QCOMPARE(table.editor(), editor);
        table.moveAway();
        // Moving away must still change the current cell even right after the button took the
        // click.
        QCOMPARE(table.view.currentIndex(), table.cell(RowReadOnly));
        QTRY_COMPARE(table.editor(), nullptr);
    }

    // Return in the line edit commits and closes the whole editor.
    table.moveOnto(RowOption);
    QVERIFY(table.editor());
    auto *lineEdit = table.editor()->findChild<QLineEdit *>();
    QTRY_VERIFY(lineEdit->hasFocus());
    // End collapses the selection so the typed text is appended rather than replacing the whole
    // value.
    QTest::keyClick(lineEdit, Qt::Key_End); // the view selects the whole text
    QTest::keyClicks(lineEdit, " B");
    QTest::keyClick(lineEdit, Qt::Key_Return);
    QTRY_COMPARE(table.editor(), nullptr);
    // The committed value is the stored text plus " B", showing Return committed the inner line
    // edit's text through the whole editor.
    QCOMPARE(table.value(RowOption).toString(), QString::fromUtf8("检查井 A B"));
}

// The view emits clicked already on press: one signal and a selected row before release, a second
// one on release, and none for a right-button press.
void TestWidgets::pressReportsClickedAtOnce()
{
    DelegateTable table;
    QVERIFY(table.show());
    QSignalSpy clicked(&table.view, &QAbstractItemView::clicked);
    const QPoint onRow = table.view.visualRect(table.cell(RowReadOnly, 0)).center();

    QTest::mousePress(table.view.viewport(), Qt::LeftButton, {}, onRow);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toModelIndex(), table.cell(RowReadOnly, 0));
    QVERIFY(table.view.selectionModel()->isRowSelected(RowReadOnly, QModelIndex()));
    QTest::mouseRelease(table.view.viewport(), Qt::LeftButton, {}, onRow);
    QCOMPARE(clicked.count(), 2);

    const QPoint otherRow = table.view.visualRect(table.cell(RowPlain, 0)).center();
    QTest::mousePress(table.view.viewport(), Qt::RightButton, {}, otherRow);
    QCOMPARE(clicked.count(), 2);
}

// init() builds a 4 by 6 demonstration table of fixed size 600 by 300, with hidden headers, all
// edit triggers and one delegate kind per column; the string list passed in becomes the combo
// column's items.
void TestWidgets::demonstrationTable()
{
    QCustomTableView view;
    // Before init() there is no data, and GetItemData yields an empty string.
    QCOMPARE(view.GetItemData(0, 0), QString());
    view.init({"x", "y"});
    // Calling init() twice must still leave exactly one 4 by 6 model, not a grown one.
    view.init({"x", "y"}); // a second call replaces the table

    QCOMPARE(view.size(), QSize(600, 300));
    QAbstractItemModel *model = view.model();
    QVERIFY(model);
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(model->columnCount(), 6);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("姓名"));
    QCOMPARE(model->headerData(5, Qt::Horizontal).toString(), QString::fromUtf8("时间"));
    QVERIFY(view.horizontalHeader()->isHidden());
    QVERIFY(view.verticalHeader()->isHidden());
    QCOMPARE(view.editTriggers(), QAbstractItemView::AllEditTriggers);
    QCOMPARE(model->data(model->index(3, 1)), QVariant(0));
    QCOMPARE(view.GetItemData(2, 3), QString("23"));
    QCOMPARE(view.GetItemData(0, 5), QString("05"));

    QVERIFY(dynamic_cast<ReadOnlyDelegate *>(view.itemDelegateForColumn(0)));
    auto *decimal = dynamic_cast<DoubleLineEditDelegate *>(view.itemDelegateForColumn(1));
    QVERIFY(decimal);
    // Column 1 decimals are limited to 999 with six decimal places.
    QCOMPARE(decimal->maximum(), 999);
    QCOMPARE(decimal->decimals(), 6);
    QVERIFY(dynamic_cast<SpinBoxDelegate *>(view.itemDelegateForColumn(2)));
    auto *combo = dynamic_cast<ComboDelegate *>(view.itemDelegateForColumn(3));
    QVERIFY(combo);
    QCOMPARE(combo->items(), QStringList({"x", "y"}));
    QVERIFY(dynamic_cast<DateDelegate *>(view.itemDelegateForColumn(4)));
    QVERIFY(dynamic_cast<TimeDelegate *>(view.itemDelegateForColumn(5)));
}

// With a 304 px wide segment, the expected numbers imply a 2 px margin on each side: 304 - 4 = 300
// split into three 100 px items at x 2, 102 and 202, each 50 - 4 = 46 px high.
void TestWidgets::segmentGeometry()
{
    QSegment segment;
    segment.resize(304, 50);
    segment.addTab({"A", "B", "C"}, 0);
    segment.grab(); // paints, which places the segments

    const int expectedX[] = {2, 102, 202};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(segment.itemRect(i).x(), expectedX[i]);
        QCOMPARE(segment.itemRect(i).width(), 100);
        QCOMPARE(segment.itemRect(i).y(), 2);
        QCOMPARE(segment.itemRect(i).height(), 46);
    }
    // Hit-testing follows those rects: x 1 and x 302 are margin (-1), x 101 is the last pixel of
    // item 0, x 102 the first of item 1, x 301 the last of item 2.
    QCOMPARE(segment.indexByPosition(QPoint(1, 20)), -1);
    QCOMPARE(segment.indexByPosition(QPoint(101, 20)), 0);
    QCOMPARE(segment.indexByPosition(QPoint(102, 20)), 1);
    QCOMPARE(segment.indexByPosition(QPoint(301, 20)), 2);
    QCOMPARE(segment.indexByPosition(QPoint(302, 20)), -1);
}

// addTab returns the index of the last tab, selects the given index only when it falls within the
// texts passed in that call, and never emits currentChanged.
void TestWidgets::segmentAddTabIsQuiet()
{
    QSegment segment;
    QSignalSpy changed(&segment, &QSegment::currentChanged);
    QCOMPARE(segment.addTab({QString::fromUtf8("检查井"), QString::fromUtf8("雨水口")}, 0), 1);
    QCOMPARE(segment.currentIndex(), 0);
    // One text at index 1 lies beyond that call's texts, so the current index stays 0.
    QCOMPARE(segment.addTab({"C"}, 1), 2); // index beyond the texts given: no selection
    QCOMPARE(segment.currentIndex(), 0);
    QCOMPARE(segment.count(), 3);
    QCOMPARE(changed.count(), 0);
}

// Item rects are placed while painting, so a press before any paint hits nothing; after grab() the
// same press at x 230 falls in the second of two 150 px items (x 152 to 301) and selects it.
void TestWidgets::segmentPressNeedsAPaint()
{
    QSegment segment;
    segment.resize(304, 50);
    segment.addTab({QString::fromUtf8("检查井"), QString::fromUtf8("雨水口")}, 0);
    QSignalSpy changed(&segment, &QSegment::currentChanged);
    const QPoint second(230, 25);

    QTest::mousePress(&segment, Qt::LeftButton, {}, second);
    QCOMPARE(segment.currentIndex(), 0);
    QCOMPARE(changed.count(), 0);

    segment.grab();
    QTest::mousePress(&segment, Qt::LeftButton, {}, second);
    QCOMPARE(segment.currentIndex(), 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 1);

    // The already selected item, the margin and the right button all leave index 1 and emit
    // nothing more.
    QTest::mousePress(&segment, Qt::LeftButton, {}, second); // the selected one
    QTest::mousePress(&segment, Qt::LeftButton, {}, QPoint(1, 1)); // the margin
    QTest::mousePress(&segment, Qt::RightButton, {}, QPoint(50, 25));
    QCOMPARE(segment.currentIndex(), 1);
    QCOMPARE(changed.count(), 1);
}

// With two tabs, -1 and 2 are out of range and ignored; re-selecting the current index emits
// nothing; notify=false changes the index silently.
void TestWidgets::segmentSetCurrentIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("notify");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("emitted");

    QTest::newRow("below range") << -1 << true << 0 << 0;
    QTest::newRow("above range") << 2 << true << 0 << 0;
    QTest::newRow("already current") << 0 << true << 0 << 0;
    QTest::newRow("quiet") << 1 << false << 1 << 0;
    QTest::newRow("notified") << 1 << true << 1 << 1;
}

void TestWidgets::segmentSetCurrentIndex()
{
    QFETCH(int, index);
    QFETCH(bool, notify);
    QFETCH(int, current);
    QFETCH(int, emitted);

    QSegment segment;
    segment.addTab({"A", "B"}, 0);
    QSignalSpy changed(&segment, &QSegment::currentChanged);
    segment.setCurrentIndex(index, notify);
    QCOMPARE(segment.currentIndex(), current);
    QCOMPARE(changed.count(), emitted);
}

// Tab 1 is selected, so (160, 6) lies inside its fill (x 152 to 301 for two tabs at 304 px); the
// selected fill colour must turn dark grey while disabled and come back when enabled.
void TestWidgets::segmentColours()
{
    QSegment segment;
    segment.resize(304, 50);
    segment.addTab({"A", "B"}, 1);
    const QPoint inSelectedFill(160, 6);
    const QColor saved(72, 169, 192);

    QCOMPARE(pixelAt(&segment, inSelectedFill), saved);
    segment.setEnabled(false);
    QCOMPARE(pixelAt(&segment, inSelectedFill), QColor(Qt::darkGray));
    segment.setEnabled(true);
    QCOMPARE(pixelAt(&segment, inSelectedFill), saved);

    // Selecting by text picks the matching tab; an unknown text leaves the selection, and the fill
    // now sits at (6, 6) in tab 0.
    segment.setCurrentStringValue("A");
    QCOMPARE(segment.currentIndex(), 0);
    segment.setCurrentStringValue("missing");
    QCOMPARE(segment.currentIndex(), 0);
    QCOMPARE(pixelAt(&segment, QPoint(6, 6)), saved);
}

// At 100 px wide one press checks the switch and emits once; the slider moves toward 50 (half the
// width) in steps of 2, so 25 ticks reach it exactly and further ticks leave it there.
void TestWidgets::switchSlidesInSteps()
{
    QSwitchButton button;
    button.resize(100, 30);
    QSignalSpy changed(&button, &QSwitchButton::checkedChanged);
    QTest::mousePress(&button, Qt::LeftButton);
    QCOMPARE(changed.count(), 1);
    QVERIFY(button.isChecked());
    QCOMPARE(button.stepSize(), 2);
    QCOMPARE(button.targetPosition(), 50);
    QVERIFY(button.isAnimating());

    // Drive the ticks by hand: the timer cannot fire without an event loop.
    for (int tick = 1; tick <= 25; ++tick) {
        QMetaObject::invokeMethod(&button, "updateValue");
        QCOMPARE(button.sliderPosition(), 2 * tick);
    }
    QVERIFY(!button.isAnimating());
    QMetaObject::invokeMethod(&button, "updateValue");
    QCOMPARE(button.sliderPosition(), 50);
}

// The on position is half the width rounded up: 40 gives 20, 49 gives 25, 3 gives 2, 333 gives
// 167. The step size must stay at least 1 even for a 3 px switch.
void TestWidgets::switchAnimationEnds_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("target");

    QTest::newRow("40 px") << 40 << 20;
    QTest::newRow("49 px") << 49 << 25;
    QTest::newRow("3 px") << 3 << 2;
    QTest::newRow("100 px") << 100 << 50;
    QTest::newRow("333 px, target off the step grid") << 333 << 167;
}

// A press glides on to the target and a second press glides back to 0; QTRY_ waits for the real
// timer to finish each glide.
void TestWidgets::switchAnimationEnds()
{
    QFETCH(int, width);
    QFETCH(int, target);

    QSwitchButton button;
    button.resize(width, 30);
    QVERIFY(button.stepSize() >= 1);

    QTest::mousePress(&button, Qt::LeftButton);
    QTRY_VERIFY(!button.isAnimating());
    QCOMPARE(button.sliderPosition(), target);

    QTest::mousePress(&button, Qt::LeftButton);
    QTRY_VERIFY(!button.isAnimating());
    QCOMPARE(button.sliderPosition(), 0);
}

// A reversal starts from the current slider position, not from an end: after 5 ticks of 2 the
// slider is at 10, and the first tick after unchecking brings it to 8.
void TestWidgets::switchReversesFromWhereItStands()
{
    QSwitchButton button;
    button.resize(100, 30);
    QTest::mousePress(&button, Qt::LeftButton);
    for (int tick = 0; tick < 5; ++tick)
        QMetaObject::invokeMethod(&button, "updateValue");
    QCOMPARE(button.sliderPosition(), 10);

    QTest::mousePress(&button, Qt::LeftButton);
    QVERIFY(!button.isChecked());
    QCOMPARE(button.targetPosition(), 0);
    QMetaObject::invokeMethod(&button, "updateValue");
    QCOMPARE(button.sliderPosition(), 8);
    QTRY_VERIFY(!button.isAnimating());
    QCOMPARE(button.sliderPosition(), 0);
}

// Style 0 ends at half the width rounded up (100 gives 50, 101 gives 51); the other two styles use
// the end positions listed for them at 100 by 30.
void TestWidgets::switchEndPositions_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("end");

    QTest::newRow("rounded, even") << 0 << QSize(100, 30) << 50;
    QTest::newRow("rounded, odd") << 0 << QSize(101, 30) << 51;
    QTest::newRow("capsule") << 1 << QSize(100, 30) << 70;
    QTest::newRow("round slider outside") << 2 << QSize(100, 30) << 72;
}

void TestWidgets::switchEndPositions()
{
    QFETCH(int, style);
    QFETCH(QSize, size);
    QFETCH(int, end);

    // The switch is shown before checking so that the resize delivers a resize event, which moves
    // a checked slider straight to its end.
    QSwitchButton button;
    button.setButtonStyle(QSwitchButton::ButtonStyle(style));
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    button.setChecked(true);
    button.resize(size); // resizing a switch that is on puts the slider at its end
    QTRY_COMPARE(button.sliderPosition(), end);

    // Off then on again: the second glide must aim at, and settle on, the same end the resize
    // produced.
    QTest::mousePress(&button, Qt::LeftButton);
    QTest::mousePress(&button, Qt::LeftButton);
    QCOMPARE(button.targetPosition(), end);
    QTRY_VERIFY(!button.isAnimating());
    QCOMPARE(button.sliderPosition(), end);
}

// setChecked emits only on a real change, moves without animating, and a resize of a checked
// switch to 120 px puts the slider at 60.
void TestWidgets::switchSetChecked()
{
    QSwitchButton button;
    button.resize(100, 30);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QSignalSpy changed(&button, &QSwitchButton::checkedChanged);

    button.setChecked(false);
    QCOMPARE(changed.count(), 0);
    button.setChecked(true);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toBool(), true);
    QVERIFY(!button.isAnimating());
    button.resize(120, 30);
    QTRY_COMPARE(button.sliderPosition(), 60);
    button.setChecked(false);
    QCOMPARE(changed.count(), 2);
    // Unchecking jumps to 0 immediately rather than gliding there.
    QCOMPARE(button.sliderPosition(), 0);
}

// A direct change during a glide must stop it and place the slider: unchecking or checking lands
// at 0 or 50 at once; resizing to 200 keeps the checked state and lands at the new end, 100 when
// on and 0 when off.
void TestWidgets::switchJumpEndsTheGlide_data()
{
    QTest::addColumn<bool>("glideOn"); // the glide under way: toward on or toward off
    QTest::addColumn<QString>("jump");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("end");

    QTest::newRow("switched off while gliding on") << true << "off" << false << 0;
    QTest::newRow("switched on while gliding off") << false << "on" << true << 50;
    QTest::newRow("resized while gliding on") << true << "resize" << true << 100;
    QTest::newRow("resized while gliding off") << false << "resize" << false << 0;
}

void TestWidgets::switchJumpEndsTheGlide()
{
    QFETCH(bool, glideOn);
    QFETCH(QString, jump);
    QFETCH(bool, checked);
    QFETCH(int, end);

    QSwitchButton button;
    button.resize(100, 30);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    // To glide toward off, the switch is first turned on and left to settle; the next press then
    // starts the glide under test.
    if (!glideOn) {
        QTest::mousePress(&button, Qt::LeftButton);
        QTRY_VERIFY(!button.isAnimating());
    }
    QTest::mousePress(&button, Qt::LeftButton);
    QVERIFY(button.isAnimating());

    // Any jump value other than "on" or "resize" unchecks the switch.
    if (jump == "resize")
        button.resize(200, 30);
    else
        button.setChecked(jump == "on");
    QCOMPARE(button.isChecked(), checked);
    QCOMPARE(button.sliderPosition(), end);
    QTest::qWait(50); // ten ticks, had a glide kept running
    QCOMPARE(button.sliderPosition(), end);
    QVERIFY(!button.isAnimating());
}

// A window with a table showing every delegate (editors held open), the
// segmented button and switches in each painted style. With
// ARDVANE_SCREENSHOT_DIR set, it is saved there as widgets.png:
//   export ARDVANE_SCREENSHOT_DIR=/tmp/shots
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/tests/widgets/tst_widgets showcase
void TestWidgets::showcase()
{
    // The view is reparented into this window for the screenshot and detached again before the
    // function returns, since it is a member of table and not a heap object owned by the window.
    QWidget window;
    window.setWindowTitle("widgets");
    auto *layout = new QVBoxLayout(&window);

    DelegateTable table;
    // The check row is set to 1 so the box is drawn checked.
    table.set(RowCheck, 1);
    table.model.setVerticalHeaderLabels({"plain", "combo", "date", "read-only", "option", "time",
                                         "spin box", "decimal", "check box"});
    table.view.verticalHeader()->setVisible(true);
    table.view.setParent(&window);
    table.view.setMinimumHeight(40 * RowCount);
    layout->addWidget(&table.view);

    auto *segment = new QSegment(&window);
    segment->setMinimumHeight(50);
    segment->addTab({QString::fromUtf8("检查井"), QString::fromUtf8("雨水口"), "C"}, 0);
    layout->addWidget(segment);

    auto *switches = new QHBoxLayout;
    for (int style = 0; style < 3; ++style) {
        auto *button = new QSwitchButton(&window);
        button->setButtonStyle(QSwitchButton::ButtonStyle(style));
        button->setChecked(style != 1); // the first resize puts the slider at its end
        button->setFixedSize(100, 30);
        switches->addWidget(button);
    }
    switches->addStretch();
    layout->addLayout(switches);

    window.resize(640, 40 * RowCount + 140);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Editors are opened persistently so they stay drawn at the same time; the wait lets them
    // paint before grab().
    for (int row : {RowCombo, RowDate, RowOption, RowTime, RowSpin, RowDecimal})
        table.view.openPersistentEditor(table.cell(row));
    QTest::qWait(200);

    const QImage shot = window.grab().toImage();
    // Point (6, 6) inside the segment falls in the selected tab 0, whose fill must have the
    // selected colour in the combined window image.
    const QPoint inSelectedSegment = segment->geometry().topLeft() + QPoint(6, 6);
    QCOMPARE(shot.pixelColor(inSelectedSegment), QColor(72, 169, 192));

    const QString dir = qEnvironmentVariable("ARDVANE_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        // mkpath creates the directory if needed; a failed save fails the test.
        QDir().mkpath(dir);
        QVERIFY(shot.save(QDir(dir).filePath("widgets.png")));
    }
    // After this the window no longer holds the view as a child when it goes out of scope.
    table.view.setParent(nullptr);
}

// QTEST_MAIN supplies main(), creating the QApplication the widgets need and running every private
// slot in order.
QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
