/*
 * Answers automation requests for pictures. The inline-shape and shape collections add pictures
 * through DocxPictures, and each new drawing becomes a node of kind InlineShape or Shape. That
 * node reads and writes the drawing's size, aspect lock and type and, for a floating shape, its
 * anchor position and wrapping. The inline collection keeps the range where new pictures go. A
 * WrapFormat node shares its Shape's drawing element, so its writes change that shape, and each
 * answer returns false for a member it does not know.
 */
#include "DocxShapeNode.h"

#include "DocxChartNode.h"
#include "DocxPictures.h"
#include "DocxRangeNode.h"

namespace {

// Inline shape types of the object model.
const int wdInlineShapePicture = 3;
const int wdInlineShapeChart = 12;

} // namespace

DocxShapeNode::DocxShapeNode(Kind kind, std::shared_ptr<DocxSession> session, std::shared_ptr<DocxDocument> document,
                             const DocxRange &range, const QDomElement &drawing)
    : m_kind(kind)
    , m_session(std::move(session))
    , m_document(std::move(document))
    , m_range(range)
    , m_drawing(drawing)
{
}

QString DocxShapeNode::kindName() const
{
    // Indexed by m_kind, so the order must match the Kind enum in the header.
    static const char *const names[] = {"InlineShapes", "InlineShape", "Shapes", "Shape", "WrapFormat"};
    return QLatin1String(names[m_kind]);
}

bool DocxShapeNode::answer(AutomationRequest &request)
{
    switch (m_kind) {
    case InlineShapes:
    case Shapes:
        return answerCollection(request);
    case InlineShape:
    case Shape:
        return answerShape(request);
    case WrapFormat:
        // WrapFormat answers only the Type property, and never as a sub-object request.
        if (!isPropertyCall(request, "Type") || request.kind == AutomationRequest::SubObject)
            return false;
        // A get, or a call with no arguments, reads the wrapping; a set, or a call that passes a
        // value, writes it.
        if (request.kind == AutomationRequest::Get || request.arguments.isEmpty())
            request.result = DocxPictures::wrap(m_drawing);
        else
            DocxPictures::setWrap(*m_document, m_drawing, request.argument(0).toInt());
        return true;
    }
    return false;
}

bool DocxShapeNode::answerCollection(AutomationRequest &request)
{
    // Anything but a call of AddPicture is treated as a property access, and of those only a read
    // of Count is answered.
    if (request.member.name().compare(QLatin1String("AddPicture"), Qt::CaseInsensitive) != 0
        || request.kind == AutomationRequest::Get || request.kind == AutomationRequest::Set) {
        if (request.kind == AutomationRequest::Get && isPropertyCall(request, "Count")) {
            // The floating Shapes collection always reports zero here, while inline shapes are
            // counted from the document.
            request.result = m_kind == InlineShapes ? m_document->inlineShapes().size() : 0;
            return true;
        }
        return false;
    }
    const QString path = request.argument(0).toString();
    QDomElement drawing;
    if (m_kind == InlineShapes) {
        // AddPicture(file, link, save with document[, range]): the file is
        // always embedded; a range given replaces the collection's own.
        const auto *given = dynamic_cast<DocxRangeNode *>(request.objectArgument(3).get());
        // Argument 3, when it is a range node, gives the place; otherwise the collection's own
        // range is used.
        drawing = DocxPictures::addInline(*m_document, given ? given->currentRange() : m_range, path);
    } else {
        // AddPicture(file, link, save, left, top, width, height, anchor)
        const auto *anchor = dynamic_cast<DocxRangeNode *>(request.objectArgument(7).get());
        // Without an anchor argument in position 7, the floating picture goes at the document's
        // current selection.
        const DocxRange at = anchor ? anchor->currentRange() : m_document->selection();
        drawing = DocxPictures::addFloating(*m_document, at, path, request.argument(3).toDouble(),
                                            request.argument(4).toDouble(), request.argument(5).toDouble(),
                                            request.argument(6).toDouble());
    }
    // The new node gets an empty range, since only the collection reads m_range; on failure no
    // object is set and the result is false.
    if (!drawing.isNull())
        request.object = std::make_shared<DocxShapeNode>(m_kind == InlineShapes ? InlineShape : Shape, m_session,
                                                         m_document, DocxRange(), drawing);
    request.result = !drawing.isNull();
    return true;
}

