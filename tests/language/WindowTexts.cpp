/*
 * Lists the words a window shows and finds those that do not fit where they are shown. `Of` walks
 * the window and its descendants that are visible, drawn in that same top-level window and not
 * painted by OpenGL. For each, it pairs the recorder's texts, tool tip and combo items with a path
 * from `Where` and a flag from `IsQtOwn`. `Clipped` sends each visible descendant outside Qt's own
 * dialogs to the first check matching its type. Each check measures with the widget's font and
 * adds a `Report` line when the text needs more pixels than the widget has.
 */
#include "WindowTexts.h"

#include "TextRecorder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTextDocument>

namespace {
QString Where(QWidget *window, QWidget *widget)
{
    QStringList path;
    // Climbs from the widget to the window, prepending each object name, or the class name when
    // the name is empty. An unnamed `QGroupBox` holding a label "title" in a window of class
    // `MainDlg` gives "MainDlg/QGroupBox/title". A widget outside the window is climbed to its
    // top.
    for (QWidget *w = widget; w && w != window; w = w->parentWidget())
        path.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                               : w->objectName());
    path.prepend(QString::fromLatin1(window->metaObject()->className()));
    return path.join(QLatin1Char('/'));
}

bool IsQtOwn(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<QFileDialog *>(w))
            return true;
        // A button box counts only when the window holding it is a message box; any ancestor that
        // is a file dialog counts as well.
        if (qobject_cast<QDialogButtonBox *>(w) && qobject_cast<QMessageBox *>(w->window()))
            return true;
    }
    return false;
}

// Widgets drawn by OpenGL paint nothing a recorder can take.
bool Paints(QWidget *widget)
{
    return !widget->inherits("QGLWidget") && !widget->inherits("QOpenGLWidget");
}

QString Plain(const QString &text)
{
    QString plain = text;
    // Drops each '&' not followed by another '&', so "&Open" gives "Open" and "&&" gives "&".
    plain.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return plain;
}

int Widest(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    // The longest line's advance, so "ab\nabcdef" measures as "abcdef" alone.
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

QString Report(QWidget *window, QWidget *widget, const QString &text, int needed, int room)
{
    // For example "MainDlg/okBtn: \"OK\" needs 40 px, has 32".
    return QStringLiteral("%1: \"%2\" needs %3 px, has %4").arg(Where(window, widget), text).arg(needed).arg(room);
}

void CheckLabel(QWidget *window, QLabel *label, QStringList &clipped)
{
    const QString text = label->text();
    // Rich text is skipped because font metrics would measure the markup, not what is drawn.
    if (text.isEmpty() || Qt::mightBeRichText(text) || label->textFormat() == Qt::RichText)
        return;
    // The margin is taken off every side of the contents rectangle.
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                      -label->margin());
    const QFontMetrics metrics(label->font());
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    // Laid out with the label's own alignment and wrapping. A width overflow of up to 1 px and a
    // height overflow of up to 2 px pass. At most one report is made, width first.
    const QRect needed = metrics.boundingRect(room, flags, text);
    if (needed.width() > room.width() + 1)
        clipped << Report(window, label, text, needed.width(), room.width());
    else if (needed.height() > room.height() + 2)
        clipped << Report(window, label, text, needed.height(), room.height()) + QStringLiteral(" high");
}

void CheckButton(QWidget *window, QAbstractButton *button, QStringList &clipped)
{
    // Blanks around a caption are the form's padding, not words.
    const QString text = Plain(button->text()).trimmed();
    if (text.isEmpty())
        return;
    const QFontMetrics metrics(button->font());
    int needed = Widest(metrics, text);
    // An icon adds its width plus a 4 px gap.
    if (!button->icon().isNull())
        needed += button->iconSize().width() + 4;
    QStyle *style = button->style();
    // Check boxes and radio buttons add their indicator and its spacing, as the style gives them.
    if (qobject_cast<QCheckBox *>(button))
        needed += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button)
                  + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
    else if (qobject_cast<QRadioButton *>(button))
        needed += style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button)
                  + style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
    if (needed > button->width())
        clipped << Report(window, button, text, needed, button->width());
    // Height needs one font height per line: "a\nb" needs two.
    const int lines = text.count(QLatin1Char('\n')) + 1;
    if (lines * metrics.height() > button->height())
        clipped << Report(window, button, text, lines * metrics.height(), button->height()) + QStringLiteral(" high");
}

void CheckTabs(QWidget *window, QTabBar *tabs, QStringList &clipped)
{
    const QFontMetrics metrics(tabs->font());
    for (int i = 0; i < tabs->count(); ++i) {
        const QString text = Plain(tabs->tabText(i));
        const QRect tab = tabs->tabRect(i);
        // A tab is flagged when its text is wider than the tab or the tab runs past the bar's
        // right edge. The report gives the larger need against the smaller room.
        if (metrics.horizontalAdvance(text) > tab.width() || tab.right() > tabs->width())
            clipped << Report(window, tabs, text, qMax(metrics.horizontalAdvance(text), tab.right()),
                              qMin(tab.width(), tabs->width()));
    }
}

