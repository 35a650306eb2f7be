/*
 * Answers automation requests for tables. The collection counts tables and adds one at a range
 * node's current place. A table hands out cells as range nodes, and columns, rows and borders as
 * child nodes. Those children set widths, heights and line styles through DocxTables, and a
 * Shading node sets a cell's shading. Every child keeps the table's element and its own index, so
 * its writes go to that same table, and an unknown member returns false.
 */
#include "DocxTableNode.h"

#include "DocxRangeNode.h"
#include "DocxTables.h"
#include "WordXml.h"

DocxTableNode::DocxTableNode(Kind kind, std::shared_ptr<DocxSession> session, std::shared_ptr<DocxDocument> document,
                             const QDomElement &element, int index)
    : m_kind(kind)
    , m_session(std::move(session))
    , m_document(std::move(document))
    , m_element(element)
    , m_index(index)
{
}

QString DocxTableNode::kindName() const
{
    // Indexed by m_kind, so the order must follow the Kind enum.
    static const char *const names[] = {"Tables", "Table", "Column", "Row", "Border", "Shading"};
    return QLatin1String(names[m_kind]);
}

AutomationNodePtr DocxTableNode::child(Kind kind, int index) const
{
    // Children share this node's session, document and element, and differ only in kind and index.
    return std::make_shared<DocxTableNode>(kind, m_session, m_document, m_element, index);
}

bool DocxTableNode::answer(AutomationRequest &request)
{
    if (m_kind == Tables)
        return answerTables(request);
    if (m_kind == Table)
        return answerTable(request);
    return answerPart(request);
}

bool DocxTableNode::answerTables(AutomationRequest &request)
{
    const QString &key = request.member.key();
    if (request.kind == AutomationRequest::Get && key == QLatin1String("count/0")) {
        request.result = m_document->tables().size();
        return true;
    }
    // Keys pair a member name with its argument count; Add is answered only as a sub-object
    // request with range, rows and columns.
    if (request.kind != AutomationRequest::SubObject || key != QLatin1String("add/3"))
        return false;
    const AutomationNodePtr at = request.objectArgument(0);
    auto *place = dynamic_cast<DocxRangeNode *>(at.get());
    // A first argument that is not a range node leaves no object, yet the request still counts as
    // answered.
    if (!place)
        return true; // no range, no table
    const QDomElement table = DocxTables::add(*m_document, place->currentRange(), request.argument(1).toInt(),
                                              request.argument(2).toInt());
    // DocxTables::add returns a null element for bad counts or a range with no paragraphs, and
    // then no object is set.
    if (!table.isNull())
        request.object = std::make_shared<DocxTableNode>(Table, m_session, m_document, table);
    return true;
}

bool DocxTableNode::answerTable(AutomationRequest &request)
{
    const QString &key = request.member.key();
    if (request.kind == AutomationRequest::SubObject) {
        // Cell(row, column) is one-based; a missing cell gives no object, but the request still
        // counts as answered.
        if (key == QLatin1String("cell/2")) {
            const QDomElement cell =
                DocxTables::cell(m_element, request.argument(0).toInt(), request.argument(1).toInt());
            if (!cell.isNull())
                request.object = std::make_shared<DocxRangeNode>(DocxRangeNode::Cell, m_session, m_document,
                                                                 DocxRange::ofElement(DocxRange::Cell, cell));
        } else if (key == QLatin1String("columns/1") || key == QLatin1String("rows/1")
                   || key == QLatin1String("borders/1")) {
            const int index = request.argument(0).toInt();
            const Kind kind = key.startsWith(QLatin1String("columns"))
                ? Column
                : (key.startsWith(QLatin1String("rows")) ? Row : Border);
            // A child is made only for an index that exists: a border from -1 to -6, a row that
            // DocxTables::row finds, or a column from 1 to the number of w:gridCol entries. With
            // three grid columns, Columns(4) returns true with no object.
            const bool exists = kind == Border
                ? (index <= -1 && index >= -6)
                : (kind == Row ? !DocxTables::row(m_element, index).isNull()
                               : index >= 1
                                   && index <= WordXml::children(m_element.firstChildElement(QStringLiteral("w:tblGrid")),
                                                                 QStringLiteral("w:gridCol"))
                                                   .size());
            if (exists)
                request.object = child(kind, index);
        } else if (key == QLatin1String("range/0")) {
            request.object = std::make_shared<DocxRangeNode>(DocxRangeNode::Range, m_session, m_document,
                                                             DocxRange::ofElement(DocxRange::Table, m_element));
        } else {
            return false;
        }
        return true;
    }
    if (request.kind == AutomationRequest::Call && key == QLatin1String("autofitbehavior/1")) {
        bool known = false;
        QVariant behaviour = request.argument(0);
        // The behaviour may arrive as a constant's name; when that name resolves its value is
        // used, and otherwise the argument is read as a number.
        const QVariant constant = MemberSignature::constantValue(behaviour.toString(), &known);
        request.result = DocxTables::autoFit(*m_document, m_element, known ? constant.toInt() : behaviour.toInt());
        return true;
    }
    if (request.kind == AutomationRequest::Call && key == QLatin1String("select/0")) {
        // Selecting the table makes the document's selection span the whole table element.
        m_document->select(DocxRange::ofElement(DocxRange::Table, m_element));
        request.result = true;
        return true;
    }
    return false;
}

bool DocxTableNode::answerPart(AutomationRequest &request)
{
    if (request.kind == AutomationRequest::SubObject)
        return false;
    // A set, or a call that passes a value, counts as a write.
    const bool write = request.kind == AutomationRequest::Set
        || (request.kind == AutomationRequest::Call && !request.arguments.isEmpty());
    const QVariant value = request.argument(0);
    DocxDocument &document = *m_document;
    // Only writes are answered, apart from a SetLineStyle call. A Column takes Width, a Row takes
    // Height, a Border takes LineStyle, and Shading takes Texture or a pattern colour. Shading
    // passes on the lowercased member name so that setShading knows which attribute to change, and
    // any read returns false.
    if (m_kind == Column && isPropertyCall(request, "Width") && write)
        request.result = DocxTables::setColumnWidth(document, m_element, m_index, value.toDouble());
    else if (m_kind == Row && isPropertyCall(request, "Height") && write)
        request.result = DocxTables::setRowHeight(document, m_element, m_index, value.toDouble());
    else if (m_kind == Border
             && (request.member.key() == QLatin1String("setlinestyle/1") || (isPropertyCall(request, "LineStyle") && write)))
        request.result = DocxTables::setBorder(document, m_element, m_index, value.toInt());
    else if (m_kind == Shading && write
             && (isPropertyCall(request, "Texture") || isPropertyCall(request, "ForegroundPatternColor")
                 || isPropertyCall(request, "BackgroundPatternColor")))
        DocxTables::setShading(document, m_element, request.member.name().toLower(), value.toInt());
    else
        return false;
    return true;
}
