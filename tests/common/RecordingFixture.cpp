/*
 * Builds test recordings through the model's CFileSNR and inspects them through the sqlite3 shell
 * rather than the model's reader. Write makes the file, its tables and the project and pipeline
 * rows before inserting frames numbered from 1, and stops at the first failed step. Sqlite runs
 * one statement per shell process; MakeOldFormat, StoredDistances, StoredRows and Dump are built
 * on it, and StoredRowDifference compares two lines in StoredRows' format.
 */
#include "RecordingFixture.h"

#include "CFileSNR.h"
#include "CSonarFrame.h"

#include <QProcess>

#include <memory>

SyntheticPipe RecordingFixture::SmallPipe()
{
    SyntheticPipe pipe;
    pipe.beamCount = 128;
    pipe.sampleCount = 64;
    pipe.centre = QPointF(-3.0, 4.0);
    pipe.radius = 40.0;
    return pipe;
}

SyntheticPipe RecordingFixture::FullSizePipe()
{
    SyntheticPipe pipe;
    pipe.beamCount = 400;
    pipe.sampleCount = 500;
    return pipe;
}

bool RecordingFixture::Write(const QString &path, const QVector<float> &distances, const SyntheticPipe &pipe)
{
    SonarProjectParam project;
    project.strProjectName = QStringLiteral("城东干管");
    SonarPipelineParam pipeline;
    pipeline.startWell.strID = QStringLiteral("Y01");
    pipeline.endWell.strID = QStringLiteral("Y02");
    return Write(path, distances, pipe, project, pipeline);
}

bool RecordingFixture::Write(const QString &path, const QVector<float> &distances, const SyntheticPipe &pipe,
                             const SonarProjectParam &project, const SonarPipelineParam &pipeline)
{
    CFileSNR file;
    file.m_ProjectParam = project;
    file.m_PipelineParam = pipeline;
    if (!file.CreateNewFile(path) || !file.CreateTable() || !file.UpdateProjectParam()
        || !file.UpdatePipelineParam())
        return false;
    for (int i = 0; i < distances.size(); ++i) {
        SyntheticPipe framePipe = pipe;
        // The echo rises by one per frame and wraps every 50 frames: frame 0 gets pipe.echo, frame
        // 49 pipe.echo + 49, frame 50 pipe.echo again.
        framePipe.echo = short(pipe.echo + i % 50);
        // Each frame is freed when its loop turn ends, including when the insert fails and Write
        // returns early.
        std::unique_ptr<CSonarFrame> frame(SyntheticFrame::Build(framePipe));
        frame->fDistance = distances[i];
        // The contour and sediment are computed before InsertSonarFrame, so they are in place when
        // the row is written.
        frame->CalcWallContour();
        frame->CalcWallMud(true, true);
        if (!file.InsertSonarFrame(i + 1, frame.get()))
            return false;
    }
    return file.CloseFile();
}

bool RecordingFixture::MakeOldFormat(const QString &path)
{
    // The drop's own output is ignored; success is judged only by whether the schema printed
    // afterwards still names the column.
    Sqlite(path, QStringLiteral("ALTER TABLE SonarVideo DROP COLUMN strWallContour"));
    return !Sqlite(path, QStringLiteral(".schema SonarVideo")).contains(QStringLiteral("strWallContour"));
}

QString RecordingFixture::Sqlite(const QString &path, const QString &statement)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {path, statement});
    // Waits up to 60 s; a shell that never finishes yields this marker text, which callers receive
    // like any other output.
    if (!shell.waitForFinished(60000))
        return QStringLiteral("<sqlite3 did not finish>");
    // Trimming drops the trailing newline, so a one-value result can be compared directly.
    return QString::fromUtf8(shell.readAllStandardOutput()).trimmed();
}

QVector<float> RecordingFixture::StoredDistances(const QString &path)
{
    // Cuts each frame text between <fDistance> and </fDistance>, 11 being the length of
    // "<fDistance>": "<fDistance>1.5</fDistance>" gives "1.5".
    const QString rows = Sqlite(path, QStringLiteral(
        "select substr(strFrameParam, instr(strFrameParam, '<fDistance>') + 11, "
        "instr(strFrameParam, '</fDistance>') - instr(strFrameParam, '<fDistance>') - 11) "
        "from SonarVideo order by nFrameIndex"));
    QVector<float> distances;
    // An empty table gives an empty vector; a row whose text is not a number becomes 0.
    for (const QString &row : rows.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        distances << row.toFloat();
    return distances;
}

QStringList RecordingFixture::StoredRows(const QString &path)
{
    // The shell's default list mode separates the columns with "|", which StoredRowDifference
    // splits on.
    return Sqlite(path, QStringLiteral("SELECT nFrameIndex, "
                                       "typeof(strFrameParam) || ':' || hex(strFrameParam), "
                                       "typeof(bNormal) || ':' || hex(bNormal), "
                                       "typeof(strDefectInfo) || ':' || hex(strDefectInfo), "
                                       "typeof(FrameData) || ':' || hex(FrameData), "
                                       "typeof(strWallContour) || ':' || hex(strWallContour) "
                                       "FROM SonarVideo ORDER BY nFrameIndex"))
        .split(QLatin1Char('\n'));
}

QString RecordingFixture::StoredRowDifference(const QString &row, const QString &expected)
{
    static const char *const names[] = {"nFrameIndex", "strFrameParam", "bNormal", "strDefectInfo", "FrameData",
                                        "strWallContour"};
    const QStringList a = row.split(QLatin1Char('|'));
    const QStringList b = expected.split(QLatin1Char('|'));
    // Differing column counts are reported before any column is compared.
    if (a.size() != b.size())
        return QStringLiteral("%1 columns against %2").arg(a.size()).arg(b.size());
    const auto shown = [](const QString &value) {
        const QString type = value.section(QLatin1Char(':'), 0, 0);
        const QByteArray bytes = QByteArray::fromHex(value.section(QLatin1Char(':'), 1).toLatin1());
        // Text columns are shown decoded; any other type is shown as its "type:hex" form, cut to
        // 200 characters.
        return type == QLatin1String("text") ? QString::fromUtf8(bytes) : value.left(200);
    };
    for (int i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return QStringLiteral("row %1, %2:\n%3\nagainst\n%4")
                .arg(a[0], QLatin1String(i < 6 ? names[i] : "?"), shown(a[i]), shown(b[i]));
    }
    return QString();
}

QString RecordingFixture::Dump(const QString &path)
{
    return Sqlite(path, QStringLiteral(".dump"));
}