void CheckView(QWidget *window, QAbstractItemView *view, QStringList &clipped)
{
    const QAbstractItemModel *model = view->model();
    if (!model)
        return;
    // A cell's text is laid out with a margin on either side.
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    // Only rows and columns under the model's root are checked. Cells whose visual rectangle is
    // empty, such as those scrolled out, are skipped.
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            const QString text = index.data(Qt::DisplayRole).toString();
            const QRect cell = view->visualRect(index);
            if (text.isEmpty() || cell.isEmpty())
                continue;
            // An item's own font role takes precedence over the view's font.
            const QFont font = index.data(Qt::FontRole).isValid() ? index.data(Qt::FontRole).value<QFont>() : view->font();
            const int needed = Widest(QFontMetrics(font), text) + margin;
            if (needed > cell.width())
                clipped << Report(window, view, text, needed, cell.width());
        }
    }
}

void CheckHeader(QWidget *window, QHeaderView *header, QStringList &clipped)
{
    const QAbstractItemModel *model = header->model();
    if (!model || !header->isVisible())
        return;
    const QFontMetrics metrics(header->font());
    const int count = header->orientation() == Qt::Horizontal ? model->columnCount() : model->rowCount();
    for (int section = 0; section < count; ++section) {
        const QString text = model->headerData(section, header->orientation(), Qt::DisplayRole).toString();
        if (text.isEmpty() || header->isSectionHidden(section))
            continue;
        // A horizontal header's room is the section width, and a vertical one's is the whole
        // header width. 8 px are added to the text for padding.
        const int room = header->orientation() == Qt::Horizontal ? header->sectionSize(section) : header->width();
        const int needed = Widest(metrics, text) + 8;
        if (needed > room)
            clipped << Report(window, header, text, needed, room);
    }
}

// Every item, as the closed box shows one and its list shows them all at
// the box's width.
void CheckCombo(QWidget *window, QComboBox *combo, QStringList &clipped)
{
    // The style's scroll-bar extent is added as the width of the box's arrow.
    const int arrow = combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
    const QFontMetrics metrics(combo->font());
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        const int needed = Widest(metrics, text) + arrow;
        if (!text.isEmpty() && needed > combo->width())
            clipped << Report(window, combo, text, needed, combo->width());
    }
}
} // namespace

QVector<ShownText> WindowTexts::Of(QWidget *window)
{
    QVector<ShownText> shown;
    // The title is always the first entry and is never marked as Qt's own.
    shown.append({Where(window, window) + QStringLiteral("#title"), window->windowTitle(), false});
    // The window is listed ahead of all its descendants, which `findChildren` finds at every
    // depth.
    QList<QWidget *> widgets{window};
    widgets += window->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        // Widgets whose `window()` is another top-level, such as dialogs parented here, are left
        // to their own walk.
        if (!widget->isVisible() || (widget != window && widget->window() != window) || !Paints(widget))
            continue;
        const QString where = Where(window, widget);
        const bool qtOwn = IsQtOwn(widget);
        for (const QString &text : TextRecorder::OwnTextsOf(widget))
            shown.append({where, text, qtOwn});
        if (!widget->toolTip().isEmpty())
            shown.append({where + QStringLiteral("#tip"), widget->toolTip(), qtOwn});
        if (auto *combo = qobject_cast<QComboBox *>(widget))
            for (int i = 0; i < combo->count(); ++i)
                shown.append({where + QStringLiteral("#item"), combo->itemText(i), qtOwn});
    }
    return shown;
}

QStringList WindowTexts::Clipped(QWidget *window)
{
    QStringList clipped;
    // Unlike `Of`, only descendants are checked, not the window itself.
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible() || IsQtOwn(widget))
            continue;
        // Order matters: `QHeaderView` is an item view, so it must be tested before
        // `QAbstractItemView`. Check boxes and radio buttons fall under `QAbstractButton`.
        if (auto *label = qobject_cast<QLabel *>(widget))
            CheckLabel(window, label, clipped);
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            CheckButton(window, button, clipped);
        else if (auto *tabs = qobject_cast<QTabBar *>(widget))
            CheckTabs(window, tabs, clipped);
        else if (auto *header = qobject_cast<QHeaderView *>(widget))
            CheckHeader(window, header, clipped);
        else if (auto *view = qobject_cast<QAbstractItemView *>(widget))
            CheckView(window, view, clipped);
        else if (auto *combo = qobject_cast<QComboBox *>(widget))
            CheckCombo(window, combo, clipped);
        else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
            const QString title = Plain(group->title());
            // A group title is measured by its text alone against the box's full width, with no
            // frame or indicator allowance.
            const int needed = QFontMetrics(group->font()).horizontalAdvance(title);
            if (!title.isEmpty() && needed > group->width())
                clipped << Report(window, group, title, needed, group->width());
        }
    }
    return clipped;
}
