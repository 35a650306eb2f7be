#include "CSonarFramePainter.h"

#include "CSonarFrame.h"
#include "CSonarModelDoc.h"
#include "CSonarWaveBeam.h"
#include "ColorMapParam.h"
#include "ParallelWork.h"

#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <thread>
#include <vector>

namespace {
// The contour, the compasses and the boxes use this value of pi; the polar
// image of a frame's picture uses its single-precision neighbour kPiImage.
// Both are kept so that pictures match those drawn before, pixel for pixel.
const double kPi = 3.1415926;
const float kPiImage = 3.1415925f;

const QColor kDisc(0, 0, 72, 255);
const QColor kPipeCircle(0, 249, 250, 255);
const QColor kPipeHalo(0, 249, 250, 128);
const QColor kContour(90, 167, 45, 255);
const QColor kMarker(228, 0, 0, 255);
const QColor kAlarm(255, 0, 0);
const int kMaxBands = 8;
const double kSamplePenWidth = 2.0;

QPen SolidPen(const QColor &color, int width)
{
    return QPen(QBrush(color), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

const int kTextPointSize = 14;

QFont TextFont(int pointSize = kTextPointSize)
{
    return QFont(QStringLiteral("黑体"), pointSize);
}

QPointF Polar(const QPointF &centre, double degrees, double distance)
{
    const double a = degrees * kPi / 180.0;
    return QPointF(centre.x() + distance * std::cos(a), centre.y() + distance * std::sin(a));
}

bool Finite(double v)
{
    return std::isfinite(v);
}

// Truncation toward zero of a value that must be finite by then; anything
// else becomes 0 rather than undefined behaviour.
int TruncToInt(double v)
{
    if (!Finite(v) || v >= static_cast<double>(std::numeric_limits<int>::max())
        || v <= static_cast<double>(std::numeric_limits<int>::min()))
        return 0;
    return static_cast<int>(v);
}
} // namespace

CSonarFramePainter::CSonarFramePainter(CSonarFrame &frame, const FrameDrawStyle &style)
    : m_frame(frame), m_style(style)
{
}

const ColorMapParam &CSonarFramePainter::CurrentColorMap()
{
    return g_SonarDoc.m_ColorMapParam;
}

float CSonarFramePainter::ImageRadius(const QRect &rect)
{
    return static_cast<float>(std::min(rect.height() / 2.0, rect.width() / 2.0) - 5.0);
}

QRect CSonarFramePainter::RollBox(const QRect &rect)
{
    const int s = TruncToInt(ImageRadius(rect) / 4);
    return QRect(rect.left(), rect.bottom() - s, s, s);
}

QRect CSonarFramePainter::DipBox(const QRect &rect)
{
    const int s = TruncToInt(ImageRadius(rect) / 4);
    return QRect(rect.right() - s, rect.bottom() - s, s, s);
}

float CSonarFramePainter::LengthToPixels(float R, int scanRadius, float mm)
{
    if (!(R > 0.0f))
        return 0.0f;
    const double pixels = R * mm / (scanRadius / 2.0);
    return Finite(pixels) ? static_cast<float>(pixels) : 0.0f;
}

int CSonarFramePainter::PixelsToLength(float R, int scanRadius, float pixels)
{
    if (!(R > 0.0f))
        return 0;
    // A huge value must not reach the integer conversion.
    return TruncToInt(pixels * (scanRadius / 2.0) / R);
}

float CSonarFramePainter::RollCorrection() const
{
    return m_style.bCorrectImageFromCorner ? m_frame.fProbeCorner : 0.0f;
}

double CSonarFramePainter::Pixels(float R, float mm) const
{
    return R * mm / (m_style.nScanRadius / 2.0);
}

QString CSonarFramePainter::Text(const char *source) const
{
    return QCoreApplication::translate(m_style.textContext, source);
}

bool CSonarFramePainter::CanDrawInBands(const QImage &image, const QRect &rect)
{
    // Bands share the image's rows; only the 32-bit formats a picture is
    // made in, and only when the rectangle is the whole image.
    const QImage::Format f = image.format();
    const bool format = f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied
                        || f == QImage::Format_RGB32;
    return format && rect == image.rect() && image.height() >= 2 * kMaxBands
           && image.devicePixelRatio() == 1.0;
}

void CSonarFramePainter::DrawImage(QImage &image)
{
    const QRect rect = image.rect();
    image.bits();  // detached before the painter takes it
    QPainter painter(&image);
    Draw(painter, rect, &image);
}

void CSonarFramePainter::Draw(QPainter &painter, const QRect &rect, QImage *target)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    DrawBackdropAndDisc(painter, rect);
    DrawSonarImage(painter, rect, target);
    painter.setWindow(0, 0, rect.width(), rect.height());

    DrawProbeStateInfo(painter, rect);
    if (m_style.bShowWallContour)
        DrawWallContour(painter, rect);
}

void CSonarFramePainter::DrawBackdropAndDisc(QPainter &painter, const QRect &rect)
{
    const int w = rect.width();
    const int h = rect.height();
    painter.fillRect(rect, m_style.backdrop);
    const float R = ImageRadius(rect);
    painter.setWindow(-w / 2, -h / 2, w, h);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(kDisc));
    if (R > 0.0f)
        painter.drawEllipse(QPointF(0.0, 0.0), R, R);
}

