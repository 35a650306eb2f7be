#include "DamagedRecording.h"

#include "CSonarFrame.h"
#include "RecordingFixture.h"
#include "SonarDefectParam.h"

#include <QDebug>
#include <QFile>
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
    return {QStringLiteral("CREATE TABLE rebuilt (%1)").arg(columns),
            QStringLiteral("INSERT INTO rebuilt SELECT %1 FROM SonarVideo").arg(selected),
            QStringLiteral("DROP TABLE SonarVideo"), QStringLiteral("ALTER TABLE rebuilt RENAME TO SonarVideo")};
}
} // namespace

QByteArray DamagedRecording::BeamText(int beams, int samples)
{
    QByteArray beam = "{}";
    if (samples > 0) {
        beam = "{\"Data\":[" + QByteArray("0,").repeated(samples - 1) + "0],\"m_nMaxIndex\":-1,"
               + "\"m_nMinIndex\":-1,\"nDataLen\":" + QByteArray::number(samples)
               + ",\"nSampleInterval\":0,\"nWaveBeamDip\":0,\"nWaveBeamIndex\":0}";
    }
    QByteArray text;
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
    return Execute(path, {QStringLiteral("update SonarVideo set FrameData = ? where nFrameIndex = %1").arg(frameNo)},
                   {BeamText(1, CSonarFrame::kMaxSamplesPerBeam + 1)});
}

bool DamagedRecording::Execute(const QString &path, const QStringList &statements, const QVariantList &values)
{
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
            for (int i = 0; ok && i < values.size() && sql.contains(QLatin1Char('?')); ++i)
                query.bindValue(i, values.at(i));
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
    QFile::remove(path);
    if (damage == NotADatabase) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly)
               && file.write(QByteArray("survey notes, not a recording\n").repeated(100)) > 0;
    }
    QVector<float> distances;
    for (int n = 1; n <= frames; ++n)
        distances << float(n);
    if (!RecordingFixture::Write(path, distances))
        return false;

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
    case NoFrameData:
        return Execute(path, RebuildVideoTable(QStringLiteral("nFrameIndex INTEGER PRIMARY KEY, strFrameParam "
                                                              "VARCHAR, bNormal VARCHAR, strDefectInfo VARCHAR, "
                                                              "strWallContour VARCHAR"),
                                               QStringLiteral("nFrameIndex, strFrameParam, bNormal, "
                                                              "strDefectInfo, strWallContour")));
    case ReorderedColumns:
        return Execute(path, RebuildVideoTable(QStringLiteral("strWallContour VARCHAR, FrameData BLOB, "
                                                              "strDefectInfo VARCHAR, bNormal VARCHAR, "
                                                              "strFrameParam VARCHAR, nFrameIndex INTEGER "
                                                              "PRIMARY KEY"),
                                               QStringLiteral("strWallContour, FrameData, strDefectInfo, "
                                                              "bNormal, strFrameParam, nFrameIndex")));
    case NanDistance:
        return Execute(path, {QStringLiteral(
                                 "UPDATE SonarVideo SET strFrameParam = replace(replace(replace(strFrameParam, "
                                 "'<fDistance>2<', '<fDistance>nan<'), '<fProbeCorner>0<', '<fProbeCorner>inf<'), "
                                 "'<fProbeDip>0<', '<fProbeDip>-inf<') WHERE nFrameIndex = 2")});
    case None:
    case NotADatabase:
        break;
    }
    return true;
}

bool DamagedRecording::WriteUnreadableParts(const QString &path)
{
    QFile::remove(path);
    if (!RecordingFixture::Write(path, {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f}))
        return false;
    SonarDefectParam judgement;
    judgement.SetDefectName(3);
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
    return QStringLiteral("帧2已载入，但其波束数据无法读取，不含波束: 波束数据已损坏或不完整\n"
                          "帧3–4已载入，但其波束数据无法读取，不含波束: 只有0个波束，一圈至少有17个\n"
                          "帧6已载入，但其距离、角度和量程无法读取，没有积泥数值: 帧参数已损坏或不完整\n"
                          "帧7已载入，但其缺陷判读无法读取，按正常显示，重新判读即可替换: 正常标记为空\n"
                          "帧8已载入，但其缺陷判读无法读取，按正常显示，重新判读即可替换: 缺陷信息已损坏或不完整");
}
