#ifndef WINDOWTEXTS_H
#define WINDOWTEXTS_H

#include <QString>
#include <QStringList>
#include <QVector>

class QWidget;

// What a window shows the operator in words, widget by widget: what each
// visible widget paints, its tool tip, the items of a combo box (also those
// its list shows only when opened) and the window's title.
struct ShownText
{
    QString where;       // the window's class, then the widget's object path
    QString text;
    bool qtOwn = false;  // Qt's own dialog or standard button, not the station's
};

class WindowTexts
{
public:
    static QVector<ShownText> Of(QWidget *window);
    // "where: text" of each text that does not fit where it is shown: a
    // label, button, check box, group box title, tab, header section, cell
    // or combo box too small for it.
    static QStringList Clipped(QWidget *window);

private:
    WindowTexts() = delete;
};

#endif