void CSonarFramePainter::AngleDirections(int displayAngle, double step, BeamGeometry &g) const
{
    const float roll = RollCorrection();
    if (m_style.bDoublePrecision) {
        const double a1 = (displayAngle - roll) * kPi / 180.0;
        g.c1 = std::cos(a1);
        g.s1 = std::sin(a1);
    } else {
        const float a1 = (displayAngle - roll) * kPiImage / 180.0f;
        g.c1 = std::cos(a1);
        g.s1 = std::sin(a1);
    }
    const double a2 = (displayAngle + 2 * step - roll) * (m_style.bDoublePrecision ? kPi : kPiImage) / 180.0;
    g.c2 = std::cos(a2);
    g.s2 = std::sin(a2);
}

bool CSonarFramePainter::ImageGeometry(const QRect &rect, QVector<BeamGeometry> &beams)
{
    const float R = ImageRadius(rect);
    const double adjustPx = Pixels(R, m_frame.nAdjustScanLen);
    const double blindPx = Pixels(R, m_style.nBlindRadius);
    // No radius to draw into, or a range of 0 giving no scale: nothing of
    // the image can be placed, but every beam still takes its angle.
    const bool placeable = R > 0.0f && Finite(adjustPx) && Finite(blindPx);

    const int count = m_frame.WaveBeamCount();
    const double step = 360.0 / count;
    beams.reserve(count);
    int heldBefore = -1;
    for (int i = 0; i < count; ++i) {
        CSonarWaveBeam *beam = m_frame.WaveBeam(i);
        if (!beam || beam->nDataLen <= 0)
            continue;
        beam->nWaveBeamDip = static_cast<int>(i * step + 90.0);
        if (!placeable)
            continue;
        BeamGeometry g;
        g.R = R;
        g.adjustPx = adjustPx;
        g.blindPx = blindPx;
        g.k = R / beam->nDataLen;
        // Each sample is a short line running outwards by one sample while
        // turning forward by two beam steps, which closes the gaps between
        // neighbouring beams.
        AngleDirections(beam->nWaveBeamDip, step, g);
        // A beam read from a damaged file may announce more samples than it
        // holds; the spacing keeps the announced count, but only held
        // samples are drawn, so a huge count cannot stall the picture.
        const int held = std::min(beam->nDataLen, beam->SampleCount());
        if (beams.isEmpty() || beams.constLast().k != g.k || held != heldBefore) {
            g.first = held;
            for (int j = 0; j < held; ++j) {
                const double rho = j * g.k + g.adjustPx;
                if (rho > R)
                    break;
                if (rho < blindPx)
                    continue;
                if (g.first == held)
                    g.first = j;
                g.last = j;
            }
        } else {
            // Beams of one length are drawn over the same samples.
            g.first = beams.constLast().first;
            g.last = beams.constLast().last;
        }
        heldBefore = held;
        g.samples = beam->Data();
        beams.append(g);
    }
    return placeable;
}

template <typename Visit>
void CSonarFramePainter::ForEachSampleLine(const QVector<BeamGeometry> &beams, Visit visit)
{
    for (const BeamGeometry &g : beams) {
        for (int j = g.first; j <= g.last; ++j) {
            const double rho = j * g.k + g.adjustPx;
            const double outer = rho + g.k;
            visit(QPointF(rho * g.c1, rho * g.s1), QPointF(outer * g.c2, outer * g.s2), g.samples[j]);
        }
    }
}

