#ifndef UNREADROWVALUES_H
#define UNREADROWVALUES_H

#include <QByteArray>
#include <QPoint>
#include <QString>

#include <array>

// What a frame's recording row held that the frame could not read, each
// value exactly as SQLite held it: its type and its bytes. The frame holds
// defaults, or nothing, in its place, so nothing it holds there may ever
// be stored: writing the frame back leaves these columns as they stand,
// and merging it into another recording stores these values again.
class UnreadRowValues
{
public:
    // The SonarVideo columns a frame can fail to read. bNormal and
    // strDefectInfo are the one judgement, kept and given up together;
    // strWallContour is kept with FrameData, since a contour without the
    // beams it was found on can be neither checked nor found again.
    enum Column { FrameParam, Normal, DefectInfo, FrameData, WallContour, ColumnCount };
    static const char *ColumnName(Column column);

    struct Value
    {
        enum Type { Null, Integer, Real, Text, Blob };
        Type type = Null;
        qint64 integer = 0;
        double real = 0.0;
        QByteArray bytes;  // a text's UTF-8 bytes, or a blob's
        // A text, or a blob read as one, whose bytes are no UTF-8: read as
        // text, it would come back with replacement characters in place of
        // those bytes.
        bool NotUtf8Text() const;
    };

    void Keep(Column column, const Value &value);
    // The frame shows beams read from the text, but what it read is not
    // the text (read without a range, indexes were searched again at a
    // guessed scale): the text goes back as stored.
    void KeepBeamTextOfShownBeams(const Value &value);
    void Forget(Column column);
    void Clear();
    bool Holds(Column column) const;
    // Null where the column is not held.
    const Value &Stored(Column column) const;

    bool ParametersNotRead() const { return Holds(FrameParam); }
    bool JudgementNotRead() const { return Holds(Normal); }
    bool BeamsNotRead() const { return Holds(FrameData) && !m_beamsShown; }

    // The frame's row is written back without its beams: its contour text
    // changes in nothing but the custom centre, which the operator applies
    // to every frame. True, with the stored contour carrying `centre` in
    // text, when the stored text is a contour record whose custom centre is
    // another; false when the stored contour stays as it stands (a text
    // that is no whole contour record has no centre to set).
    bool ContourWithCustomCentre(const QPoint &centre, QString &text) const;

private:
    std::array<Value, ColumnCount> m_values;
    std::array<bool, ColumnCount> m_held{};
    bool m_beamsShown = false;
};

#endif
