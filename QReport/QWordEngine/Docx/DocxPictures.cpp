/*
 * Embeds picture files in the document package and builds and edits their DrawingML markup. build
 * reads the file, stores its bytes as a new media part with a content type and an image
 * relationship from the main part, and returns a w:r run holding either a wp:inline or a
 * wp:anchor. addInline and addFloating place that run and return the drawing element. The other
 * members read or rewrite that element's extent, frame locks, wrap element and position children,
 * converting points to EMUs at 12700 per point.
 */
#include "DocxPictures.h"

#include "DocxDocument.h"
#include "WordXml.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

// A pixel at 9525 EMUs therefore comes out at 0.75 points.
const double kEmuPerPoint = 12700.0;
const qint64 kEmuPerPixel = 9525; // at 96 pixels to the inch

const char *const kImageRelationship = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";

// Indexed by the wrap type code; codes 3 and 5 both use wp:wrapNone and differ only in the
// anchor's behindDoc attribute.
const char *const kWrapTags[] = {"wp:wrapSquare", "wp:wrapTight", "wp:wrapThrough", "wp:wrapNone",
                                 "wp:wrapTopAndBottom", "wp:wrapNone"};
// Indexed by the relativeTo code, one table for each axis.
const char *const kHorizontalFrom[] = {"margin", "page", "column", "character"};
const char *const kVerticalFrom[] = {"margin", "page", "paragraph", "line"};

QString positionTag(bool horizontal)
{
    return horizontal ? QStringLiteral("wp:positionH") : QStringLiteral("wp:positionV");
}

} // namespace

