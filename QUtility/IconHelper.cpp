#include "IconHelper.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFontDatabase>
#include <QLabel>
#include <QMutexLocker>
#include <QPushButton>
#include <QToolButton>

// The resource lives in a static library: its initialiser must be pulled in
// by name, and Q_INIT_RESOURCE may not be used inside a namespace or class.
static void initIconFontResource()
{
    Q_INIT_RESOURCE(iconfont);
}

IconHelper *IconHelper::s_instance = nullptr;

IconHelper *IconHelper::Instance()
{
    static QMutex mutex;
    if (!s_instance) {
        QMutexLocker locker(&mutex);
        if (!s_instance)
            s_instance = new IconHelper(qApp);
    }
    return s_instance;
}

IconHelper::IconHelper(QObject *)
    : QObject(qApp)
{
    initIconFontResource();
    const int fontId = QFontDatabase::addApplicationFont(":/IconFont/QUtility/font_icon/iconfont.ttf");
    const QStringList families = QFontDatabase::applicationFontFamilies(fontId);
    if (families.isEmpty()) {
        // no icon glyphs then, but the buttons keep a usable font
        qDebug() << "IconHelper: icon font not registered";
        return;
    }
    m_iconFont = QFont(families.first());
}

IconHelper::~IconHelper() = default;

template <typename Widget>
void IconHelper::applyIcon(Widget *widget, QChar glyph, int size)
{
    m_iconFont.setPointSize(size);
    widget->setFont(m_iconFont);
    widget->setText(QString(glyph));
}

void IconHelper::SetIcon(QLabel *label, QChar glyph, int size)
{
    applyIcon(label, glyph, size);
}

void IconHelper::SetIcon(QPushButton *button, QChar glyph, int size)
{
    applyIcon(button, glyph, size);
}

void IconHelper::SetIcon(QToolButton *button, QChar glyph, int size)
{
    applyIcon(button, glyph, size);
}
