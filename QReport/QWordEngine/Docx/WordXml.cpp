/*
 * Builds and reads WordprocessingML through the DOM. Lookups go by prefixed tag (child, children,
 * descendants, ancestor), and properties fetches a property element or makes it as its parent's
 * first child. setOrderedChild places a property where the sequences table ranks its tag. run
 * turns plain text into a w:r of w:t, w:tab and w:br elements, and text and runText turn runs back
 * into plain text. A string written by run reads back as it went in, except that carriage returns,
 * pairs and vertical tabs all read back as single line feeds.
 */
#include "WordXml.h"

#include <QHash>
#include <QStringList>

namespace {

// Child sequences of the property elements the server writes; a reader that
// checks the schema rejects properties out of order.
const QHash<QString, QStringList> &sequences()
{
    // Each list gives the order of the parent's children by index, and setOrderedChild uses that
    // index as a rank. A parent missing from the table puts any child last.
    static const QHash<QString, QStringList> table = {
        {"w:pPr", {"w:pStyle", "w:keepNext", "w:keepLines", "w:pageBreakBefore", "w:framePr", "w:widowControl",
                   "w:numPr", "w:suppressLineNumbers", "w:pBdr", "w:shd", "w:tabs", "w:suppressAutoHyphens",
                   "w:kinsoku", "w:wordWrap", "w:overflowPunct", "w:topLinePunct", "w:autoSpaceDE",
                   "w:autoSpaceDN", "w:bidi", "w:adjustRightInd", "w:snapToGrid", "w:spacing", "w:ind",
                   "w:contextualSpacing", "w:mirrorIndents", "w:suppressOverlap", "w:jc", "w:textDirection",
                   "w:textAlignment", "w:textboxTightWrap", "w:outlineLvl", "w:divId", "w:cnfStyle", "w:rPr",
                   "w:sectPr", "w:pPrChange"}},
        {"w:rPr", {"w:rStyle", "w:rFonts", "w:b", "w:bCs", "w:i", "w:iCs", "w:caps", "w:smallCaps", "w:strike",
                   "w:dstrike", "w:outline", "w:shadow", "w:emboss", "w:imprint", "w:noProof", "w:snapToGrid",
                   "w:vanish", "w:webHidden", "w:color", "w:spacing", "w:w", "w:kern", "w:position", "w:sz",
                   "w:szCs", "w:highlight", "w:u", "w:effect", "w:bdr", "w:shd", "w:fitText", "w:vertAlign",
                   "w:rtl", "w:cs", "w:em", "w:lang", "w:eastAsianLayout", "w:specVanish", "w:oMath"}},
        {"w:tcPr", {"w:cnfStyle", "w:tcW", "w:gridSpan", "w:hMerge", "w:vMerge", "w:tcBorders", "w:shd",
                    "w:noWrap", "w:tcMar", "w:textDirection", "w:tcFitText", "w:vAlign", "w:hideMark"}},
        {"w:tblPr", {"w:tblStyle", "w:tblpPr", "w:tblOverlap", "w:bidiVisual", "w:tblStyleRowBandSize",
                     "w:tblStyleColBandSize", "w:tblW", "w:jc", "w:tblCellSpacing", "w:tblInd", "w:tblBorders",
                     "w:shd", "w:tblLayout", "w:tblCellMar", "w:tblLook"}},
        {"w:trPr", {"w:cnfStyle", "w:divId", "w:gridBefore", "w:gridAfter", "w:wBefore", "w:wAfter",
                    "w:cantSplit", "w:trHeight", "w:tblHeader", "w:tblCellSpacing", "w:jc", "w:hidden"}},
        {"w:tblBorders", {"w:top", "w:left", "w:start", "w:bottom", "w:right", "w:end", "w:insideH",
                          "w:insideV"}},
    };
    return table;
}

} // namespace

QDomElement WordXml::child(const QDomElement &parent, const QString &tag)
{
    // Only the first direct child with the tag counts; deeper elements are not searched, and the
    // result is null when none matches.
    return parent.firstChildElement(tag);
}

QList<QDomElement> WordXml::children(const QDomElement &parent, const QString &tag)
{
    QList<QDomElement> found;
    // Only direct children are walked, in document order; the list is empty when none matches.
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        found.append(e);
    return found;
}

QList<QDomElement> WordXml::descendants(const QDomElement &root, const QString &tag)
{
    QList<QDomElement> found;
    // elementsByTagName matches the prefixed name as written and never includes root itself, so a
    // w:p root is not among its own w:p results.
    const QDomNodeList nodes = root.elementsByTagName(tag);
    found.reserve(nodes.size());
    for (int i = 0; i < nodes.size(); ++i)
        found.append(nodes.at(i).toElement());
    return found;
}

QList<QDomElement> WordXml::allElements(const QDomElement &root)
{
    QList<QDomElement> found;
    // Preorder walk without recursion: go down to the first child while there is one, otherwise
    // climb until an element with a next sibling turns up, stopping at root. For root holding a
    // (with child b) and c, the order is a, b, c.
    QDomElement e = root.firstChildElement();
    while (!e.isNull()) {
        found.append(e);
        QDomElement down = e.firstChildElement();
        if (!down.isNull()) {
            e = down;
            continue;
        }
        // Next sibling, or the next sibling of the nearest ancestor below root.
        while (!e.isNull() && e != root && e.nextSiblingElement().isNull())
            e = e.parentNode().toElement();
        // Having climbed back to root means its subtree is done, so the walk stops rather than
        // stepping on to root's own siblings.
        e = (e.isNull() || e == root) ? QDomElement() : e.nextSiblingElement();
    }
    return found;
}

