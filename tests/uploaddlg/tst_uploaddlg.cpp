/*
 * Drives the sonar upload dialog against a local SOAP peer and checks both what it logs and what
 * it sends. Each test points UploadServiceAddress at a peer it started, records frames with
 * DocumentRecording, shows a SonarUploadDlg and presses its buttons by object name. It then
 * compares the log list's lines with the calls the peer received. A run goes project parameters,
 * pipeline parameters, the recorded frames, then the end message, and a refused step or a silent
 * service ends the run at that step.
 */
#include "DocumentRecording.h"
#include "NodeSoapPeer.h"
#include "RawSoapPeer.h"
#include "ScreenShot.h"
#include "SonarUploadDlg.h"
#include "UploadServiceAddress.h"

#include <QApplication>
#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>
#include <QTcpServer>
#include <QVBoxLayout>
#include <QTimer>
#include <QtTest>

namespace {
// Log lines compared whole; a step that fails writes its operation name, " error:" and a message
// in place of its "ok" line.
const QString Start = "Start Send Data";
const QString ProjectOk = "sendSonarProjectParam ok";
const QString PipelineOk = "sendSonarPipelineParam ok";
const QString FrameOk = "sendSonarFrame ok";
const QString EndOk = "sendSonarEndMsg ok";

// Reads the log list's rows top to bottom; the dialog must have a child named LogListWidget.
QStringList Lines(const SonarUploadDlg &dlg)
{
    QStringList lines;
    const auto *list = dlg.findChild<QListWidget *>("LogListWidget");
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

void Click(SonarUploadDlg &dlg, const char *button)
{
    QTest::mouseClick(dlg.findChild<QPushButton *>(button), Qt::LeftButton);
}

// Keeps only the "op" field of each call the peer received, in order of arrival.
QStringList Ops(const QList<QJsonObject> &received)
{
    QStringList ops;
    for (const QJsonObject &call : received)
        ops << call["op"].toString();
    return ops;
}

} // namespace

class TestUploadDlg : public QObject
{
    Q_OBJECT
private slots:
    void formAsLaidOut();
    void allStepsListed();
    void refusedStepStopsTheRest_data();
    void refusedStepStopsTheRest();
    void emptyFrameList();
    void noAnswerEndsTheRun_data();
    void noAnswerEndsTheRun();
};

void TestUploadDlg::formAsLaidOut()
{
    SonarUploadDlg dlg;
    // Fixes the form's names, title and 588 x 651 size, and the order of its three widgets: send
    // button on top, log in the middle, clear button at the bottom.
    QCOMPARE(dlg.objectName(), QString("SonarUploadDlg"));
    QCOMPARE(dlg.windowTitle(), QString("数据上传"));
    QCOMPARE(dlg.size(), QSize(588, 651));
    auto *layout = qobject_cast<QVBoxLayout *>(dlg.layout());
    QVERIFY(layout);
    QCOMPARE(layout->objectName(), QString("verticalLayout"));
    QCOMPARE(layout->count(), 3);
    QCOMPARE(layout->itemAt(0)->widget()->objectName(), QString("SendBtn"));
    QCOMPARE(layout->itemAt(1)->widget()->objectName(), QString("LogListWidget"));
    QCOMPARE(layout->itemAt(2)->widget()->objectName(), QString("ClearBtn"));
    for (const char *name : {"SendBtn", "ClearBtn"})
        QCOMPARE(dlg.findChild<QPushButton *>(name)->minimumHeight(), 60);
    QCOMPARE(dlg.findChild<QPushButton *>("SendBtn")->text(), QString("Send"));
    QCOMPARE(dlg.findChild<QPushButton *>("ClearBtn")->text(), QString("Clear"));
}

// Two presses append two runs; Clear empties the list.
void TestUploadDlg::allStepsListed()
{
    NodeSoapPeer peer;
    QVERIFY2(peer.Start(), qPrintable(peer.Errors()));
    UploadServiceAddress::PointAt(peer.Url());
    DocumentRecording recording;
    // Five recorded frames give five sendSonarFrame calls, but each run logs only one FrameOk
    // line.
    recording.Append(5);

    SonarUploadDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    Click(dlg, "SendBtn");
    const QStringList run{Start, ProjectOk, PipelineOk, FrameOk, EndOk};
    QCOMPARE(Lines(dlg), run);
    ScreenShot::Window(dlg, "upload-run");
    Click(dlg, "SendBtn");
    QCOMPARE(Lines(dlg), run + run);

    // Per run: 2 parameter calls + 5 frames + 1 end message = 8 calls, so 16 for the two presses.
    const QStringList ops = Ops(peer.Received());
    QStringList once{"sendSonarProjectParam", "sendSonarPipelineParam"};
    for (int i = 0; i < 5; ++i)
        once << "sendSonarFrame";
    once << "sendSonarEndMsg";
    QCOMPARE(ops, once + once);

    Click(dlg, "ClearBtn");
    QVERIFY(Lines(dlg).isEmpty());
}

void TestUploadDlg::refusedStepStopsTheRest_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("calls");

