/*
 * Reads the rows of one select through the SQLite C interface, opening the file lazily at the
 * first Select and keeping one prepared statement at a time. Select (or Rebind, to run the same
 * statement again) must come before Next, and Next must have returned true before any column
 * accessor reads the current row. A failed open, prepare, bind, step or exec leaves SQLite's
 * message in m_strError. SQLite running short of memory while stepping or handing over a value
 * becomes std::bad_alloc.
 */
#include "SqliteRows.h"

#include <QFileInfo>

#include <new>

#include <sqlite3.h>

namespace {
// As long as the connections of CFileSNR wait for a writer holding the file.
const int kBusyTimeoutMs = 5000;
} // namespace

SqliteRows::~SqliteRows()
{
    // Statements are finalized before the connection is closed, because sqlite3_close refuses a
    // connection with unfinalized statements; both calls accept null.
    sqlite3_finalize(m_statement);
    sqlite3_close(m_db);
}

bool SqliteRows::Select(const QString &path, const char *sql, const qint64 *frameNo)
{
    // Opened for writing where the file allows it, only so that a recording
    // whose program was killed mid-write is rolled back to its last commit
    // before it is read, as every other connection does; the connection
    // itself never writes (query_only).
    if (!m_db) {
        m_strPath = path;
        const QByteArray name = QFileInfo(path).absoluteFilePath().toUtf8();
        // Without SQLITE_OPEN_CREATE, a missing path fails instead of creating an empty database.
        // NOMUTEX drops SQLite's own locking, which holds only while a single thread uses the
        // object.
        if (sqlite3_open_v2(name.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
                != SQLITE_OK
            || sqlite3_busy_timeout(m_db, kBusyTimeoutMs) != SQLITE_OK
            || sqlite3_exec(m_db, "PRAGMA query_only = 1", nullptr, nullptr, nullptr) != SQLITE_OK) {
            Fail();
            return false;
        }
    }
    // Only one statement is live per connection; the previous one is finalized even when the new
    // prepare then fails.
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &m_statement, nullptr) != SQLITE_OK
        || (frameNo && sqlite3_bind_int64(m_statement, 1, *frameNo) != SQLITE_OK)) {
        Fail();
        return false;
    }
    // The reason a statement before failed is not this one's.
    m_strError.clear();
    return true;
}

bool SqliteRows::Execute(const char *sql)
{
    if (!m_db || sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail();
        return false;
    }
    return true;
}

bool SqliteRows::Rebind(std::initializer_list<qint64> keys)
{
    // sqlite3_reset keeps earlier bindings, so a parameter not given here keeps its old key. Keys
    // bind from parameter 1 in list order: Rebind({5, 9}) sets ?1 to 5 and ?2 to 9.
    sqlite3_reset(m_statement);
    int parameter = 0;
    for (const qint64 key : keys) {
        if (sqlite3_bind_int64(m_statement, ++parameter, key) != SQLITE_OK) {
            Fail();
            return false;
        }
    }
    return true;
}

void SqliteRows::Fail()
{
    // m_db is null only when sqlite3_open_v2 could not allocate a handle, so no message can be
    // read from it.
    m_strError = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db))
                      : QStringLiteral("out of memory");
}

void SqliteRows::ThrowIfOutOfMemory() const
{
    // A null pointer from a column function is also what an empty value gives; only the error code
    // tells an allocation failure apart from an empty value.
    if (m_db && sqlite3_errcode(m_db) == SQLITE_NOMEM)
        throw std::bad_alloc();
}

QStringList SqliteRows::ColumnNames() const
{
    QStringList names;
    const int count = sqlite3_column_count(m_statement);
    for (int i = 0; i < count; ++i)
        names << QString::fromUtf8(sqlite3_column_name(m_statement, i));
    return names;
}

bool SqliteRows::Next()
{
    if (!m_statement)
        return false;
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_NOMEM) {
        // Resetting before the throw means the statement does not keep holding the file while the
        // exception unwinds.
        sqlite3_reset(m_statement);
        throw std::bad_alloc();
    }
    // SQLITE_DONE is the normal end and records nothing; any other code records a reason.
    if (result != SQLITE_DONE)
        Fail();
    // Done or failed, the statement lets go of the file now.
    sqlite3_reset(m_statement);
    return false;
}

