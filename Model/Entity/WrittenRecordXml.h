#ifndef WRITTENRECORDXML_H
#define WRITTENRECORDXML_H

#include <QString>
#include <QStringRef>
#include <QVector>

#include <initializer_list>

// Reads a record text laid out exactly as the program writes it (the
// declaration line, the root, optionally the record element, one field
// element a line in a fixed order, an indent of one blank a level) without
// building a document: every frame row of a recording holds such texts,
// and parsing them was a large part of loading a recording.
//
// Only values the DOM would hand over unchanged are taken: printable ASCII
// without blanks, '<' or '&'. Any other text, even valid XML of the same
// values, is refused, so that the caller gives it to the parser, which
// reads it as it always did.
class WrittenRecordXml
{
public:
    // record empty: the fields stand in the root itself.
    WrittenRecordXml(const QString &root, const QString &record, std::initializer_list<const char *> fields);

    int FieldCount() const { return m_opens.size(); }

    // The fields' values as parts of text, in the order given; false when
    // text is not laid out so.
    bool Read(const QString &text, QVector<QStringRef> &values) const;

    // A whole number as QString::toInt reads it (0 when it is none).
    static int ToInt(const QStringRef &text);

private:
    static bool Plain(const QStringRef &value);

    QString m_head;
    QVector<QString> m_opens;
    QVector<QString> m_closes;
    QString m_tail;
};

#endif