QVector<QColor> CSonarFramePainter::SampleColours() const
{
    // Without a colour map every sample keeps the starting white.
    QVector<QColor> colours(ColorMapParam::TableSize, QColor(Qt::white));
    if (m_style.colorMap) {
        for (int v = 0; v < colours.size(); ++v)
            colours[v] = m_style.colorMap->ColorFromIndex(v);
    }
    return colours;
}

int CSonarFramePainter::ColourIndex(qint16 sample)
{
    // Negative samples take the first colour, as the map clamps them, and
    // above 255 the last.
    return std::clamp<int>(sample, 0, ColorMapParam::TableSize - 1);
}

void CSonarFramePainter::DrawBeams(QPainter &painter, const QVector<BeamGeometry> &beams,
                                   double top, double bottom) const
{
    // Reach of a 2 px line with square caps beyond its end points, and then
    // some for the antialiased edge.
    const double reach = 3.0;
    // One pen per amplitude, made once: painters on several threads would
    // otherwise keep copying pens whose shared data they all touch.
    const QVector<QColor> colours = SampleColours();
    QVector<QPen> pens(colours.size());
    for (int v = 0; v < pens.size(); ++v)
        pens[v] = SolidPen(colours.at(v), kSamplePenWidth);
    painter.setPen(SolidPen(Qt::white, kSamplePenWidth));
    QRgb current = QColor(Qt::white).rgba();
    ForEachSampleLine(beams, [&](const QPointF &from, const QPointF &to, qint16 sample) {
        if (std::max(from.y(), to.y()) + reach < top || std::min(from.y(), to.y()) - reach >= bottom)
            return;
        const QPen &pen = pens.at(ColourIndex(sample));
        if (pen.color().rgba() != current) {
            current = pen.color().rgba();
            painter.setPen(pen);
        }
        painter.drawLine(from, to);
    });
}

bool CSonarFramePainter::DrawSonarImageBlended(QImage &image, const QRect &rect,
                                               const QVector<BeamGeometry> &beams, const QPoint &imageOffset) const
{
    // A scaled picture is painted through a scale the strokes would need too.
    if (!PolarStrokeBlender::CanPaint(image) || image.devicePixelRatio() != 1.0)
        return false;
    const QVector<QColor> colours = SampleColours();
    QRgb table[ColorMapParam::TableSize];
    std::transform(colours.cbegin(), colours.cend(), table, [](const QColor &c) { return c.rgba(); });
    const std::vector<PolarStrokeBlender::Beam> strokes(beams.cbegin(), beams.cend());
    // The window puts logical (0,0) at the middle of the rectangle, in whole
    // pixels.
    const QPointF middle(rect.width() / 2 - imageOffset.x(), rect.height() / 2 - imageOffset.y());
    return PolarStrokeBlender(middle, table).Paint(image, strokes);
}

double CSonarFramePainter::LongestLine(const QVector<BeamGeometry> &beams)
{
    // A line runs from radius rho to rho + k and turns by two beam steps on
    // the way: never longer than k plus that arc's chord at the largest
    // |rho|. Samples are drawn from the nearer of sample 0 and the blind
    // radius out to R; a range read as negative from a damaged file puts
    // that start far across the middle.
    double longest = 0.0;
    for (const BeamGeometry &g : beams) {
        const double turn = std::hypot(g.c2 - g.c1, g.s2 - g.s1);  // chord of a unit circle
        const double start = std::max(g.adjustPx, g.blindPx);
        const double farthest = std::max<double>(g.R, -start) + g.k;
        longest = std::max(longest, g.k + farthest * turn);
    }
    return longest;
}

void CSonarFramePainter::DrawSonarImage(QPainter &painter, const QRect &rect, QImage *target,
                                        const QRect &dirty, const QPoint &targetOffset)
{
    painter.setPen(SolidPen(Qt::white, 2));
    painter.setBrush(Qt::NoBrush);
    QVector<BeamGeometry> beams;
    if (ImageGeometry(rect, beams)) {
        if (target && DrawSonarImageBlended(*target, rect, beams, targetOffset)) {
            // filled pixel by pixel
        } else if (target && targetOffset.isNull() && CanDrawInBands(*target, rect)) {
            DrawSonarImageInBands(painter, *target, rect, beams);
        } else {
            double top = -std::numeric_limits<double>::infinity();
            double bottom = std::numeric_limits<double>::infinity();
            if (!dirty.isEmpty()) {
                // logical rows: device rows less the half height the
                // window moved the origin by
                top = dirty.top() - rect.top() - rect.height() / 2;
                bottom = dirty.bottom() + 1 - rect.top() - rect.height() / 2;
            }
            DrawBeams(painter, beams, top, bottom);
        }
    }
    if (m_style.bBlankInnerZone)
        BlankInnerZone(painter, ImageRadius(rect));
    painter.setBrush(Qt::NoBrush);
}