bool DocxShapeNode::answerShape(AutomationRequest &request)
{
    const QString &key = request.member.key();
    if (request.kind == AutomationRequest::SubObject) {
        // Only a floating shape offers WrapFormat, and the child gets this same drawing element,
        // so its writes change this shape.
        if (m_kind == Shape && key == QLatin1String("wrapformat/0")) {
            request.object = std::make_shared<DocxShapeNode>(WrapFormat, m_session, m_document, DocxRange(), m_drawing);
            return true;
        }
        if (m_kind == InlineShape && key == QLatin1String("oleformat/0")) {
            // Only the chart is an embedded object; a picture has none.
            if (DocxPictures::isChart(m_drawing)) {
                DocxChart *chart = m_document->chartOf(m_drawing);
                if (chart)
                    request.object = std::make_shared<DocxChartNode>(DocxChartNode::OLEFormat, m_document, chart);
            }
            // Returns true even when no object is set, so OLEFormat of a picture, or of a drawing
            // with no chart found, gives nothing rather than an unknown member.
            return true;
        }
        return false;
    }
    // A set, or a call that passes a value, writes; a get or a call with no arguments only reads.
    const bool write = request.kind == AutomationRequest::Set
        || (request.kind == AutomationRequest::Call && !request.arguments.isEmpty());
    const QVariant value = request.argument(0);
    // Type is read-only: a write of Type matches none of the checks below and goes on to
    // answerAnchorProperty.
    if (isPropertyCall(request, "Type") && !write) {
        request.result = DocxPictures::isChart(m_drawing) ? wdInlineShapeChart : wdInlineShapePicture;
    } else if (isPropertyCall(request, "Width")) {
        if (write)
            DocxPictures::setWidth(m_drawing, value.toDouble());
        // Each property is read back after any write, so the result shows what the drawing now
        // holds.
        request.result = DocxPictures::width(m_drawing);
    } else if (isPropertyCall(request, "Height")) {
        if (write)
            DocxPictures::setHeight(m_drawing, value.toDouble());
        request.result = DocxPictures::height(m_drawing);
    } else if (isPropertyCall(request, "LockAspectRatio")) {
        if (write)
            DocxPictures::setAspectLocked(*m_document, m_drawing, value.toBool());
        request.result = DocxPictures::aspectLocked(m_drawing);
    } else {
        // Members left over are anchor properties, which only floating shapes have; an inline
        // shape answers false for them.
        return m_kind == Shape && answerAnchorProperty(request, write);
    }
    return true;
}

bool DocxShapeNode::answerAnchorProperty(AutomationRequest &request, bool write)
{
    const QVariant value = request.argument(0);
    // Tries the horizontal names first, then the vertical ones, and passes the same flag on to
    // DocxPictures.
    for (const bool horizontal : {true, false}) {
        if (isPropertyCall(request, horizontal ? "RelativeHorizontalPosition" : "RelativeVerticalPosition")) {
            if (write)
                DocxPictures::setRelativeTo(m_drawing, horizontal, value.toInt());
            request.result = DocxPictures::relativeTo(m_drawing, horizontal);
            return true;
        }
        if (isPropertyCall(request, horizontal ? "Left" : "Top")) {
            if (write)
                DocxPictures::setOffset(m_drawing, horizontal, value.toDouble());
            request.result = DocxPictures::offset(m_drawing, horizontal);
            return true;
        }
    }
    // Sizes and offsets relative to the page only count when a relative
    // width, height or position is set; the server keeps absolute ones, so
    // these are accepted and change nothing.
    for (const char *relative : {"RelativeHorizontalSize", "RelativeVerticalSize", "LeftRelative", "TopRelative"}) {
        if (isPropertyCall(request, relative)) {
            // A write echoes the value given, and a read returns an empty variant.
            request.result = write ? value : QVariant();
            return true;
        }
    }
    return false;
}
