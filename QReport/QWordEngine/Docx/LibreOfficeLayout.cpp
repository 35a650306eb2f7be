#include "LibreOfficeLayout.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <unistd.h>

static void initLayoutScript()
{
    Q_INIT_RESOURCE(layout_pass);
}

namespace {

// Debian's own interpreter: the one that sees python3-uno, whatever python3
// comes first on the PATH.
const char *const kPython = "/usr/bin/python3";

// The interpreter and the office it starts form a process group of their
// own, so that a pass that hangs is ended whole.
class SessionProcess : public QProcess
{
protected:
    void setupChildProcess() override { ::setsid(); }
};

// Whatever of the group is still running: the office of a pass that hung,
// or one that outlived the script that started it.
void stopGroup(qint64 group)
{
    if (group > 0)
        ::kill(-static_cast<pid_t>(group), SIGKILL);
}

// The office takes seconds to lay a report out. Waiting in an event loop
// keeps the station's window painting meanwhile (its wait box turns);
// the operator's clicks and keys wait until the pass is over.
bool waitForPass(QProcess &process, int timeoutMs)
{
    if (process.state() == QProcess::NotRunning)
        return true;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop,
                     &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return process.state() == QProcess::NotRunning;
}

} // namespace

QString LibreOfficeLayout::officeProgram()
{
    const QString configured = qEnvironmentVariable("ARDVANE_SOFFICE");
    if (!configured.isEmpty())
        return QFileInfo(configured).isExecutable() ? configured : QString();
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

bool LibreOfficeLayout::available(QString *error)
{
    if (officeProgram().isEmpty() || !QFileInfo(QLatin1String(kPython)).isExecutable()) {
        if (error)
            *error = QStringLiteral("LibreOffice is not installed");
        return false;
    }
    return true;
}

bool LibreOfficeLayout::measure(const QString &documentPath, LayoutResult &result, QString *error)
{
    if (!available(error))
        return false;
    const QString office = officeProgram();
    initLayoutScript();
    QFile script(QStringLiteral(":/QWordEngine/layout_pass.py"));
    QTemporaryDir profile;
    if (!script.open(QIODevice::ReadOnly) || !profile.isValid()) {
        if (error)
            *error = QStringLiteral("no layout script or profile folder");
        return false;
    }
    SessionProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QLatin1String(kPython), {QStringLiteral("-"), documentPath, profile.path(), office});
    if (!process.waitForStarted(10000)) {
        if (error)
            *error = process.errorString();
        return false;
    }
    const qint64 group = process.processId();
    process.write(script.readAll());
    process.closeWriteChannel();
    const bool finished = waitForPass(process, kTimeoutMs);
    stopGroup(group);
    if (!finished) {
        process.waitForFinished(5000);
        if (error)
            *error = QStringLiteral("LibreOffice did not finish the layout in time");
        return false;
    }
    const QByteArray output = process.readAllStandardOutput();
    const QJsonObject answer = QJsonDocument::fromJson(output.trimmed().split('\n').last()).object();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !answer.contains("pages")) {
        if (error)
            *error = QStringLiteral("layout pass failed: %1")
                         .arg(QString::fromUtf8(process.readAllStandardError().trimmed().split('\n').last()));
        return false;
    }
    result.pages = answer.value(QStringLiteral("pages")).toInt();
    result.headings.clear();
    for (const QJsonValue &entry : answer.value(QStringLiteral("headings")).toArray()) {
        const QJsonArray heading = entry.toArray();
        result.headings.append({heading.at(0).toInt(), heading.at(1).toString(), heading.at(2).toInt()});
    }
    return result.pages > 0;
}
