#ifndef DAMAGEDRECORDSNOTICE_H
#define DAMAGEDRECORDSNOTICE_H

#include <QCoreApplication>
#include <QString>

class SonarPipelineParam;
class SonarProjectParam;

// What the operator is told of a recording's project and pipeline rows
// that could not be read whole: each value the station could not read,
// named once, with what it shows in its place, and that the row keeps it
// as stored. Also the question asked before a save would replace a
// pipeline row that could not be read whole.
class DamagedRecordsNotice
{
    Q_DECLARE_TR_FUNCTIONS(DamagedRecordsNotice)
public:
    // Empty when both rows read whole.
    static QString Text(const SonarProjectParam &project, const SonarPipelineParam &pipeline);
    // The records' notice before the frames', either possibly empty.
    static QString Joined(const QString &records, const QString &frames);
    // Asked before writing a pipeline record over a row it could not read
    // whole; empty when the save keeps every stored value.
    static QString ReplaceQuestion(const SonarPipelineParam &pipeline);

private:
    static QString PipelineLines(const SonarPipelineParam &pipeline);
    static QString ProjectLines(const SonarProjectParam &project);
    static QString DamageReason(const SonarPipelineParam &pipeline);
    // The name the operator knows a pipeline element or project column by.
    static QString Label(const QString &key);
    static QString Quoted(const QString &text);

    DamagedRecordsNotice() = delete;
};

#endif
