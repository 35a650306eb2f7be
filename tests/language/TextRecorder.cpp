#include "TextRecorder.h"

#include "qcustomplot.h"

#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

namespace {
// Large enough for any window of the station's screen.
const int kSide = 4096;
}

// Every drawing call is dropped but the texts'. With all features claimed,
// QPainter hands texts over as text, not as outlines.
class TextRecordingEngine : public QPaintEngine
{
public:
    TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
    void drawLines(const QLineF *, int) override {}
    void drawLines(const QLine *, int) override {}
    void drawRects(const QRectF *, int) override {}
    void drawRects(const QRect *, int) override {}
    void drawEllipse(const QRectF &) override {}
    void drawPoints(const QPointF *, int) override {}
    void drawTextItem(const QPointF &at, const QTextItem &item) override
    {
        // A selection is drawn by painting its text once more, on its
        // highlight: whether a line edit's text is selected depends on
        // whether its window was activated in time, not on what it shows.
        if (!texts.isEmpty() && at == m_lastAt && item.text() == texts.last())
            return;
        m_lastAt = at;
        texts << item.text();
    }
    Type type() const override { return QPaintEngine::User; }

    QStringList texts;

private:
    QPointF m_lastAt;
};

TextRecorder::TextRecorder() : m_engine(std::make_unique<TextRecordingEngine>()) {}

TextRecorder::~TextRecorder() = default;

QStringList TextRecorder::Texts() const
{
    return m_engine->texts;
}

QPaintEngine *TextRecorder::paintEngine() const
{
    return m_engine.get();
}

int TextRecorder::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
    case PdmHeight:
        return kSide;
    case PdmWidthMM:
    case PdmHeightMM:
        return kSide * 254 / 960;
    case PdmNumColors:
        return 1 << 24;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
    }
    return 0;
}

QStringList TextRecorder::OwnTextsOf(QWidget *widget)
{
    TextRecorder recorder;
    if (auto *plot = qobject_cast<QCustomPlot *>(widget)) {
        // A plot paints a picture of itself made beforehand: its texts are
        // had by drawing it once more, onto the recorder.
        QCPPainter painter(&recorder);
        plot->toPainter(&painter, plot->width(), plot->height());
    } else {
        widget->render(&recorder, QPoint(), QRegion(), QWidget::RenderFlags());
    }
    return recorder.Texts();
}
