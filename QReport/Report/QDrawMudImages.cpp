#include "QDrawMudImages.h"

#include "CReportValueDictionary.h"
#include "CSonarFrame.h"
#include "CSonarModelDoc.h"
#include "MyImageUnitConverter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QTemporaryDir>
#include <QTime>

#include <climits>

namespace {
const QColor kBackground(245, 245, 245, 255);
const QColor kWaterLine(197, 225, 240, 255);
const float kSampleRowCm = 0.6f;
const float kTableCellCm = 1.6f;
// The pictures are saved only to be packed into the report, which keeps
// them as they are: Qt's PNG writer makes this zlib's fastest level, about
// four times faster than its default and no larger for sonar pictures.
// PNG is lossless at every level.
const int kPngQuality = 80;

QPen GuidePen(Qt::PenStyle style)
{
    return QPen(QBrush(Qt::black, Qt::SolidPattern), 1.0, style, Qt::SquareCap, Qt::BevelJoin);
}

// Samples are taken among the frames that can be placed along the pipe;
// only those with a sediment figure are drawn as one.
bool IsPlaced(const QVector<CSonarFrame *> &frames, int i)
{
    return CReportValueDictionary::IsPlacedFrame(frames.at(i));
}

bool IsMeasured(const QVector<CSonarFrame *> &frames, int i)
{
    return CReportValueDictionary::IsMeasuredFrame(frames.at(i));
}

QImage Canvas(int width, int height)
{
    if (width <= 0 || height <= 0)
        return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kBackground);
    return image;
}
} // namespace

QDrawMudImages::QDrawMudImages(QObject *parent)
    : QObject(parent)
{
}

float QDrawMudImages::SamplingGap(double dPixelsPerMeter)
{
    return static_cast<float>(MyImageUnitConverter::CentimetersToPixel(kSampleRowCm) / dPixelsPerMeter);
}

// Sediment pictures need a pipe to scale depths by and frame 0 to start
// from: a damaged recording without them gets no picture rather than a
// drawing from undefined values.
bool QDrawMudImages::CanDrawSediment(const QVector<CSonarFrame *> &vecFrames, int nPipeDiameter)
{
    return nPipeDiameter > 0 && !vecFrames.isEmpty() && IsPlaced(vecFrames, 0);
}

int QDrawMudImages::GetNextFrameIndex(QVector<CSonarFrame *> vecFrames, int nStart, float fGap)
{
    const int n = vecFrames.size();
    if (nStart < 0 || nStart >= n || !IsPlaced(vecFrames, nStart))
        return n;
    const double base = vecFrames.at(nStart)->fDistance;
    // The start frame itself never lies beyond a gap of 0 or more; starting
    // after it keeps a negative gap from answering the start over and over.
    for (int i = nStart + 1; i < n; ++i) {
        if (IsPlaced(vecFrames, i) && vecFrames.at(i)->fDistance - base > static_cast<double>(fGap))
            return i;
    }
    return n;
}

int QDrawMudImages::MudTableRowsCount(QVector<CSonarFrame *> vecFrames, double dPixelsPerMeter)
{
    const int n = vecFrames.size();
    if (n == 0 || !IsPlaced(vecFrames, 0))
        return 0;
    const float gap = SamplingGap(dPixelsPerMeter);
    int count = 0;
    int index = 0;
    do {
        const int next = GetNextFrameIndex(vecFrames, index, gap);
        if (index > 0)
            ++count;
        index = next;
    } while (index < n);
    return count;
}

