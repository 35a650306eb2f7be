/*
 * Builds damaged SQLite recordings for tests: a sound recording is first written through
 * RecordingFixture, then rows of its SonarVideo table are changed by SQL that Execute runs on a
 * connection of its own for each call. FrameDamages lists damages to one column of one frame, each
 * either a regex pattern with its replacement or a named change to the beam text, together with
 * the notice line that goes with it. DamageFrame stores a judgement on the frame, reads the
 * column's raw bytes, damages them and writes them back. Write makes damages to a whole recording,
 * and WriteUnreadableParts damages frames 2 to 8 of a nine-frame recording; UnreadablePartsNotice
 * returns the text with one line for frames 2, 3–4, 6, 7 and 8.
 */
#include "DamagedRecording.h"

#include "CSonarFrame.h"
#include "RecordingFixture.h"
#include "SonarDefectParam.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

#include <limits>

namespace {
// The frame table rebuilt from the current one's columns in another list.
QStringList RebuildVideoTable(const QString &columns, const QString &selected)
{
    // The statements run in this order: make the new table, copy every row, drop the old table,
    // rename. selected must name as many columns as columns defines, and in the new order.
    return {QStringLiteral("CREATE TABLE rebuilt (%1)").arg(columns),
            QStringLiteral("INSERT INTO rebuilt SELECT %1 FROM SonarVideo").arg(selected),
            QStringLiteral("DROP TABLE SonarVideo"), QStringLiteral("ALTER TABLE rebuilt RENAME TO SonarVideo")};
}

// Beam 5 of a stored beam text, changed as damage names it.
QByteArray DamagedBeams(const QString &damage, const QByteArray &stored)
{
    // stored must be a JSON array holding at least six beams; index 5 is the sixth beam.
    QJsonArray beams = QJsonDocument::fromJson(stored).array();
    QJsonObject beam = beams.at(5).toObject();
    // data is a copy, so a change to it counts only once it is inserted back into beam.
    QJsonArray data = beam.value("Data").toArray();
    // An unknown damage name leaves the beam as it was.
    if (damage == "Data a string") {
        beam.insert("Data", "12,13,14");
    } else if (damage == "Data an object") {
        beam.insert("Data", QJsonObject{{"0", 12}});
    } else if (damage == "Data missing") {
        beam.remove("Data");
    } else if (damage == "samples as strings") {
        for (int i = 0; i < data.size(); ++i)
            data[i] = QString::number(data.at(i).toInt());
        beam.insert("Data", data);
    } else if (damage == "a sample null") {
        // This is the middle sample; with 500 samples it is index 250.
        data[data.size() / 2] = QJsonValue::Null;
        beam.insert("Data", data);
    } else if (damage == "Data key flipped") {
        // take removes "Data" and returns its samples, so the samples stay and only the key
        // changes.
        beam.insert("Dbta", beam.take("Data"));
    }
    beams[5] = beam;
    return QJsonDocument(beams).toJson(QJsonDocument::Compact);
}

// A stored text with pattern's first match replaced by with, as bytes: a
// GBK text stays the bytes it is.
QByteArray ReplacedInText(const QByteArray &stored, const QString &pattern, const QByteArray &with)
{
    // fromLatin1 turns each byte into one character, so capturedStart and capturedLength are byte
    // offsets into stored and bytes that are not UTF-8 come through unchanged.
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(QString::fromLatin1(stored));
    // Without a match the text comes back unchanged, and DamageFrame then returns false.
    if (!match.hasMatch())
        return stored;
    QByteArray changed = stored;
    return changed.replace(match.capturedStart(), match.capturedLength(), with);
}

} // namespace

const char *DamagedRecording::ColumnName(int column)
{
    static const char *const names[] = {"nFrameIndex", "strFrameParam", "bNormal", "strDefectInfo", "FrameData",
                                        "strWallContour"};
    // DamageFrame passes damage.column to this table, so the column constants must follow this
    // order. Any value outside 0..5 gives "?", which is not a column name.
    return column >= 0 && column < 6 ? names[column] : "?";
}