    // An answer gives the operation, which of its calls to refuse and the code to return.
    // "sendSonarFrame:3:-3" refuses the third frame, so with four frames recorded the peer sees
    // project, pipeline and frames 1 to 3: 5 calls in all.
    QTest::newRow("project: duplicate packet")
        << "sendSonarProjectParam:1:1"
        << QStringList{Start, "sendSonarProjectParam error:数据包重复"} << 1;
    QTest::newRow("pipeline: bad format")
        << "sendSonarPipelineParam:1:-1"
        << QStringList{Start, ProjectOk, "sendSonarPipelineParam error:数据格式错误"} << 2;
    QTest::newRow("third frame: database")
        << "sendSonarFrame:3:-3"
        << QStringList{Start, ProjectOk, PipelineOk,
                       "sendSonarFrame error:数据库操作失败，联系数据库管理员"}
        << 5;
    // All four frames pass, so the refused end message is call 1 + 1 + 4 + 1 = 7.
    QTest::newRow("end: unknown device")
        << "sendSonarEndMsg:1:-10"
        << QStringList{Start, ProjectOk, PipelineOk, FrameOk,
                       "sendSonarEndMsg error:设备商账号验证失败，未知的设备"}
        << 7;
}

void TestUploadDlg::refusedStepStopsTheRest()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, lines);
    QFETCH(int, calls);

    NodeSoapPeer peer;
    QVERIFY2(peer.Start({answer}), qPrintable(peer.Errors()));
    UploadServiceAddress::PointAt(peer.Url());
    DocumentRecording recording;
    recording.Append(4);

    SonarUploadDlg dlg;
    dlg.show();
    Click(dlg, "SendBtn");
    QCOMPARE(Lines(dlg), lines);
    // No call follows the refused one.
    QCOMPARE(peer.Received().size(), calls);
    if (answer.startsWith("sendSonarFrame"))
        ScreenShot::Window(dlg, "upload-refused");
}

// Nothing to send is no failure: the frame step repeats the pipeline's line.
void TestUploadDlg::emptyFrameList()
{
    NodeSoapPeer peer;
    QVERIFY2(peer.Start(), qPrintable(peer.Errors()));
    UploadServiceAddress::PointAt(peer.Url());
    // Nothing is appended, so the recording has no frames and no sendSonarFrame call is made.
    DocumentRecording recording;

    SonarUploadDlg dlg;
    dlg.show();
    Click(dlg, "SendBtn");
    QCOMPARE(Lines(dlg), (QStringList{Start, ProjectOk, PipelineOk, PipelineOk, EndOk}));
    QCOMPARE(Ops(peer.Received()),
             (QStringList{"sendSonarProjectParam", "sendSonarPipelineParam", "sendSonarEndMsg"}));
}

void TestUploadDlg::noAnswerEndsTheRun_data()
{
    QTest::addColumn<bool>("listening");
    QTest::newRow("nobody listening") << false;
    QTest::newRow("service never answers") << true;
}

// While the dialog waits for the service, run modally as the main window
// runs it: the window keeps painting with the run's first line shown, and
// Escape does not end it.
void TestUploadDlg::noAnswerEndsTheRun()
{
    QFETCH(bool, listening);

    RawSoapPeer peer;
    if (listening) {
        const quint16 port = peer.Start();
        QVERIFY(port != 0);
        peer.SetReaction(RawSoapPeer::Silent);
        UploadServiceAddress::PointAt(port);
    } else {
        // The probe only finds a free local port. It is destroyed at the end of this block, so the
        // dialog then connects to a port where nobody listens.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        UploadServiceAddress::PointAt(probe.serverPort());
    }
    DocumentRecording recording;
    recording.Append(2);

    SonarUploadDlg dlg;
    const int limitMs = 1000;
    // Both waits are cut to one second so the silent row ends quickly.
    dlg.SetTimeOuts(limitMs, limitMs);
    auto *send = dlg.findChild<QPushButton *>("SendBtn");

    // Filled by the watcher only while the send button is disabled, which the test takes as the
    // run being in progress.
    int ticksWhileSending = 0;
    QStringList linesWhileSending;
    bool stayedOpen = true;
    QTimer watcher;
    watcher.setInterval(50);
    connect(&watcher, &QTimer::timeout, &dlg, [&] {
        if (send->isEnabled()) {
            // The run has ended: leave as the operator would.
            if (Lines(dlg).size() >= 2)
                dlg.reject();
            return;
        }
        ++ticksWhileSending;
        linesWhileSending = Lines(dlg);
        // About 150 ms into the run, Escape and close() are tried; the dialog must still be
        // visible and the active modal widget.
        if (ticksWhileSending == 3) {
            QTest::keyClick(&dlg, Qt::Key_Escape);
            dlg.close();
            stayedOpen = dlg.isVisible() && QApplication::activeModalWidget() == &dlg;
            if (listening)
                ScreenShot::Window(dlg, "upload-waiting");
        }
    });
    watcher.start();
    // Clicking from a zero timer lets exec() enter its loop first, so the run happens inside the
    // modal dialog.
    QTimer::singleShot(0, send, [send] { QTest::mouseClick(send, Qt::LeftButton); });
    // Rejected comes from the watcher's reject() once the run has ended.
    QCOMPARE(dlg.exec(), int(QDialog::Rejected));

    QCOMPARE(Lines(dlg), (QStringList{Start, "sendSonarProjectParam error:未知错误"}));
    if (listening) {
        // At least five 50 ms ticks mean the event loop kept turning for 250 ms or more of the
        // one-second wait.
        QVERIFY2(ticksWhileSending >= 5, qPrintable(QString::number(ticksWhileSending)));
        QCOMPARE(linesWhileSending, QStringList{Start});
        QVERIFY(stayedOpen);
        // The silent peer gets exactly one request: the run stops at the project step.
        QCOMPARE(peer.Requests().size(), 1);
    }
}

QTEST_MAIN(TestUploadDlg)
#include "tst_uploaddlg.moc"