QString QDrawMudImages::GenerateMudCurve(QVector<CSonarFrame *> vecFrames, int nPipeDiameter, float fTestLen,
                                         int nWidth, int nHeight, double dPixelsPerMeter)
{
    Q_UNUSED(fTestLen)
    const int n = vecFrames.size();
    if (n <= 1 || !CanDrawSediment(vecFrames, nPipeDiameter))
        return QString();
    const float gap = SamplingGap(dPixelsPerMeter);
    const int first = GetNextFrameIndex(vecFrames, 0, gap);
    if (first == n)
        return QString();
    QImage image = Canvas(nWidth, nHeight);
    if (image.isNull())
        return QString();
    const int w = nWidth;
    const int h = nHeight;
    const double yScale = static_cast<double>(h) / nPipeDiameter;

    // x along the pipe shifted left by the gap, y down from the pipe top:
    // depth 0 on the bottom edge, depth D on the top edge. Frames up to the
    // first sample fold into frame 0's point. Only a frame with a figure
    // has a point: one without a figure would be drawn at 0, or at what
    // was stored before, as if measured.
    auto vertex = [&](int i, QPointF *point) {
        const int at = i <= first ? 0 : i;
        if (!IsMeasured(vecFrames, i) || !IsMeasured(vecFrames, at))
            return false;
        const CSonarFrame *frame = vecFrames.at(at);
        *point = QPointF((frame->fDistance - gap) * dPixelsPerMeter, h - frame->m_wallContourParam.nMudDepth * yScale);
        return true;
    };
    // A frame without a point breaks the line: a gap says nothing is known
    // there, where a line across it would claim a figure. So does a frame
    // stepping back along the pipe, where a merged recording starts its
    // pass again over the same stretch.
    QVector<QPolygonF> lines(1);
    double reached = -qInf();
    for (int i = 0; i < n; ++i) {
        QPointF point;
        if (!vertex(i, &point)) {
            if (!lines.last().isEmpty())
                lines.append(QPolygonF());
            continue;
        }
        if (i > 0 && i <= first)
            continue;
        const double distance = vecFrames.at(i)->fDistance;
        if (distance < reached && !lines.last().isEmpty())
            lines.append(QPolygonF());
        reached = distance;
        lines.last() << point;
    }

    // The curve is the report's, and the report speaks its template's
    // language whatever the station's: its labels are never translated.
    QPainter painter(&image);
    painter.setFont(QFont(QStringLiteral("微软雅黑"), 9));
    painter.setPen(QPen(Qt::black, 1));
    for (const QPolygonF &line : lines) {
        // A figure between two gaps stays in sight as a dot.
        if (line.size() == 1)
            painter.drawPoint(line.first());
        else
            painter.drawPolyline(line);
    }

    painter.drawText(QPoint(1, h - 1), QStringLiteral("(管底线)"));
    const QTextOption topLeft(Qt::AlignLeft | Qt::AlignTop);
    const QRectF top = painter.boundingRect(QRectF(1, 1, w - 2, h / 5), QStringLiteral("(管顶线)"), topLeft);
    painter.drawText(QPoint(int(top.left()), int(top.bottom())), QStringLiteral("(管顶线)"));
    // The longer label wraps within the first label's width and so ends
    // about a line lower: the water level is drawn below the pipe top.
    const QRectF water =
        painter.boundingRect(QRectF(top.left(), top.top(), top.width(), 2 * top.height()), QStringLiteral("(管内水位线)"), topLeft);
    painter.drawText(QPoint(int(water.left()), int(water.bottom())), QStringLiteral("(管内水位线)"));
    painter.drawText(QPoint(int(water.right()), int(h * 4.0 / 5.0 - 1)), QStringLiteral("(允许淤积深度线)"));

    // Water at 80 % of the diameter, the allowed sediment at 20 %.
    painter.setPen(QPen(kWaterLine, 1.5));
    painter.drawLine(QPointF(w, h / 5), QPointF(0, h / 5));
    painter.setPen(GuidePen(Qt::DotLine));
    const int allowed = int(4.0 * h / 5.0);
    painter.drawLine(QPointF(w, allowed), QPointF(0, allowed));

    // A drop line under every sample that has a figure to drop from.
    int i = first;
    while (i < n) {
        if (!IsPlaced(vecFrames, i)) {
            ++i;
            continue;
        }
        QPointF top;
        if (vertex(i, &top))
            painter.drawLine(top, QPointF(top.x(), h));
        i = GetNextFrameIndex(vecFrames, i, gap);
    }
    painter.end();
    const QString path = Save(image, QStringLiteral("-MudCurve.png"));
    return path.isEmpty() ? path : QDir::toNativeSeparators(path);
}

QString QDrawMudImages::GenerateMudTableGraph(QVector<CSonarFrame *> vecFrames, int nPipeDiameter, float fTestLen,
                                              int nWidth, int nHeight, double dPixelsPerMeter)
{
    const int n = vecFrames.size();
    if (n <= 0 || !CanDrawSediment(vecFrames, nPipeDiameter) || !qIsFinite(fTestLen))
        return QString();
    QImage image = Canvas(nWidth, nHeight);
    if (image.isNull())
        return QString();
    const int w = nWidth;
    const int h = nHeight;

    // Turned by 90 degrees clockwise: painter x runs down the picture,
    // picture column c is painter y = -c.
    QPainter painter(&image);
    painter.save();
    painter.rotate(90);
    const QPen solid = GuidePen(Qt::SolidLine);
    const QPen dotted = GuidePen(Qt::DotLine);
    const int rowGap = MyImageUnitConverter::CentimetersToPixel(kSampleRowCm);
    const int cell = MyImageUnitConverter::CentimetersToPixel(kTableCellCm);
    const float gap = SamplingGap(dPixelsPerMeter);

    // One band per sample, from the previous boundary to the next sample's
    // position; a band narrower than a text row ends the table.
    const int x0 = 1;
    int boundary = -1;
    double previous = 0.0;
    int i = 0;
    while (i < n) {
        if (!IsPlaced(vecFrames, i)) {
            ++i;
            continue;
        }
        const CSonarFrame *frame = vecFrames.at(i);
        const int next = GetNextFrameIndex(vecFrames, i, gap);
        const double d = frame->fDistance;
        const double dn = next < n ? vecFrames.at(next)->fDistance : fTestLen;
        const double column = dn * dPixelsPerMeter;
        if (!(qAbs(column) < INT_MAX))
            break;
        const int y = -qRound(column);
        if (boundary - y < rowGap)
            break;
        const int depth = frame->m_wallContourParam.nMudDepth;
        const bool figure = IsMeasured(vecFrames, i);
        const QString none = CReportValueDictionary::NoFigureText();
        const QStringList texts = {figure ? QStringLiteral("%1").arg(depth) : none,
                                   figure ? QStringLiteral("%1").arg(depth * 100.0 / nPipeDiameter, 0, 'f', 2) : none,
                                   QStringLiteral("%1").arg(d - previous, 0, 'f', 2),
                                   QStringLiteral("%1").arg(d, 0, 'f', 2)};
        WriteOneRowText(&painter, texts, x0, boundary, cell, y - boundary);
        painter.setPen(boundary == -1 ? solid : dotted);
        painter.drawLine(QPointF(h, y), QPointF(x0, y));
        boundary = y;
        i = next;
        previous = d;
    }
    painter.setPen(solid);
    for (int k = 0; k < 4; ++k)
        painter.drawLine(QPointF(x0 + k * cell, 1 - w), QPointF(x0 + k * cell, -1));
    painter.restore();
    painter.end();
    return Save(image, QStringLiteral("-MudTable.png"));
}

