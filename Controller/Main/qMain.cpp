#include "qMain.h"

#include "CSonarModelDoc.h"
#include "VelmoraMainDlg.h"
#include "myHelper.h"

#include <QApplication>

namespace {
// Both resources are optional and not shipped: without the style sheet
// the dialogs keep their own form styles, without the translation the
// station speaks Chinese.
const char *const kStyleSheet = ":/MsgImage/QUtility/MessageBox/blue.css";
const char *const kEnglish = ":/Language/English.qm";
const int kEnglishLanguage = 1;
} // namespace

int qMain(int argc, char *argv[])
{
    QApplication app(argc, argv);
    myHelper::SetStyle(QString::fromLatin1(kStyleSheet));
    myHelper::SetGB2312Code();
    // Whatever is not read keeps the defaults the document was built with;
    // the first save creates the files.
    g_SonarDoc.OpenINIFile();
    if (g_SonarDoc.m_SysConfigParam.nLanguage == kEnglishLanguage)
        myHelper::SetLanguage(QString::fromLatin1(kEnglish));

    VelmoraMainDlg dlg;
    dlg.showMaximized();
    return app.exec();
}
