/*
 * Answers automation requests against an embedded chart. Each DocxChartNode is one step on the
 * object path, tagged by its Kind. A sub-object request hands back a new node for the next step,
 * while calls and property requests read or write the shared DocxChart. Every node made by child
 * copies the document pointer and the chart pointer, so all nodes reached from one shape work on
 * the same chart and sheet. Cell and range nodes also carry their corners.
 */
#include "DocxChartNode.h"

#include "DocxChart.h"

namespace {
// Value that setsourcedata/2 requires as its second argument; any other value is refused.
const int xlColumns = 2;
} // namespace

DocxChartNode::DocxChartNode(Kind kind, std::shared_ptr<DocxDocument> document, DocxChart *chart, int top, int left,
                             int bottom, int right)
    : m_kind(kind)
    , m_document(std::move(document))
    , m_chart(chart)
    , m_top(top)
    , m_left(left)
    , m_bottom(bottom)
    , m_right(right)
{
}

QString DocxChartNode::kindName() const
{
    static const char *const names[] = {"OLEFormat", "ChartObject", "ChartParent", "DataSheet", "SheetCell",
                                        "ChartApplication", "Worksheet", "SheetRange", "SheetChartObject", "Chart"};
    // Indexed by m_kind, so the names follow the order of the Kind enum.
    return QLatin1String(names[m_kind]);
}

AutomationNodePtr DocxChartNode::child(Kind kind, int top, int left, int bottom, int right) const
{
    return std::make_shared<DocxChartNode>(kind, m_document, m_chart, top, left, bottom, right);
}

bool DocxChartNode::answer(AutomationRequest &request)
{
    // Sub-object requests navigate to a new node; everything else is a method or property call.
    if (request.kind == AutomationRequest::SubObject)
        return answerSubObject(request);
    return answerCall(request);
}

bool DocxChartNode::answerSubObject(AutomationRequest &request)
{
    const QString &key = request.member.key();
    struct Step
    {
        Kind from;
        const char *key;
        Kind to;
    };
    // Plain navigation steps: a node of kind from, asked for key, hands back a fresh node of kind
    // to with zeroed corners. The number after the slash matches how many arguments the member
    // reads, as cells/2 below reads two.
    static const Step steps[] = {
        {OLEFormat, "object/0", ChartObject},          {ChartObject, "application/0", ChartApplication},
        {ChartObject, "parent/0", ChartParent},        {ChartParent, "datasheet/0", DataSheet},
        {ChartApplication, "activesheet/0", Worksheet}, {SheetChartObject, "chart/0", Chart},
    };
    for (const Step &step : steps) {
        if (m_kind == step.from && key == QLatin1String(step.key)) {
            request.object = child(step.to);
            return true;
        }
    }
    if ((m_kind == DataSheet || m_kind == Worksheet) && key == QLatin1String("cells/2")) {
        const int row = request.argument(0).toInt();
        const int column = request.argument(1).toInt();
        // Indices below 1 leave request.object unset, but the request still counts as handled.
        if (row >= 1 && column >= 1)
            request.object = child(SheetCell, row, column, row, column);
        return true;
    }
    if (m_kind == Worksheet && key == QLatin1String("range/1")) {
        int top = 0, left = 0, bottom = 0, right = 0;
        // "B2:C5" makes a range node with top 2, left 2, bottom 5 and right 3; a reference that
        // parseBlock refuses yields no object.
        if (DocxChart::parseBlock(request.argument(0).toString(), top, left, bottom, right))
            request.object = child(SheetRange, top, left, bottom, right);
        return true;
    }
    if (m_kind == Worksheet && key == QLatin1String("chartobjects/1")) {
        // The sheet holds the one chart of the inline shape.
        if (request.argument(0).toInt() == 1)
            request.object = child(SheetChartObject);
        // Any index other than 1 leaves the object unset.
        return true;
    }
    return false;
}

bool DocxChartNode::answerCall(AutomationRequest &request)
{
    const QString &key = request.member.key();
    // A Set, or a Call that passes arguments, writes; a Call with none reads.
    const bool write = request.kind == AutomationRequest::Set
        || (request.kind == AutomationRequest::Call && !request.arguments.isEmpty());
    // Default result for the calls below that set none of their own.
    request.result = true;
    if (m_kind == OLEFormat && (key == QLatin1String("doverb/0") || key == QLatin1String("doverb/1")))
        return true; // the chart is always open for writing
    if (m_kind == ChartApplication && key == QLatin1String("update/0")) {
        m_chart->refresh();
        return true;
    }
    if (m_kind == ChartApplication && key == QLatin1String("quit/0"))
        return true;
    if ((m_kind == SheetCell || m_kind == SheetRange) && isPropertyCall(request, "Value")) {
        // A read gives the top-left cell, even for a range; a write to a range spreads a list of
        // rows through writeBlock.
        if (!write)
            request.result = m_chart->cell(m_top, m_left);
        else if (m_kind == SheetCell)
            m_chart->setCell(m_top, m_left, request.argument(0).toString());
        else
            request.result = writeBlock(request.argument(0));
        return true;
    }
    if (m_kind == SheetRange && key == QLatin1String("setvalue/1")) {
        request.result = writeBlock(request.argument(0));
        return true;
    }
    if (m_kind == Chart && key == QLatin1String("setsourcedata/2")) {
        const auto *block = dynamic_cast<DocxChartNode *>(request.objectArgument(0).get());
        // The block must be a range at least two columns wide. Only its left column and the one
        // after it are used, so "B2:D5" gives categories in B, values in C and last row 5.
        if (!block || block->m_kind != SheetRange || request.argument(1).toInt() != xlColumns
            || block->m_right <= block->m_left) {
            request.result = false; // series by rows are not kept
            return true;
        }
        m_chart->setSource(block->m_top, block->m_left, block->m_left + 1, block->m_bottom);
        return true;
    }
    return false;
}

// A list of rows, each a list of cell values, into the block from its top
// left corner; cells outside the block are left out.
bool DocxChartNode::writeBlock(const QVariant &rows)
{
    const QVariantList list = rows.toList();
    // The loops stop at the end of the list or at the block's bottom or right edge, so three rows
    // written into a two-row block write only two.
    for (int r = 0; r < list.size() && m_top + r <= m_bottom; ++r) {
        const QVariantList cells = list.at(r).toList();
        for (int c = 0; c < cells.size() && m_left + c <= m_right; ++c)
            m_chart->setCell(m_top + r, m_left + c, cells.at(c).toString());
    }
    // True whenever the list had rows, even if none fell inside the block.
    return !list.isEmpty();
}