QVariant SqliteRows::Value(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_BLOB: {
        const void *blob = sqlite3_column_blob(m_statement, column);
        if (!blob)
            ThrowIfOutOfMemory();
        return QByteArray(static_cast<const char *>(blob), sqlite3_column_bytes(m_statement, column));
    }
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(m_statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_statement, column);
    case SQLITE_NULL:
        // NULL becomes a null string-typed variant, as Qt's driver hands it over.
        return QVariant(QVariant::String);
    default:
        return Utf16(column);
    }
}

QString SqliteRows::Utf16(int column) const
{
    const void *text = sqlite3_column_text16(m_statement, column);
    if (!text)
        ThrowIfOutOfMemory();
    // sqlite3_column_bytes16 counts bytes, so 10 bytes make 5 UTF-16 units; it is called after the
    // text call, the order SQLite asks for.
    const int units = sqlite3_column_bytes16(m_statement, column) / int(sizeof(QChar));
    return QString(static_cast<const QChar *>(text), units);
}

QString SqliteRows::Text(int column) const
{
    if (sqlite3_column_type(m_statement, column) == SQLITE_TEXT)
        return Utf16(column);
    // A non-text column is converted through the variant, so an integer 42 reads as "42".
    return Value(column).toString();
}

qint64 SqliteRows::Integer(int column) const
{
    if (sqlite3_column_type(m_statement, column) == SQLITE_INTEGER)
        return sqlite3_column_int64(m_statement, column);
    return Value(column).toLongLong();
}

bool SqliteRows::IsInteger(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_INTEGER;
}

bool SqliteRows::IsBlob(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_BLOB;
}

QByteArray SqliteRows::Bytes(int column) const
{
    // A text's own bytes: decoded to UTF-16 and back, bytes that are no
    // UTF-8 would come back as replacement characters.
    if (sqlite3_column_type(m_statement, column) == SQLITE_TEXT)
        return Stored(column).bytes;
    if (sqlite3_column_type(m_statement, column) != SQLITE_BLOB)
        return Value(column).toByteArray();
    // The pointer, then the length, in the order SQLite asks for.
    const void *blob = sqlite3_column_blob(m_statement, column);
    if (!blob)
        ThrowIfOutOfMemory();
    // fromRawData copies nothing; the array points into SQLite's memory and goes stale when the
    // statement steps or resets.
    return QByteArray::fromRawData(static_cast<const char *>(blob), sqlite3_column_bytes(m_statement, column));
}

UnreadRowValues::Value SqliteRows::Stored(int column) const
{
    UnreadRowValues::Value value;
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        value.type = UnreadRowValues::Value::Integer;
        value.integer = sqlite3_column_int64(m_statement, column);
        return value;
    case SQLITE_FLOAT:
        value.type = UnreadRowValues::Value::Real;
        value.real = sqlite3_column_double(m_statement, column);
        return value;
    case SQLITE_NULL:
        // A NULL column returns the value exactly as it was constructed.
        return value;
    case SQLITE_BLOB: {
        value.type = UnreadRowValues::Value::Blob;
        const void *blob = sqlite3_column_blob(m_statement, column);
        if (!blob)
            ThrowIfOutOfMemory();
        value.bytes = QByteArray(static_cast<const char *>(blob), sqlite3_column_bytes(m_statement, column));
        return value;
    }
    default: {
        value.type = UnreadRowValues::Value::Text;
        const unsigned char *text = sqlite3_column_text(m_statement, column);
        if (!text)
            ThrowIfOutOfMemory();
        // The length comes after sqlite3_column_text, so it counts the bytes of the text as SQLite
        // handed it over.
        value.bytes = QByteArray(reinterpret_cast<const char *>(text), sqlite3_column_bytes(m_statement, column));
        return value;
    }
    }
}
