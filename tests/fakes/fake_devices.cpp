// A fake sonar head and winch on 127.0.0.1, for running the station without
// hardware. Commands on standard input change their behaviour while they
// run; "help" lists them.
#include "FakeSonarHead.h"
#include "FakeWinch.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace {

// Printed for "help" and for any line whose first word Obey does not know; Obey never reads this
// text, so a command added there must be described here by hand.
const char *const Help =
    "commands:\n"
    "  silent on|off      both devices stop or resume answering\n"
    "  close              drop every open connection\n"
    "  split on|off       split every packet across two writes\n"
    "  garbage N          N random bytes before every packet\n"
    "  counter X          winch counter (25000 counts per metre)\n"
    "  step X             add X to the counter after every answer\n"
    "  roll D             head roll in degrees\n"
    "  dip D              head pitch in degrees: the scan plane cuts the pipe at D, so the section is\n"
    "                     1/cos(D) as tall (more than -90, less than 90)\n"
    "  sediment MM        sediment depth in mm (refused when the head would lie in it)\n"
    "  head X Y           head position from the pipe axis in mm, right and up\n"
    "  water MM           water surface height above the pipe floor in mm (0: the pipe runs full)\n"
    "  opening C:D:F      add an opening in the wall at clock C (12 crown, 3 right), D degrees wide,\n"
    "                     whose beams echo at F times the wall's distance; opening none: no openings\n"
    "  ovality P          squash the bore: wider across and lower, each by P/2 % of its diameter\n"
    "  lost C:D           the beams the head sends towards clock C (12 up, 3 right, 6 down), D degrees\n"
    "                     of the turn wide, hear noise only; lost none: every beam hears its echo\n"
    "  quit\n";

// Both devices live for the whole run of main's event loop, each on its own port; ForBoth reaches
// them through their shared FakeDevice side.
struct Devices
{
    FakeSonarHead head;
    FakeWinch winch;
};

// Applies one setting to the head and then the winch through their common FakeDevice base, so
// every connection-level command (silence, splitting, garbage, closing) reaches both.
template <typename Fn>
void ForBoth(Devices &d, Fn fn)
{
    fn(static_cast<FakeDevice &>(d.head));
    fn(static_cast<FakeDevice &>(d.winch));
}

// Replies to the person typing go to standard output, one per line; Obey flushes once the command
// is handled, so a reply shows even when output is piped.
void Say(const QString &text)
{
    std::fprintf(stdout, "%s\n", qPrintable(text));
}

// The word none empties the list; any other valid text appends, so repeated commands add openings,
// a repeated one included. Openings go in without the WhyHeadCannotScan check that Reshape
// applies.
void AddOpening(SyntheticPipe &pipe, const QString &arg)
{
    SyntheticPipe::Opening opening;
    QString error;
    if (arg == QLatin1String("none"))
        pipe.vecOpenings.clear();
    else if (SyntheticPipe::ParseOpening(arg, &opening, &error))
        pipe.vecOpenings.append(opening);
    else
        Say(QStringLiteral("opening %1: %2").arg(arg, error));
}

// The pipe changed by a typed command, unless the head could not scan it.
void Reshape(SyntheticPipe &pipe, const SyntheticPipe &changed)
{
    // The candidate is judged as a whole before anything changes, so a refused command leaves the
    // running pipe exactly as it was.
    const QString why = changed.WhyHeadCannotScan();
    if (why.isEmpty())
        pipe = changed;
    else
        Say(QStringLiteral("refused, nothing changed: %1").arg(why));
}

void SetOvality(SyntheticPipe &pipe, const QString &arg)
{
    // Parsed into a copy: whatever ParseOvality leaves in fOvalityPercent on bad text is dropped
    // with the copy, and a good value still has to pass Reshape.
    SyntheticPipe squashed = pipe;
    QString error;
    if (!SyntheticPipe::ParseOvality(arg, &squashed.fOvalityPercent, &error))
        Say(QStringLiteral("ovality %1: %2").arg(arg, error));
    else
        Reshape(pipe, squashed);
}

