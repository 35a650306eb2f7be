#ifndef SQLITEROWS_H
#define SQLITEROWS_H

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// The rows of one select on a recording, read through SQLite's own
// interface on a connection of the calling thread that writes nothing.
// Qt's driver copies every value of a row before the caller sees it; a
// frame row holds most of a megabyte of beams, and those copies, each into
// fresh memory, were a large part of loading a recording. Here a row's
// bytes are copied once, into room the caller keeps.
//
// Values read as Qt's SQLite driver gives them (an integer as a 64-bit
// number, text as SQLite turns it into UTF-16, NULL as a null text), so a
// row means the same whichever way it is read. Only the thread that made
// the object may use it.
class SqliteRows
{
public:
    SqliteRows() = default;
    ~SqliteRows();
    SqliteRows(const SqliteRows &) = delete;
    SqliteRows &operator=(const SqliteRows &) = delete;

    // Opens the file (an existing one only) and prepares sql, binding
    // frameNo to its one parameter when given. False, SQLite's reason in
    // Error(), when either fails.
    bool Select(const QString &path, const char *sql, const qint64 *frameNo = nullptr);
    QStringList ColumnNames() const;

    // Moves to the next row. False at the end, and when reading failed,
    // with SQLite's reason in Error().
    bool Next();
    QString Error() const { return m_strError; }

    // A column of the current row: Value as QSqlQuery::value gives it,
    // the others as that value converts.
    QVariant Value(int column) const;
    QString Text(int column) const;
    qint64 Integer(int column) const;
    // The column's bytes into `into`, whose room is kept: a blob is copied
    // straight from SQLite, anything else as the value converts.
    void Bytes(int column, QByteArray &into) const;

private:
    void Fail();
    // Text as SQLite turns it into UTF-16, as Qt's driver takes it.
    QString Utf16(int column) const;

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    QString m_strError;
};

#endif