void CSonarFramePainter::BlankInnerZone(QPainter &painter, float R) const
{
    const float radius = std::max(LengthToPixels(R, m_style.nScanRadius, m_style.nBlindRadius),
                                  LengthToPixels(R, m_style.nScanRadius, m_frame.nAdjustScanLen));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(Qt::black));
    if (radius > 0.0f)
        painter.drawEllipse(QPointF(0.0, 0.0), radius, radius);
}

// The same picture as drawing with one painter, drawn by several threads at
// once, each into its own band of rows of the image. Every pixel lies in one
// band and gets the lines over it in the same order as with one painter, so
// the result is the same; only the time differs.
void CSonarFramePainter::DrawSonarImageInBands(QPainter &painter, QImage &image, const QRect &rect,
                                               const QVector<BeamGeometry> &beams)
{
    const int w = rect.width();
    const int h = rect.height();
    const int bands = std::clamp(ParallelWork::Threads(), 1, kMaxBands);
    const int rows = (h + bands - 1) / bands;
    // Where a line lands depends on the device's size and on the offset of
    // its coordinates: the painter clips against the device, and the last
    // bits of a shifted coordinate can round to another sub-pixel. So every
    // band paints on an image of the picture's full size, in the picture's
    // own coordinates, drawing only the lines that touch its rows; then its
    // rows are copied back. Only its rows and a margin longer than any line
    // are filled in; no line reaches further.
    const int margin = static_cast<int>(std::ceil(std::min<double>(LongestLine(beams), h))) + 4;
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    struct Band
    {
        int top, height;
        QImage canvas;
    };
    std::vector<Band> work;
    for (int top = 0; top < h; top += rows) {
        const int height = std::min(rows, h - top);
        QImage canvas(w, h, image.format());
        if (canvas.isNull()) {
            // no memory for another full-size canvas: one painter draws it all
            DrawBeams(painter, beams, -std::numeric_limits<double>::infinity(),
                      std::numeric_limits<double>::infinity());
            return;
        }
        const int copyBottom = std::min(h, top + height + margin);
        for (int y = std::max(0, top - margin); y < copyBottom; ++y)
            std::memcpy(canvas.scanLine(y), image.constScanLine(y), rowBytes);
        work.push_back({top, height, canvas});
    }
    // Out of memory on a worker must not end the program there: each band
    // notes it, and the caller hears it once every worker is joined.
    std::vector<unsigned char> outOfMemory(work.size(), 0);
    auto drawBand = [&beams, this, w, h](Band &band, unsigned char &failed) {
        try {
            QPainter p(&band.canvas);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setBrush(Qt::NoBrush);
            p.setWindow(-w / 2, -h / 2, w, h);
            DrawBeams(p, beams, band.top - h / 2, band.top + band.height - h / 2);
        } catch (const std::bad_alloc &) {
            failed = 1;
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(work.size());
    for (size_t i = 0; i < work.size(); ++i) {
        try {
            workers.emplace_back(drawBand, std::ref(work[i]), std::ref(outOfMemory[i]));
        } catch (const std::exception &) {
            // the system gave no thread: this band is drawn here instead
            drawBand(work[i], outOfMemory[i]);
        }
    }
    for (std::thread &worker : workers)
        worker.join();
    if (std::find(outOfMemory.cbegin(), outOfMemory.cend(), 1) != outOfMemory.cend())
        throw std::bad_alloc();
    for (const Band &band : work)
        for (int y = band.top; y < band.top + band.height; ++y)
            std::memcpy(image.scanLine(y), band.canvas.constScanLine(y), rowBytes);
}

void CSonarFramePainter::DrawWallContour(QPainter &painter, const QRect &rect)
{
    const float R = ImageRadius(rect);
    if (m_style.bStoreImageRadius)
        m_frame.m_fImageRadius = R;
    const QPointF middle = rect.center();
    const QPoint centreIndex = m_frame.m_wallContourParam.GetWallCenterIndex(m_style.bAutoSetCenter);
    const float roll = RollCorrection();

    const CSonarWaveBeam *first = m_frame.WaveBeam(0);
    if (!first || first->nDataLen <= 0)
        return;
    // Frames' pictures always spaced contour samples in single precision.
    const double k = m_style.bDoublePrecision ? static_cast<double>(R) / first->nDataLen
                                              : static_cast<double>(R / first->nDataLen);
    const double beamStep = 360.0 / m_frame.WaveBeamCount();
    const QPointF centre = Polar(middle, centreIndex.x() * beamStep - roll + 90.0,
                                 ContourDistance(centreIndex.y(), k));
    const double pipeRadius = static_cast<double>(m_style.nPipeDiameter) / m_style.nScanRadius * R;

    painter.setBrush(Qt::NoBrush);
    // A range of 0 gives the pipe no size: its circles and the sediment,
    // measured against it, are left out.
    const bool pipeKnown = Finite(pipeRadius) && R > 0.0f;
    if (pipeKnown) {
        painter.setPen(SolidPen(kPipeCircle, 1));
        painter.drawEllipse(centre, pipeRadius, pipeRadius);
        painter.drawEllipse(centre, pipeRadius + 5, pipeRadius + 5);
        painter.setPen(SolidPen(kPipeHalo, 4));
        painter.drawEllipse(centre, pipeRadius + 1, pipeRadius + 1);
    }

    painter.setPen(SolidPen(kContour, 2));
    if (R > 0.0f)
        DrawContourOutline(painter, middle, k, R, roll);
    painter.drawEllipse(centre, 5.0, 5.0);

    painter.setPen(SolidPen(kMarker, 2));
    painter.drawLine(centre, centre + QPointF(2, 0));
    painter.drawLine(centre, centre - QPointF(2, 0));
    painter.drawLine(centre, centre + QPointF(0, 2));
    painter.drawLine(centre, centre - QPointF(0, 2));
    if (pipeKnown)
        DrawMud(painter, centre, k, pipeRadius, R);

    painter.setPen(SolidPen(Qt::white, 2));
    painter.setFont(TextFont());
    const QRect label(rect.left(), rect.top(), TruncToInt(R), TruncToInt(R / 4));
    const WallContourParam &wall = m_frame.m_wallContourParam;
    painter.drawText(label, Qt::AlignLeft | Qt::AlignTop,
                     wall.bMudFigure ? MudText(wall.nMudDepth, wall.nMudWidth, m_style.textContext)
                                     : NoMudText(m_style.textContext));
}

double CSonarFramePainter::ContourDistance(int samples, double k) const
{
    if (m_style.bDoublePrecision)
        return samples * k;
    return samples * static_cast<float>(k);
}

void CSonarFramePainter::DrawContourOutline(QPainter &painter, const QPointF &middle, double k,
                                            float R, float roll) const
{
    // An empty contour has no outline to close; nothing is drawn for it.
    const QVector<int> &contour = m_frame.m_wallContourParam.vecWallContour;
    const int m = contour.size();
    if (m == 0)
        return;
    const double beamStep = 360.0 / m_frame.WaveBeamCount();
    const double adjust = LengthToPixels(R, m_style.nScanRadius, m_frame.nAdjustScanLen);
    QVector<QPointF> points(m);
    for (int i = 0; i < m; ++i) {
        const double distance = std::min<double>(ContourDistance(contour.at(i), k) + adjust, R);
        points[i] = Polar(middle, i * beamStep - roll + 90.0, distance);
    }
    for (int i = 0; i < m; ++i)
        painter.drawLine(points.at(i), points.at((i + 1) % m));
}

void CSonarFramePainter::DrawMud(QPainter &painter, const QPointF &centre, double k, double pipeRadius,
                                 float R) const
{
    // The depth stands on the bottom it was measured from (the fitted
    // wall's, or the entered bore's), so a pipe silted past its centre
    // shows its surface where it is; the chord is the measured width.
    const WallContourParam &wall = m_frame.m_wallContourParam;
    if (!wall.bMudFigure || wall.nMudIndex <= 0 || wall.nMudIndex >= wall.vecWallContour.size()
        || wall.nMudDepth <= 0)
        return;
    const double below = wall.fMudBottom > 0.0f ? ContourDistance(1, k) * wall.fMudBottom : pipeRadius;
    const QPointF bottom(centre.x(), centre.y() + below);
    const QPointF surface(centre.x(), bottom.y() - LengthToPixels(R, m_style.nScanRadius, wall.nMudDepth));
    const double halfChord = LengthToPixels(R, m_style.nScanRadius, wall.nMudWidth / 2.0f);
    if (!Finite(surface.y()) || !Finite(halfChord))
        return;
    painter.drawLine(bottom, surface);
    painter.drawLine(QPointF(centre.x() - halfChord, surface.y()), QPointF(centre.x() + halfChord, surface.y()));
}

void CSonarFramePainter::DrawProbeStateInfo(QPainter &painter, const QRect &rect)
{
    painter.setPen(SolidPen(Qt::white, 2));
    painter.setFont(TextFont(m_style.nProbeFontSize));
    const float R = ImageRadius(rect);
    const int s = TruncToInt(R / 4);

    const QRect distanceBox(TruncToInt(rect.right() - R), rect.top(), TruncToInt(R), s);
    painter.drawText(distanceBox, Qt::AlignRight | Qt::AlignTop,
                     DistanceText(m_style.fDistance, m_style.textContext));

    const QRect roll = RollBox(rect);
    DrawAngleBox(painter, roll, m_frame.fProbeCorner, m_style.bRollAlarm, Text("转角"),
                 QRect(roll.right(), roll.top(), s, s), Qt::AlignLeft | Qt::AlignBottom,
                 RollText(m_frame.fProbeCorner));

    const QRect dip = DipBox(rect);
    DrawAngleBox(painter, dip, -m_frame.fProbeDip, m_style.bDipAlarm, Text("倾角"),
                 QRect(dip.left() - s, dip.top(), s, s), Qt::AlignRight | Qt::AlignBottom,
                 DipText(m_frame.fProbeDip, m_style.bSignedDip));
}

void CSonarFramePainter::DrawAngleBox(QPainter &painter, const QRect &box, float needle, bool alarm,
                                      const QString &title, const QRect &valueBox,
                                      int valueAlignment, const QString &value) const
{
    if (alarm)
        painter.setPen(SolidPen(kAlarm, 2));
    DrawCompass(painter, box, needle);
    const int s = box.width();
    painter.drawText(QRect(box.left(), box.top() - s, s, s), Qt::AlignHCenter | Qt::AlignBottom,
                     title);
    painter.drawText(valueBox, valueAlignment, value);
    if (alarm)
        painter.setPen(SolidPen(Qt::white, 2));
}

void CSonarFramePainter::DrawCompass(QPainter &painter, const QRect &box, float angle)
{
    const float a = angle + 90.0f;
    const int q = box.width() / 2 - 5;
    if (q <= 0)
        return;
    const QPointF c = box.center();
    painter.drawEllipse(c, q, q);
    // Screen y grows downwards: 0 points up and positive angles turn the
    // needle anticlockwise.
    const double rad = a * kPi / 180.0;
    painter.drawLine(c, QPointF(c.x() + q * std::cos(rad), c.y() - q * std::sin(rad)));
}

namespace {
QString SignedAngle(float v)
{
    const QString text = QStringLiteral("%1").arg(v, 0, 'f', 1);
    return v > 0 ? QStringLiteral("+") + text : text;
}
} // namespace

QString CSonarFramePainter::RollText(float probeCorner)
{
    float v = -probeCorner;
    if (v > 180)
        v -= 360;
    if (v < -180)
        v += 360;
    return SignedAngle(v);
}

QString CSonarFramePainter::DipText(float probeDip, bool signedDip)
{
    if (!signedDip)
        return QStringLiteral("%1").arg(probeDip, 0, 'f', 1);
    // Only the upper half folds: the head reports 0 … 360.
    return SignedAngle(probeDip > 180 ? probeDip - 360 : probeDip);
}

QString CSonarFramePainter::DistanceText(float distance, const char *context)
{
    return QCoreApplication::translate(context, "距离\r\n%1m").arg(distance, 0, 'f', 2);
}

QString CSonarFramePainter::MudText(int depth, int width, const char *context)
{
    return QCoreApplication::translate(context, "积深:%1mm\r\n积宽:%2mm").arg(depth).arg(width);
}

QString CSonarFramePainter::NoMudText(const char *context)
{
    return QCoreApplication::translate(context, "积深:—\r\n积宽:—");
}