const QVector<DamagedRecording::FrameDamage> &DamagedRecording::FrameDamages()
{
    // The list is built once, on the first call.
    static const QVector<FrameDamage> damages = [] {
        const QString parameters = QStringLiteral("帧%1已载入，但其帧参数有数值无法读取，没有积泥数值: ");
        const QString unreadParameters = QStringLiteral("帧%1已载入，但其距离、角度和量程无法读取，没有积泥数值: ");
        const QString judgement = QStringLiteral("帧%1已载入，但其缺陷判读无法读取，按正常显示，重新判读即可替换: ");
        const QString contour
            = QStringLiteral("帧%1已载入，但其管壁轮廓无法读取，已按波束重新找出，存储的轮廓保持不变: ");
        const QString beams = QStringLiteral("帧%1已载入，但其波束数据无法读取，不含波束: 波束数据已损坏或不完整");
        const QByteArray gbk("\xd5\xc5\xb9\xa4");  // 张工 in GBK
        // Every pattern stops at the next "<", so only the value between the tags is replaced; for
        // example "<fDistance>2<" becomes "<fDistance>1e999<".
        QVector<FrameDamage> all = {
            {"range abc", FrameParamColumn, {}, "<nScanRadius>[^<]*<", "<nScanRadius>abc<",
             parameters + "nScanRadius不是有效数值", false},
            {"distance 1e999", FrameParamColumn, {}, "<fDistance>[^<]*<", "<fDistance>1e999<",
             parameters + "fDistance不是有效数值", false},
            {"distance no number", FrameParamColumn, {}, "<fDistance>[^<]*<", "<fDistance>\xef\xbc\x92.5<",
             parameters + "fDistance不是有效数值", false},
            {"parameters not UTF-8", FrameParamColumn, {}, "<fProbeDip>[^<]*<", "<fProbeDip>" + gbk + "<",
             unreadParameters + "帧参数不是UTF-8文本", false},
            {"defect code abc", DefectInfoColumn, {}, "<DefectName>[^<]*<", "<DefectName>abc<",
             judgement + "DefectName不是有效数值", true},
            {"judgement not UTF-8", DefectInfoColumn, {}, "<strRemark>[^<]*<", "<strRemark>" + gbk + "<",
             judgement + "缺陷信息不是UTF-8文本", true},
            {"flag not UTF-8", NormalColumn, {}, "^.*$", gbk, judgement + "正常标记不是UTF-8文本", true},
            {"contour cut in its values", WallContourColumn, {}, "(?s),[0-9]+,[0-9]+</strVecWallContour>.*$", ",3",
             contour + "管壁轮廓已损坏或不完整", true},
            {"contour value no number", WallContourColumn, {}, "<strVecWallContour>[0-9]+",
             "<strVecWallContour>3x", contour + "strVecWallContour不是有效数值", true},
            {"custom centre no number", WallContourColumn, {}, "<ptCenterCustom_x>[^<]*<", "<ptCenterCustom_x>x<",
             contour + "ptCenterCustom_x不是有效数值", true},
            {"contour not UTF-8", WallContourColumn, {}, "<nMudIndex>[^<]*<", "<nMudIndex>" + gbk + "<",
             contour + "管壁轮廓不是UTF-8文本", true}};
        // The FrameData damages carry their own name as the beam change and have no pattern; all
        // six expect the same beams line.
        for (const char *damage : {"Data a string", "Data an object", "Data missing", "samples as strings",
                                   "a sample null", "Data key flipped"})
            all.append({damage, FrameDataColumn, QString::fromLatin1(damage), {}, {}, beams, false});
        return all;
    }();
    return damages;
}

bool DamagedRecording::DamageFrame(const QString &path, int frameNo, const FrameDamage &damage)
{
    // The frame first gets bNormal 'false' and a judgement with defect name 10, so its flag and
    // defect columns hold values for the judgement damages to change.
    SonarDefectParam judged;
    judged.SetDefectName(10);
    if (!Execute(path, {QStringLiteral("update SonarVideo set bNormal = 'false', strDefectInfo = ? where nFrameIndex = %1")
                            .arg(frameNo)},
                 {judged.toXMLString()}))
        return false;
    const QString column = QString::fromLatin1(ColumnName(damage.column));
    // Reading the column as hex keeps every byte whole through the text that
    // RecordingFixture::Sqlite returns; only the first line is used.
    const QStringList rows = RecordingFixture::Sqlite(path, QStringLiteral("select hex(cast(%1 as blob)) from SonarVideo "
                                                                           "where nFrameIndex = %2")
                                                                .arg(column)
                                                                .arg(frameNo))
                                 .split(QLatin1Char('\n'));
    const QByteArray stored = QByteArray::fromHex(rows.value(0).toLatin1());
    const bool beams = damage.column == FrameDataColumn;
    const QByteArray damaged = beams ? DamagedBeams(damage.beams, stored)
                                     : ReplacedInText(stored, damage.pattern, damage.with);
    // An unchanged value means the damage found nothing to change, so nothing is written.
    if (damaged == stored)
        return false;
    // FrameData goes back as a blob and the other columns as text, so a value with bytes that are
    // not UTF-8 is still stored as text.
    return Execute(path, {QStringLiteral("update SonarVideo set %1 = cast(? as %2) where nFrameIndex = %3")
                              .arg(column, beams ? QStringLiteral("blob") : QStringLiteral("text"))
                              .arg(frameNo)},
                   {damaged});
}

