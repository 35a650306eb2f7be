#ifndef PROJECTROWSTATE_H
#define PROJECTROWSTATE_H

#include <QMap>
#include <QString>
#include <QStringList>

// The project row of a recording is kept column by column: what the record
// showed once loaded, and which columns it could not read (bytes that are
// no UTF-8 text), so that writing it back touches only the columns the
// operator changed. Column texts are column name -> the record's value.
class ProjectRowState
{
public:
    // Columns shown as their defaults because their bytes are no UTF-8 text.
    QStringList unreadColumns;

    bool FromRecording() const { return !m_shown.isEmpty(); }
    void ShownAs(const QMap<QString, QString> &columnTexts);
    // Every column for a record not read from a recording.
    QStringList ChangedColumns(const QMap<QString, QString> &columnTexts) const;
    bool Unread(const QString &column, const QMap<QString, QString> &columnTexts) const;
    void Written(const QMap<QString, QString> &columnTexts);

private:
    QMap<QString, QString> m_shown;
};

#endif
