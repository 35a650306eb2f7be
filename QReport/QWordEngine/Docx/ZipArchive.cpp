/*
 * Reads and writes ZIP packages whole in memory with libzip. Reading goes through readFile or
 * readBytes to readAll. readAll first lets checkSizes test every entry's claimed size against
 * kLargestEntry and the running total against kLargestPackage, and only then inflates each entry
 * with readEntry. Writing builds the archive in an empty libzip buffer source and adds the entries
 * in the list's order, storing pictures uncompressed. It then copies the finished bytes out, and
 * writeFile hands them to a QSaveFile. Errors come back as text in the optional error and, for
 * reading, as a Refusal in the optional refusal.
 */
#include "ZipArchive.h"

#include <QFile>
#include <QSaveFile>

#include <zip.h>

namespace {

// Message for an error libzip reported before any archive existed.
QString zipErrorText(zip_error_t *error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

void refuse(ZipArchive::Refusal *refusal, ZipArchive::Refusal why)
{
    if (refusal)
        *refusal = why;
}

// Sizes are 64-bit in the package (zip64): every entry's claim is checked
// before any memory is taken for it, so that a damaged or hostile package
// can neither overrun a buffer cut to int nor take the station's memory,
// one entry at a time or all of them together.
bool checkSizes(zip_t *archive, QVector<zip_stat_t> &stats, QString *error, ZipArchive::Refusal *refusal)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    qint64 total = 0;
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
            setError(error, QString::fromUtf8(zip_strerror(archive)));
            refuse(refusal, ZipArchive::Refusal::Unreadable);
            return false;
        }
        const QString name = QString::fromUtf8(stat.name);
        if (name.endsWith(QLatin1Char('/')))
            continue; // folders are implied by the entry names
        // An entry whose size libzip cannot tell is refused, since nothing could be checked or
        // allotted for it.
        if (!(stat.valid & ZIP_STAT_SIZE)) {
            setError(error, QStringLiteral("%1 gives no size").arg(name));
            refuse(refusal, ZipArchive::Refusal::Unreadable);
            return false;
        }
        // The claimed size is the inflated size, so a small deflated entry that would inflate past
        // the cap is refused before any reading.
        if (stat.size > static_cast<zip_uint64_t>(ZipArchive::kLargestEntry)) {
            setError(error, QStringLiteral("%1 claims %2 bytes, more than the %3 an entry may hold")
                                .arg(name)
                                .arg(stat.size)
                                .arg(ZipArchive::kLargestEntry));
            refuse(refusal, ZipArchive::Refusal::TooLarge);
            return false;
        }
        // Example: three entries of 200 MiB each pass the entry cap, but the total reaches 600 MiB
        // at the third, which is named in the message and refused as TooLarge.
        total += static_cast<qint64>(stat.size);
        if (total > ZipArchive::kLargestPackage) {
            setError(error, QStringLiteral("the entries up to %1 claim %2 bytes, more than the %3 a package may hold")
                                .arg(name)
                                .arg(total)
                                .arg(ZipArchive::kLargestPackage));
            refuse(refusal, ZipArchive::Refusal::TooLarge);
            return false;
        }
        // Only file entries are kept, in archive order, for readAll to inflate.
        stats.append(stat);
    }
    return true;
}