QDomElement WordXml::ancestor(const QDomElement &element, const QString &tag)
{
    // Starts at the parent, so the element never matches itself; null when no ancestor has the
    // tag, including for a detached element.
    for (QDomNode node = element.parentNode(); !node.isNull(); node = node.parentNode()) {
        if (node.isElement() && node.toElement().tagName() == tag)
            return node.toElement();
    }
    return QDomElement();
}

QDomElement WordXml::properties(QDomElement parent, const QString &tag)
{
    QDomElement found = parent.firstChildElement(tag);
    if (found.isNull()) {
        found = parent.ownerDocument().createElement(tag);
        // A null reference node makes insertBefore put the new element first, which is where the
        // schema wants a pPr, rPr, tcPr or trPr, ahead of the content.
        parent.insertBefore(found, QDomNode()); // first child
    }
    return found;
}

void WordXml::setOrderedChild(QDomElement parent, const QDomElement &child)
{
    QDomElement existing = parent.firstChildElement(child.tagName());
    if (!existing.isNull()) {
        // Replacing in place keeps the old element's position, which was already in order.
        parent.replaceChild(child, existing);
        return;
    }
    // An unknown parent gives an empty list, so rank is -1 and the child is appended.
    const QStringList order = sequences().value(parent.tagName());
    const int rank = order.indexOf(child.tagName());
    if (rank < 0) {
        parent.appendChild(child);
        return;
    }
    // The child goes before the first sibling that ranks later or that the list does not know.
    // Example in a w:rPr holding w:b (rank 2) and w:sz (rank 23): w:color (rank 18) lands between
    // them.
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const int otherRank = order.indexOf(e.tagName());
        if (otherRank > rank || otherRank < 0) {
            parent.insertBefore(child, e);
            return;
        }
    }
    parent.appendChild(child);
}

QDomElement WordXml::element(QDomDocument document, const QString &tag, const QString &valueAttribute,
                             const QString &value)
{
    QDomElement created = document.createElement(tag);
    // With no attribute name the element is bare, as w:tab is written.
    if (!valueAttribute.isEmpty())
        created.setAttribute(valueAttribute, value);
    return created;
}

QDomElement WordXml::run(QDomDocument document, const QString &text, const QDomElement &runProperties)
{
    QDomElement created = document.createElement(QStringLiteral("w:r"));
    // A deep copy, so the caller's rPr stays where it is and can serve several runs.
    if (!runProperties.isNull())
        created.appendChild(runProperties.cloneNode(true));
    QString pending;
    // flush closes the text gathered so far into one w:t; xml:space preserve keeps leading and
    // trailing spaces that a reader would otherwise drop.
    auto flush = [&]() {
        if (pending.isEmpty())
            return;
        QDomElement t = document.createElement(QStringLiteral("w:t"));
        t.setAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        t.appendChild(document.createTextNode(pending));
        created.appendChild(t);
        pending.clear();
    };
    // Example: "a\r\nb\tc" gives w:t a, w:br, w:t b, w:tab, w:t c. A lone carriage return or a
    // vertical tab (0x0B) also makes a break.
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\t')) {
            flush();
            created.appendChild(document.createElement(QStringLiteral("w:tab")));
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0x0B)) {
            flush();
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i; // one break for a carriage return and line feed pair
            created.appendChild(document.createElement(QStringLiteral("w:br")));
        } else {
            pending.append(c);
        }
    }
    flush();
    return created;
}

QString WordXml::text(const QDomElement &element)
{
    // A run is handled directly because descendants never returns the element itself.
    if (element.tagName() == QLatin1String("w:r"))
        return runText(element);
    QString collected;
    // Runs are read in document order at any depth, so runs nested inside other elements such as
    // hyperlinks are included.
    for (const QDomElement &r : descendants(element, QStringLiteral("w:r")))
        collected += runText(r);
    return collected;
}

QString WordXml::runText(const QDomElement &run)
{
    QString collected;
    for (QDomElement e = run.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        // Only text, tabs, breaks and carriage returns count; properties, drawings and other
        // children add nothing. A w:br of any type but page reads as a line feed.
        if (e.tagName() == QLatin1String("w:t"))
            collected += e.text();
        else if (e.tagName() == QLatin1String("w:tab"))
            collected += QLatin1Char('\t');
        else if (e.tagName() == QLatin1String("w:br"))
            collected += e.attribute(QStringLiteral("w:type")) == QLatin1String("page") ? QLatin1Char('\f')
                                                                                        : QLatin1Char('\n');
        else if (e.tagName() == QLatin1String("w:cr"))
            collected += QLatin1Char('\n');
    }
    return collected;
}

bool WordXml::isBookmarkMarker(const QDomElement &element)
{
    // Starts and ends are matched by tag alone, whatever their ids.
    return element.tagName() == QLatin1String("w:bookmarkStart")
        || element.tagName() == QLatin1String("w:bookmarkEnd");
}