void SetSediment(SyntheticPipe &pipe, const QString &arg)
{
    SyntheticPipe silted = pipe;
    bool ok = false;
    silted.fSedimentDepthMm = arg.toDouble(&ok);
    // Text that parses to an infinity or NaN is turned away here; a finite depth, negative or
    // large, goes on to Reshape, which refuses it only when WhyHeadCannotScan gives a reason.
    if (!ok || !std::isfinite(silted.fSedimentDepthMm))
        Say(QStringLiteral("sediment %1: the depth is a number of millimetres").arg(arg));
    else
        Reshape(pipe, silted);
}

void SetLostEchoes(SyntheticPipe &pipe, const QString &arg)
{
    SyntheticPipe::Opening lost;
    QString error;
    // Same rules as openings: none clears the list, each valid entry is appended, and no scan
    // check runs.
    if (arg == QLatin1String("none"))
        pipe.vecLostEchoes.clear();
    else if (SyntheticPipe::ParseLostEchoes(arg, &lost, &error))
        pipe.vecLostEchoes.append(lost);
    else
        Say(QStringLiteral("lost %1: %2").arg(arg, error));
}

// The pitch is both what the head reports in its packets and how its scan
// plane cuts the pipe.
void SetDip(Devices &d, const QString &arg)
{
    double dip = 0.0;
    QString error;
    // A bad pitch is reported before anything is touched, so neither the turn nor the pipe
    // changes.
    if (!SyntheticPipe::ParseDip(arg, &dip, &error)) {
        Say(QStringLiteral("dip %1: %2").arg(arg, error));
        return;
    }
    // The turn is copied, changed and set back, then the pipe follows, so the angle the packets
    // report and the angle the echoes are computed for stay the same; no WhyHeadCannotScan check
    // runs here.
    FakeTurn turn = d.head.Turn();
    turn.fDipDeg = dip;
    d.head.SetTurn(turn);
    d.head.Pipe().fDipDeg = dip;
}

void Obey(Devices &d, const QString &line)
{
    // Split on single spaces with empty parts dropped, so runs of blanks are fine; a tab is not a
    // separator.
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return;
    const QString verb = words.at(0);
    // value(1) is empty when the verb stands alone, so on is false and conversions give 0:
    // "silent" alone resumes answering, "garbage" alone sets 0 bytes.
    const QString arg = words.value(1);
    const bool on = arg == QLatin1String("on");
    // Copied for every command but written back only by roll; SetDip takes its own copy.
    FakeTurn turn = d.head.Turn();
    if (verb == QLatin1String("silent")) {
        ForBoth(d, [on](FakeDevice &f) { f.SetSilent(on); });
    } else if (verb == QLatin1String("close")) {
        ForBoth(d, [](FakeDevice &f) { f.CloseConnections(); });
    } else if (verb == QLatin1String("split")) {
        ForBoth(d, [on](FakeDevice &f) { f.SetSplitPackets(on); });
    } else if (verb == QLatin1String("garbage")) {
        ForBoth(d, [&arg](FakeDevice &f) { f.SetGarbageBytes(arg.toInt()); });
    } else if (verb == QLatin1String("counter")) {
        // toFloat gives 0 for text that is not a number, so a mistyped counter or step sets 0.
        d.winch.SetCounter(arg.toFloat());
    } else if (verb == QLatin1String("step")) {
        d.winch.SetCounterStep(arg.toFloat());
    } else if (verb == QLatin1String("roll")) {
        // Taken as typed, with no check; only the turn holds the roll, and the pipe stays upright
        // whatever it is.
        turn.fRollDeg = arg.toDouble();
        d.head.SetTurn(turn);
    } else if (verb == QLatin1String("dip")) {
        SetDip(d, arg);
    } else if (verb == QLatin1String("sediment")) {
        SetSediment(d.head.Pipe(), arg);
    } else if (verb == QLatin1String("head")) {
        // A missing or unreadable coordinate becomes 0, so "head 50" puts the head 50 mm right at
        // the axis height; Reshape refuses a position WhyHeadCannotScan objects to.
        SyntheticPipe moved = d.head.Pipe();
        moved.fProbeOffsetXMm = arg.toDouble();
        moved.fProbeOffsetYMm = words.value(2).toDouble();
        Reshape(d.head.Pipe(), moved);
    } else if (verb == QLatin1String("lost")) {
        SetLostEchoes(d.head.Pipe(), arg);
    } else if (verb == QLatin1String("water")) {
        // Written straight into the live pipe, without Reshape; 0 or less means the pipe runs
        // full.
        d.head.Pipe().fWaterLevelMm = arg.toDouble();
    } else if (verb == QLatin1String("opening")) {
        AddOpening(d.head.Pipe(), arg);
    } else if (verb == QLatin1String("ovality")) {
        SetOvality(d.head.Pipe(), arg);
    } else if (verb == QLatin1String("quit")) {
        QCoreApplication::quit();
    } else {
        // Reached by "help" and by any unknown verb alike.
        std::fputs(Help, stdout);
    }
    // One flush per command covers Say's replies and the help text.
    std::fflush(stdout);
}

