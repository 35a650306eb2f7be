// A sonar head in update mode on 127.0.0.1, for trying Kobbel without
// hardware: it takes one firmware image and writes what it received to a
// file. Options make it refuse the update or fall silent mid-transfer.
#include "FakeUpdateHead.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>

namespace {

// Builds a value option whose help shows its default and whose value() returns that default when
// the option is not given.
QCommandLineOption ValueOption(const char *name, const char *text, const char *fallback)
{
    return QCommandLineOption(QString::fromLatin1(name),
                              QStringLiteral("%1 (default: %2)").arg(QString::fromLatin1(text), QString::fromLatin1(fallback)),
                              QStringLiteral("value"), QString::fromLatin1(fallback));
}

bool WriteImage(const QString &path, const QByteArray &image)
{
    QFile out(path);
    // True only when the file opens (emptied first), every byte is written and the flush succeeds;
    // an empty image gives an empty file and true.
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(image) == image.size() && out.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Fake sonar head in update mode on 127.0.0.1: takes one firmware image from Kobbel, "
        "writes it to the --out file and ends."));
    parser.addHelpOption();
    const QCommandLineOption port = ValueOption("port", "port to listen on", "2040");
    const QCommandLineOption out = ValueOption("out", "file the received image is written to", "received.bin");
    const QCommandLineOption silentFrom =
        ValueOption("silent-from-block", "stop answering from this data block on (-1: never)", "-1");
    const QCommandLineOption refuse(QStringLiteral("refuse"),
                                    QStringLiteral("answer the update command with a refusal"));
    parser.addOption(port);
    parser.addOption(out);
    parser.addOption(silentFrom);
    parser.addOption(refuse);
    parser.process(app);

    FakeUpdateHead::Script script;
    // With --refuse the head answers the update command with BUSY and stays out of update mode.
    if (parser.isSet(refuse)) {
        // Kobbel takes any answer holding "ZEKSETOK" for consent.
        script.updateReply = "BUSY";
        script.bEnterUpdateMode = false;
    }
    // The default -1 keeps the head answering every block.
    script.nSilentFromBlock = parser.value(silentFrom).toInt();
    FakeUpdateHead head(script, quint16(parser.value(port).toUInt()));
    // The head listens from its construction on; a port it cannot take ends the program with 1.
    if (!head.IsListening()) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%s\n", qPrintable(parser.value(port)));
        return 1;
    }
    std::printf("update head on 127.0.0.1:%u, waiting for Kobbel\n", unsigned(head.Port()));
    std::fflush(stdout);

    const QString outPath = parser.value(out);
    QTimer poll;
    // Polled every 100 ms: once the head reports finished, the timer is stopped so the report, the
    // file and the exit happen once.
    QObject::connect(&poll, &QTimer::timeout, &app, [&]() {
        if (!head.Finished())
            return;
        poll.stop();
        const QByteArray image = head.ReceivedImage();
        const QStringList faults = head.Faults();
        for (const QString &fault : faults)
            std::printf("fault: %s\n", qPrintable(fault));
        // The image is written even when faults were recorded, so what arrived can be inspected;
        // the exit code is 1 when writing fails or any fault was seen, else 0.
        if (!WriteImage(outPath, image)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(outPath));
            app.exit(1);
            return;
        }
        std::printf("received \"%s\", %lld bytes, written to %s\n", qPrintable(head.HeaderName()),
                    static_cast<long long>(image.size()), qPrintable(outPath));
        std::fflush(stdout);
        app.exit(faults.isEmpty() ? 0 : 1);
    });
    poll.start(100);
    return app.exec();
}
