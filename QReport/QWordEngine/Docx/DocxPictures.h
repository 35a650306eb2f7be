#ifndef DOCXPICTURES_H
#define DOCXPICTURES_H

#include "DocxRange.h"

#include <QDomElement>
#include <QString>

class DocxDocument;

// Pictures in the document: inline ones (wp:inline, in the text like a
// character) and floating ones (wp:anchor). The file is read when the
// picture is added and embedded in the package, never linked. Sizes and
// positions are in points. New pictures come with their aspect ratio
// locked.
class DocxPictures
{
public:
    // Replaces what the range holds with the picture at its natural size
    // (96 pixels to the inch). Null when the file is no readable picture.
    static QDomElement addInline(DocxDocument &document, const DocxRange &range, const QString &path);
    // A picture floating at the first paragraph of the anchor range, laid
    // out inside the table cell it is anchored in.
    static QDomElement addFloating(DocxDocument &document, const DocxRange &anchor, const QString &path,
                                   double left, double top, double width, double height);

    static double width(const QDomElement &drawing);
    static double height(const QDomElement &drawing);
    // With the aspect ratio locked a new width or height scales the other.
    static void setWidth(QDomElement drawing, double points);
    static void setHeight(QDomElement drawing, double points);
    static bool aspectLocked(const QDomElement &drawing);
    static void setAspectLocked(DocxDocument &document, QDomElement drawing, bool locked);

    // Floating pictures: wrap type (3 in front of text, 5 behind, 0 square,
    // 1 tight, 2 through, 4 top and bottom), what the position is relative
    // to (horizontal: 0 margin, 1 page, 2 column, 3 character; vertical:
    // 0 margin, 1 page, 2 paragraph, 3 line) and the offsets.
    static void setWrap(DocxDocument &document, QDomElement anchor, int type);
    static int wrap(const QDomElement &anchor);
    static void setRelativeTo(QDomElement anchor, bool horizontal, int relativeTo);
    static int relativeTo(const QDomElement &anchor, bool horizontal);
    static void setOffset(QDomElement anchor, bool horizontal, double points);
    static double offset(const QDomElement &anchor, bool horizontal);

    static bool isChart(const QDomElement &drawing);

private:
    static QDomElement build(DocxDocument &document, const QString &path, bool floating);
    static void setExtent(QDomElement drawing, qint64 cx, qint64 cy);
    static void setSide(QDomElement drawing, bool horizontal, double points);
};

#endif