// The bore's shape and what the head hears of it from the command line;
// false, with the reason, when an option does not hold one.
bool ReadPipeShape(SyntheticPipe &pipe, const QCommandLineParser &parser, const QCommandLineOption &ovality,
                   const QCommandLineOption &openings, const QCommandLineOption &lostEchoes,
                   const QCommandLineOption &dip, QString *error)
{
    QString why;
    // Read in a fixed order, ovality, dip, openings, lost echoes, stopping at the first bad value;
    // unset options give their defaults, so ParseOvality and ParseDip see "0". On false the pipe
    // may already be partly filled, and main then exits.
    if (!SyntheticPipe::ParseOvality(parser.value(ovality), &pipe.fOvalityPercent, &why)) {
        *error = QStringLiteral("--ovality %1: %2").arg(parser.value(ovality), why);
        return false;
    }
    if (!SyntheticPipe::ParseDip(parser.value(dip), &pipe.fDipDeg, &why)) {
        *error = QStringLiteral("--dip %1: %2").arg(parser.value(dip), why);
        return false;
    }
    // Each --opening given is appended, in command-line order, to what the pipe already holds.
    for (const QString &text : parser.values(openings)) {
        SyntheticPipe::Opening opening;
        if (!SyntheticPipe::ParseOpening(text, &opening, &why)) {
            *error = QStringLiteral("--opening %1: %2").arg(text, why);
            return false;
        }
        pipe.vecOpenings.append(opening);
    }
    for (const QString &text : parser.values(lostEchoes)) {
        SyntheticPipe::Opening lost;
        if (!SyntheticPipe::ParseLostEchoes(text, &lost, &why)) {
            *error = QStringLiteral("--lost %1: %2").arg(text, why);
            return false;
        }
        pipe.vecLostEchoes.append(lost);
    }
    return true;
}

