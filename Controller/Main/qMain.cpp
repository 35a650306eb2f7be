#include "qMain.h"

#include "CSonarModelDoc.h"
#include "VelmoraMainDlg.h"
#include "myHelper.h"

#include <QApplication>

#include <csignal>

namespace {
// The style sheet is optional and not shipped: without it the dialogs keep
// their own form styles.
const char *const kStyleSheet = ":/MsgImage/QUtility/MessageBox/blue.css";
const char *const kEnglish = ":/Language/English.qm";
const int kEnglishLanguage = 1;
// Qt's own texts (file dialogs, standard buttons) in the station's Chinese.
const char *const kQtChinese = "zh_CN";
} // namespace

// Outside any namespace: Q_INIT_RESOURCE names the resource's function.
static void InstallEnglish()
{
    Q_INIT_RESOURCE(english);
    myHelper::SetLanguage(QString::fromLatin1(kEnglish));
    // The records' text defaults (pipe kind and material, well kinds, the
    // option lists) were set before the translation was there. They are set
    // again, now in English, and the settings files are read over them:
    // what the files hold stays the operator's, whatever they lack becomes
    // English and is saved so at the first save.
    g_SonarDoc.ReopenINIFileWithDefaults();
}

// A write past the file-size limit (ulimit -f) raises SIGXFSZ, which ends
// the process without a word. Ignored, the write fails with EFBIG as on a
// full disk: the recording names the frame the file refused and goes on.
static void IgnoreFileSizeSignal()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

void PrepareStation()
{
    myHelper::SetStyle(QString::fromLatin1(kStyleSheet));
    myHelper::SetGB2312Code();
    // Whatever is not read keeps the defaults the document was built with;
    // the first save creates the files.
    g_SonarDoc.OpenINIFile();
    if (g_SonarDoc.m_SysConfigParam.nLanguage == kEnglishLanguage)
        InstallEnglish();
    else
        myHelper::SetQtLanguage(QString::fromLatin1(kQtChinese));
}

int qMain(int argc, char *argv[])
{
    IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    PrepareStation();

    VelmoraMainDlg dlg;
    dlg.showMaximized();
    return app.exec();
}
