// Shows each box of the widget kit over a window with icon buttons and saves
// a picture of the whole screen for each: boxes_demo <folder>
// Run under xvfb-run to look at what the operator sees; the long notices
// come in Chinese and English (notice-zh.png, path-zh.png, many-zh.png and
// the same with -en), for a screen such as 1366 x 768:
//     xvfb-run -a -s "-screen 0 1366x768x24" boxes_demo <folder>
#include "EnglishTranslation.h"
#include "IconHelper.h"
#include "LongNotices.h"
#include "WaitView.h"
#include "myHelper.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTranslator>

#include <functional>

namespace {
// Folder for the pictures, taken from the first argument or else the current folder.
QString g_folder;

// Arms a timer before the caller opens a modal box, so the shot is taken while the box's own loop
// runs. grabWindow(0) takes the whole screen, and close then dismisses the box so the next step
// can start.
void shootLater(const QString &name, int ms, std::function<void()> close)
{
    QTimer::singleShot(ms, [name, close]() {
        QApplication::primaryScreen()->grabWindow(0).save(g_folder + "/" + name + ".png");
        close();
    });
}

// Clicks btnOk on whichever box is modal now; does nothing if no box is modal or it has no such
// button.
void clickOk()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        if (auto *ok = modal->findChild<QPushButton *>("btnOk"))
            ok->click();
}

QWidget *makeWindow()
{
    auto *window = new QWidget;
    window->setWindowTitle(QString::fromUtf8("声纳管道检测"));
    auto *grid = new QGridLayout(window);
    const ushort glyphs[] = {0xE773, 0xE68B, 0xEA78, 0xEA7A, 0xEA82, 0xEA81, 0xEA7E, 0xEA7C,
                             0xE649, 0xE714, 0xE7A6, 0xE872, 0xE6CA, 0xE693, 0xE726, 0xE63C,
                             0xE7C6, 0xE90E, 0xE90F, 0xE620, 0xE61F, 0xE640, 0xE69F, 0xE745,
                             0xE634, 0xE666, 0xE72B, 0xE733, 0xE645, 0xE644, 0xE62F, 0xE600};
    int i = 0;
    // Buttons fill four rows of eight: i / 8 gives the row, i % 8 the column, and each tooltip is
    // the code in hex.
    for (ushort g : glyphs) {
        auto *button = new QPushButton(window);
        IconHelper::Instance()->SetIcon(button, QChar(g), 28);
        button->setToolTip(QString::number(g, 16));
        grid->addWidget(button, i / 8, i % 8);
        ++i;
    }
    // The label sits in row 4, below the buttons, spanning all eight columns.
    grid->addWidget(new QLabel(QString::fromUtf8("管道内窥声纳检测系统 — 图标字体"), window), 4, 0, 1, 8);
    window->resize(1200, 700);
    window->move(360, 190);
    window->show();
    return window;
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(".");
    QWidget *window = makeWindow();

    // Each box call below blocks until its timer closes it, so the shots follow one another in
    // this order.
    QTimer::singleShot(300, [window]() {
        QApplication::primaryScreen()->grabWindow(0).save(g_folder + "/window.png");

        // The close action is empty: the tip is left to close by itself.
        shootLater("tip", 300, [] {});
        myHelper::ShowTipView(QString::fromUtf8("当前正在采集数据，请先停止采集!"), 800);

        shootLater("info", 300, clickOk);
        myHelper::ShowMessageBoxInfo(QString::fromUtf8("保存配置文件成功"));

        shootLater("question", 300, clickOk);
        myHelper::ShowMessageBoxQuesion(QString::fromUtf8("文件打开失败，是否重新选择文件?"));

        WaitView wait(window);
        wait.setTitle(QString::fromUtf8("加载文件..."));
        // The wait box has no button, so its shot ends it through Close().
        shootLater("wait", 500, [&wait] { wait.Close(); });
        wait.exec();

        QTranslator english;
        EnglishTranslation::Load(english);
        // The same three notices are shot twice. The English translator is installed before the
        // second pass and stays installed until quit.
        for (const char *language : {"zh", "en"}) {
            if (QByteArray(language) == "en")
                QCoreApplication::installTranslator(&english);
            shootLater(QStringLiteral("notice-%1").arg(language), 300, clickOk);
            myHelper::ShowMessageBoxInfo(LongNotices::SixDamagedFrames());
            shootLater(QStringLiteral("path-%1").arg(language), 300, clickOk);
            myHelper::ShowMessageBoxInfo(LongNotices::VideoFileNotCreated());
            shootLater(QStringLiteral("many-%1").arg(language), 300, clickOk);
            myHelper::ShowMessageBoxInfo(LongNotices::ManyDamagedFrames(60));
        }
        QApplication::quit();
    });
    return app.exec();
}
