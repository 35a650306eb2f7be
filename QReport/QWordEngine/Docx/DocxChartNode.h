#ifndef DOCXCHARTNODE_H
#define DOCXCHARTNODE_H

#include "AutomationNode.h"
#include "DocxDocument.h"

#include <memory>

class DocxChart;

// The embedded chart as both word processors reach it. Word: the OLE format
// of the inline shape, its object, the object's parent with a data sheet of
// cells. WPS: the object's application with an active worksheet, its
// ranges, its first chart object and chart. Both end at the same chart part
// and data sheet.
class DocxChartNode : public AutomationNode
{
public:
    enum Kind { OLEFormat, ChartObject, ChartParent, DataSheet, SheetCell, ChartApplication, Worksheet, SheetRange,
                SheetChartObject, Chart };

    DocxChartNode(Kind kind, std::shared_ptr<DocxDocument> document, DocxChart *chart, int top = 0, int left = 0,
                  int bottom = 0, int right = 0);
    QString kindName() const override;
    bool answer(AutomationRequest &request) override;

private:
    bool answerSubObject(AutomationRequest &request);
    bool answerCall(AutomationRequest &request);
    bool writeBlock(const QVariant &rows);
    AutomationNodePtr child(Kind kind, int top = 0, int left = 0, int bottom = 0, int right = 0) const;

    Kind m_kind;
    std::shared_ptr<DocxDocument> m_document; // keeps the chart alive
    DocxChart *m_chart;
    int m_top, m_left, m_bottom, m_right; // SheetCell and SheetRange
};

#endif