QString QDrawMudImages::GeneraterDefectImage(CSonarFrame *pFrame, int nWidth, int nHeight)
{
    const QImage image = DrawDefectImage(pFrame, nWidth, nHeight);
    return image.isNull() ? QString() : SavePicture(EncodePicture(image), DefectPictureSuffix());
}

QImage QDrawMudImages::DrawDefectImage(CSonarFrame *pFrame, int nWidth, int nHeight)
{
    if (!pFrame || nWidth <= 0 || nHeight <= 0)
        return QImage();
    QImage image(nWidth, nHeight, QImage::Format_RGB32);
    pFrame->toImage(image, g_SonarDoc.m_VideoParam);
    return image;
}

QString QDrawMudImages::DefectPictureSuffix()
{
    return QStringLiteral("-SonarDefectPic.png");
}

void QDrawMudImages::WriteOneRowText(QPainter *painter, QStringList strTexts, int x, int y, int w, int h)
{
    for (int k = 0; k < strTexts.size(); ++k) {
        const QRectF cell(x + k * w, y, w, h);
        // Turned with the table, the no-figure dash would stand upright in
        // its band and read as "|" or a 1: it stays level, as in every
        // other table of the report.
        if (strTexts.at(k) == CReportValueDictionary::NoFigureText()) {
            const QRectF area = cell.normalized();
            painter->save();
            painter->translate(area.center());
            painter->rotate(-90);
            painter->drawText(QRectF(-area.height() / 2, -area.width() / 2, area.height(), area.width()),
                              Qt::AlignCenter, strTexts.at(k));
            painter->restore();
        } else {
            painter->drawText(cell, Qt::AlignCenter, strTexts.at(k));
        }
    }
}

void QDrawMudImages::DrawHalfRect(QPainter *painter, int x, int y, int w, int h, bool bTopLeft)
{
    if (bTopLeft) {
        painter->drawLine(x + w, y, x, y);
        painter->drawLine(x, y, x, y + h);
    } else {
        painter->drawLine(x + w, y, x + w, y + h);
        painter->drawLine(x + w, y + h, x, y + h);
    }
}

QString QDrawMudImages::Save(const QImage &image, const QString &strSuffix)
{
    return SavePicture(EncodePicture(image), strSuffix);
}

QByteArray QDrawMudImages::EncodePicture(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "png", kPngQuality))
        return QByteArray();
    return png;
}

QString QDrawMudImages::SavePicture(const QByteArray &png, const QString &strSuffix)
{
    if (png.isEmpty())
        return QString();
    const QString path = GetPicPath(strSuffix);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(png) != png.size())
        return QString();
    file.close();
    return file.error() == QFileDevice::NoError ? path : QString();
}

QString QDrawMudImages::TempDirectory()
{
    // A folder of this process's own under the system's temporary folder:
    // the program's folder may be read-only, and two stations on one
    // machine must not empty each other's pictures. It goes at exit.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/ardvane-report-XXXXXX"));
    return folder.isValid() ? folder.path() + QStringLiteral("/Temp") : QString();
}

QString QDrawMudImages::GetPicPath(QString strSuffix)
{
    const QString folder = TempDirectory();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    return folder + QLatin1Char('/') + QTime::currentTime().toString(QStringLiteral("hhmmss")) + strSuffix;
}

void QDrawMudImages::EmptyTempDirectory()
{
    const QString folder = TempDirectory();
    if (!folder.isEmpty() && QFileInfo::exists(folder))
        DeleteDirectory(folder, false);
}

bool QDrawMudImages::DeleteDirectory(const QString &strPath, bool bRemoveSelf)
{
    if (strPath.isEmpty())
        return false;
    QDir dir(strPath);
    if (!dir.exists())
        return true;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::Drives | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // A link to a folder is a file here: following it would empty a
        // folder that is not ours.
        if (entry.isDir() && !entry.isSymLink())
            DeleteDirectory(entry.absoluteFilePath(), true);
        else
            QFile::remove(entry.absoluteFilePath());
    }
    if (bRemoveSelf)
        QDir().rmdir(dir.absolutePath());
    return true;
}