QByteArray DamagedRecording::BeamText(int beams, int samples)
{
    // When samples is zero or less, every beam is the empty object "{}".
    QByteArray beam = "{}";
    if (samples > 0) {
        // With samples 3 a beam reads {"Data":[0,0,0],...,"nDataLen":3,...}.
        beam = "{\"Data\":[" + QByteArray("0,").repeated(samples - 1) + "0],\"m_nMaxIndex\":-1,"
               + "\"m_nMinIndex\":-1,\"nDataLen\":" + QByteArray::number(samples)
               + ",\"nSampleInterval\":0,\"nWaveBeamDip\":0,\"nWaveBeamIndex\":0}";
    }
    QByteArray text;
    // The reserve is beams times the beam's length plus one comma, plus the two brackets, counted
    // in qint64 and capped at the int maximum so large sizes do not overflow.
    text.reserve(int(qMin<qint64>(qint64(beams) * (beam.size() + 1) + 2, std::numeric_limits<int>::max())));
    text.append('[');
    for (int b = 0; b < beams; ++b) {
        if (b > 0)
            text.append(',');
        text.append(beam);
    }
    text.append(']');
    return text;
}

bool DamagedRecording::LoseRow(const QString &path, int frameNo, RowLoss loss)
{
    if (loss == Removed)
        return Execute(path, {QStringLiteral("delete from SonarVideo where nFrameIndex = %1").arg(frameNo)});
    // Any loss other than Removed keeps the row but gives it a single beam with one sample more
    // than kMaxSamplesPerBeam.
    return Execute(path, {QStringLiteral("update SonarVideo set FrameData = ? where nFrameIndex = %1").arg(frameNo)},
                   {BeamText(1, CSonarFrame::kMaxSamplesPerBeam + 1)});
}

