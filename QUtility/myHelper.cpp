/*
 * Provides application-wide set-up helpers: style sheet and palette, translators, codec and plugin
 * path, screen size and centring. It also shows the blocking tip and message boxes. The two
 * FormInCenter overloads differ: one only moves the widget so that a rectangle of the given size
 * would be centred, while the other sets the widget's geometry to a fraction of the screen,
 * centred. The Show helpers block in exec until their dialog ends.
 */
#include "myHelper.h"

#include "TipView.h"
#include "frmMessageBox.h"

#include <QApplication>
#include <QDebug>
#include <QDesktopWidget>
#include <QFile>
#include <QLibraryInfo>
#include <QPalette>
#include <QTextCodec>
#include <QTranslator>

void myHelper::SetStyle(const QString &styleFile)
{
    QFile file(styleFile);
    QString sheet;
    // An unreadable file leaves the sheet empty, which clears any style sheet set before.
    if (file.open(QIODevice::ReadOnly))
        sheet = QLatin1String(file.readAll());
    qApp->setStyleSheet(sheet);
    qApp->setPalette(QPalette(QColor("#F0F0F0")));
}

bool myHelper::SetLanguage(QString languageFile)
{
    // Parented to qApp, the translator lives as long as the application. It is installed whether
    // or not load succeeded, and only the install result is returned.
    auto *translator = new QTranslator(qApp);
    const bool loaded = translator->load(languageFile, QString(), QString(), QString());
    qDebug() << "SetLanguage:" << languageFile << loaded;
    return QCoreApplication::installTranslator(translator);
}

bool myHelper::SetQtLanguage(const QString &locale)
{
    auto *translator = new QTranslator(qApp);
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    const bool loaded = translator->load(QStringLiteral("qtbase_") + locale, folder);
    qDebug() << "SetQtLanguage:" << folder << locale << loaded;
    // Here a failed load deletes the translator at once instead of leaving it with qApp.
    if (!loaded) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void myHelper::SetGB2312Code()
{
    // Plugins are looked up beside the program, never relative to wherever
    // it happens to be started from.
    QCoreApplication::addLibraryPath(GetAppFilePath() + "/plugins");
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("system"));
}

QString myHelper::GetAppFilePath()
{
    return QCoreApplication::applicationDirPath();
}

QSize myHelper::ScreenSize()
{
    return QApplication::desktop()->size();
}

void myHelper::FormInCenter(QWidget *w, QSize size)
{
    const QSize screen = ScreenSize();
    // On a 1920 x 1080 desktop, a size of 600 x 400 puts the top-left corner at (660, 340).
    w->move(screen.width() / 2 - size.width() / 2, screen.height() / 2 - size.height() / 2);
}

void myHelper::FormInCenter(QWidget *w, float fw, float fh)
{
    const QSize screen = ScreenSize();
    // With fractions 0.5 and 0.1 on 1920 x 1080, this gives a 960 x 108 rectangle centred on the
    // desktop.
    const int width = static_cast<int>(static_cast<double>(screen.width()) * fw);
    const int height = static_cast<int>(static_cast<double>(screen.height()) * fh);
    QRect rect(0, 0, width, height);
    rect.moveCenter(QRect(0, 0, screen.width(), screen.height()).center());
    w->setGeometry(rect);
}

void myHelper::ShowTipView(QString text, long ms)
{
    // The tip is on the stack: exec blocks until the timer accepts it, and it is destroyed on
    // return.
    TipView tip(ms, nullptr);
    tip.setTitle(text);
    tip.exec();
}

void myHelper::ShowMessageBoxInfo(QString text)
{
    // The box is not deleted here; frmMessageBox sets WA_DeleteOnClose on itself.
    auto *box = new frmMessageBox(nullptr);
    box->SetMessage(text, 0);
    box->exec();
}

int myHelper::ShowMessageBoxQuesion(QString text)
{
    auto *box = new frmMessageBox(nullptr);
    box->SetMessage(text, 1);
    // The OK button ends the box with done(1), so 1 means the operator confirmed.
    return box->exec();
}
