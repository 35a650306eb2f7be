/*
 * Gives one shared helper, made on the first Instance call and parented to the application object,
 * that loads the icon font and puts a single glyph in it on a widget. Each call sets the asked
 * point size on the shared font, so iconFont() returns the size of the last call.
 */
#ifndef ICONHELPER_H
#define ICONHELPER_H

#include <QChar>
#include <QFont>
#include <QMutex>
#include <QObject>

class QLabel;
class QPushButton;
class QToolButton;

// Puts pictograms of the embedded icon font on labels and buttons.
class IconHelper : public QObject
{
    Q_OBJECT
public:
    static IconHelper *Instance();

    void SetIcon(QLabel *label, QChar glyph, int size);
    void SetIcon(QPushButton *button, QChar glyph, int size);
    void SetIcon(QToolButton *button, QChar glyph, int size);

    QFont iconFont() const { return m_iconFont; }

private:
    explicit IconHelper(QObject *parent);
    ~IconHelper() override;

    template <typename Widget>
    void applyIcon(Widget *widget, QChar glyph, int size);

    QFont m_iconFont;
    static IconHelper *s_instance;
};

#endif