bool DamagedRecording::Execute(const QString &path, const QStringList &statements, const QVariantList &values)
{
    // A fresh name for each call keeps this connection apart from any other open connection.
    const QString name = QStringLiteral("damage-") + QUuid::createUuid().toString();
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open();
        for (const QString &sql : statements) {
            if (!ok)
                break;
            QSqlQuery query(db);
            ok = query.prepare(sql);
            // Every value is bound, in order, to each statement that has a '?'.
            // WriteUnreadableParts relies on this: its one judgement text fills the statements for
            // frames 5, 7 and 8.
            for (int i = 0; ok && i < values.size() && sql.contains(QLatin1Char('?')); ++i)
                query.bindValue(i, values.at(i));
            // The first failing statement stops the rest. There is no transaction, so the
            // statements already run stay applied.
            ok = ok && query.exec();
            if (!ok)
                qWarning() << sql.left(200) << query.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool DamagedRecording::Write(const QString &path, Damage damage)
{
    return Write(path, damage, Sizes());
}

bool DamagedRecording::Write(const QString &path, Damage damage, const Sizes &sizes, int frames)
{
    // The old file is removed first, so a recording is never built on top of an earlier one.
    QFile::remove(path);
    if (damage == NotADatabase) {
        QFile file(path);
        // The file holds one line of text repeated 100 times; writing any bytes at all counts as
        // success.
        return file.open(QIODevice::WriteOnly)
               && file.write(QByteArray("survey notes, not a recording\n").repeated(100)) > 0;
    }
    // Each frame n gets distance n; with frames 3 the distances are 1, 2 and 3.
    QVector<float> distances;
    for (int n = 1; n <= frames; ++n)
        distances << float(n);
    if (!RecordingFixture::Write(path, distances))
        return false;

    // The damages that use setBeams replace only frame 2's beams.
    const QString setBeams = QStringLiteral("UPDATE SonarVideo SET FrameData = ? WHERE nFrameIndex = 2");
    switch (damage) {
    case HugeSamples:
        return Execute(path, {setBeams}, {BeamText(sizes.beams, sizes.samples)});
    case ManyEmptyBeams:
        return Execute(path, {setBeams}, {BeamText(sizes.emptyBeams, 0)});
    case ManyRows:
        // Copies of frame 1 without beams.
        return Execute(path,
                       {QStringLiteral("WITH RECURSIVE n(i) AS (SELECT max(nFrameIndex) + 1 FROM SonarVideo "
                                       "UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                       "INSERT INTO SonarVideo SELECT i, strFrameParam, bNormal, strDefectInfo, "
                                       "?, '' FROM n, (SELECT * FROM SonarVideo WHERE nFrameIndex = 1)")
                            .arg(sizes.rows)},
                       {BeamText(0, 0)});
    // The table is rebuilt with every column except FrameData.
    case NoFrameData:
        return Execute(path, RebuildVideoTable(QStringLiteral("nFrameIndex INTEGER PRIMARY KEY, strFrameParam "
                                                              "VARCHAR, bNormal VARCHAR, strDefectInfo VARCHAR, "
                                                              "strWallContour VARCHAR"),
                                               QStringLiteral("nFrameIndex, strFrameParam, bNormal, "
                                                              "strDefectInfo, strWallContour")));
    // The same six columns, written in reverse order.
    case ReorderedColumns:
        return Execute(path, RebuildVideoTable(QStringLiteral("strWallContour VARCHAR, FrameData BLOB, "
                                                              "strDefectInfo VARCHAR, bNormal VARCHAR, "
                                                              "strFrameParam VARCHAR, nFrameIndex INTEGER "
                                                              "PRIMARY KEY"),
                                               QStringLiteral("strWallContour, FrameData, strDefectInfo, "
                                                              "bNormal, strFrameParam, nFrameIndex")));
    // Each replace matches only the exact stored text; frame 2 has distance 2 from the list above.
    // If the fixture writes a value in another form, nothing changes and the call still returns
    // true.
    case NanDistance:
        return Execute(path, {QStringLiteral(
                                 "UPDATE SonarVideo SET strFrameParam = replace(replace(replace(strFrameParam, "
                                 "'<fDistance>2<', '<fDistance>nan<'), '<fProbeCorner>0<', '<fProbeCorner>inf<'), "
                                 "'<fProbeDip>0<', '<fProbeDip>-inf<') WHERE nFrameIndex = 2")});
    // None keeps the sound recording as it was written.
    case None:
    case NotADatabase:
        break;
    }
    return true;
}

bool DamagedRecording::WriteUnreadableParts(const QString &path)
{
    QFile::remove(path);
    // Nine frames with distances 1 to 9; frames 1 and 9 are left undamaged.
    if (!RecordingFixture::Write(path, {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f}))
        return false;
    SonarDefectParam judgement;
    judgement.SetDefectName(3);
    // Frame 2 keeps half of its beam text, 3 gets an empty array, 4 an object, 5 a 'FALSE' flag
    // with the judgement, 6 half of its parameters, 7 a NULL flag, and 8 its judgement cut to 100
    // characters.
    return Execute(path,
                   {QStringLiteral("UPDATE SonarVideo SET FrameData = substr(FrameData, 1, length(FrameData) / 2) "
                                   "WHERE nFrameIndex = 2"),
                    QStringLiteral("UPDATE SonarVideo SET FrameData = CAST('[]' AS BLOB) WHERE nFrameIndex = 3"),
                    QStringLiteral("UPDATE SonarVideo SET FrameData = CAST('{}' AS BLOB) WHERE nFrameIndex = 4"),
                    QStringLiteral("UPDATE SonarVideo SET bNormal = 'FALSE', strDefectInfo = ? WHERE nFrameIndex = 5"),
                    QStringLiteral("UPDATE SonarVideo SET strFrameParam = substr(strFrameParam, 1, "
                                   "length(strFrameParam) / 2) WHERE nFrameIndex = 6"),
                    QStringLiteral("UPDATE SonarVideo SET bNormal = NULL, strDefectInfo = ? WHERE nFrameIndex = 7"),
                    QStringLiteral("UPDATE SonarVideo SET bNormal = 'false', strDefectInfo = substr(?, 1, 100) "
                                   "WHERE nFrameIndex = 8")},
                   {judgement.toXMLString()});
}

QString DamagedRecording::UnreadablePartsNotice()
{
    // Frames 1, 5 and 9 have no line of their own, and frames 3 and 4 share one line.
    return QStringLiteral("帧2已载入，但其波束数据无法读取，不含波束: 波束数据已损坏或不完整\n"
                          "帧3–4已载入，但其波束数据无法读取，不含波束: 只有0个波束，一圈至少有17个\n"
                          "帧6已载入，但其距离、角度和量程无法读取，没有积泥数值: 帧参数已损坏或不完整\n"
                          "帧7已载入，但其缺陷判读无法读取，按正常显示，重新判读即可替换: 正常标记为空\n"
                          "帧8已载入，但其缺陷判读无法读取，按正常显示，重新判读即可替换: 缺陷信息已损坏或不完整");
}
