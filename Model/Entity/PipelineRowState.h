#ifndef PIPELINEROWSTATE_H
#define PIPELINEROWSTATE_H

#include <QMap>
#include <QString>
#include <QStringList>

// What a recording's pipeline row held that its record could not take, and
// what the record showed once loaded, so that writing the record back
// changes only what the operator changed: a row saved with nothing changed
// stays as stored, and a value the station could not read goes back as its
// row held it.
//
// Field texts are the record's elements as it writes them (key -> text).
class PipelineRowState
{
public:
    enum Damage {
        Readable,
        NotUtf8,           // a column's bytes are no UTF-8 text
        NotWhole,          // the text does not parse to its end: cut short, damaged, declaring entities
        NotPipelineRecord  // the text parses, but holds no PipelineParam under ZEK_CONFIG
    };

    Damage damage = Readable;
    // Number elements that held no number, in the order read; shown as
    // their defaults.
    QStringList unparsedKeys;
    // The stored text of each element that goes back as stored while the
    // operator leaves its value as shown: the unparsed numbers, and a
    // tested length the station took from the frames.
    QMap<QString, QString> storedTexts;
    // The tested length shown is the frames', not a stored one: the row
    // held none (or 0), so a merge brings it up to date.
    bool lengthFromFrames = false;

    // The operator entered this element's value, even if it is the one
    // shown: it counts as changed, and is read from then on.
    void Entered(const QString &key);

    // True once the record was read from a recording and ShownAs was called.
    bool FromRecording() const { return !m_shown.isEmpty(); }
    // What the station shows of the record, taken once its shown values
    // (the tested length from the frames) are in.
    void ShownAs(const QMap<QString, QString> &fieldTexts);
    // One value shown anew by the station itself (the tested length after a
    // merge), which saving unchanged still leaves as stored.
    void Reshown(const QString &key, const QString &text);
    bool Unchanged(const QMap<QString, QString> &fieldTexts) const;
    // The operator left this element as the load showed it.
    bool KeptAsShown(const QString &key, const QMap<QString, QString> &fieldTexts) const;
    // Whether the field is still as unread as it was loaded.
    bool Unread(const QString &key, const QMap<QString, QString> &fieldTexts) const;
    // The elements whose stored text goes back in place of the record's own.
    QMap<QString, QString> TextsToKeep(const QMap<QString, QString> &fieldTexts) const;
    // After the record was written: the row now holds what was written.
    void Written(const QMap<QString, QString> &fieldTexts);

private:
    QMap<QString, QString> m_shown;
    QStringList m_entered;
};

#endif
