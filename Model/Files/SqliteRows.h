#ifndef SQLITEROWS_H
#define SQLITEROWS_H

#include "UnreadRowValues.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>

struct sqlite3;
struct sqlite3_stmt;

// The rows of a select on a recording, read through SQLite's own interface
// on a connection of the calling thread that writes nothing. Qt's driver
// copies every value of a row before the caller sees it; a frame row holds
// most of a megabyte of beams, and those copies, each into fresh memory,
// were a large part of loading a recording. Here a row's blob is read
// where SQLite holds it.
//
// Values read as Qt's SQLite driver gives them (an integer as a 64-bit
// number, text as SQLite turns it into UTF-16, NULL as a null text), so a
// row means the same whichever way it is read. Only the thread that made
// the object may use it.
//
// SQLite running out of memory while stepping to a row or handing over a
// value throws std::bad_alloc, as the rest of a load does: a value it could
// not make must not pass for an empty one.
class SqliteRows
{
public:
    SqliteRows() = default;
    ~SqliteRows();
    SqliteRows(const SqliteRows &) = delete;
    SqliteRows &operator=(const SqliteRows &) = delete;

    // Opens the file at path (an existing one only) at the first select,
    // and prepares sql in place of the statement before, binding frameNo
    // to its one parameter when given. False, SQLite's reason in Error(),
    // when either fails.
    bool Select(const QString &path, const char *sql, const qint64 *frameNo = nullptr);
    // Runs a statement without rows (BEGIN, COMMIT) on the open file.
    bool Execute(const char *sql);
    // Starts the statement again with keys bound to its parameters, in
    // order.
    bool Rebind(std::initializer_list<qint64> keys);
    QString Path() const { return m_strPath; }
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
    // Whether the column holds an integer as stored, not a number read from
    // a fraction, a text or NULL.
    bool IsInteger(int column) const;
    bool IsBlob(int column) const;
    // The column's bytes; a blob's are where SQLite holds them, valid
    // until the statement moves on; a text's as stored, undecoded.
    QByteArray Bytes(int column) const;
    // The column's value exactly as SQLite holds it, copied: a text as
    // its UTF-8 bytes, undecoded.
    UnreadRowValues::Value Stored(int column) const;

private:
    void Fail();
    void ThrowIfOutOfMemory() const;
    // Text as SQLite turns it into UTF-16, as Qt's driver takes it.
    QString Utf16(int column) const;

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    QString m_strPath;
    QString m_strError;
};

#endif