QDomElement DocxPictures::build(DocxDocument &document, const QString &path, bool floating)
{
    QImageReader reader(path);
    const QSize pixels = reader.size();
    QString format = QString::fromLatin1(reader.format()).toLower();
    QFile file(path);
    // The size comes from the image header and must be valid, and the format must be known; when
    // any check fails nothing is added to the package.
    if (!pixels.isValid() || format.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << "docx: no readable picture in" << path;
        return QDomElement();
    }
    // Normalizing jpg keeps the part's extension and its image/jpeg content type in step.
    if (format == QLatin1String("jpg"))
        format = QStringLiteral("jpeg");
    DocxPackage &package = document.package();
    // The format doubles as the extension, e.g. word/media/image1.png or the next unused number,
    // and gets a Default content type for that extension.
    const QString media = package.unusedPartName(QStringLiteral("word/media"), QStringLiteral("image"), format);
    package.setPart(media, file.readAll());
    package.ensureDefaultContentType(format, QStringLiteral("image/") + format);
    // The target is made relative by stripping "word/", which resolves back to the media part when
    // the main part lies in word/.
    const QString relation = package.addRelationship(document.mainPart(), QLatin1String(kImageRelationship),
                                                     media.mid(QStringLiteral("word/").size()));
    const int id = document.nextDrawingId();
    // Escaped because it is spliced into XML attribute values.
    const QString name = QFileInfo(path).fileName().toHtmlEscaped();
    // At 96 pixels to the inch a 200 x 100 pixel picture gives cx 1905000 and cy 952500 EMUs, that
    // is 150 x 75 points.
    const qint64 cx = pixels.width() * kEmuPerPixel;
    const qint64 cy = pixels.height() * kEmuPerPixel;

    // A new picture keeps its proportions, as in a word processor: a width
    // set scales the height and a later height scales the width back, so
    // the last side set wins. Callers that want a shape of their own turn
    // LockAspectRatio off first, or give the size to AddPicture.
    //
    // Floating pictures are laid out in the table cell that holds their
    // anchor: LibreOffice piles pictures anchored in cells into the page's
    // corner otherwise, when their position is relative to the page.
    const QString opening = floating
        ? QStringLiteral("<wp:anchor distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\" simplePos=\"0\" "
                         "relativeHeight=\"%1\" behindDoc=\"0\" locked=\"0\" layoutInCell=\"1\" allowOverlap=\"1\">"
                         "<wp:simplePos x=\"0\" y=\"0\"/>"
                         "<wp:positionH relativeFrom=\"column\"><wp:posOffset>0</wp:posOffset></wp:positionH>"
                         "<wp:positionV relativeFrom=\"paragraph\"><wp:posOffset>0</wp:posOffset></wp:positionV>")
              .arg(251658240 + id)
        : QStringLiteral("<wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">");
    const QString wrap = floating ? QStringLiteral("<wp:wrapNone/>") : QString();
    // Each single-argument arg call fills the lowest remaining marker, so their order must follow
    // %1 to %5, and %2 and %3 fill both the extent and the a:ext. The last three are filled in one
    // pass, so markers inside the file name are not expanded again. The root and its xmlns
    // declarations are dropped when only its first child is imported.
    const QString xml =
        QStringLiteral("<root xmlns:w=\"w\" xmlns:wp=\"wp\" xmlns:a=\"a\" xmlns:pic=\"pic\" xmlns:r=\"r\">"
                       "<w:r><w:drawing>%1"
                       "<wp:extent cx=\"%2\" cy=\"%3\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/>%4"
                       "<wp:docPr id=\"%5\" name=\"Picture %5\" descr=\"%6\"/>"
                       "<wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"1\"/></wp:cNvGraphicFramePr>"
                       "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
                       "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"0\" name=\"%6\"/><pic:cNvPicPr/></pic:nvPicPr>"
                       "<pic:blipFill><a:blip r:embed=\"%7\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
                       "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"%2\" cy=\"%3\"/></a:xfrm>"
                       "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
                       "</a:graphicData></a:graphic>%8</w:drawing></w:r></root>")
            .arg(opening)
            .arg(cx)
            .arg(cy)
            .arg(wrap)
            .arg(id)
            .arg(name, relation, floating ? QStringLiteral("</wp:anchor>") : QStringLiteral("</wp:inline>"));
    QDomDocument fragment;
    fragment.setContent(xml, false);
    // Only the w:r is imported into the document; it is returned detached, for the caller to
    // insert.
    return document.xml().importNode(fragment.documentElement().firstChildElement(), true).toElement();
}

QDomElement DocxPictures::addInline(DocxDocument &document, const DocxRange &range, const QString &path)
{
    // A whole table cannot take a picture; otherwise the run replaces the range's content.
    if (range.isNull() || range.kind == DocxRange::Table)
        return QDomElement();
    QDomElement run = build(document, path, false);
    if (run.isNull() || !document.replaceContent(range, {run}))
        return QDomElement();
    return run.firstChildElement().firstChildElement(QStringLiteral("wp:inline"));
}

QDomElement DocxPictures::addFloating(DocxDocument &document, const DocxRange &anchor, const QString &path,
                                      double left, double top, double width, double height)
{
    const QList<QDomElement> paragraphs = document.paragraphs(anchor);
    if (paragraphs.isEmpty())
        return QDomElement();
    QDomElement run = build(document, path, true);
    if (run.isNull())
        return QDomElement();
    QDomElement paragraph = paragraphs.first();
    // Appended after the first paragraph's existing content; further paragraphs of the anchor are
    // not used.
    paragraph.appendChild(run);
    QDomElement drawing = run.firstChildElement().firstChildElement(QStringLiteral("wp:anchor"));
    setOffset(drawing, true, left);
    setOffset(drawing, false, top);
    if (width > 0 && height > 0) // else the picture keeps its natural size
        setExtent(drawing, qRound64(width * kEmuPerPoint), qRound64(height * kEmuPerPoint));
    return drawing;
}

// The size is kept twice, in wp:extent and in the a:xfrm's a:ext, and both are set so they agree;
// a:ext elements with another parent, such as in an extension list, are skipped.
void DocxPictures::setExtent(QDomElement drawing, qint64 cx, qint64 cy)
{
    QDomElement extent = drawing.firstChildElement(QStringLiteral("wp:extent"));
    extent.setAttribute(QStringLiteral("cx"), cx);
    extent.setAttribute(QStringLiteral("cy"), cy);
    for (QDomElement ext : WordXml::descendants(drawing, QStringLiteral("a:ext"))) {
        if (ext.parentNode().toElement().tagName() == QLatin1String("a:xfrm")) {
            ext.setAttribute(QStringLiteral("cx"), cx);
            ext.setAttribute(QStringLiteral("cy"), cy);
        }
    }
}

// EMUs back to points: a cx of 1905000 reads as 150; a missing attribute reads as 0.
double DocxPictures::width(const QDomElement &drawing)
{
    return drawing.firstChildElement(QStringLiteral("wp:extent")).attribute(QStringLiteral("cx")).toLongLong()
        / kEmuPerPoint;
}

double DocxPictures::height(const QDomElement &drawing)
{
    return drawing.firstChildElement(QStringLiteral("wp:extent")).attribute(QStringLiteral("cy")).toLongLong()
        / kEmuPerPoint;
}

void DocxPictures::setWidth(QDomElement drawing, double points)
{
    setSide(drawing, true, points);
}

void DocxPictures::setHeight(QDomElement drawing, double points)
{
    setSide(drawing, false, points);
}

void DocxPictures::setSide(QDomElement drawing, bool horizontal, double points)
{
    const double oldSide = horizontal ? width(drawing) : height(drawing);
    double otherSide = horizontal ? height(drawing) : width(drawing);
    // With the aspect locked the other side scales by the same factor: width 150 and height 75 set
    // to width 300 gives height 150. An old side of 0 gives no factor, so the other side is then
    // kept.
    if (aspectLocked(drawing) && oldSide > 0)
        otherSide = otherSide * points / oldSide;
    const qint64 set = qRound64(points * kEmuPerPoint);
    const qint64 other = qRound64(otherSide * kEmuPerPoint);
    setExtent(drawing, horizontal ? set : other, horizontal ? other : set);
}

bool DocxPictures::aspectLocked(const QDomElement &drawing)
{
    // Looks at the first a:graphicFrameLocks anywhere below the drawing; with none, value(0) gives
    // a null element whose attribute is empty, so the aspect counts as unlocked.
    const QDomElement locks = WordXml::descendants(drawing, QStringLiteral("a:graphicFrameLocks")).value(0);
    return locks.attribute(QStringLiteral("noChangeAspect")) == QLatin1String("1");
}

void DocxPictures::setAspectLocked(DocxDocument &document, QDomElement drawing, bool locked)
{
    QDomElement frame = drawing.firstChildElement(QStringLiteral("wp:cNvGraphicFramePr"));
    // The frame properties are created before a:graphic, where build places them, when the drawing
    // lacks them.
    if (frame.isNull()) {
        frame = document.xml().createElement(QStringLiteral("wp:cNvGraphicFramePr"));
        drawing.insertBefore(frame, drawing.firstChildElement(QStringLiteral("a:graphic")));
    }
    QDomElement locks = frame.firstChildElement(QStringLiteral("a:graphicFrameLocks"));
    if (locks.isNull()) {
        locks = document.xml().createElement(QStringLiteral("a:graphicFrameLocks"));
        frame.appendChild(locks);
    }
    locks.setAttribute(QStringLiteral("noChangeAspect"), locked ? QStringLiteral("1") : QStringLiteral("0"));
}

void DocxPictures::setWrap(DocxDocument &document, QDomElement anchor, int type)
{
    // Codes outside 0 to 5 leave the anchor unchanged.
    if (type < 0 || type > 5)
        return;
    QDomElement current;
    // Remembers the last wp:wrap* child, which is then replaced in place.
    for (QDomElement e = anchor.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName().startsWith(QLatin1String("wp:wrap")))
            current = e;
    }
    QDomElement replacement = document.xml().createElement(QLatin1String(kWrapTags[type]));
    if (type == 0 || type == 1 || type == 2)
        replacement.setAttribute(QStringLiteral("wrapText"), QStringLiteral("bothSides"));
    if (type == 1 || type == 2) {
        // Tight and through wrapping need an outline: the picture's frame.
        QDomDocument fragment;
        // Without namespace processing xmlns:wp parses as an ordinary attribute, so it is removed
        // after the import, leaving only the prefixed element as in build's markup.
        fragment.setContent(QStringLiteral("<wp:wrapPolygon xmlns:wp=\"wp\" edited=\"0\"><wp:start x=\"0\" y=\"0\"/>"
                                           "<wp:lineTo x=\"0\" y=\"21600\"/><wp:lineTo x=\"21600\" y=\"21600\"/>"
                                           "<wp:lineTo x=\"21600\" y=\"0\"/><wp:lineTo x=\"0\" y=\"0\"/>"
                                           "</wp:wrapPolygon>"),
                            false);
        QDomElement polygon = document.xml().importNode(fragment.documentElement(), true).toElement();
        polygon.removeAttribute(QStringLiteral("xmlns:wp"));
        replacement.appendChild(polygon);
    }
    // Codes 3 and 5 both write wp:wrapNone, so behindDoc carries the difference; every other code
    // sets it back to 0.
    anchor.setAttribute(QStringLiteral("behindDoc"), type == 5 ? QStringLiteral("1") : QStringLiteral("0"));
    // With no wrap element yet, the new one goes just before wp:docPr, its place in build's
    // markup.
    if (!current.isNull())
        anchor.replaceChild(replacement, current);
    else
        anchor.insertBefore(replacement, anchor.firstChildElement(QStringLiteral("wp:docPr")));
}

