#ifndef TEXTRECORDER_H
#define TEXTRECORDER_H

#include <QPaintDevice>
#include <QStringList>

#include <memory>

class QWidget;
class TextRecordingEngine;

// A paint device that keeps the texts painted on it and nothing else: a
// window rendered into it gives every text it shows, in paint order, as
// the operator reads it (labels, buttons, tabs, cells, headers, and what
// widgets paint themselves).
class TextRecorder : public QPaintDevice
{
public:
    TextRecorder();
    ~TextRecorder() override;

    // What the widget paints itself, its children left out.
    static QStringList OwnTextsOf(QWidget *widget);

    QStringList Texts() const;
    QPaintEngine *paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    std::unique_ptr<TextRecordingEngine> m_engine;
};

#endif