void DropDebugLines(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    // Debug messages are dropped; every other kind goes to standard error as its bare text,
    // without category or source position.
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The model's own debug lines are noise on this program's terminal; a
    // handler rather than a logging rule, because the document the model
    // links is torn down after Qt's logging rules are gone.
    qInstallMessageHandler(DropDebugLines);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Fake sonar head and winch on 127.0.0.1"));
    parser.addHelpOption();
    // Each value option shows its default in the help and returns it from value() when not given,
    // so the conversions below always have text to read; the option is returned so it can be
    // looked up again.
    const auto option = [&parser](const char *name, const char *text, const char *fallback) {
        const QString described =
            QStringLiteral("%1 (default: %2)").arg(QString::fromLatin1(text), QString::fromLatin1(fallback));
        QCommandLineOption o(QString::fromLatin1(name), described, QStringLiteral("value"), QString::fromLatin1(fallback));
        parser.addOption(o);
        return o;
    };
    // Port 0 lets the system pick a free port; Address() is printed after Listen.
    const auto sonarPort = option("sonar-port", "sonar head port (0: any free one)", "2040");
    const auto winchPort = option("winch-port", "winch port (0: any free one)", "2000");
    const auto beams = option("beams", "beams per turn", "400");
    const auto samples = option("samples", "samples per beam", "500");
    const auto version = option("version", "head version YYMMDD", "210512");
    const auto rate = option("rate", "beams per second", "400");
    const auto roll = option("roll", "roll angle in degrees", "0");
    const auto dip = option("dip",
                            "head pitch in degrees, more than -90 and less than 90: sent as the dip angle, and "
                            "the scan plane cuts the pipe at this angle, so the section it shows is 1/cos as tall "
                            "(15: 621 mm high in the 600 mm bore, sediment 155 mm deep in the scan plane)",
                            "0");
    // A 600 mm bore by default: the station's own default pipe diameter
    // (管段直径), which its sediment figures are measured with.
    const auto radius = option("pipe-radius",
                               "pipe radius in mm; the pipe's diameter is twice this, 600 mm by default: "
                               "the station's default pipe diameter, which it measures sediment with",
                               "300");
    const auto sediment = option("sediment", "sediment depth in mm", "150");
    const auto headX = option("head-x",
                               "head position right of the pipe axis in mm, as the station draws the pipe "
                               "(negative: left)",
                               "0");
    const auto headY = option("head-y", "head position above the pipe axis in mm (negative: below)", "0");
    const auto water = option("water-level",
                              "height of a water surface above the pipe floor in mm, seen from below by the "
                              "head under it (0: the pipe runs full)",
                              "0");
    const auto ovality = option("ovality",
                                "a squashed bore: wider across and lower up and down, each by half this "
                                "percentage of the pipe's diameter (4 on a 600 mm bore: 612 mm across, 588 mm high)",
                                "0");
    // Unlike the options made by the lambda, it has no default value: values() lists every
    // --opening given, in order, and is empty when there is none.
    const QCommandLineOption opening(
        QStringLiteral("opening"),
        QStringLiteral("an opening in the pipe wall (a lateral, a manhole shaft, an open joint), centred at "
                       "clock position CLOCK seen along the pipe (12: the crown, 3: the right, 6: the invert, "
                       "9: the left; fractions allowed, as 1.5) and DEG degrees of the wall wide, seen from "
                       "the pipe's axis; beams meeting the wall there echo at FACTOR (more than 1) times its "
                       "distance, and not at all when that is past the range; may be given more than once "
                       "(default: none)"),
        QStringLiteral("CLOCK:DEG:FACTOR"));
    parser.addOption(opening);
    const QCommandLineOption lost(
        QStringLiteral("lost"),
        QStringLiteral("beams the head sends towards clock position CLOCK seen along the pipe (12: up, 3: the "
                       "right, 6: down, 9: the left; fractions allowed), DEG degrees of the turn wide, hear "
                       "noise only, no echo at all (6:30: a floor that returns nothing); may be given more "
                       "than once (default: none)"),
        QStringLiteral("CLOCK:DEG"));
    parser.addOption(lost);
    const auto counter = option("counter", "winch counter", "0");
    const auto step = option("step", "counter increase per winch answer", "0");
    const auto garbage = option("garbage", "random bytes before every packet", "0");
    // -1 has the head claim its true sample count; any other value is claimed instead.
    const auto claim = option("claim-samples", "sample count the head claims (-1: the true one)", "-1");
    const QCommandLineOption split(QStringLiteral("split"), QStringLiteral("split every packet across two writes"));
    const QCommandLineOption scanOnly(QStringLiteral("scan-only"), QStringLiteral("send beams only while the scan is on"));
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("do not print the commands received"));
    parser.addOption(split);
    parser.addOption(scanOnly);
    parser.addOption(quiet);
    // process ends the program on --help or an unknown option, before any device is made.
    parser.process(app);

    Devices d;
    FakeTurn turn;
    turn.nBeamsPerTurn = parser.value(beams).toInt();
    turn.nSamples = parser.value(samples).toInt();
    turn.nHeadVersion = parser.value(version).toInt();
    turn.nBeamsPerSecond = parser.value(rate).toInt();
    turn.fRollDeg = parser.value(roll).toDouble();
    // Without --scan-only the head streams beams even while the scan is off.
    turn.bStreamWhileScanOff = !parser.isSet(scanOnly);
    turn.nClaimedSampleCount = parser.value(claim).toInt();
    // Set unchecked here; whether radius, sediment and head position fit together is judged once
    // below, after the shape options.
    d.head.Pipe().fPipeRadiusMm = parser.value(radius).toDouble();
    d.head.Pipe().fSedimentDepthMm = parser.value(sediment).toDouble();
    d.head.Pipe().fProbeOffsetXMm = parser.value(headX).toDouble();
    d.head.Pipe().fProbeOffsetYMm = parser.value(headY).toDouble();
    d.head.Pipe().fWaterLevelMm = parser.value(water).toDouble();
    QString shapeError;
    // A bad shape option ends the program before anything listens.
    if (!ReadPipeShape(d.head.Pipe(), parser, ovality, opening, lost, dip, &shapeError)) {
        std::fprintf(stderr, "%s\n", qPrintable(shapeError));
        return 1;
    }
    // The pitch ReadPipeShape put into the pipe's scan plane is also what the turn reports, as
    // SetDip does for the typed command.
    turn.fDipDeg = d.head.Pipe().fDipDeg;
    d.head.SetTurn(turn);
    // Checked only now, with radius, sediment, head position and ovality all in place, since the
    // verdict depends on them together; the same check guards the typed sediment, head and ovality
    // commands.
    const QString cannotScan = d.head.Pipe().WhyHeadCannotScan();
    if (!cannotScan.isEmpty()) {
        std::fprintf(stderr, "%s (--pipe-radius, --sediment, --head-x, --head-y, --ovality)\n",
                     qPrintable(cannotScan));
        return 1;
    }
    d.winch.SetCounter(parser.value(counter).toFloat());
    d.winch.SetCounterStep(parser.value(step).toFloat());
    // Packet splitting, garbage bytes and verbosity apply to both devices alike.
    ForBoth(d, [&](FakeDevice &f) {
        f.SetSplitPackets(parser.isSet(split));
        f.SetGarbageBytes(parser.value(garbage).toInt());
        f.SetVerbose(!parser.isSet(quiet));
    });
    // The head is tried first; if it cannot listen the winch is not tried and the program ends
    // with 1.
    if (!d.head.Listen(quint16(parser.value(sonarPort).toUInt()))
        || !d.winch.Listen(quint16(parser.value(winchPort).toUInt()))) {
        std::fprintf(stderr, "cannot listen on the ports asked for\n");
        return 1;
    }
    std::printf("sonar head on %s, winch on %s\n", qPrintable(d.head.Address()), qPrintable(d.winch.Address()));
    std::fflush(stdout);

    // Standard input is watched from the event loop, so typed commands are handled while both
    // devices serve; ::read takes only the bytes already there, up to 512.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char chunk[512];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        // Zero is end of input and a negative count a read error; turning the notifier off stops
        // it firing again, and since quit can no longer arrive, the devices serve until the
        // process is stopped.
        if (got <= 0) {
            input.setEnabled(false); // end of input: keep serving
            return;
        }
        // A line may come in several reads, or several lines in one: bytes pile up in pending,
        // each complete line is obeyed and removed with its newline, and the rest waits, so "roll
        // 5\nsed" obeys roll 5 and keeps "sed" for the next read.
        pending.append(chunk, int(got));
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            // trimmed also drops a carriage return before the newline, so lines typed with CR LF
            // read the same.
            Obey(d, QString::fromLocal8Bit(pending.left(end)).trimmed());
            pending.remove(0, end + 1);
        }
    });
    return app.exec();
}