int DocxPictures::wrap(const QDomElement &anchor)
{
    for (QDomElement e = anchor.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        // wp:wrapNone is tested before the table because it stands at two indices; the loop stops
        // before 5 so that index is never matched there.
        if (e.tagName() == QLatin1String("wp:wrapNone"))
            return anchor.attribute(QStringLiteral("behindDoc")) == QLatin1String("1") ? 5 : 3;
        for (int type = 0; type < 5; ++type) {
            if (e.tagName() == QLatin1String(kWrapTags[type]))
                return type;
        }
    }
    // -1 when no wrap child exists, e.g. for an inline drawing.
    return -1;
}

void DocxPictures::setRelativeTo(QDomElement anchor, bool horizontal, int relativeTo)
{
    if (relativeTo < 0 || relativeTo > 3)
        return;
    anchor.firstChildElement(positionTag(horizontal))
        .setAttribute(QStringLiteral("relativeFrom"),
                      QLatin1String(horizontal ? kHorizontalFrom[relativeTo] : kVerticalFrom[relativeTo]));
}

int DocxPictures::relativeTo(const QDomElement &anchor, bool horizontal)
{
    // A relativeFrom that is missing or in neither table gives -1.
    const QString from = anchor.firstChildElement(positionTag(horizontal)).attribute(QStringLiteral("relativeFrom"));
    for (int i = 0; i < 4; ++i) {
        if (from == QLatin1String(horizontal ? kHorizontalFrom[i] : kVerticalFrom[i]))
            return i;
    }
    return -1;
}

void DocxPictures::setOffset(QDomElement anchor, bool horizontal, double points)
{
    QDomElement position = anchor.firstChildElement(positionTag(horizontal));
    QDomElement offset = position.firstChildElement(QStringLiteral("wp:posOffset"));
    // Existing text children are cleared so the offset is a single text node: 10.5 points is
    // written as 133350.
    while (offset.hasChildNodes())
        offset.removeChild(offset.firstChild());
    offset.appendChild(anchor.ownerDocument().createTextNode(QString::number(qRound64(points * kEmuPerPoint))));
}

double DocxPictures::offset(const QDomElement &anchor, bool horizontal)
{
    return anchor.firstChildElement(positionTag(horizontal)).firstChildElement(QStringLiteral("wp:posOffset")).text()
               .toLongLong()
        / kEmuPerPoint;
}

bool DocxPictures::isChart(const QDomElement &drawing)
{
    // A drawing counts as a chart when any c:chart element lies below it.
    return !WordXml::descendants(drawing, QStringLiteral("c:chart")).isEmpty();
}