bool readEntry(zip_t *archive, const zip_stat_t &stat, QByteArray &data, QString *error)
{
    const QString name = QString::fromUtf8(stat.name);
    zip_file_t *file = zip_fopen_index(archive, stat.index, 0);
    if (!file) {
        setError(error, QString::fromUtf8(zip_strerror(archive)));
        return false;
    }
    // checkSizes has capped the size at 256 MiB, so it fits the int that QByteArray takes. The
    // buffer is left uninitialized because zip_fread must fill all of it or the entry is refused.
    data = QByteArray(static_cast<int>(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(file, data.data(), stat.size);
    // The file's error text is taken before zip_fclose frees the file.
    const QString readError = read < 0 ? QString::fromUtf8(zip_file_strerror(file)) : QString();
    zip_fclose(file);
    // A short read fails too, so an entry holding fewer bytes than it claims is never returned
    // with an uninitialized tail.
    if (read != static_cast<zip_int64_t>(stat.size)) {
        setError(error, read < 0 ? QStringLiteral("%1 unreadable: %2").arg(name, readError)
                                 : QStringLiteral("%1 holds %2 of the %3 bytes it claims")
                                       .arg(name)
                                       .arg(read)
                                       .arg(stat.size));
        return false;
    }
    return true;
}

bool readAll(zip_t *archive, ZipArchive::Entries &entries, QString *error, ZipArchive::Refusal *refusal)
{
    QVector<zip_stat_t> stats;
    // No entry is inflated until every size has passed, so a refused package costs no memory
    // beyond its compressed bytes.
    if (!checkSizes(archive, stats, error, refusal))
        return false;
    for (const zip_stat_t &stat : stats) {
        QByteArray data;
        if (!readEntry(archive, stat, data, error)) {
            refuse(refusal, ZipArchive::Refusal::Unreadable);
            return false;
        }
        entries.append({QString::fromUtf8(stat.name), data});
    }
    return true;
}

// Entries whose format compresses its own data.
bool isCompressed(const QString &name)
{
    // The suffix test ignores case, so Image1.PNG is stored as well.
    for (const char *suffix : {".png", ".jpeg", ".jpg", ".gif"}) {
        if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

bool ZipArchive::readFile(const QString &path, Entries &entries, QString *error, Refusal *refusal)
{
    // Set to Unreadable from the start, so every early return reports that unless a later step
    // sets TooLarge.
    refuse(refusal, Refusal::Unreadable);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // A package file larger than its entries may hold together is no
    // template: it is not read into memory to find out.
    if (file.size() > kLargestPackage) {
        setError(error, QStringLiteral("the file takes %1 bytes, more than the %2 a package may hold")
                            .arg(file.size())
                            .arg(kLargestPackage));
        refuse(refusal, Refusal::TooLarge);
        return false;
    }
    // The whole file is read into memory; the size check above bounds how much.
    return readBytes(file.readAll(), entries, error, refusal);
}

bool ZipArchive::readBytes(const QByteArray &zip, Entries &entries, QString *error, Refusal *refusal)
{
    refuse(refusal, Refusal::Unreadable);
    zip_error_t zipError;
    zip_error_init(&zipError);
    // The trailing 0 tells libzip not to free the buffer, which stays owned by zip and lives until
    // this function returns.
    zip_source_t *source = zip_source_buffer_create(zip.constData(), static_cast<zip_uint64_t>(zip.size()), 0,
                                                    &zipError);
    if (!source) {
        if (error)
            *error = zipErrorText(&zipError);
        zip_error_fini(&zipError);
        return false;
    }
    zip_t *archive = zip_open_from_source(source, ZIP_RDONLY, &zipError);
    if (!archive) {
        if (error)
            *error = zipErrorText(&zipError);
        // When opening fails, the source is still the caller's to free.
        zip_source_free(source);
        zip_error_fini(&zipError);
        return false;
    }
    // entries is emptied before reading, so nothing left by an earlier call mixes with this
    // package's entries.
    entries.clear();
    const bool ok = readAll(archive, entries, error, refusal);
    // None is set only here, after every entry was read.
    if (ok)
        refuse(refusal, Refusal::None);
    else
        entries.clear();  // refused whole: none of its parts
    zip_discard(archive); // frees the source too
    zip_error_fini(&zipError);
    return ok;
}

bool ZipArchive::writeBytes(const Entries &entries, QByteArray &zip, QString *error)
{
    zip_error_t zipError;
    zip_error_init(&zipError);
    // An empty buffer source that libzip writes the new package into when the archive closes;
    // ZIP_TRUNCATE starts it with no entries.
    zip_source_t *target = zip_source_buffer_create(nullptr, 0, 0, &zipError);
    zip_t *archive = target ? zip_open_from_source(target, ZIP_TRUNCATE, &zipError) : nullptr;
    if (!archive) {
        if (error)
            *error = zipErrorText(&zipError);
        if (target)
            zip_source_free(target);
        zip_error_fini(&zipError);
        return false;
    }
    // The extra reference keeps target alive past zip_close or zip_discard; the zip_source_free at
    // the end drops it.
    zip_source_keep(target); // read back after the archive is closed
    bool ok = true;
    for (const auto &entry : entries) {
        // The archive copies nothing until it is closed: the data must
        // stay alive until then, which the entries list guarantees.
        zip_source_t *data = zip_source_buffer(archive, entry.second.constData(),
                                               static_cast<zip_uint64_t>(entry.second.size()), 0);
        const zip_int64_t index =
            data ? zip_file_add(archive, entry.first.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8) : -1;
        // Pictures are compressed already: deflating them again costs most
        // of a report's saving and gains nothing.
        if (index < 0
            || (isCompressed(entry.first)
                && zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) != 0)) {
            // A source that zip_file_add refused is still the caller's to free; one it accepted
            // belongs to the archive, which zip_discard frees.
            if (data && index < 0)
                zip_source_free(data);
            if (error)
                *error = QString::fromUtf8(zip_strerror(archive));
            ok = false;
            break;
        }
    }
    if (!ok) {
        // Discarding writes nothing, so zip keeps its previous contents.
        zip_discard(archive);
    } else if (zip_close(archive) != 0) {
        if (error)
            *error = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        ok = false;
    }
    if (ok) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // target now holds the finished package: stat gives its length, and opening the source
        // reads it from the start.
        ok = zip_source_stat(target, &stat) == 0 && zip_source_open(target) == 0;
        if (ok) {
            zip.resize(static_cast<int>(stat.size));
            ok = zip_source_read(target, zip.data(), stat.size) == static_cast<zip_int64_t>(stat.size);
            zip_source_close(target);
        }
        if (!ok && error)
            *error = QStringLiteral("the package could not be read back");
    }
    // Drops the reference taken by zip_source_keep, which frees the buffer source.
    zip_source_free(target);
    zip_error_fini(&zipError);
    return ok;
}

bool ZipArchive::writeFile(const QString &path, const Entries &entries, QString *error)
{
    QByteArray zip;
    if (!writeBytes(entries, zip, error))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(zip) != zip.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
