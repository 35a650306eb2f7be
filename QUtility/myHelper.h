#ifndef MYHELPER_H
#define MYHELPER_H

#include <QSize>
#include <QString>

class QWidget;

// Process-wide helpers for style, code page, language, screen geometry and
// the two standard ways of telling the operator something. GUI thread only.
class myHelper
{
public:
    static void SetStyle(const QString &styleFile);
    static bool SetLanguage(QString languageFile);
    // Installs Qt's own translation (file dialogs, standard buttons) for a
    // locale such as "zh_CN" from Qt's translations folder; false when it
    // is not there, and then nothing is installed.
    static bool SetQtLanguage(const QString &locale);
    static void SetGB2312Code();
    static QString GetAppFilePath();
    static QSize ScreenSize();
    static void FormInCenter(QWidget *w, QSize size);
    static void FormInCenter(QWidget *w, float fw, float fh);
    static void ShowTipView(QString text, long ms);
    static void ShowMessageBoxInfo(QString text);
    static int ShowMessageBoxQuesion(QString text);

private:
    myHelper() = delete;
};

#endif
