#ifndef UNPARSEDNUMBERS_H
#define UNPARSEDNUMBERS_H

#include <QStringList>

// While one lives on a thread, the number elements that thread reads
// through xmlHelper and that hold no finite number of their type keep the
// value they had, and their names are collected here. A recording's record
// read so can then be named as unread and written back as stored; a
// settings file, read without one, reads such a value as 0 as it always did.
// Watches nest: the innermost one collects.
class UnparsedNumbers
{
public:
    UnparsedNumbers();
    ~UnparsedNumbers();
    UnparsedNumbers(const UnparsedNumbers &) = delete;
    UnparsedNumbers &operator=(const UnparsedNumbers &) = delete;

    bool Any() const { return !m_keys.isEmpty(); }
    // The element names, in the order they were read, each once.
    const QStringList &Keys() const { return m_keys; }

    // The watch of this thread, null where none lives.
    static UnparsedNumbers *Current();
    void Note(const QString &key);

private:
    UnparsedNumbers *m_outer;
    QStringList m_keys;
};

#endif
